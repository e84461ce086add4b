// The title lookup end to end: the real entry form, a catalogue site on 127.0.0.1, and the
// result window answered by the test.
#include "lookup/ui/titlelookup.h"

#include "editor/ui/entryform.h"
#include "lookup/lookupsession.h"
#include "lookup/titlesearch.h"
#include "lookup/ui/titleresultswindow.h"
#include "mainwindowfixture.h"
#include "shell/programfolder.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "testpictures.h"
#include "webfixture.h"

#include <QBuffer>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <ostream>

// This is the same quoting printer as in the online lookup tests, so failed QString comparisons
// show readable text.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using namespace std::chrono_literals;

// Every title search starts with this path, and searches() picks requests out of the log by this
// prefix.
const QString kSearchPath = QStringLiteral("/Exec/v5_search_item.asp");
const QString kItemPath = QStringLiteral("/Exec/v4_item.asp?item_id=12345");
const QString kCoverPath = QStringLiteral("/gen/movies/12345h.jpg");
// This is the exact address a search for "Alien" uses with the form's starting media. The tests
// below show that picking Blu-Ray changes site_id from 4 to 69.
const QString kAlienSearch = kSearchPath + QStringLiteral("?string=Alien&site_id=4");
const QString kNotFound = QStringLiteral("DVD Title could not be found.");
// The text is compared exactly, CR-LF breaks and trailing blanks included.
const QString kCoverMessage = QStringLiteral(
    "The Cover image could not be retrieved.\r\n\r\n"
    "You can try searching for the cover on the web manually        \r\n"
    "and then copy and paste it or scan the cover and insert \r\n"
    "it by clicking the Insert button above the cover preview.");

