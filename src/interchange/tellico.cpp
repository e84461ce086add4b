/*
 * Reads and writes Tellico video collections. Reading accepts either a ZIP archive holding
 * tellico.xml and images/, or a bare XML file. The XML is streamed through TellicoXml's start and
 * end handlers into discs. Borrowers' loans are then matched to entries by id, and covers are
 * attached, with archive covers left to be read when each disc is written. Writing reads every
 * cover once to name it by its digest and builds the XML. It then fills a ZIP in a temporary file
 * beside the target, where libzip reads each distinct cover through a CoverEntry only at
 * zip_close, and finally renames the ZIP into place.
 */
#include "interchange/tellico.h"

#include "interchange/fieldforms.h"
#include "interchange/interchangefile.h"
#include "interchange/xmlwalk.h"
#include "interchange/ziparchive.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

namespace interchange {

namespace {

// The base64 text of the largest cover the reader takes, with room for line breaks.
constexpr qsizetype kMostCoverText = kMostCoverBytes / 3 * 4 + kMostCoverBytes / 32 + 64;
// The largest tellico.xml taken from an archive: 1,073,741,824 bytes, half of kMostFileBytes.
constexpr qint64 kMostXmlBytes = qint64(1024) * 1024 * 1024;
// The collection type the reader requires and the writer writes.
const QString kVideoCollection = QStringLiteral("3");

// One <entry> as it is read: each field's values, in the order the file gives them.
struct EntryValues {
    // The entry's id attribute. Loans name their disc by it through entryRef.
    QString id;
    // Keyed by the field's element name, so a repeated field keeps only its last values. Iteration
    // order is arbitrary, which is why the title is put first when the disc is built.
    QHash<QString, QStringList> fields;
};

// Field names as Tellico spells them, singular and as their groups' plural.
void putField(Disc& disc, const QString& name, const QStringList& values, QStringList& warnings) {
    // Single-valued fields use the first value, trimmed. An empty list gives an empty text, and
    // unknown field names are ignored.
    const QString first = values.isEmpty() ? QString() : values.first().trimmed();
    // Names the disc by its title, so the title must already be set for the message to name it.
    const auto warn = [&](const QString& what) {
        warnings << QStringLiteral("The %1 \"%2\" of \"%3\" was not understood.")
                        .arg(what, first, disc.title);
    };
    if (name == u"title") {
        disc.title = first;
    } else if (name == u"year") {
        // The assignment inside the test stores the parsed year. Text that does not parse leaves
        // the year empty and adds a warning, while empty text is simply left out.
        if (!first.isEmpty() && !(disc.year = YearFromText(first))) warn(QStringLiteral("year"));
    } else if (name == u"certification") {
        disc.rating = first;
    } else if (name == u"genre" || name == u"genres") {
        // Each list-valued field accepts both its singular and its plural spelling, because end()
        // stores a group under the group element's name.
        disc.genres = values;
    } else if (name == u"cast" || name == u"casts") {
        disc.cast = values;
    } else if (name == u"director" || name == u"directors") {
        disc.directors = values;
    } else if (name == u"running-time") {
        // RuntimeFromText gives the catalogue's "N min" form, or empty when it cannot read the
        // text.
        disc.runtime = RuntimeFromText(first);
        if (disc.runtime.isEmpty() && !first.isEmpty()) warn(QStringLiteral("running time"));
    } else if (name == u"aspect-ratio" || name == u"aspect-ratios") {
        disc.ratio = first;
    } else if (name == u"plot") {
        disc.synopsis = first;
    } else if (name == u"pur_date") {
        if (!first.isEmpty() && !(disc.purchased = DateFromText(first)))
            warn(QStringLiteral("purchase date"));
    } else if (name == u"pur_price") {
        if (!first.isEmpty() && !(disc.price = PriceFromText(first)))
            warn(QStringLiteral("purchase price"));
    } else if (name == u"comments") {
        disc.notes = first;
    } else if (name == u"cover") {
        // Only the name is kept here. attachCovers later finds the bytes or the archive entry for
        // it.
        disc.coverName = first;
    } else if (name == u"owner") {
        disc.owner = first;
    } else if (name == u"feature" || name == u"features") {
        disc.features = values;
    } else if (name == u"library-id") {
        disc.libraryId = first;
    }
}

// A loan found under <borrowers>. It is held until read() ends, when every entry id has been
// indexed.
struct PendingLoan {
    QString entryRef;
    Loan loan;
};

// Reads tellico.xml: no recursion, every element's depth and text bounded.
class TellicoXml {
public:
    TellicoXml(const QString& path, const QByteArray& xml) : m_path(path), m_reader(xml) {}

