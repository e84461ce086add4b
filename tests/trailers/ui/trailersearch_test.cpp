// The trailer search end to end: a trailer index and a further trailer host on 127.0.0.1,
// the list window answered by the test, and the player replaced by a recorder.
#include "trailers/ui/trailersearch.h"

#include "shell/programfolder.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "skins/skinstate.h"
#include "testenvironment.h"
#include "trailers/ui/trailerlistwindow.h"
#include "trailers/ui/trailerplayer.h"
#include "webfixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTreeWidget>

#include <deque>
#include <ostream>

// Lets gtest show QString values in failure messages as quoted text rather than raw object bytes.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The search fetches this path on the trailer site first and sends the find request after it,
// which is why the query test reads the second recorded request.
const QString kIndexPath = QStringLiteral("/Sections/Trailers/");
// Expected when the result page offers no trailer page, either because none of its links qualifies
// or because the search was aborted.
const QString kNotFound = QStringLiteral("Trailer could not be found.");

// The index's page: the search is its fourth form.
QByteArray indexPage() {
    // The fourth form's field and hidden field make up the query: "words" carries the title and
    // "s=tt" follows it.
    return R"(<html><body>
<form action="/login"><input name="user"></form>
<form action="/news"><input name="q"></form>
<form action="/other"><input name="q"></form>
<form action="/find" method="get"><input name="words"><input type="hidden" name="s" value="tt"></form>
</body></html>)";
}

// Of the four links, only the two whose path holds "/Trailers" with a capital T become rows, in
// page order and titled by their link text; the plain title link and the lower-case one are left
// out. SetUp answers only the tt1 trailer page, so row 0 is the one the tests pick.
QByteArray resultPage() {
    return R"(<html><body>
<a href="/title/tt1/">Fast and Furious</a>
<a href="/title/tt1/Trailers?ref=1">Fast and Furious (2009)</a>
<a href="/title/tt2/Trailers?ref=2">The Fast and the Furious (2001)</a>
<a href="/title/tt3/trailers?ref=3">lower case is not a trailer page</a>
</body></html>)";
}

// A trailer page: a QuickTime clip, a Windows Media clip and the further trailer host.
QByteArray trailerPage(const QString& hostSite) {
    // The clip links are relative, so the address played is resolved against the index site. The
    // "/about" link is not a clip and is dropped, which leaves three rows. The third row is the
    // link into the further host site, whose page is fetched only when that row is chosen.
    return QStringLiteral(R"(<html><body>
<a href="/video/qt-fast.mov">Trailer 1</a>
<a href="/video/wmp-fast.asx">Clip</a>
<a href="/about">About</a>
<a href="%1/fast/page.html">elsewhere</a>
</body></html>)")
        .arg(hostSite)
        .toUtf8();
}

// One list window as the test saw it: its heading label and the column-1 text of each top-level
// row, in order.
struct ShownList {
    QString heading;
    QStringList rows;
};

// The main window or the entry form, as the search sees them, and the disc the player plays
// for.
class FakeHost final : public TrailerSearchHost, public TrailerDisc {
public:
    QWidget* trailerWindow() override { return &window; }
    // With entryForm set, the chosen address goes to setTrailerAddress instead of the player, and
    // prepareForTrailers is not called, as the entry form test checks.
    bool isEntryForm() const override { return entryForm; }
    void prepareForTrailers() override { ++prepared; }
    // A non-empty value makes the search act on it at once, with no index request and no list
    // window.
    QString storedTrailer() const override { return stored; }
    // Outside the entry form the fake is its own disc; the entry form has none.
    TrailerDisc* trailerDisc() override { return entryForm ? nullptr : this; }
    void setTrailerAddress(const QString& address) override { trailerAddress = address; }

    QString title() const override { return QStringLiteral("Fast and Furious"); }
    // Fixed neutral answers; no test here checks them.
    QString savedSize() const override { return {}; }
    Status saveDefault(const QString&, const QString&) override { return Status::ok(); }
    void playerClosed(bool) override {}

    QWidget window;
    bool entryForm = false;
    QString stored;
    QString trailerAddress;
    // Counts prepareForTrailers calls; a search that plays expects exactly one.
    int prepared = 0;
};

