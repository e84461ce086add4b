/*
 * Reads a GCstar film collection into discs by loading the whole file and walking it as XML with
 * two callbacks, one at each element's start and one at its end, each given the path of element
 * names from the root. The start callback checks that the root is a film collection and opens an
 * ItemBuilder from each item's attributes. It also clears the column list at each list line. The
 * end callback fills the synopsis, comment, genres, cast and returned loans, and at the item's end
 * turns comment and format into notes, checks the cover and appends the disc. A cover is only
 * checked and named here, against one FolderCovers shared by all discs. Cover problems become
 * warnings, while each callback returns a message for a file it cannot take and an empty string
 * otherwise.
 */
#include "interchange/gcstar.h"

#include "interchange/fieldforms.h"
#include "interchange/interchangefile.h"
#include "interchange/xmlwalk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace interchange {

namespace {

// An attribute the element lacks gives an empty string, so every field below can be tested with
// isEmpty alone.
QString Attribute(const QXmlStreamAttributes& attributes, const char* name) {
    return attributes.value(QLatin1StringView(name)).toString().trimmed();
}

// GCstar writes "none" for a film that is not lent.
bool IsBorrower(const QString& name) {
    // The comparison ignores case, so "None" and "NONE" also mean no borrower, and an empty
    // attribute means none as well.
    return !name.isEmpty() && name.compare(QLatin1StringView("none"), Qt::CaseInsensitive) != 0;
}

// Splits on commas and drops blank pieces: "Lynch, , Frost" gives "Lynch" and "Frost", and empty
// text gives an empty list.
QStringList NamesFromList(const QString& text) {
    QStringList names;
    for (const QString& name : text.split(u','))
        if (!name.trimmed().isEmpty()) names.append(name.trimmed());
    return names;
}

// The year of GCstar's release date, which is written "25/04/2001" or just "2001".
std::optional<int> YearOfDate(const QString& text) {
    // The full date is tried first, so "25/04/2001" gives 2001; "2001" alone is no date to
    // DateFromText and falls through to the year form.
    if (const std::optional<QDate> date = DateFromText(text)) return date->year();
    return YearFromText(text);
}

// The picture at `relative` from the collection's folder, to be read from there when the
// disc is written, or why it is left out. Only a file inside that folder, or a folder below
// it, is taken: the path comes from the file.
QString ReadPicture(const QDir& folder, const std::shared_ptr<const FolderCovers>& pictures,
                    const QString& relative, Disc& disc) {
    // Messages name the path as the file wrote it, and "(no title)" stands in for an item without
    // a title.
    const QString title = disc.title.isEmpty() ? QStringLiteral("(no title)") : disc.title;
    const auto outside = [&] {
        return QStringLiteral(
                   "The cover %1 of “%2” was left out: it is not in the collection's folder.")
            .arg(relative, title);
    };
    // These forms are refused before anything on disk is touched: an absolute path, the home
    // shorthand, backslashes, and any colon, as in a drive letter.
    if (QDir::isAbsolutePath(relative) || relative.startsWith(u'~') || relative.contains(u'\\') ||
        relative.contains(u':'))
        return outside();
    // cleanPath folds inner ".." steps, so a path that climbs out shows up as a leading "..":
    // "covers/../../x.jpg" cleans to "../x.jpg" and is refused.
    const QString cleaned = QDir::cleanPath(relative);
    if (cleaned == QLatin1StringView("..") || cleaned.startsWith(QLatin1StringView("../")))
        return outside();
    const QFileInfo info(folder.filePath(cleaned));
    if (!info.exists())
        return QStringLiteral("The cover %1 of “%2” was not found.").arg(relative, title);
    // The real place of the file, past any symbolic link, must still lie in the folder.
    const QString root = folder.canonicalPath();
    const QString real = info.canonicalFilePath();
    // The slash after the root keeps out a neighbour whose name merely begins with the folder's:
    // with root "/films", "/films2/x.jpg" fails. An empty canonical path means it could not be
    // resolved, and that is refused too.
    if (root.isEmpty() || real.isEmpty() || !real.startsWith(root + u'/')) return outside();
    // A directory at that path is reported as not found.
    if (!QFileInfo(real).isFile())
        return QStringLiteral("The cover %1 of “%2” was not found.").arg(relative, title);
    if (QFileInfo(real).size() > kMostCoverBytes)
        return QStringLiteral("The cover %1 of “%2” was left out: it is larger than 16 MB.")
            .arg(relative, title);
    // The file is opened only to learn that it can be read now; its bytes are not kept, and it
    // closes when `file` leaves scope.
    QFile file(real);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The cover %1 of “%2” could not be read: %3")
            .arg(relative, title, file.errorString());
    // The disc keeps the cleaned relative name, not the text from the file, together with the
    // shared source that reads it later.
    disc.coverSource = pictures;
    disc.coverName = cleaned;
    // An empty string tells the caller there is no warning.
    return {};
}

// The item being read, with what is gathered for it until its end.
struct ItemBuilder {
    Disc disc;
    // The cover path as written, resolved only at the item's end, once the title is known for
    // messages.
    QString image;
    // Kept untrimmed until the item ends, then trimmed when it becomes notes.
    QString comment;
    // Becomes a "Media: …" line of the notes.
    QString format;
    QStringList columns;  // of the list line being read
};

}  // namespace