// Reads a canned page from the folder named by SHELVIO_TEST_DATA. A file that cannot be opened is
// recorded as a failure and gives an empty body.
QByteArray testData(const char* name) {
    QFile file(qEnvironmentVariable("SHELVIO_TEST_DATA") + u'/' + QLatin1StringView(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// A search result page listing catalogue items: (item id, text) pairs.
QByteArray resultPage(const QList<std::pair<int, const char*>>& items) {
    // Builds a bare result table with one linked row per pair. For example, {{1, "Predator"}}
    // gives a single link to item_id=1 with the text Predator, inserted as given without escaping.
    QByteArray html = "<html><body><table>";
    for (const auto& [id, text] : items)
        html += "<tr><td><a href=\"/Exec/v4_item.asp?item_id=" + QByteArray::number(id) + "\">" +
                text + "</a></td></tr>";
    return html + "</table></body></html>";
}

// Each test starts with a catalogue holding one disc and a Sci-Fi genre, and a loopback catalogue
// site serving a search page, an item page and a cover. An entry form is open, and the results
// window is answered by answerResults. Tests that need other pages register exact paths on m_site
// over these prefixes.
class TitleLookupTest : public MainWindowFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        addDisc(QStringLiteral("Zulu"), 1964);
        // Sci-Fi is added to the genre table so the form can list it and the picked item's genres
        // can check it.
        runRaw(QStringLiteral("INSERT INTO genre (genre) VALUES ('Sci-Fi')"));
        WriteSetting(setting::DefOwner, QStringLiteral("Family"));
        // The same 360×510 JPEG answers every /gen/movies/ path. Tests compare the cover label's
        // size and the saved bytes against it.
        m_cover = JpegBytes(QSize(360, 510), Qt::darkGreen);
        m_site.answerPrefix(kSearchPath, {.body = testData("search_results.html")});
        m_site.answerPrefix(QStringLiteral("/Exec/v4_item.asp"),
                            {.body = testData("item_page.html")});
        m_site.answerPrefix(QStringLiteral("/gen/movies/"),
                            {.body = m_cover, .contentType = "image/jpeg"});
        WriteSetting(setting::CatalogueSite, m_site.siteUrl());
        WriteSetting(setting::CatalogueImageSite, m_site.siteUrl());
        m_previousRunner =
            SetTitleResultsRunner([this](TitleResultsWindow& window) { answerResults(window); });
        UseTestSkin();
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
        openForm();
    }
    // The page and cover time limits are put back because several tests shorten them or stretch
    // them to an hour. Without this, later tests would inherit those limits.
    void TearDown() override {
        SetTitleResultsRunner(m_previousRunner);
        TheLookupSession().setPageTimeLimit(kWebTimeLimit);
        SetCoverTimeLimit(kWebTimeLimit);
        MainWindowFixture::TearDown();
    }

    // Also used to open a fresh form after Cancel has closed the old one.
    void openForm() {
        m_main->setEditMode(false);
        m_form = new EntryForm(*m_main, m_catalogue);
        m_form->show();
    }
    // The result window as the user sees it: its rows are recorded, then the row m_pick is
    // inserted, or the window is cancelled when m_pick is negative.
    void answerResults(TitleResultsWindow& window) {
        window.show();
        auto* list = window.findChild<QTreeWidget*>(QStringLiteral("lstTitles"));
        ASSERT_NE(list, nullptr);
        QStringList rows;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            rows << list->topLevelItem(row)->text(1);
        m_shownResults << rows;
        if (m_pick < 0) {
            window.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
            return;
        }
        // A pick beyond the last row fails the test, and the window is left without either button
        // being clicked.
        ASSERT_LT(m_pick, list->topLevelItemCount());
        list->setCurrentItem(list->topLevelItem(m_pick));
        window.findChild<QPushButton*>(QStringLiteral("cmdInsert"))->click();
    }

    template <typename T = QWidget>
    T* child(const char* name) {
        T* found = m_form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Tries a line edit, then a plain text box, then a combo box, so one call reads any of the
    // form's text fields. A name that matches none is recorded as a failure and gives an empty
    // string.
    QString text(const char* name) {
        if (auto* line = m_form->findChild<QLineEdit*>(QString::fromLatin1(name)))
            return line->text();
        if (auto* box = m_form->findChild<QPlainTextEdit*>(QString::fromLatin1(name)))
            return box->toPlainText();
        if (auto* combo = m_form->findChild<QComboBox*>(QString::fromLatin1(name)))
            return combo->currentText();
        ADD_FAILURE() << name;
        return {};
    }
    // Types a title and presses Enter in the title box.
    void lookUp(const QString& title) {
        child<QLineEdit>("txtTitle")->setText(title);
        QTest::keyClick(child<QLineEdit>("txtTitle"), Qt::Key_Return);
    }
    QStringList checkedGenres() {
        QStringList checked;
        auto* list = child<QListWidget>("lGenre");
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked) checked << list->item(i)->text();
        return checked;
    }
    // Returns the search paths in the order they were requested, with every other request left
    // out.
    QStringList searches() const {
        QStringList paths;
        for (const WebRequest& request : m_site.requests())
            if (request.path.startsWith(kSearchPath)) paths << request.path;
        return paths;
    }
    QStringList messageTexts() {
        QStringList texts;
        for (const MessageBoxRequest& message : services().messages) texts << message.text;
        return texts;
    }
    // The download goes to the user's cache folder, never the program folder.
    QString tempCoverFile() const {
        return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
               QStringLiteral("/TempCover.jpg");
    }

    WebFixture m_site;
    EntryForm* m_form = nullptr;
    QByteArray m_cover;
    // A negative value cancels the window; any other value is the row index to insert.
    int m_pick = 0;
    // Holds one entry per results window shown, each with its rows' texts in order.
    QList<QStringList> m_shownResults;
    TitleResultsRunner m_previousRunner;
};

TEST_F(TitleLookupTest, EnterInTheTitleFillsTheFormFromThePickedItemAndAddSavesIt) {
    m_pick = 0;
    lookUp(QStringLiteral("Alien"));

    // Exactly one search is made, and it carries the title as typed.
    EXPECT_EQ(searches(), QStringList{kAlienSearch});
    ASSERT_EQ(m_shownResults.size(), 1);
    EXPECT_EQ(m_shownResults[0], (QStringList{QStringLiteral("Alien (Special Edition)"),
                                              QStringLiteral("ALIENS (Collector's Edition)"),
                                              QStringLiteral("Alien Quadrilogy"),
                                              QStringLiteral("The Alien Factor")}));
    EXPECT_EQ(messageTexts(), QStringList());
    // The session keeps the picked row's full text, and the form is in mode "New".
    EXPECT_EQ(TheLookupSession().ChosenTitle, QStringLiteral("Alien (Special Edition)"));
    EXPECT_EQ(TheLookupSession().LookupMode, QStringLiteral("New"));

    // The picked text "Alien (Special Edition)" gives the title "Alien", without its edition in
    // parentheses.
    EXPECT_EQ(text("txtTitle"), QStringLiteral("Alien"));
    EXPECT_EQ(text("txtYear"), QStringLiteral("1979"));
    EXPECT_EQ(text("cbRating"), QStringLiteral("R"));
    EXPECT_EQ(text("txtRunTime"), QStringLiteral("117 min."));
    EXPECT_EQ(text("txtStar"),
              QStringLiteral("Sigourney Weaver, Tom Skerritt, John Hurt, Ian Holm"));
    EXPECT_EQ(text("txtDir"), QStringLiteral("Ridley Scott"));
    EXPECT_EQ(text("cbRatio"), QStringLiteral("Widescreen - 2.35:1"));
    EXPECT_EQ(text("txtSpecial"), QStringLiteral("Commentary by director Ridley Scott\nDeleted "
                                                 "scenes\nOriginal theatrical trailer"));
    EXPECT_TRUE(text("txtSynop").startsWith(QStringLiteral("In deep space, the crew")));
    EXPECT_EQ(checkedGenres(), (QStringList{QStringLiteral("Horror"), QStringLiteral("Sci-Fi"),
                                            QStringLiteral("Suspense")}));
    EXPECT_EQ(child<QLabel>("cover")->pixmap().size(), QSize(360, 510));
    // PicDir names the downloaded file in the cache folder, and no copy appears in the program
    // folder.
    EXPECT_EQ(ReadSetting(setting::PicDir), tempCoverFile());
    EXPECT_FALSE(QFile::exists(ProgramFile(QStringLiteral("TempCover.jpg"))));
    QFile downloaded(tempCoverFile());
    ASSERT_TRUE(downloaded.open(QIODevice::ReadOnly));
    EXPECT_EQ(downloaded.readAll(), m_cover);
    // Focus returns to the title box. A busy depth of 0 means every busy cursor shown during the
    // lookup was taken down again.
    EXPECT_EQ(m_form->focusWidget(), child("txtTitle"));
    EXPECT_EQ(services().busyDepth, 0);

    child<QPushButton>("cmdAdd")->click();
    EXPECT_EQ(messageTexts(), QStringList());
    const QString id = queryRaw(QStringLiteral("SELECT id FROM dvd WHERE title = 'Alien'"));
    ASSERT_NE(id, QStringLiteral("<no row>"));
    // The genres are saved as one string with a ~ before each name, in the order checked.
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT year || '|' || rating || '|' || runtime || '|' || "
                                      "genre || '|' || director || '|' || ratio FROM dvd "
                                      "WHERE id = ") +
                       id),
              QStringLiteral("1979|R|117 min.|~Horror~Sci-Fi~Suspense|Ridley Scott|"
                             "Widescreen - 2.35:1"));
    // The saved cover, as upper-case hex, must equal the served bytes, so the cover is stored
    // exactly as downloaded.
    EXPECT_EQ(coverHex(id.toLongLong()), QString::fromLatin1(m_cover.toHex().toUpper()));
}