class TrailerSearchTest : public TestEnvironment {
protected:
    void SetUp() override {
        TestEnvironment::SetUp();
        CreateSettingsKey();
        // The skins that come with the program dress the list window.
        PrepareProgramFolder(QStringLiteral(SHELVIO_RESOURCE_DIR));
        ChooseSkin(CurrentSkin(), QStringLiteral("Default - Orange"), QSize(1920, 1080));
        // The search remembers the last list it showed (see
        // TheSameTitleAgainShowsTheLastListWithoutLoading); forgetting it here keeps one test's
        // list out of the next.
        ForgetTrailerSearch();
        setting::TrailerSite.write(m_index.siteUrl());
        setting::TrailerHostSite.write(m_host.siteUrl());
        m_index.answer(kIndexPath, {.body = indexPage()});
        // Every find query gets the same result page, whatever its words.
        m_index.answerPrefix(QStringLiteral("/find?"), {.body = resultPage()});
        // Only the first trailer page is served, so picks on the title list stay at row 0.
        m_index.answer(QStringLiteral("/title/tt1/Trailers?ref=1"),
                       {.body = trailerPage(m_host.siteUrl())});
        // The host's page links to its player by an absolute address on the host site.
        m_host.answer(QStringLiteral("/fast/page.html"),
                      {.body = QStringLiteral("<a href=\"%1/trailers/fast_bb.asx\">Play</a>")
                                   .arg(m_host.siteUrl())
                                   .toUtf8()});
        // Stands in for the user of each list window. It records what the window shows, takes the
        // next pick from m_picks, and clicks Insert on that row or clicks Cancel. The runner it
        // replaces is kept for TearDown.
        m_previousList = SetTrailerListRunner([this](TrailerListWindow& window) {
            auto* list = window.findChild<QTreeWidget*>(QStringLiteral("lstTitles"));
            auto* heading = window.findChild<QLabel*>(QStringLiteral("lTitles"));
            // A failed ASSERT here returns only from this lambda, so the test goes on with no list
            // recorded.
            ASSERT_TRUE(list && heading);
            ShownList shown{heading->text(), {}};
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                shown.rows << list->topLevelItem(i)->text(1);
            m_lists.push_back(shown);
            const int pick = m_picks.empty() ? -1 : m_picks.front();
            if (!m_picks.empty()) m_picks.pop_front();
            // An empty queue gives -1, and a row past the end is treated the same way: picks {0}
            // insert on the first list and cancel the second.
            if (pick < 0 || pick >= list->topLevelItemCount()) {
                window.findChild<QAbstractButton*>(QStringLiteral("cmdCancel"))->click();
                return;
            }
            // Insert acts on the current item, so the row is selected first.
            list->setCurrentItem(list->topLevelItem(pick));
            window.findChild<QAbstractButton*>(QStringLiteral("cmdInsert"))->click();
        });
        m_previousPlayer = SetTrailerPlayerRunner(
            [this](const QUrl& address, TrailerDisc&, QWidget*) { m_played << address; });
    }
    // Puts back the runners saved in SetUp and resets the shared skin state before the base
    // teardown, so no later test meets lambdas that capture this object.
    void TearDown() override {
        SetTrailerListRunner(m_previousList);
        SetTrailerPlayerRunner(m_previousPlayer);
        CurrentSkin() = SkinState{};
        TestEnvironment::TearDown();
    }

    QStringList messages() const {
        QStringList texts;
        // services() is not const, hence the const_cast in this const helper.
        for (const MessageBoxRequest& box :
             const_cast<TrailerSearchTest*>(this)->services().messages)
            texts << box.text;
        return texts;
    }

    WebFixture m_index;
    WebFixture m_host;
    FakeHost m_fake;
    std::deque<int> m_picks;  // the row each list window goes to; -1 or none: Cancel
    // Every list window shown, in order, across all the searches of one test.
    std::vector<ShownList> m_lists;
    // Every address handed to the player, in order.
    QList<QUrl> m_played;
    TrailerListRunner m_previousList;
    TrailerPlayerRunner m_previousPlayer;
};

