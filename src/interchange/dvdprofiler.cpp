/*
 * Turns a DVD Profiler XML export into discs by streaming it through WalkXml with two callbacks
 * that share one optional DiscBuilder. The start callback checks the root element, opens a builder
 * at each DVD element, and takes the attributes of people, events and loan users. The end callback
 * stores each element's text into the builder's disc or side lists, chosen by the element's path
 * below DVD. At each DVD's end, finish folds events into loans and side details into notes, the
 * cover is looked up, and the disc joins the outcome. Cover problems become warnings rather than
 * errors.
 */
#include "interchange/dvdprofiler.h"

#include "interchange/fieldforms.h"
#include "interchange/interchangefile.h"
#include "interchange/xmlwalk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

namespace interchange {

namespace {

// A person as DVD Profiler names one: in attributes in newer files, in child elements in
// older ones.
struct Person {
    QString first;
    QString middle;
    QString last;
    QString creditType;

    // Sets all four parts, each empty where its attribute is absent, so nothing from the previous
    // actor or credit carries over; for actors in older files, child elements then overwrite
    // first, middle and last.
    void take(const QXmlStreamAttributes& attributes) {
        first = attributes.value(QLatin1StringView("FirstName")).toString();
        middle = attributes.value(QLatin1StringView("MiddleName")).toString();
        last = attributes.value(QLatin1StringView("LastName")).toString();
        creditType = attributes.value(QLatin1StringView("CreditType")).toString();
    }
    // Trims each part and skips blank ones: " Ann ", "", "Lee" gives "Ann Lee". All blank gives an
    // empty name, which callers drop.
    QString name() const {
        QStringList parts;
        for (const QString& part : {first, middle, last})
            if (!part.trimmed().isEmpty()) parts.append(part.trimmed());
        return parts.join(u' ');
    }
};

// One entry of a disc's Events list; type and date come from child elements as they end, and the
// user comes from the User element's attributes.
struct Event {
    QString type;
    QDate when;
    QString user;
};

// "FeatureSceneAccess" -> "Scene Access".
QString FeatureName(const QString& element) {
    // Splits only where a lower-case letter meets an upper-case one, so a run of capitals stays
    // one word.
    static const QRegularExpression kWordStart(QStringLiteral("(?<=[a-z])(?=[A-Z])"));
    QString name = element;
    // 7 is the length of "Feature"; names without that prefix are only split.
    if (name.startsWith(QLatin1StringView("Feature"))) name.remove(0, 7);
    return name.split(kWordStart).join(u' ');
}

// Only "true", in any letter case and with surrounding space allowed, counts; "1" or "yes" is
// false.
bool IsTrue(const QString& text) {
    return text.trimmed().compare(QLatin1StringView("true"), Qt::CaseInsensitive) == 0;
}

// "2.35" -> "2.35:1"; a ratio already written with its colon stays as it is.
QString RatioFromText(const QString& text) {
    const QString trimmed = text.trimmed();
    // Empty text stays empty, so an absent ratio gets no lone ":1".
    if (trimmed.isEmpty() || trimmed.contains(u':')) return trimmed;
    return trimmed + QStringLiteral(":1");
}

// The disc being read, with what is gathered for it until its end.
class DiscBuilder {
public:
    Disc disc;
    // The actor or credit whose element is open, reset by take at each one's start.
    Person person;
    // The event being read, copied onto events when its element ends.
    Event event;
    std::vector<Event> events;
    // Display names of the media flags found true; finish appends the custom type and writes them
    // as one notes line.
    QStringList media;
    QString customMedia;
    QString purchasePlace;
    QString fileNotes;
    // From LoanInfo/Loaned; only when this is true does finish add a loan with no return date.
    bool loaned = false;
    QString loanUser;

