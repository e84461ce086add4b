/*
 * Reads an XML document with QXmlStreamReader in one loop, keeping a stack of open element names
 * and a parallel stack of the text gathered for each. A start event pushes onto both stacks and
 * calls onStart. An end event calls onEnd, then pops both stacks. Depth, attribute length and text
 * length are bounded, and entity declarations are refused. Every problem, whether from the reader,
 * a bound or a callback, goes through FileProblem with the line where reading stopped.
 */
#include "interchange/xmlwalk.h"

#include "interchange/interchangefile.h"

#include <QXmlStreamReader>

namespace interchange {

namespace {
// Reports the line the reader has reached, which is where the problem was found.
QString AtLine(const QXmlStreamReader& reader, const QString& problem) {
    return QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(problem);
}
}  // namespace

Status WalkXml(const QString& filePath, const QByteArray& bytes, const XmlElementStart& onStart,
               const XmlElementEnd& onEnd) {
    QXmlStreamReader reader(bytes);
    QStringList path;
    QStringList texts;  // the text gathered so far of each open element
    // The lambda reads the reader's line when it is called, not when it is created.
    const auto problem = [&](const QString& text) {
        return FileProblem(filePath, AtLine(reader, text));
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::DTD:
                if (!reader.entityDeclarations().isEmpty())
                    return problem(
                        QStringLiteral("the document type declares entities, which are not "
                                       "accepted."));
                break;
            case QXmlStreamReader::StartElement: {
                // The check comes before the push: with 64 elements open, the 65th is refused.
                if (path.size() >= kMostXmlDepth)
                    return problem(QStringLiteral("elements are nested more than %1 deep.")
                                       .arg(kMostXmlDepth));
                const QXmlStreamAttributes attributes = reader.attributes();
                // Attributes are measured before onStart sees them, so a callback never gets one
                // over the bound.
                for (const QXmlStreamAttribute& attribute : attributes)
                    if (attribute.value().size() > kMostFieldChars)
                        return problem(QStringLiteral("the attribute %1 is longer than 1 MB.")
                                           .arg(attribute.name()));
                // path and texts grow and shrink together, so texts.last() always belongs to
                // path.last().
                path.append(reader.name().toString());
                texts.append(QString());
                if (const QString stop = onStart(path, attributes); !stop.isEmpty())
                    return problem(stop);
                break;
            }
            case QXmlStreamReader::Characters:
                // Text with no element open is skipped.
                if (texts.isEmpty()) break;
                // Only the innermost open element gathers text, so a parent's text leaves out its
                // children's text. The bound is tested before appending: 1,048,000 characters held
                // plus 600 more passes 1,048,576 and is refused.
                if (texts.last().size() + reader.text().size() > kMostFieldChars)
                    return problem(QStringLiteral("the text of the element %1 is longer than 1 MB.")
                                       .arg(path.last()));
                texts.last().append(reader.text());
                break;
            case QXmlStreamReader::EndElement: {
                // onEnd still sees the ending element as the last name in path.
                if (const QString stop = onEnd(path, texts.last()); !stop.isEmpty())
                    return problem(stop);
                path.removeLast();
                texts.removeLast();
                break;
            }
            default:
                break;
        }
    }
    // A malformed or cut-off document makes atEnd true and is reported here, after the loop.
    if (reader.hasError()) return problem(reader.errorString());
    return Status::ok();
}

}  // namespace interchange
