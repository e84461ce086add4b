/*
 * Works out which kind of collection file a path holds, from its first bytes and its suffix, and
 * passes reading to the reader of that kind. Both the reader choice and the error message rely on
 * KindOfCollectionFile returning Unknown for a missing file and for one it does not recognise.
 * Exports are chosen by a name from the command line and written by the Tellico or CSV writer.
 */
#include "interchange/collectionfile.h"

#include "interchange/csvformat.h"
#include "interchange/dvdprofiler.h"
#include "interchange/gcstar.h"
#include "interchange/interchangefile.h"
#include "interchange/tellico.h"
#include "interchange/ziparchive.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace interchange {

namespace {

// The most of a file read to tell its kind: the XML declaration, a document type and the
// root element's start fit in it.
constexpr qint64 kHeadBytes = 64 * 1024;

// The name of an XML document's root element, read from the head of the file only.
QString rootElementOf(const QByteArray& head) {
    // Only the head is parsed. A root start tag lying past the first 64 KB, or malformed XML
    // before it, ends in a reader error and gives an empty name, so the suffix checks decide
    // instead.
    QXmlStreamReader reader(head);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) return reader.name().toString();
        if (reader.hasError()) break;
    }
    return {};
}

}  // namespace

CollectionKind KindOfCollectionFile(const QString& path) {
    using Kind = CollectionKind;
    // A missing path or a folder is Unknown before any bytes are read.
    if (!QFileInfo(path).isFile()) return Kind::Unknown;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Kind::Unknown;
    const QByteArray head = file.read(kHeadBytes);
    // The ZIP check runs first, so a packed .tc is Tellico whatever its suffix says.
    if (LooksLikeZip(head)) return Kind::Tellico;
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix is checked before the XML root, so a .txt file holding XML is still read as CSV.
    if (suffix == QLatin1StringView("csv") || suffix == QLatin1StringView("txt")) return Kind::Csv;
    const QString root = rootElementOf(head);
    // The root names are compared with letter case: "Collection" means DVD Profiler and
    // "collection" means GCstar.
    if (root == QLatin1StringView("tellico")) return Kind::Tellico;
    if (root == QLatin1StringView("Collection")) return Kind::DvdProfiler;
    if (root == QLatin1StringView("collection")) return Kind::Gcstar;
    // These suffixes are only a fallback for when the head gives no root element at all, for
    // example when the file is malformed at its start.
    if (suffix == QLatin1StringView("tc")) return Kind::Tellico;
    if (suffix == QLatin1StringView("gcs")) return Kind::Gcstar;
    return Kind::Unknown;
}

Error NotACollectionProblem(const QString& path) {
    // Names the two reasons KindOfCollectionFile gives Unknown, so the user can tell a wrong path
    // from a wrong format.
    if (!QFileInfo(path).isFile())
        return FileProblem(path, QStringLiteral("there is no such file."));
    return FileProblem(path, QStringLiteral("it is none of the collection files Shelvio brings in "
                                            "(Tellico, DVD Profiler, GCstar or CSV)."));
}

std::optional<ExportFormat> ExportFormatNamed(const QString& name) {
    // Surrounding spaces and letter case are ignored: " CSV " gives Csv, and any other name gives
    // no format.
    const QString lower = name.trimmed().toLower();
    if (lower == QLatin1StringView("csv")) return ExportFormat::Csv;
    if (lower == QLatin1StringView("tellico")) return ExportFormat::Tellico;
    return std::nullopt;
}

Result<ReadOutcome> ReadCollectionFile(const QString& path, const ReadChoices& choices) {
    switch (KindOfCollectionFile(path)) {
        case CollectionKind::Tellico:
            return ReadTellico(path);
        case CollectionKind::DvdProfiler:
            return ReadDvdProfiler(path, choices.imagesFolder);
        case CollectionKind::Gcstar:
            return ReadGcstar(path);
        case CollectionKind::Csv: {
            // Without a user mapping, the header is read in one pass and the columns guessed, then
            // the file is read again in full.
            if (choices.csvMapping) return ReadCsv(path, *choices.csvMapping);
            const Result<QStringList> header = ReadCsvHeader(path);
            if (!header) return header.error();
            return ReadCsv(path, GuessCsvMapping(*header));
        }
        case CollectionKind::Unknown:
            break;
    }
    return NotACollectionProblem(path);
}

Status WriteCollectionFile(ExportFormat format, const QString& path,
                           const std::vector<Disc>& discs) {
    // Any format other than Tellico is written as CSV.
    return format == ExportFormat::Tellico ? WriteTellico(path, discs) : WriteCsv(path, discs);
}

}  // namespace interchange