TEST_F(TitleLookupTest, SameTitleTwiceSearchesOnceAndAnotherMediaSearchesItsSection) {
    m_pick = -1;  // cancelled: the title box takes the focus again
    lookUp(QStringLiteral("Alien"));
    EXPECT_EQ(m_form->focusWidget(), child("txtTitle"));
    // The same title with the same media reuses the first search's result. No new request is made,
    // and the same rows are shown again.
    lookUp(QStringLiteral("Alien"));
    EXPECT_EQ(searches().size(), 1);
    ASSERT_EQ(m_shownResults.size(), 2);
    EXPECT_EQ(m_shownResults[1], m_shownResults[0]);
    EXPECT_EQ(text("txtYear"), QString());  // nothing inserted

    // The user picks Blu-Ray with the keyboard: DVD, HD DVD, Blu-Ray.
    auto* media = child<QComboBox>("cbMedia");
    media->setFocus();
    QTest::keyClick(media, Qt::Key_Down);
    QTest::keyClick(media, Qt::Key_Down);
    ASSERT_EQ(media->currentText(), QStringLiteral("Blu-Ray"));
    // The same title under another media is a new query, so the search is made again with
    // site_id=69.
    lookUp(QStringLiteral("Alien"));
    EXPECT_EQ(searches(), (QStringList{kAlienSearch,
                                       kSearchPath + QStringLiteral("?string=Alien&site_id=69")}));

    // A form opened again after Cancel searches afresh.
    child<QPushButton>("cmdCancel")->click();
    openForm();
    lookUp(QStringLiteral("Alien"));
    // The new form starts with the first media again, so the third search carries site_id=4. Its
    // title matches the earlier query, yet a fresh search is still made.
    EXPECT_EQ(searches().size(), 3);
    EXPECT_EQ(searches().last(), kAlienSearch);
}