    Status read();

    std::vector<Disc> discs;
    QStringList warnings;
    // Filled only for images whose base64 text decoded to something within kMostCoverBytes.
    QHash<QString, QByteArray> embeddedImages;  // image id -> its bytes, when the file holds them
    QSet<QString> oversizedImages;              // ids of the images larger than a cover may be

private:
    Error problem(const QString& what) const {
        return FileProblem(m_path, QStringLiteral("line %1: ").arg(m_reader.lineNumber()) + what);
    }
    Status start();
    void end();

    QString m_path;
    QXmlStreamReader m_reader;
    // Its size is the depth of the current element: 1 for <tellico>, 3 for an <entry>.
    QStringList m_stack;              // names of the open elements
    // Tells a plain field, whose text is its value, from a group whose values are its children.
    std::vector<bool> m_hadChildren;  // per open element
    // The current element's text. It is cleared at every start and end, so only text after the
    // last child is kept.
    QString m_text;
    // The text limit for the current element. It is raised only for <image>, and reset at every
    // start.
    qsizetype m_mostText = kMostFieldChars;

    bool m_sawCollection = false;
    bool m_inEntry = false;
    // Set only where an entry is accepted, so it is always 3.
    int m_entryDepth = 0;
    EntryValues m_entry;
    QStringList m_groupValues;  // values of the entry's current field
    // The year, month and day children of a date field.
    QHash<QString, QString> m_dateParts;
    // Counts the cells of the current table row. Only the first cell is kept.
    int m_column = 0;  // of the cast table row being read
    QString m_borrower;
    QString m_imageId;
    bool m_imageTooLarge = false;
    std::vector<PendingLoan> m_loans;
    // Entry id to index in discs. A duplicate id points to the later entry.
    QHash<QString, qsizetype> m_entryIndex;
};

Status TellicoXml::start() {
    const QString name = m_reader.name().toString();
    // Marks the parent as having children before this element is pushed.
    if (!m_hadChildren.empty()) m_hadChildren.back() = true;
    m_stack << name;
    m_hadChildren.push_back(false);
    m_text.clear();
    m_mostText = kMostFieldChars;
    // The depth check runs after the push, so the element itself counts.
    const qsizetype depth = m_stack.size();
    if (depth > kMostXmlDepth)
        return problem(
            QStringLiteral("the elements are nested more than %1 deep.").arg(kMostXmlDepth));
    const QXmlStreamAttributes attributes = m_reader.attributes();
    if (depth == 1) {
        if (name != u"tellico")
            return problem(
                QStringLiteral("this is not a Tellico file: it begins with <%1>.").arg(name));
    } else if (depth == 2 && name == u"collection") {
        m_sawCollection = true;
        const QString type = attributes.value(QStringLiteral("type")).toString();
        if (type != kVideoCollection)
            return problem(
                QStringLiteral("the collection is not a video collection (its type is %1).")
                    .arg(type.isEmpty() ? QStringLiteral("missing") : type));
    } else if (depth == 3 && m_stack.at(1) == u"collection" && name == u"entry") {
        // Checked before the entry is started, so the list stops at kMostDiscs discs.
        if (qsizetype(discs.size()) >= kMostDiscs)
            return problem(QStringLiteral("the file holds more than %1 discs.").arg(kMostDiscs));
        m_inEntry = true;
        m_entryDepth = int(depth);
        m_entry = EntryValues{attributes.value(QStringLiteral("id")).toString(), {}};
    } else if (m_inEntry && depth == m_entryDepth + 1) {
        m_groupValues.clear();
        m_dateParts.clear();
    } else if (m_inEntry && depth == m_entryDepth + 2) {
        m_column = 0;
    } else if (depth == 4 && m_stack.at(2) == u"images" && name == u"image") {
        m_imageId = attributes.value(QStringLiteral("id")).toString();
        m_mostText = kMostCoverText;
        m_imageTooLarge = false;
    } else if (depth == 4 && m_stack.at(2) == u"borrowers" && name == u"borrower") {
        m_borrower = attributes.value(QStringLiteral("name")).toString().trimmed();
    } else if (depth == 5 && m_stack.at(3) == u"borrower" && name == u"loan") {
        // Every loan read here has no return date. read() keeps the first one for each disc.
        Loan loan{m_borrower, {}, std::nullopt};
        const QString loaned = attributes.value(QStringLiteral("loanDate")).toString();
        // A missing or unreadable loanDate leaves the out date invalid, and the writer then omits
        // it.
        if (const auto date = DateFromText(loaned)) loan.out = *date;
        m_loans.push_back({attributes.value(QStringLiteral("entryRef")).toString(), loan});
    }
    return {};
}

void TellicoXml::end() {
    const qsizetype depth = m_stack.size();
    const QString name = m_stack.last();
    const bool hadChildren = m_hadChildren.back();
    const QString text = m_text.trimmed();
    // The order of these branches follows depth below the entry: cell, member, field, entry.
    if (m_inEntry && depth == m_entryDepth + 3) {
        // A table's cell: the cast's first column holds the actor, the second the role.
        if (m_column++ == 0 && !text.isEmpty()) m_groupValues << text;
    } else if (m_inEntry && depth == m_entryDepth + 2) {
        // Date parts are collected rather than appended, and the field's end joins them.
        if (name == u"year" || name == u"month" || name == u"day")
            m_dateParts.insert(name, text);
        else if (!hadChildren && !text.isEmpty())
            // Older files keep a table's row in one text, the columns separated by "::".
            m_groupValues << (m_stack.at(m_entryDepth) == u"casts"
                                  ? text.section(QStringLiteral("::"), 0, 0).trimmed()
                                  : text);
    } else if (m_inEntry && depth == m_entryDepth + 1) {
        // A date turns into one "YYYY-MM-DD" text, with month and day padded: year 2004, month 3,
        // day 7 gives "2004-03-07".
        QStringList values = m_groupValues;
        if (!m_dateParts.isEmpty())
            values = {QStringLiteral("%1-%2-%3")
                          .arg(m_dateParts.value(QStringLiteral("year")))
                          .arg(m_dateParts.value(QStringLiteral("month")), 2, u'0')
                          .arg(m_dateParts.value(QStringLiteral("day")), 2, u'0')};
        else if (!hadChildren)
            values = {text};
        m_entry.fields.insert(name, values);
    } else if (m_inEntry && depth == m_entryDepth) {
        Disc disc;
        // The title first, so warnings about the other fields can name the disc.
        if (const auto title = m_entry.fields.constFind(QStringLiteral("title"));
            title != m_entry.fields.cend())
            putField(disc, title.key(), title.value(), warnings);
        // The title was applied already. Skipping it keeps it from being set twice.
        for (auto field = m_entry.fields.cbegin(); field != m_entry.fields.cend(); ++field)
            if (field.key() != u"title") putField(disc, field.key(), field.value(), warnings);
        // The index is recorded before the push, so it equals the new disc's position.
        m_entryIndex.insert(m_entry.id, qsizetype(discs.size()));
        discs.push_back(std::move(disc));
        m_inEntry = false;
    } else if (depth == 4 && name == u"image" && !m_imageId.isEmpty()) {
        // Text that is not valid base64, or is empty, decodes to nothing and is dropped. The disc
        // then reports its cover as not found.
        const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
        if (m_imageTooLarge || bytes.size() > kMostCoverBytes)
            oversizedImages.insert(m_imageId);
        else if (!bytes.isEmpty())
            embeddedImages.insert(m_imageId, bytes);
    }
    // The stack is popped after the branches above, so they see this element's own depth and
    // ancestors.
    m_stack.removeLast();
    m_hadChildren.pop_back();
    m_text.clear();
}

Status TellicoXml::read() {
    while (!m_reader.atEnd()) {
        switch (m_reader.readNext()) {
            case QXmlStreamReader::DTD:
                // Entities could expand without bound or name outside files: a collection has no
                // use for them.
                if (!m_reader.entityDeclarations().isEmpty())
                    return problem(
                        QStringLiteral("the document declares entities, which are not read."));
                break;
            case QXmlStreamReader::StartElement:
                if (Status started = start(); !started) return started;
                break;
            case QXmlStreamReader::EndElement:
                end();
                break;
            case QXmlStreamReader::Characters:
                // Text beyond the limit fails the file, except for an image. There the excess only
                // marks the image as too large and reading goes on.
                if (m_text.size() + m_reader.text().size() <= m_mostText)
                    m_text += m_reader.text();
                else if (m_mostText == kMostCoverText)
                    m_imageTooLarge = true;  // the disc comes in without it
                else
                    return problem(QStringLiteral("a field is longer than 1 MB."));
                break;
            default:
                break;
        }
    }
    if (m_reader.hasError()) {
        QString why = m_reader.errorString();
        // Ends the reader's message with a period, matching the other problems.
        if (!why.endsWith(u'.')) why += u'.';
        return problem(why);
    }
    if (!m_sawCollection) return problem(QStringLiteral("the file holds no collection."));
    for (const PendingLoan& pending : m_loans) {
        const auto index = m_entryIndex.constFind(pending.entryRef);
        // A loan that names no known entry is dropped without a warning.
        if (index == m_entryIndex.cend()) continue;
        // The index comes from m_entryIndex, which holds only positions of pushed discs.
        Disc& disc = discs[size_t(*index)];
        if (disc.currentLoan()) continue;  // a disc is out with one borrower at a time
        disc.loans.push_back(pending.loan);
    }
    return {};
}

// The covers of a .tc archive, read from it as each disc is written.
class ArchiveCovers : public CoverSource {
public:
    // Holds the only ZipReader of the file. Every disc whose cover lies in the archive shares this
    // object.
    explicit ArchiveCovers(ZipReader archive) : m_archive(std::move(archive)) {}

