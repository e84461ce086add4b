/*
 * Runs the catalogue-site title lookup for the entry form. StartTitleLookup guards against
 * re-entry and an empty title; SearchTitle loads the search page through the shared LookupSession,
 * reusing its results when the query repeats, and opens the results window; FillFromTitlePage
 * loads the chosen item page and writes its values into the TitleLookupTarget. DownloadCover
 * fetches the cover with a getter of its own, apart from the session's page loader, and keeps it
 * only when it reads as a picture. The session's LastWebQuery, WebResults, WebDocument, LookupMode
 * and ChosenTitle carry state between these steps and between lookups until ForgetTitleSearch
 * clears them.
 */
#include "lookup/ui/titlelookup.h"

#include "lookup/lookupsession.h"
#include "lookup/sitehosts.h"
#include "lookup/titlepage.h"
#include "lookup/titlesearch.h"
#include "lookup/ui/titleresultswindow.h"
#include "shell/appobject.h"
#include "shell/programfolder.h"
#include "shell/services.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "web/webaccess.h"

#include <QImage>
#include <QSaveFile>

namespace {

const QString kStopLoading = QStringLiteral("stop");
// The LookupMode a fresh search sets; chooseResult focuses the title on cancel only in this mode.
const QString kNewLookup = QStringLiteral("New");
constexpr char16_t kCoverFileName[] = u"TempCover.jpg";

bool& lookupRunning() {
    static bool running = false;
    return running;
}

// Starts at the getter's own limit; SetCoverTimeLimit changes it for later downloads.
std::chrono::milliseconds& coverTimeLimit() {
    static std::chrono::milliseconds limit = kWebTimeLimit;
    return limit;
}

// The entry form's own getter for covers, apart from the page loader's. It goes before the
// application, so that its network connections never outlive it.
class CoverGetter final : public QObject {
public:
    using QObject::QObject;
    WebAccess getter;
};

WebAccess& coverGetter() {
    return AppObject<CoverGetter>().getter;
}

QString coverMessage() {
    return QStringLiteral(
        "The Cover image could not be retrieved.\r\n\r\n"
        "You can try searching for the cover on the web manually        \r\n"
        "and then copy and paste it or scan the cover and insert \r\n"
        "it by clicking the Insert button above the cover preview.");
}

// Writes the cover through a file of another name, so that the cover already pending is
// only replaced by a whole picture.
bool writeCover(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Every failing step returns before commit, so the old file stays as it was.
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) return false;
    return file.commit();
}

// A reader's value, or "" after its error is shown.
QString shownOrEmpty(const Result<QString>& value) {
    if (value) return *value;
    ShowError(value.error().number, value.error().description);
    return {};
}

void chooseResult(TitleLookupTarget& target, const QList<ResultEntry>& results) {
    LookupSession& session = TheLookupSession();
    TitleResultsWindow window(results, target.lookupWindow());
    RunTitleResultsWindow(window);
    // A cancelled or closed window fills nothing.
    if (!window.chosen()) {
        if (session.LookupMode == kNewLookup) target.focusTitle();
        return;
    }
    const ResultEntry chosen = *window.chosen();
    // ChosenTitle is stored before the fill, and the title box is set from it after the fill.
    session.ChosenTitle = chosen.text;
    FillFromTitlePage(target, chosen.address);
    target.setTitleText(titlesearch::TitleFromChosenResult(session.ChosenTitle));
}

}  // namespace

void StartTitleLookup(TitleLookupTarget& target) {
    // The page loader keeps the window alive, so Enter or the button can come again.
    if (lookupRunning()) return;
    // The flag is cleared at the function's end, on both the empty-title and the search path.
    lookupRunning() = true;
    TheLookupSession().LoadPage(kStopLoading);
    target.applyTitleArticleRule();
    // Checked after the article rule, on the title as the box now shows it.
    if (target.titleText().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("Please enter a Title to search for."));
        target.focusTitle();
    } else {
        SearchTitle(target, target.titleText(), target.mediaText());
        target.focusTitle();
    }
    lookupRunning() = false;
}