    // Pairs each Borrowed event with the next Returned one; a borrowing still open is the
    // current loan when the disc is marked as loaned.
    void finish() {
        // The latest Borrowed not yet matched. A second Borrowed before a Returned replaces it, so
        // the earlier one yields no loan, and a Returned with nothing open is skipped.
        std::optional<Event> open;
        for (const Event& each : events) {
            if (each.type.compare(QLatin1StringView("Borrowed"), Qt::CaseInsensitive) == 0) {
                open = each;
            } else if (each.type.compare(QLatin1StringView("Returned"), Qt::CaseInsensitive) == 0 &&
                       open) {
                disc.loans.push_back(Loan{open->user, open->when, each.when});
                open.reset();
            }
        }
        if (loaned) {
            // The LoanInfo user wins over the open borrowing's user; with neither, the borrower is
            // empty, and without an open borrowing the start is an invalid QDate.
            const QString borrower = !loanUser.isEmpty() ? loanUser : open ? open->user : QString();
            disc.loans.push_back(Loan{borrower, open ? open->when : QDate(), std::nullopt});
        }
        // Notes go one per line in a fixed order: the file's own notes, then "Media: DVD, Blu-ray,
        // <custom type>", then "Bought at: <place>".
        QStringList notes;
        if (!fileNotes.trimmed().isEmpty()) notes.append(fileNotes.trimmed());
        if (!customMedia.trimmed().isEmpty()) media.append(customMedia.trimmed());
        if (!media.isEmpty())
            notes.append(QStringLiteral("Media: ") + media.join(QStringLiteral(", ")));
        if (!purchasePlace.trimmed().isEmpty())
            notes.append(QStringLiteral("Bought at: ") + purchasePlace.trimmed());
        disc.notes = notes.join(u'\n');
    }
};

// Only these three MediaTypes children are known; any other gives empty and its flag is ignored.
QString MediaName(const QString& element) {
    if (element == QLatin1StringView("DVD")) return QStringLiteral("DVD");
    if (element == QLatin1StringView("HDDVD")) return QStringLiteral("HD DVD");
    if (element == QLatin1StringView("BluRay")) return QStringLiteral("Blu-ray");
    return {};
}

// The front cover of the disc with this ID in the images folder, to be read from there when
// the disc is written, or the reason it is left out. IDs come from the file: one that could
// name another folder is refused.
QString ReadCover(const QString& imagesFolder, const std::shared_ptr<const FolderCovers>& covers,
                  Disc& disc) {
    const QString id = disc.libraryId.trimmed();
    const QString title = disc.title.isEmpty() ? QStringLiteral("(no title)") : disc.title;
    // A disc without an ID gets no cover and no warning.
    if (id.isEmpty()) return {};
    if (id.contains(u'/') || id.contains(u'\\') || id.contains(QLatin1StringView("..")))
        return QStringLiteral("The cover of “%1” was left out: its ID %2 is not a plain name.")
            .arg(title, id);
    const QString name = id + QStringLiteral("f.jpg");
    const QFileInfo info(QDir(imagesFolder).filePath(name));
    if (!info.isFile())
        return QStringLiteral("The cover %1 of “%2” was not found.").arg(name, title);
    if (info.size() > kMostCoverBytes)
        return QStringLiteral("The cover %1 of “%2” was left out: it is larger than 16 MB.")
            .arg(name, title);
    // Opened only to show the file can be read now; its bytes are not read here, and it closes
    // when `file` leaves scope.
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The cover %1 of “%2” could not be read: %3")
            .arg(name, title, file.errorString());
    // Every disc shares the one FolderCovers made by ReadDvdProfiler; coverName picks its file
    // within it.
    disc.coverSource = covers;
    disc.coverName = name;
    return {};
}

}  // namespace

Result<ReadOutcome> ReadDvdProfiler(const QString& path, const QString& imagesFolder) {
    const Result<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes) return bytes.error();

    ReadOutcome outcome;
    std::optional<DiscBuilder> current;
    // One FolderCovers for the whole read. It is null when no folder is given, which also skips
    // every cover lookup.
    const auto covers =
        imagesFolder.isEmpty() ? nullptr : std::make_shared<const FolderCovers>(imagesFolder);

    // Names below the DVD element: path[0] is Collection, path[1] DVD.
    const auto at = [](const QStringList& path, std::initializer_list<const char*> names) {
        // The length must match exactly, so {"Actors", "Actor"} matches
        // Collection/DVD/Actors/Actor but not .../Actor/FirstName. path[0] and path[1] are not
        // compared, because callers reach this only while a DVD is open.
        if (path.size() != qsizetype(names.size()) + 2) return false;
        qsizetype index = 2;
        for (const char* name : names)
            if (path[index++] != QLatin1StringView(name)) return false;
        return true;
    };

    const auto onStart = [&](const QStringList& path, const QXmlStreamAttributes& attributes) {
        // The root arrives as a one-name path; anything but Collection returns a message naming
        // the element found.
        if (path.size() == 1) {
            if (path[0] != QLatin1StringView("Collection"))
                return QStringLiteral("this is not a DVD Profiler collection (it starts with %1).")
                    .arg(path[0]);
            return QString();
        }
        if (path.size() == 2 && path[1] == QLatin1StringView("DVD")) {
            // Counted before the new disc opens: once kMostDiscs discs are gathered, the next DVD
            // element returns the message.
            if (qsizetype(outcome.discs.size()) >= kMostDiscs)
                return QStringLiteral("the file holds more than %L1 discs.").arg(kMostDiscs);
            current.emplace();
            return QString();
        }
        // Elements outside a DVD are passed over.
        if (!current) return QString();
        if (at(path, {"Actors", "Actor"}) || at(path, {"Credits", "Credit"}))
            current->person.take(attributes);
        else if (at(path, {"Events", "Event"}))
            current->event = Event{};
        else if (at(path, {"Events", "Event", "User"}))
            current->event.user = Person{
                attributes.value(QLatin1StringView("FirstName")).toString(),
                {},
                attributes.value(QLatin1StringView("LastName")).toString(),
                {}}.name();
        else if (at(path, {"LoanInfo", "User"}))
            current->loanUser = Person{
                attributes.value(QLatin1StringView("FirstName")).toString(),
                {},
                attributes.value(QLatin1StringView("LastName")).toString(),
                {}}.name();
        return QString();
    };