// A failed read of the file is returned as it is, before any XML is looked at.
Result<ReadOutcome> ReadGcstar(const QString& path) {
    const Result<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes) return bytes.error();

    // The folder of the collection file is the only place covers may come from.
    const QDir folder = QFileInfo(path).absoluteDir();
    const auto pictures = std::make_shared<const FolderCovers>(folder.path());
    ReadOutcome outcome;
    // Set only between an item's start and its end; onEnd ignores every element outside an item.
    std::optional<ItemBuilder> current;

    // path[0] is collection, path[1] item, path[2] the item's field.
    const auto inList = [](const QStringList& path, const char* list) {
        // For example collection/item/genre/line; the element's own name is not checked here.
        return path.size() >= 4 && path[1] == QLatin1StringView("item") &&
               path[2] == QLatin1StringView(list) && path[3] == QLatin1StringView("line");
    };

    const auto onStart = [&](const QStringList& path, const QXmlStreamAttributes& attributes) {
        // Only the root is checked: it must be "collection" with type "GCfilms".
        if (path.size() == 1) {
            if (path[0] != QLatin1StringView("collection"))
                return QStringLiteral("this is not a GCstar collection (it starts with %1).")
                    .arg(path[0]);
            const QString type = Attribute(attributes, "type");
            if (type != QLatin1StringView("GCfilms"))
                return QStringLiteral("this is a GCstar collection of %1, not of films.")
                    .arg(type.isEmpty() ? QStringLiteral("an unnamed type") : type);
            return QString();
        }
        if (path.size() == 2 && path[1] == QLatin1StringView("item")) {
            // The limit is checked before a new builder is opened, so the item past kMostDiscs
            // gives a message.
            if (qsizetype(outcome.discs.size()) >= kMostDiscs)
                return QStringLiteral("the file holds more than %L1 discs.").arg(kMostDiscs);
            current.emplace();
            Disc& disc = current->disc;
            disc.title = Attribute(attributes, "title");
            // The release date is preferred; the "year" attribute is used only when the date
            // yields no year.
            disc.year = YearOfDate(Attribute(attributes, "date"));
            if (!disc.year) disc.year = YearFromText(Attribute(attributes, "year"));
            disc.runtime = RuntimeFromText(Attribute(attributes, "time"));
            disc.directors = NamesFromList(Attribute(attributes, "director"));
            disc.rating = Attribute(attributes, "age");
            disc.libraryId = Attribute(attributes, "id");
            current->format = Attribute(attributes, "format");
            current->image = Attribute(attributes, "image");
            const QString borrower = Attribute(attributes, "borrower");
            // The item's borrower becomes an open loan with no return date. A missing or
            // unreadable lendDate gives an invalid QDate, which the writer later reports and
            // leaves out.
            if (IsBorrower(borrower))
                disc.loans.push_back(Loan{
                    borrower, DateFromText(Attribute(attributes, "lendDate")).value_or(QDate()),
                    std::nullopt});
            return QString();
        }
        // Every line starts a fresh column list, so columns never carry over from one line to the
        // next.
        if (current && path.size() == 4 && path[3] == QLatin1StringView("line"))
            current->columns.clear();
        return QString();
    };

    const auto onEnd = [&](const QStringList& path, const QString& text) {
        if (!current) return QString();
        ItemBuilder& builder = *current;
        Disc& disc = builder.disc;
        // The item's end: for example comment "Signed" and format "DVD" give the notes
        // "Signed\nMedia: DVD".
        if (path.size() == 2) {
            QStringList notes;
            if (!builder.comment.trimmed().isEmpty()) notes.append(builder.comment.trimmed());
            if (!builder.format.isEmpty()) notes.append(QStringLiteral("Media: ") + builder.format);
            disc.notes = notes.join(u'\n');
            if (!builder.image.isEmpty())
                if (const QString warning = ReadPicture(folder, pictures, builder.image, disc);
                    !warning.isEmpty())
                    outcome.warnings.append(warning);
            // The disc is moved out before the builder is reset, so the next item starts empty.
            outcome.discs.push_back(std::move(disc));
            current.reset();
            return QString();
        }
        // Only the synopsis and the comment are read from an item's child elements' text.
        if (path.size() == 3) {
            if (path[2] == QLatin1StringView("synopsis"))
                disc.synopsis = text.trimmed();
            else if (path[2] == QLatin1StringView("comment"))
                builder.comment = text;
            return QString();
        }
        // Each col element's text is appended in file order, so columns[0] is the first col of the
        // line.
        if (path.size() == 5 && path[4] == QLatin1StringView("col")) {
            builder.columns.append(text.trimmed());
            return QString();
        }
        // Past here, a list line has ended with at least one column. Genres and actors use only
        // the first column; borrowings use borrower, lend date and return date in turn.
        if (path.size() != 4 || builder.columns.isEmpty()) return QString();
        const QStringList& columns = builder.columns;
        if (inList(path, "genre")) {
            if (!columns[0].isEmpty()) disc.genres.append(columns[0]);
        } else if (inList(path, "actors")) {
            if (!columns[0].isEmpty()) disc.cast.append(columns[0]);
        } else if (inList(path, "borrowings")) {
            // A line without a return date is the loan still open, which the item's borrower
            // already gives.
            const std::optional<QDate> returned =
                columns.size() > 2 ? DateFromText(columns[2]) : std::nullopt;
            // A returned loan also needs a borrower's name, or the line is dropped.
            if (returned && !columns[0].isEmpty())
                disc.loans.push_back(
                    Loan{columns[0],
                         columns.size() > 1 ? DateFromText(columns[1]).value_or(QDate()) : QDate(),
                         returned});
        }
        return QString();
    };

    // A walk that fails returns its error, and the discs gathered so far are not returned.
    if (const Status walked = WalkXml(path, *bytes, onStart, onEnd); !walked) return walked.error();
    return outcome;
}

}  // namespace interchange