TEST_F(TitleLookupTest, TheArticleMovesBeforeTheSearchAndThePickedTextGivesTheTitle) {
    // Only the search for "Bird" is answered, so typing "The Bird" must search without its leading
    // article.
    m_site.answer(kSearchPath + QStringLiteral("?string=Bird&site_id=4"),
                  {.body = resultPage({{1, "The Birds (Widescreen)"}, {2, "A Bird in Hand"}})});
    m_pick = 0;
    lookUp(QStringLiteral("The Bird"));
    EXPECT_EQ(searches(), QStringList{kSearchPath + QStringLiteral("?string=Bird&site_id=4")});
    // "The Birds (Widescreen)" loses its parentheses and has its article moved to the end.
    EXPECT_EQ(text("txtTitle"), QStringLiteral("Birds, The"));

    m_pick = 1;  // the same query again: the list is not loaded again
    // "Bird" is the same query the first lookup made after dropping the article, so the cached
    // list is shown and row 1 is inserted.
    lookUp(QStringLiteral("Bird"));
    EXPECT_EQ(searches().size(), 1);
    EXPECT_EQ(text("txtTitle"), QStringLiteral("A Bird in Hand"));

    // Blanks travel as %20 in the address.
    m_site.answer(kSearchPath + QStringLiteral("?string=Lord%20of%20the%20Rings&site_id=4"),
                  {.body = resultPage({{3, "Lord of the Rings (Extended)"}})});
    m_pick = 0;
    lookUp(QStringLiteral("Lord of the Rings"));
    EXPECT_EQ(searches().last(),
              kSearchPath + QStringLiteral("?string=Lord%20of%20the%20Rings&site_id=4"));
    // The "(Extended)" edition is dropped from the inserted title.
    EXPECT_EQ(text("txtTitle"), QStringLiteral("Lord of the Rings"));
}

TEST_F(TitleLookupTest, AnEmptyTitleIsRefusedBeforeAnyPageLoads) {
    // Both an empty title and one made only of blanks must be refused.
    for (const QString& title : {QString(), QStringLiteral("   ")}) {
        services().messages.clear();
        lookUp(title);
        EXPECT_EQ(messageTexts(),
                  QStringList{QStringLiteral("Please enter a Title to search for.")});
        EXPECT_EQ(m_form->focusWidget(), child("txtTitle"));
    }
    // Neither refusal sent a request or opened a results window.
    EXPECT_TRUE(m_site.requests().isEmpty());
    EXPECT_TRUE(m_shownResults.isEmpty());
}