// Picks: row 0 of the titles (the 2009 page), then row 0 of its players (the first clip).
TEST_F(TrailerSearchTest, ASearchListsTrailerPagesThenPlayersAndPlaysTheOneChosen) {
    m_picks = {0, 0};
    SearchTrailers(m_fake, QStringLiteral("Fast & Furious, The"));

    // The query: ", The" gone, "&" spelled out.
    ASSERT_GE(m_index.requests().size(), 2);
    // Spaces go out as "+", and the hidden field follows the words in form order.
    EXPECT_EQ(m_index.requests().at(1).path, QStringLiteral("/find?words=Fast+and+Furious&s=tt"));
    ASSERT_EQ(m_lists.size(), 2u);
    EXPECT_EQ(m_lists[0].heading, QStringLiteral("DVD Titles found:"));
    EXPECT_EQ(m_lists[0].rows, (QStringList{QStringLiteral("Fast and Furious (2009)"),
                                            QStringLiteral("The Fast and the Furious (2001)")}));
    // The players' heading names the row chosen on the title list.
    EXPECT_EQ(m_lists[1].heading, QStringLiteral("Trailers for Fast and Furious (2009)"));
    // Three rows from four links, each row starting with a player kind, then " - " and the link
    // text; the third row, the host link, is not checked here.
    ASSERT_EQ(m_lists[1].rows.size(), 3);
    EXPECT_EQ(m_lists[1].rows[0], QStringLiteral("QuickTime - Trailer 1"));
    EXPECT_EQ(m_lists[1].rows[1], QStringLiteral("WinMedia - Clip"));
    EXPECT_EQ(m_played, (QList<QUrl>{m_index.url("/video/qt-fast.mov")}));
    EXPECT_EQ(m_fake.prepared, 1);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
}

TEST_F(TrailerSearchTest, TheSameTitleAgainShowsTheLastListWithoutLoading) {
    m_picks = {0, -1};  // the players' list is cancelled
    SearchTrailers(m_fake, QStringLiteral("Fast & Furious, The"));
    // The number of requests after the first search; the second search must add none.
    const qsizetype requests = m_index.requests().size();

    // One pick only: the remembered players' list is the only window, and its row 1 is the second
    // clip.
    m_picks = {1};
    SearchTrailers(m_fake, QStringLiteral("Fast & Furious, The"));
    EXPECT_EQ(m_index.requests().size(), requests);
    ASSERT_EQ(m_lists.size(), 3u);
    // The list shown last, as the list it was: its rows are players.
    EXPECT_EQ(m_lists[2].heading, m_lists[1].heading);
    EXPECT_EQ(m_lists[2].rows, m_lists[1].rows);
    EXPECT_EQ(m_played, (QList<QUrl>{m_index.url("/video/wmp-fast.asx")}));
}

TEST_F(TrailerSearchTest, TheEntryFormGetsTheChosenAddressAndNothingPlays) {
    m_fake.entryForm = true;
    m_picks = {0, 0};
    SearchTrailers(m_fake, QStringLiteral("Fast & Furious, The"));
    // The address is stored as text, resolved against the index site, with its scheme kept.
    EXPECT_EQ(m_fake.trailerAddress, m_index.url("/video/qt-fast.mov").toString());
    EXPECT_TRUE(m_played.isEmpty());
    EXPECT_EQ(m_fake.prepared, 0);

    // The further trailer host's row leads through its page to its own player link, kept
    // without "http://".
    m_picks = {2};
    // The same title again reopens the remembered list, which is the players' list inserted from
    // above, so pick 2 is the host row; the host page is fetched and its link is stored.
    SearchTrailers(m_fake, QStringLiteral("Fast & Furious, The"));
    EXPECT_EQ(m_fake.trailerAddress,
              m_host.url("/trailers/fast_bb.asx").toString().remove(QStringLiteral("http://")));
}

TEST_F(TrailerSearchTest, TheFurtherHostsPlayerPlaysOverHttpLikeItsSite) {
    m_picks = {0, 2};
    // A title without ", The" is sent unchanged. The picks choose the first title and then the
    // host row, and the player receives the host page's link with its scheme, unlike the entry
    // form's stored text.
    SearchTrailers(m_fake, QStringLiteral("Fast and Furious"));
    EXPECT_EQ(m_played, (QList<QUrl>{m_host.url("/trailers/fast_bb.asx")}));
}