void SearchTitle(TitleLookupTarget& target, const QString& title, const QString& media) {
    LookupSession& session = TheLookupSession();
    {
        BusyPointer busy;
        const QString query = titlesearch::TitleQuery(title);
        // The query of the last search shows its list again without loading the page.
        if (query != session.LastWebQuery) {
            session.LastWebQuery = query;
            // One entry with an empty address stands for no match, so a search that finds nothing
            // reaches the check below as not found.
            session.WebResults = {ResultEntry{}};
            const QString code = titlesearch::SectionCode(media);
            session.LoadPage(titlesearch::SearchPageUrl(CatalogueSiteUrl(), query, code)
                                 .toString(QUrl::FullyEncoded));
            const QList<ResultEntry> found =
                titlesearch::MatchingResults(session.WebDocument, query);
            if (!found.isEmpty()) session.WebResults = found;
            session.LookupMode = kNewLookup;
        }
    }
    // Not found covers both an empty list and a first row without an address.
    if (!session.WebResults.isEmpty() && !session.WebResults.first().address.trimmed().isEmpty())
        chooseResult(target, session.WebResults);
    else
        ShowInfo(QStringLiteral("DVD Title could not be found."));
}

void FillFromTitlePage(TitleLookupTarget& target, const QString& address) {
    using Field = TitleLookupTarget::Field;
    BusyPointer busy;
    // Clearing first keeps the previous item's values out of fields this page does not fill.
    target.clearForTitlePage();
    LookupSession& session = TheLookupSession();
    session.LoadPage(address);
    // The cover comes from the item's address, separately from the page just loaded.
    DownloadCover(target, address);
    const WebDocument& page = session.WebDocument;
    // A value the reader cannot find shows its error and leaves the field empty, and reading goes
    // on.
    target.setField(Field::Year, shownOrEmpty(titlepage::PageValue(
                                     page, QStringLiteral("Production Year:</b> "))));
    target.setField(Field::Rating,
                    shownOrEmpty(titlepage::PageValue(page, QStringLiteral("Rating:</b> "))));
    target.setField(Field::RunTime, titlepage::RunTimeText(shownOrEmpty(titlepage::PageValue(
                                        page, QStringLiteral("Length:</b> ")))));

    if (const Result<titlepage::People> people = titlepage::ReadCastAndDirectors(page); people) {
        target.setField(Field::Cast, people->cast);
        target.setField(Field::Directors, people->directors);
    } else {
        ShowError(people.error().number, people.error().description);
    }
    target.setField(Field::Ratio, titlepage::ReadAspectRatio(page));
    // A features or synopsis section the readers cannot make sense of ends the reading.
    const Result<QString> features = titlepage::ReadFeatures(page);
    if (!features) return ShowError(features.error().number, features.error().description);
    target.setField(Field::Features, *features);
    const Result<QString> synopsis = titlepage::ReadSynopsis(page);
    if (!synopsis) return ShowError(synopsis.error().number, synopsis.error().description);
    target.setField(Field::Synopsis, *synopsis);
    // Genres are only checked when both features and synopsis were read.
    target.checkGenres(titlepage::ReadGenres(page, target.genreEntries()));
}

bool DownloadCover(TitleLookupTarget& target, const QString& address) {
    const QUrl picture = titlepage::CoverImageUrl(CatalogueImageSiteUrl(), address);
    const Result<QByteArray> bytes =
        coverGetter().OpenURL(picture, {}, coverTimeLimit(), kCoverSizeLimit);
    const QString path = ScratchFile(QString::fromUtf16(kCoverFileName));
    // Bytes that are not a picture would leave the form with a cover it cannot show.
    if (!bytes || QImage::fromData(*bytes).isNull() || !writeCover(path, *bytes)) {
        ShowInfo(coverMessage());
        return false;
    }
    target.showCoverFile(path);
    setting::PicDir.write(path);
    return true;
}

void ForgetTitleSearch() {
    TheLookupSession().clearResults();
}

std::chrono::milliseconds SetCoverTimeLimit(std::chrono::milliseconds limit) {
    // The old limit is returned so tests can put it back.
    return std::exchange(coverTimeLimit(), limit);
}