TEST_F(TitleLookupTest, NoUsableResultSaysTheTitleCouldNotBeFound) {
    struct Case {
        const char* name;
        std::function<void(WebFixture&)> site;
    };
    // Four ways a search yields nothing usable. Each must give only kNotFound, open no results
    // window, leave the typed title in place and fill nothing.
    const std::vector<Case> cases = {
        {"no matching item",
         [](WebFixture& site) {
             site.answer(kAlienSearch, {.body = resultPage({{1, "Predator"}})});
         }},
        {"error page",
         [](WebFixture& site) {
             // An error status outweighs the matching row in its body.
             site.answer(kAlienSearch, {.status = 500, .body = resultPage({{1, "Alien"}})});
         }},
        {"host that answers after the time limit",
         [](WebFixture& site) {
             // The 300 ms page limit runs out long before the 10 s delay ends.
             TheLookupSession().setPageTimeLimit(300ms);
             site.answer(kAlienSearch, {.body = resultPage({{1, "Alien"}}), .delay = 10s});
         }},
        {"unreachable host",
         [](WebFixture&) {
             WriteSetting(setting::CatalogueSite, WebFixture::UnreachableSiteUrl());
         }},
    };
    m_pick = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Failures end the lookup themselves: a wait for this limit would hang the test.
        TheLookupSession().setPageTimeLimit(std::chrono::hours(1));
        // A case may shorten the limit again after the hour set above.
        c.site(m_site);
        services().messages.clear();
        // Clears the remembered search, so each case searches "Alien" afresh instead of reusing
        // what the previous case left.
        ForgetTitleSearch();
        lookUp(QStringLiteral("Alien"));
        EXPECT_EQ(messageTexts(), QStringList{kNotFound});
        EXPECT_TRUE(m_shownResults.isEmpty());
        EXPECT_EQ(text("txtTitle"), QStringLiteral("Alien"));
        EXPECT_EQ(text("txtYear"), QString());
        EXPECT_EQ(services().busyDepth, 0);
    }
}

TEST_F(TitleLookupTest, ACoverThatCannotBeHadLeavesThePendingCoverAndFillsTheRest) {
    // A cover put in by hand before the lookup, and an earlier download's file.
    const QString chosen = tempPath(QStringLiteral("mine.jpg"));
    QFile mine(chosen);
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write(JpegBytes(QSize(36, 51), Qt::red));
    mine.close();
    // The file dialog is answered with mine.jpg, so Insert puts that picture in and sets PicDir to
    // a pending path before any lookup.
    services().setNextFileChoice(chosen);
    child<QPushButton>("cmdInsert")->click();
    const QString pending = ReadSetting(setting::PicDir);
    ASSERT_FALSE(pending.isEmpty());
    // A blue 20×20 picture stands at TempCover.jpg, and every failing download must leave it
    // untouched.
    const QByteArray earlier = JpegBytes(QSize(20, 20), Qt::blue);
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
    QFile earlierFile(tempCoverFile());
    ASSERT_TRUE(earlierFile.open(QIODevice::WriteOnly));
    earlierFile.write(earlier);
    earlierFile.close();

    // Four cover answers, each of which must fail: a 404, a non-picture body, no answer at all,
    // and a valid JPEG padded with zero bytes to one byte past kCoverSizeLimit.
    const std::vector<std::pair<const char*, WebAnswer>> answers = {
        {"missing", {.status = 404, .body = "Not Found"}},
        {"not a picture", {.body = "<html>moved</html>", .contentType = "image/jpeg"}},
        {"never answered", {.silent = true}},
        {"over ten megabytes",
         {.body = m_cover + QByteArray(kCoverSizeLimit + 1 - m_cover.size(), '\0'),
          .contentType = "image/jpeg"}},
    };
    // The 300 ms cover limit ends the silent case quickly.
    SetCoverTimeLimit(300ms);
    for (const auto& [name, answer] : answers) {
        SCOPED_TRACE(name);
        m_site.answer(kCoverPath, answer);
        services().messages.clear();
        m_pick = 0;
        lookUp(QStringLiteral("Alien"));
        EXPECT_EQ(messageTexts(), QStringList{kCoverMessage});
        // The hand-inserted cover survives: PicDir is unchanged and the label still shows 36×51,
        // while the text fields and genres are filled from the item.
        EXPECT_EQ(ReadSetting(setting::PicDir), pending);
        EXPECT_EQ(child<QLabel>("cover")->pixmap().size(), QSize(36, 51));
        QFile file(tempCoverFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), earlier);
        EXPECT_EQ(text("txtYear"), QStringLiteral("1979"));
        EXPECT_EQ(text("txtDir"), QStringLiteral("Ridley Scott"));
        EXPECT_EQ(checkedGenres().size(), 3);
        EXPECT_EQ(text("txtTitle"), QStringLiteral("Alien"));
    }
}