    const auto onEnd = [&](const QStringList& path, const QString& text) {
        if (path.size() == 2 && path[1] == QLatin1StringView("DVD") && current) {
            // finish runs before the disc is moved out, since it writes loans and notes into it.
            current->finish();
            // A missing or refused cover only adds a warning; the disc is kept either way.
            if (covers)
                if (const QString warning = ReadCover(imagesFolder, covers, current->disc);
                    !warning.isEmpty())
                    outcome.warnings.append(warning);
            outcome.discs.push_back(std::move(current->disc));
            // Resetting closes the DVD, so elements before the next DVD start are ignored.
            current.reset();
            return QString();
        }
        if (!current || path.size() < 3) return QString();
        DiscBuilder& builder = *current;
        Disc& disc = builder.disc;
        const QString& field = path[2];
        if (path.size() == 3) {
            // Direct children of DVD; each text is trimmed except Notes, which finish trims.
            if (field == QLatin1StringView("ID"))
                disc.libraryId = text.trimmed();
            else if (field == QLatin1StringView("Title"))
                disc.title = text.trimmed();
            else if (field == QLatin1StringView("ProductionYear"))
                disc.year = YearFromText(text);
            else if (field == QLatin1StringView("Rating"))
                disc.rating = text.trimmed();
            else if (field == QLatin1StringView("RunningTime"))
                disc.runtime = RuntimeFromText(text);
            else if (field == QLatin1StringView("Overview"))
                disc.synopsis = text.trimmed();
            else if (field == QLatin1StringView("Notes"))
                builder.fileNotes = text;
        } else if (at(path, {"Genres", "Genre"})) {
            if (!text.trimmed().isEmpty()) disc.genres.append(text.trimmed());
        } else if (at(path, {"Actors", "Actor", "FirstName"})) {
            // Older files name actors by child elements, which overwrite what take set at the
            // Actor start.
            builder.person.first = text;
        } else if (at(path, {"Actors", "Actor", "MiddleName"})) {
            builder.person.middle = text;
        } else if (at(path, {"Actors", "Actor", "LastName"})) {
            builder.person.last = text;
        } else if (at(path, {"Actors", "Actor"})) {
            if (const QString name = builder.person.name(); !name.isEmpty()) disc.cast.append(name);
        } else if (at(path, {"Credits", "Credit"})) {
            // Only credits whose CreditType is exactly "Direction" (letter case included) become
            // directors.
            if (builder.person.creditType == QLatin1StringView("Direction"))
                if (const QString name = builder.person.name(); !name.isEmpty())
                    disc.directors.append(name);
        } else if (at(path, {"PurchaseInfo", "PurchasePrice"})) {
            disc.price = PriceFromText(text);
        } else if (at(path, {"PurchaseInfo", "PurchaseDate"})) {
            disc.purchased = DateFromText(text);
        } else if (at(path, {"PurchaseInfo", "PurchasePlace"})) {
            builder.purchasePlace = text;
        } else if (at(path, {"LoanInfo", "Loaned"})) {
            builder.loaned = IsTrue(text);
        } else if (at(path, {"Events", "Event", "EventType"})) {
            builder.event.type = text.trimmed();
        } else if (at(path, {"Events", "Event", "Timestamp"})) {
            // An unreadable timestamp leaves an invalid date but keeps the event. An ISO timestamp
            // with a time part keeps only its date.
            builder.event.when = DateFromText(text).value_or(QDate());
        } else if (at(path, {"Events", "Event"})) {
            builder.events.push_back(builder.event);
        } else if (path.size() == 4 && field == QLatin1StringView("MediaTypes")) {
            if (path[3] == QLatin1StringView("CustomMediaType"))
                builder.customMedia = text;
            else if (IsTrue(text) && !MediaName(path[3]).isEmpty())
                builder.media.append(MediaName(path[3]));
        } else if (at(path, {"Format", "FormatAspectRatio"})) {
            disc.ratio = RatioFromText(text);
        } else if (path.size() == 4 && field == QLatin1StringView("Features")) {
            if (path[3] == QLatin1StringView("OtherFeatures")) {
                if (!text.trimmed().isEmpty()) disc.features.append(text.trimmed());
            } else if (IsTrue(text)) {
                disc.features.append(FeatureName(path[3]));
            }
        }
        return QString();
    };

    // A failed walk returns only its error, and the discs gathered before it are dropped.
    if (const Status walked = WalkXml(path, *bytes, onStart, onEnd); !walked) return walked.error();
    return outcome;
}

}  // namespace interchange