TEST_F(TrailerSearchTest, EveryWayWithoutATrailerSaysWhy) {
    struct Case {
        const char* name;
        QByteArray results;
        QByteArray trailers;
        QString message;
    };
    const QByteArray players = trailerPage(m_host.siteUrl());
    const std::vector<Case> cases = {
        {"no trailer pages", "<a href=\"/title/tt1/\">Alien</a>", players, kNotFound},
        {"aborted search", "<p>Search aborted.</p>", players, kNotFound},
        {"a trailer page without players", resultPage(), "<p>gone</p>",
         QStringLiteral("Trailer is no longer available.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own site and a forgotten search, because every case searches "Alien"
        // and a remembered list would skip the loading. The messages are cleared so that each case
        // sees only its own.
        WebFixture site;
        setting::TrailerSite.write(site.siteUrl());
        site.answer(kIndexPath, {.body = indexPage()});
        site.answerPrefix(QStringLiteral("/find?"), {.body = c.results});
        site.answer(QStringLiteral("/title/tt1/Trailers?ref=1"), {.body = c.trailers});
        ForgetTrailerSearch();
        services().messages.clear();
        m_picks = {0, 0};
        SearchTrailers(m_fake, QStringLiteral("Alien"));
        EXPECT_EQ(messages(), QStringList{c.message});
        // m_played is never cleared, so this check holds for all the cases together.
        EXPECT_TRUE(m_played.isEmpty());
    }
}

TEST_F(TrailerSearchTest, AnUnreachableIndexGivesTheConnectionMessage) {
    setting::TrailerSite.write(WebFixture::UnreachableSiteUrl());
    SearchTrailers(m_fake, QStringLiteral("Alien"));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains(QStringLiteral("internet connection")));
    EXPECT_TRUE(m_lists.empty());
    // No busy state begun for the load is left open after the failure.
    EXPECT_EQ(services().busyDepth, 0);
}

TEST_F(TrailerSearchTest, AnIndexWithoutItsSearchFormIsAnError) {
    // The page has one form only, even though that form has the search's action and field. The
    // search wants the fourth form, so this is a critical error and no list opens.
    m_index.answer(kIndexPath, {.body = "<form action=\"/find\"><input name=\"words\"></form>"});
    SearchTrailers(m_fake, QStringLiteral("Alien"));
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages.front().icon, MessageIcon::Critical);
    EXPECT_TRUE(m_lists.empty());
}

TEST_F(TrailerSearchTest, AStoredTrailerPlaysWithoutASearch) {
    // A real file whose content does not matter: an existing local file is handed to the shell,
    // not to the player.
    const QString video = tempPath(QStringLiteral("trailer.mp4"));
    QFile file(video);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not really a video");
    file.close();

    struct Case {
        QString stored;
        QList<QUrl> played;
        QString shellOpened;
        bool message;
    };
    const QString page = m_host.url("/fast/page.html").toString();
    // The configured host site is moved to a name that nothing serves, which gives the scheme-less
    // case a site to take its scheme from; nothing is fetched from it.
    setting::TrailerHostSite.write(QStringLiteral("http://www.trailers.example"));
    // The first case writes scheme and host in capitals and is played as the fixture's own
    // address, with the path keeping its case. It is played as the stored page address itself, not
    // as the player link inside that page, and it plays although its site is no longer the
    // configured host site.
    const std::vector<Case> cases = {
        {page.toUpper().replace(QStringLiteral("/FAST/PAGE.HTML"),
                                QStringLiteral("/fast/page.html")),
         {m_host.url("/fast/page.html")},
         {},
         false},
        // No scheme: the scheme of the site it names.
        {QStringLiteral("  www.trailers.example/fast/page.html "),
         {QUrl(QStringLiteral("http://www.trailers.example/fast/page.html"))},
         {},
         false},
        {video, {}, video, false},
        {tempPath(QStringLiteral("missing.mp4")), {}, {}, true},
        {QStringLiteral("javascript:alert(1)"), {}, {}, true},
        {QStringLiteral("file:///etc/passwd.com"), {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        m_played.clear();
        services().messages.clear();
        services().shellRequests.clear();
        m_fake.stored = c.stored;
        SearchTrailers(m_fake, QStringLiteral("Alien"));
        EXPECT_EQ(m_played, c.played);
        // Only the existing file is handed to the shell, exactly once.
        EXPECT_EQ(services().shellRequests.size(), c.shellOpened.isEmpty() ? 0u : 1u);
        // Guarded so that front() is not read from an empty list once the count check above has
        // failed.
        if (!c.shellOpened.isEmpty() && !services().shellRequests.empty()) {
            EXPECT_EQ(services().shellRequests.front().document, c.shellOpened);
        }
        EXPECT_EQ(!services().messages.empty(), c.message) << messages().join(u'|').toStdString();
        EXPECT_TRUE(m_lists.empty());
    }
    // None of the stored cases loaded anything from the index.
    EXPECT_TRUE(m_index.requests().isEmpty());
}

}  // namespace