TEST_F(TitleLookupTest, ACoverLargerThanAPageIsStillTaken) {
    // The body is one byte over kPageSizeLimit, yet it is taken, so covers are held only to
    // kCoverSizeLimit.
    const QByteArray large = m_cover + QByteArray(kPageSizeLimit + 1 - m_cover.size(), '\0');
    m_site.answer(kCoverPath, {.body = large, .contentType = "image/jpeg"});
    m_pick = 0;
    lookUp(QStringLiteral("Alien"));
    EXPECT_EQ(messageTexts(), QStringList());
    EXPECT_EQ(child<QLabel>("cover")->pixmap().size(), QSize(360, 510));
    EXPECT_EQ(ReadSetting(setting::PicDir), tempCoverFile());
}

TEST_F(TitleLookupTest, AFeaturesSectionThatCannotBeReadEndsTheReadingAfterItsError) {
    // "abcd" directly after "Features:" cannot be read. The production year before it is read, and
    // the synopsis table and genre link after it must not be.
    m_site.answer(kItemPath,
                  {.body = "<html><body><b>Production Year:</b> 1984<br>"
                           "<b>Features:</b>abcdVideo: none<br>"
                           "<table><tr><td>Synopsis</td></tr></table>"
                           "<table><tr><td>Never read.</td></tr></table>"
                           "<b>Browse</b> <a href=\"/Exec/v2_category.asp?cat=1\">Horror</a>"
                           "</body></html>"});
    child<QPlainTextEdit>("txtSynop")->setPlainText(QStringLiteral("typed before"));
    child<QLineEdit>("txtDir")->setText(QStringLiteral("typed before"));
    m_pick = 0;
    lookUp(QStringLiteral("Alien"));

    // Exactly one message, a Critical one, is shown for the features error.
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].icon, MessageIcon::Critical);
    EXPECT_EQ(text("txtYear"), QStringLiteral("1984"));
    // Text typed before the lookup in the director and synopsis boxes is cleared, even though the
    // reading ended before reaching those fields.
    EXPECT_EQ(text("txtDir"), QString());
    EXPECT_EQ(text("txtSpecial"), QString());
    EXPECT_EQ(text("txtSynop"), QString());
    EXPECT_EQ(checkedGenres(), QStringList());
    EXPECT_EQ(text("txtTitle"), QStringLiteral("Alien"));
    // The error box puts the arrow back; no hourglass is left behind.
    EXPECT_LE(services().busyDepth, 0);
}

TEST_F(TitleLookupTest, ALookupRunningMakesTheButtonDoNothing) {
    // The 300 ms delay keeps the first lookup waiting when the 50 ms timer fires inside that wait.
    m_site.answer(kAlienSearch, {.body = testData("search_results.html"), .delay = 300ms});
    m_pick = 0;
    bool pressedAgain = false;
    QTimer::singleShot(50, m_form, [&] {
        // The nested lookup returns without searching because the first lookup is still running.
        lookUp(QStringLiteral("Aliens"));  // returns at once, searching nothing
        pressedAgain = true;
    });
    lookUp(QStringLiteral("Alien"));
    EXPECT_TRUE(pressedAgain);
    // Only the "Alien" search was made and only one window was shown. The "Aliens" press left no
    // trace, and the first lookup still filled the form.
    EXPECT_EQ(searches(), QStringList{kAlienSearch});
    EXPECT_EQ(m_shownResults.size(), 1);
    EXPECT_EQ(text("txtYear"), QStringLiteral("1979"));
}

}  // namespace