    // Whether the archive holds the cover, told without reading it.
    Result<bool> holds(const QString& name) const {
        // The same object is shared by every such disc and read is const, so the mutex serialises
        // every use of the reader.
        const std::lock_guard<std::mutex> lock(m_reading);
        return m_archive.holds(entryOf(name), kMostCoverBytes);
    }

    Result<QByteArray> read(const QString& name) const override {
        const std::lock_guard<std::mutex> lock(m_reading);
        Result<std::optional<QByteArray>> bytes = m_archive.read(entryOf(name), kMostCoverBytes);
        if (!bytes) return bytes.error();
        // The entry was found when the file was read but is gone now.
        if (!bytes->has_value())
            return Error{0, entryOf(name) + QStringLiteral(" is no longer in the archive.")};
        return std::move(**bytes);
    }

    const ZipReader& archive() const { return m_archive; }

private:
    // Cover names are looked up under images/ of the archive.
    static QString entryOf(const QString& name) { return QStringLiteral("images/") + name; }

    ZipReader m_archive;
    mutable std::mutex m_reading;  // the archive reads one entry at a time
};

// Puts each disc's cover in place: left in images/ of the archive until the disc is written
// (the covers of a large collection together would not fit in memory), else from the XML
// itself, where a cover several discs share is held once.
void attachCovers(const std::shared_ptr<const ArchiveCovers>& archive, TellicoXml& xml) {
    // The sources are tried in order: the archive, the XML's embedded images, the oversized list,
    // and otherwise a warning that the cover was not found.
    for (Disc& disc : xml.discs) {
        if (disc.coverName.isEmpty()) continue;
        const auto leftOut = [&](const QString& why) {
            xml.warnings << QStringLiteral("The cover %1 of \"%2\" was left out: %3")
                                .arg(disc.coverName, disc.title, why);
        };
        // Tellico names covers by their content: only a plain file name is looked up.
        if (archive && !disc.coverName.contains(u'/') && !disc.coverName.contains(u'\\')) {
            const Result<bool> held = archive->holds(disc.coverName);
            // An archive error leaves out only this cover. The import goes on.
            if (!held) {
                leftOut(held.error().description);
                continue;
            }
            if (*held) {
                // The cover stays in the archive. CoverBytes reads it through this source when the
                // disc is written.
                disc.coverSource = archive;
                continue;
            }
        }
        if (const auto embedded = xml.embeddedImages.constFind(disc.coverName);
            embedded != xml.embeddedImages.cend()) {
            // A QByteArray copy, so discs sharing one embedded image share its bytes.
            disc.cover = *embedded;
            continue;
        }
        if (xml.oversizedImages.contains(disc.coverName)) {
            leftOut(QStringLiteral("it is larger than 16 MB."));
            continue;
        }
        xml.warnings << QStringLiteral("The cover %1 of \"%2\" was not found.")
                            .arg(disc.coverName, disc.title);
    }
}

// --- writing ---

// The image's kind from its first bytes: "JPEG", "PNG", "GIF", "BMP", "WEBP", or empty.
QString ImageFormatOf(const QByteArray& image) {
    if (image.startsWith("\xFF\xD8\xFF")) return QStringLiteral("JPEG");
    if (image.startsWith("\x89PNG")) return QStringLiteral("PNG");
    if (image.startsWith("GIF8")) return QStringLiteral("GIF");
    if (image.startsWith("BM")) return QStringLiteral("BMP");
    // WEBP needs the RIFF start and its kind at bytes 8 to 11.
    if (image.startsWith("RIFF") && image.mid(8, 4) == "WEBP") return QStringLiteral("WEBP");
    return {};
}

// The name is the MD5 hex of the bytes plus the kind. Identical covers share a name and are stored
// once. A PNG gets its 32 hex digits followed by ".png", and an image of no known kind ends in
// ".bin".
QString coverId(const QByteArray& cover) {
    const QString format = ImageFormatOf(cover);
    const QString extension = format.isEmpty() ? QStringLiteral("bin") : format.toLower();
    return QString::fromLatin1(QCryptographicHash::hash(cover, QCryptographicHash::Md5).toHex()) +
           u'.' + extension;
}

// Empty values are never written, and the reader treats a missing field as empty.
void writeField(QXmlStreamWriter& xml, const QString& name, const QString& value) {
    if (!value.isEmpty()) xml.writeTextElement(name, value);
}

// Writes one group element holding a child per value, or nothing for an empty list.
void writeGroup(QXmlStreamWriter& xml, const QString& group, const QString& name,
                const QStringList& values) {
    if (values.isEmpty()) return;
    xml.writeStartElement(group);
    for (const QString& value : values) xml.writeTextElement(name, value);
    xml.writeEndElement();
}

// Declares one field beyond the defaults, with its own flags and category. The format and type
// attributes are the same for every field declared.
void declareField(QXmlStreamWriter& xml, const QString& name, const QString& title,
                  const QString& flags, const QString& category) {
    xml.writeEmptyElement(QStringLiteral("field"));
    xml.writeAttribute(QStringLiteral("name"), name);
    xml.writeAttribute(QStringLiteral("title"), title);
    xml.writeAttribute(QStringLiteral("category"), category);
    xml.writeAttribute(QStringLiteral("flags"), flags);
    xml.writeAttribute(QStringLiteral("format"), QStringLiteral("4"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("1"));
}

// A disc's cover as the archive lists it: its name under images/ (its digest and kind), its
// kind, and its size; the name is empty when the disc has no cover.
struct ListedCover {
    QString id;
    QString format;
    qint64 size = 0;
};

// covers must run parallel to discs, one ListedCover per disc with an empty id for none. Entry ids
// are the 1-based positions, which loans refer to through entryRef.
QByteArray tellicoXml(const std::vector<Disc>& discs, const std::vector<ListedCover>& covers) {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeDTD(
        QStringLiteral("<!DOCTYPE tellico PUBLIC '-//Robby Stephenson/DTD Tellico V11.0//EN' "
                       "'http://periapsis.org/tellico/dtd/v11/tellico.dtd'>"));
    xml.writeDefaultNamespace(QStringLiteral("http://periapsis.org/tellico/"));
    xml.writeStartElement(QStringLiteral("tellico"));
    xml.writeAttribute(QStringLiteral("syntaxVersion"), QStringLiteral("11"));
    xml.writeStartElement(QStringLiteral("collection"));
    xml.writeAttribute(QStringLiteral("title"), QStringLiteral("My Videos"));
    xml.writeAttribute(QStringLiteral("type"), kVideoCollection);

    xml.writeStartElement(QStringLiteral("fields"));
    xml.writeEmptyElement(QStringLiteral("field"));
    // The _default field brings in the collection's standard fields.
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("_default"));
    // Fields a Tellico video collection lacks by default.
    declareField(xml, QStringLiteral("owner"), QStringLiteral("Owner"), QStringLiteral("6"),
                 QStringLiteral("Personal"));
    declareField(xml, QStringLiteral("feature"), QStringLiteral("Features"), QStringLiteral("7"),
                 QStringLiteral("Features"));
    declareField(xml, QStringLiteral("library-id"), QStringLiteral("Library ID"),
                 QStringLiteral("0"), QStringLiteral("Personal"));
    xml.writeEndElement();  // fields

    for (size_t i = 0; i < discs.size(); ++i) {
        const Disc& disc = discs[i];
        xml.writeStartElement(QStringLiteral("entry"));
        // Disc 0 gets id "1", and its loan's entryRef below is "1" as well.
        xml.writeAttribute(QStringLiteral("id"), QString::number(i + 1));
        writeField(xml, QStringLiteral("title"), disc.title);
        if (disc.year) writeField(xml, QStringLiteral("year"), QString::number(*disc.year));
        writeField(xml, QStringLiteral("certification"), disc.rating);
        writeGroup(xml, QStringLiteral("genres"), QStringLiteral("genre"), disc.genres);
        // Each actor becomes a one-column table row, the form whose first column the reader keeps.
        if (!disc.cast.isEmpty()) {
            xml.writeStartElement(QStringLiteral("casts"));
            for (const QString& actor : disc.cast) {
                xml.writeStartElement(QStringLiteral("cast"));
                xml.writeTextElement(QStringLiteral("column"), actor);
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        writeGroup(xml, QStringLiteral("directors"), QStringLiteral("director"), disc.directors);
        // Tellico keeps the running time as a number of minutes.
        if (const QString runtime = RuntimeFromText(disc.runtime); !runtime.isEmpty())
            writeField(xml, QStringLiteral("running-time"), runtime.section(u' ', 0, 0));
        writeGroup(xml, QStringLiteral("aspect-ratios"), QStringLiteral("aspect-ratio"),
                   disc.ratio.isEmpty() ? QStringList() : QStringList{disc.ratio});
        writeField(xml, QStringLiteral("plot"), disc.synopsis);
        if (disc.purchased)
            writeField(xml, QStringLiteral("pur_date"), disc.purchased->toString(Qt::ISODate));
        if (disc.price)
            writeField(xml, QStringLiteral("pur_price"),
                       QString::number(*disc.price, 'g', QLocale::FloatingPointShortest));
        writeField(xml, QStringLiteral("comments"), disc.notes);
        writeField(xml, QStringLiteral("owner"), disc.owner);
        writeGroup(xml, QStringLiteral("features"), QStringLiteral("feature"), disc.features);
        writeField(xml, QStringLiteral("library-id"), disc.libraryId);
        writeField(xml, QStringLiteral("cover"), covers[i].id);
        // Only the current loan is marked. Returned loans are not written at all.
        if (disc.currentLoan()) writeField(xml, QStringLiteral("loaned"), QStringLiteral("true"));
        xml.writeEndElement();  // entry
    }

    // The images themselves are in the archive: the list says only what each one is.
    QHash<QString, bool> listed;
    bool imagesOpen = false;
    for (const ListedCover& cover : covers) {
        // A cover shared by several discs is listed once, under its first disc's format.
        if (cover.id.isEmpty() || listed.contains(cover.id)) continue;
        listed.insert(cover.id, true);
        // <images> is opened only when a first cover appears, so a collection without covers has
        // no empty element.
        if (!imagesOpen) xml.writeStartElement(QStringLiteral("images"));
        imagesOpen = true;
        xml.writeEmptyElement(QStringLiteral("image"));
        xml.writeAttribute(QStringLiteral("id"), cover.id);
        xml.writeAttribute(QStringLiteral("format"), cover.format);
    }
    if (imagesOpen) xml.writeEndElement();

    // Loans still out, grouped by borrower in the order they first appear.
    QStringList borrowers;
    QHash<QString, std::vector<size_t>> loansOf;
    for (size_t i = 0; i < discs.size(); ++i) {
        const Loan* loan = discs[i].currentLoan();
        if (!loan) continue;
        // The order in which borrowers first appear is kept, because QHash iteration order would
        // not keep it.
        if (!loansOf.contains(loan->borrower)) borrowers << loan->borrower;
        loansOf[loan->borrower].push_back(i);
    }
    if (!borrowers.isEmpty()) {
        xml.writeStartElement(QStringLiteral("borrowers"));
        for (const QString& borrower : borrowers) {
            xml.writeStartElement(QStringLiteral("borrower"));
            xml.writeAttribute(QStringLiteral("name"), borrower);
            // A borrower's uid is the MD5 hex of the name's UTF-8, so the same name always gets
            // the same uid.
            xml.writeAttribute(
                QStringLiteral("uid"),
                QString::fromLatin1(
                    QCryptographicHash::hash(borrower.toUtf8(), QCryptographicHash::Md5).toHex()));
            for (const size_t i : loansOf.value(borrower)) {
                const Loan* loan = discs[i].currentLoan();
                xml.writeEmptyElement(QStringLiteral("loan"));
                // A loan's uid is built from its disc's 1-based position, so it is unique within
                // the file.
                xml.writeAttribute(QStringLiteral("uid"), QStringLiteral("loan-%1").arg(i + 1));
                xml.writeAttribute(QStringLiteral("entryRef"), QString::number(i + 1));
                // An invalid out date, as the reader leaves for a missing loanDate, writes no
                // loanDate.
                if (loan->out.isValid())
                    xml.writeAttribute(QStringLiteral("loanDate"), loan->out.toString(Qt::ISODate));
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();  // collection
    xml.writeEndElement();  // tellico
    xml.writeEndDocument();
    return out;
}

// An image of the archive as libzip reads it while the archive is closed: the disc's cover,
// read then (from its bytes or its source) and let go once written, so that no more than one
// cover is held at a time however many the archive takes.
class CoverEntry {
public:
    // The disc and the problem string are held by reference and must outlive the archive's close.
    // m_size is the size found when the cover was first read.
    CoverEntry(const Disc& disc, qint64 size, QString& problem)
        : m_disc(disc), m_size(size), m_problem(problem) {
        zip_error_init(&m_error);
    }
    ~CoverEntry() { zip_error_fini(&m_error); }
    CoverEntry(const CoverEntry&) = delete;
    CoverEntry& operator=(const CoverEntry&) = delete;

    // libzip calls command with this object as its user data for every request on the source.
    zip_source_t* source(zip_t* archive) { return zip_source_function(archive, &command, this); }

private:
    static zip_int64_t command(void* entry, void* data, zip_uint64_t length,
                               zip_source_cmd_t what) {
        return static_cast<CoverEntry*>(entry)->answer(data, length, what);
    }

    zip_int64_t answer(void* data, zip_uint64_t length, zip_source_cmd_t what) {
        switch (what) {
            case ZIP_SOURCE_OPEN: {
                // The cover is read again when libzip opens the source. A different size means it
                // changed since it was named.
                Result<QByteArray> bytes = CoverBytes(m_disc);
                if (bytes && bytes->size() == m_size) {
                    m_bytes = std::move(bytes).value();
                    m_read = 0;
                    return 0;
                }
                // The reason is kept for WriteTellico, which prefers it over libzip's own message.
                m_problem = bytes
                                ? QStringLiteral("the cover of “%1” changed while it was written.")
                                      .arg(m_disc.title)
                                : bytes.error().description;
                zip_error_set(&m_error, ZIP_ER_READ, 0);
                return -1;
            }
            case ZIP_SOURCE_READ: {
                // Copies at most length bytes of what remains. A return of 0 tells libzip the
                // cover has been read to its end.
                const qint64 count = std::min<qint64>(qint64(length), m_bytes.size() - m_read);
                std::memcpy(data, m_bytes.constData() + m_read, size_t(count));
                m_read += count;
                return count;
            }
            case ZIP_SOURCE_CLOSE:
                // Dropping the bytes here keeps at most one cover in memory while the archive is
                // written.
                m_bytes = QByteArray();
                return 0;
            case ZIP_SOURCE_STAT: {
                auto* stat = static_cast<zip_stat_t*>(data);
                zip_stat_init(stat);
                // The size libzip sees before opening comes from the first read.
                stat->size = zip_uint64_t(m_size);
                stat->valid |= ZIP_STAT_SIZE;
                return sizeof(zip_stat_t);
            }
            case ZIP_SOURCE_ERROR:
                return zip_error_to_data(&m_error, data, length);
            // Nothing is freed here, because WriteTellico's vector owns the object.
            case ZIP_SOURCE_FREE:
                return 0;
            case ZIP_SOURCE_SUPPORTS:
                // libzip accepts a source only for the commands this list names, and every other
                // command fails below.
                return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                      ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                      ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
            default:
                zip_error_set(&m_error, ZIP_ER_OPNOTSUPP, 0);
                return -1;
        }
    }

    const Disc& m_disc;
    const qint64 m_size;
    QString& m_problem;  // why the cover could not be read, for the message
    QByteArray m_bytes;
    qint64 m_read = 0;
    zip_error_t m_error;
};

}  // namespace

// A file of fewer than four bytes still reaches LooksLikeZip, with only what could be read.
Result<ReadOutcome> ReadTellico(const QString& path) {
    QFile probe(path);
    if (!QFileInfo(path).isFile())
        return FileProblem(path, QStringLiteral("there is no such file."));
    if (!probe.open(QIODevice::ReadOnly)) return FileProblem(path, probe.errorString());
    const QByteArray head = probe.read(4);
    probe.close();

    std::shared_ptr<const ArchiveCovers> archive;
    QByteArray xmlBytes;
    if (LooksLikeZip(head)) {
        Result<ZipReader> opened = ZipReader::open(path);
        if (!opened) return opened.error();
        archive = std::make_shared<const ArchiveCovers>(std::move(opened).value());
        // In an archive only tellico.xml is read into memory, and covers stay in the archive.
        Result<std::optional<QByteArray>> xml =
            archive->archive().read(QStringLiteral("tellico.xml"), kMostXmlBytes);
        if (!xml) return FileProblem(path, xml.error().description);
        if (!xml->has_value())
            return FileProblem(path, QStringLiteral("the archive holds no tellico.xml."));
        xmlBytes = std::move(**xml);
    } else {
        Result<QByteArray> whole = ReadWholeFile(path);
        if (!whole) return whole.error();
        xmlBytes = std::move(whole).value();
    }

    TellicoXml xml(path, xmlBytes);
    // A read failure is returned without attaching covers, and no partial discs are returned.
    if (Status read = xml.read(); !read) return read.error();
    xmlBytes.clear();
    // archive is empty for a bare XML file, so only embedded images can supply covers then.
    attachCovers(archive, xml);
    return ReadOutcome{std::move(xml.discs), std::move(xml.warnings)};
}

Status WriteTellico(const QString& path, const std::vector<Disc>& discs) {
    // Each cover is read once to name it, and again when the archive writes it.
    std::vector<ListedCover> covers;
    // Every disc gets a ListedCover here, which keeps covers parallel to discs.
    covers.reserve(discs.size());
    for (const Disc& disc : discs) {
        const Result<QByteArray> cover = CoverBytes(disc);
        // A single unreadable cover stops the whole write before any file is made.
        if (!cover) return WriteProblem(path, cover.error().description);
        if (cover->isEmpty())
            covers.emplace_back();
        else
            covers.push_back({coverId(*cover), ImageFormatOf(*cover), cover->size()});
    }
    const QByteArray xml = tellicoXml(discs, covers);

    // Beside the target, so the rename that puts it in place stays on one file system.
    const QFileInfo target(path);
    // The name is hidden and unique, such as ".Collection.tc.XXXXXX" with random characters in
    // place of the X's.
    QTemporaryFile temporary(
        target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!temporary.open()) return WriteProblem(path, temporary.errorString());
    const QString temporaryPath = temporary.fileName();
    // The file is only closed here, not removed. libzip truncates it on open, and QTemporaryFile
    // removes it when it goes out of scope, so early returns leave nothing behind.
    temporary.close();

    // The images' entries live until the archive is closed or discarded.
    QString coverProblem;
    std::vector<std::unique_ptr<CoverEntry>> entries;
    int code = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(temporaryPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) return WriteProblem(path, QStringLiteral("the archive cannot be created."));
    const auto fail = [&](const QString& why) {
        zip_discard(archive);
        return WriteProblem(path, why);
    };
    // libzip reads the sources only when the archive is closed: `xml` lives until then, so
    // no copy is made.
    const auto add = [&](const QString& name, zip_source_t* source, bool compress) {
        // A null source fails without touching the archive, and the failure message then comes
        // from libzip.
        if (!source) return false;
        const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), source,
                                               ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // A source that zip_file_add refuses still belongs to the caller and is freed here.
            zip_source_free(source);
            return false;
        }
        // Images are compressed already.
        if (!compress)
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        return true;
    };
    if (!add(QStringLiteral("tellico.xml"),
             zip_source_buffer(archive, xml.constData(), zip_uint64_t(xml.size()), 0), true))
        return fail(QString::fromUtf8(zip_strerror(archive)));
    QSet<QString> added;
    for (size_t i = 0; i < discs.size(); ++i) {
        // Covers are deduplicated by id, so a shared cover is read through the first disc that has
        // it.
        if (covers[i].id.isEmpty() || added.contains(covers[i].id)) continue;
        added.insert(covers[i].id);
        // The entry must outlive zip_close, which is when libzip reads it, so it is kept in
        // entries.
        entries.push_back(std::make_unique<CoverEntry>(discs[i], covers[i].size, coverProblem));
        if (!add(QStringLiteral("images/") + covers[i].id, entries.back()->source(archive), false))
            return fail(QString::fromUtf8(zip_strerror(archive)));
    }
    // All sources are read here. A cover that changed or failed to read makes the close fail.
    if (zip_close(archive) != 0) {
        const QString why =
            coverProblem.isEmpty() ? QString::fromUtf8(zip_strerror(archive)) : coverProblem;
        // A failed close leaves the archive open, so it is discarded before the temporary file is
        // removed.
        zip_discard(archive);
        QFile::remove(temporaryPath);
        return WriteProblem(path, why);
    }
    // A temporary file is the owner's alone: the finished one is readable as any other.
    QFile::setPermissions(
        temporaryPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // std::rename replaces an existing target, so the old file stays whole until the new one is
    // complete.
    if (std::rename(QFile::encodeName(temporaryPath).constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        QFile::remove(temporaryPath);
        return WriteProblem(path, QStringLiteral("the file cannot be put in place."));
    }
    return {};
}

}  // namespace interchange
