// The trailer player window in the real browser engine, playing pages of a site on 127.0.0.1.

#include "trailers/player/trailerplayerwindow.h"

#include "shell/programfolder.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "shell/ui/windowplacement.h"
#include "skins/colorfile.h"
#include "skins/skinstate.h"
#include "testenvironment.h"
#include "trailers/playersize.h"
#include "trailers/ui/trailerplayer.h"
#include "webfixture.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using trailers::TwipsSize;

// Generous: the first page of a process starts the whole engine.
constexpr int kEngineWaitMs = 30000;
// Shorter wait for one event in an engine that is already running, such as a script's answer, a
// permission reply, a download or the page being drawn.
constexpr int kEventWaitMs = 10000;

// The disc the trailer plays for: what the window reads, and what it saves and reports.
class RecordingDisc final : public TrailerDisc {
public:
    // The window shows this in its lTitle label; the first test checks it there.
    QString titleText = QStringLiteral("Blade Runner");
    // Given to the window as the disc's saved size. It is left empty unless a case sets it, and
    // the size cases show empty text means no saved size.
    QString savedSizeText;
    // Default-constructed, so a save succeeds unless a test puts an Error here, as the
    // refused-save test does.
    Status saveAnswer;

    // One call of saveDefault: the address and the size text the window asked the disc to keep.
    struct Save {
        QString address, trailerHW;
    };
    // Grows by one each time Set As Default reaches the disc. Tests that click before the page
    // loads expect it to stay empty.
    std::vector<Save> saves;
    std::vector<bool> closes;  // defaultSaved of each close

    QString title() const override { return titleText; }
    QString savedSize() const override { return savedSizeText; }
    // Records the call before answering, so a test can count the attempt even when the answer it
    // sets is a failure.
    Status saveDefault(const QString& address, const QString& trailerHW) override {
        saves.push_back({address, trailerHW});
        return saveAnswer;
    }
    void playerClosed(bool defaultSaved) override { closes.push_back(defaultSaved); }
};

// A trailer page: text, then the player well below the first screen, as sites place it,
// and more of the page below it.
QByteArray PlayerPage(const char* before = "") {
    // The text in `before` goes between the heading and the 1500px filler, so it comes ahead of
    // the #player element in document order. The filler puts the player below the first screen,
    // which is what lets a test see the window scroll the player to the top.
    return QByteArray(R"(<!DOCTYPE html><html><body style="margin:0;background:#fff;color:#000">
<p>Blade Runner (1982) - theatrical trailer</p>)") +
           before + R"(
<div style="height:1500px">Further trailers</div>
<div id="player" style="width:480px;height:270px;background:#c03030;color:#fff">Trailer</div>
<div style="height:1500px">End of page</div></body></html>)";
}

// Each test gets a fresh settings key, a test skin, a shown 1000x800 owner and a local site. Every
// window opened during the test is a child of that owner.
class TrailerPlayerTest : public TestEnvironment {
protected:
    // The settings key and the skin are set up before any window exists, so each window opened
    // later reads them.
    void SetUp() override {
        TestEnvironment::SetUp();
        CreateSettingsKey();
        useTestSkin();
        m_owner = std::make_unique<QWidget>();
        m_owner->resize(1000, 800);
        m_owner->show();
        // The plain trailer page, with its 480x270 #player element.
        m_site.answer("/trailer", {.body = PlayerPage()});
        // The tests use this as a page that never finishes loading, so a window opened on it stays
        // "Loading Trailer..." and still activating.
        m_site.answer("/never", {.silent = true});
    }
    void TearDown() override {
        // Resetting the owner first deletes any window a test left open, before the skin those
        // windows were built from is cleared.
        m_owner.reset();
        CurrentSkin() = SkinState{};
        TestEnvironment::TearDown();
    }

    // A skin of plain pictures and colours.
    void useTestSkin() {
        SkinState& skin = CurrentSkin();
        skin = SkinState{};
        // The folder sits under the program folder, and the two pictures are written into it. The
        // colours below are three different values, so a palette check can tell the heading colour
        // from the text and back colours.
        skin.SkinPath = ProgramFile(QStringLiteral("Skins/Test/"));
        QDir().mkpath(skin.SkinPath);
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        picture.save(skin.SkinPath + QStringLiteral("btn.jpg"));
        picture.fill(Qt::cyan);
        picture.save(skin.SkinPath + QStringLiteral("btno.jpg"));
        skin.SkinTextColor = 230 + 256 * 230 + 65536 * 230;
        skin.SkinHeadingColor = 255 + 256 * 128;
        skin.SkinBackColor = 20 + 256 * 30 + 65536 * 60;
    }

    // The window is a child of the owner, which deletes it.
    TrailerPlayerWindow* open(const QUrl& address, const TrailerSites& sites = {}) {
        // A test may delete the window itself, or leave it for the owner to delete in TearDown.
        auto* window = new TrailerPlayerWindow(address, m_disc, sites, m_owner.get());
        window->show();
        return window;
    }
    // Waits until the window has sized itself to the loaded page.
    static bool waitUntilPlaying(TrailerPlayerWindow* window) {
        // isActivating stays true until the window has sized itself to the loaded page. The long
        // limit allows for the engine starting up on the first page of the process.
        return QTest::qWaitFor([&] { return !window->isActivating(); }, kEngineWaitMs);
    }
    // Waits until the site has been asked for `path`.
    bool waitForRequest(const QString& path) {
        // A page that never answers never finishes loading, so the request the site has logged is
        // the only sign that the engine has begun on it.
        return QTest::qWaitFor(
            [&] {
                for (const WebRequest& request : m_site.requests())
                    if (request.path == path) return true;
                return false;
            },
            kEngineWaitMs);
    }

    template <typename T = QWidget>
    static T* child(QWidget* window, const char* name) {
        // Looks the child up by object name. A missing one is reported as a failure with that
        // name, and null is returned.
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The browser view inside the window has the object name "wb".
    static QWebEngineView* browser(QWidget* window) { return child<QWebEngineView>(window, "wb"); }
    // Runs a script in the page and waits for its value.
    static QVariant js(QWidget* window, const QString& script) {
        // runJavaScript answers later through its callback, so the function spins the event loop
        // until done is set. The value has arrived only once that wait succeeds.
        QVariant result;
        bool done = false;
        browser(window)->page()->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kEventWaitMs)) << qPrintable(script);
        return result;
    }
    // A size in twips as the window's frame has it at its resolution.
    static QSize outerPixels(const QWidget* window, TwipsSize size) {
        // Each direction uses its own resolution. At 96 dpi, 15 twips make a pixel, so 6000 twips
        // come to 400 pixels.
        return {TwipsToPixels(size.width, window->logicalDpiX()),
                TwipsToPixels(size.height, window->logicalDpiY())};
    }
    static void clickSetAsDefault(QWidget* window) {
        // Set As Default is a QLabel, not a button, so the test clicks its centre with the mouse
        // rather than calling click().
        QLabel* link = child<QLabel>(window, "cmdSet");
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    }

    // The local site. Each test adds its own paths, and requests() logs every path asked for.
    WebFixture m_site;
    // One disc shared by every window of a test, so a test that loops over cases clears or sets
    // its fields before each window.
    RecordingDisc m_disc;
    std::unique_ptr<QWidget> m_owner;
};

// Opens on a page that never loads, so everything checked here is the window as it stands while
// still loading.
TEST_F(TrailerPlayerTest, OpensLoadingInTheSkinWithItsControlsInPlace) {
    TrailerPlayerWindow* window = open(m_site.url(u"/never"));
    EXPECT_EQ(window->objectName(), QStringLiteral("frmBrowse"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Loading Trailer..."));
    EXPECT_TRUE(window->isModal());
    EXPECT_FALSE(window->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(browser(window)->isVisible());
    EXPECT_TRUE(window->isActivating());
    // Centred on its owner.
    const QPoint off = window->frameGeometry().center() - m_owner->frameGeometry().center();
    // Allows up to 2 pixels in all, for rounding when the window is centred.
    EXPECT_LE(off.manhattanLength(), 2) << off.x() << "," << off.y();

    const QColor heading = SkinColorToQColor(CurrentSkin().SkinHeadingColor);
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(Qt::black));
    auto* title = child<QLabel>(window, "lTitle");
    EXPECT_EQ(title->text(), QStringLiteral("Blade Runner"));
    EXPECT_EQ(title->palette().color(QPalette::WindowText), heading);
    auto* setLink = child<QLabel>(window, "cmdSet");
    EXPECT_EQ(setLink->text(), QStringLiteral("Set As Default"));
    EXPECT_TRUE(setLink->font().bold());
    EXPECT_TRUE(setLink->font().underline());
    EXPECT_EQ(setLink->palette().color(QPalette::WindowText), heading);
    EXPECT_EQ(setLink->toolTip(), QStringLiteral("Set the currently playing trailer as the "
                                                 "default trailer for the current DVD"));
    EXPECT_EQ(child<QPushButton>(window, "cmdCancel")->text(), QStringLiteral("&Cancel"));
    auto* plainCancel = child<QPushButton>(window, "cmdCan");
    EXPECT_EQ(plainCancel->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(plainCancel->isDefault());

    // The controls follow the window's size; too small a window leaves them where they were.
    window->resize(700, 500);
    // The expected positions are offsets from the contents rectangle's corner. On a 700x500 window
    // the browser starts at (7,24) and is 15 pixels narrower and 30 lower than the inner area.
    const QRect inner = window->contentsRect();
    const QPoint origin = inner.topLeft();
    const int w = inner.width();
    const int h = inner.height();
    EXPECT_EQ(title->geometry().topLeft(), origin + QPoint(8, 5));
    EXPECT_EQ(title->width(), w - 120);
    EXPECT_EQ(browser(window)->geometry(), QRect(7, 24, w - 15, h - 30).translated(origin));
    EXPECT_EQ(plainCancel->pos(), origin + QPoint(w - 94, h - 41));
    EXPECT_EQ(child(window, "cmdCancel")->geometry(), plainCancel->geometry());
    EXPECT_EQ(setLink->geometry().right(), inner.right() - 8);
    EXPECT_EQ(setLink->y(), origin.y() + 5);
    // The skinned button covers the plain one.
    const QWidget* top = window->childAt(plainCancel->geometry().center());
    EXPECT_EQ(top ? top->objectName() : QString(), QStringLiteral("cmdCancel"));

    // The resize below makes the inner area 111x200 pixels: width() - w is the frame's share of
    // the width, and the same holds for the height. The browser is expected to stay exactly where
    // the 700x500 layout put it.
    const QRect placed = browser(window)->geometry();
    window->resize(window->width() - w + 111, window->height() - h + 200);
    EXPECT_EQ(browser(window)->geometry(), placed);
}

TEST_F(TrailerPlayerTest, SizeComesFromTheSavedSizeElseTheSiteElseThePlayerElement) {
    // Pages that are neither on a known site nor have a player keep the window as it is.
    m_site.answer("/banner", {.body = R"(<div id="Player" style="display:none">hidden</div>
<div id="video-player-container" style="width:900px;height:100px">banner</div>)"});
    // The first element with a player's id and shape is the player.
    m_site.answer("/container", {.body = PlayerPage(R"(<div id="PLAYER" style="display:none"></div>
<div id="Video-Player-Container" style="width:300px;height:200px">first</div>)")});
    // A page that moves on to the trailer as it opens.
    m_site.answer("/moving", {.body = "<script>location.replace('/trailer')</script>"});
    // A second local server, so that its address can fill the third site slot. The size tests show
    // that slot's player.aspx pages take the site size 6255x7740, while pages of the first slot
    // are sized from their player element.
    WebFixture eClips;
    eClips.answer("/player/player.aspx", {.body = PlayerPage()});
    const TrailerSites sites{{m_site.siteUrl()}, {}, {eClips.siteUrl()}, {}};

    // Example for the player element case: #player is 480x270 pixels, so the window comes to
    // 270*15+1400 = 5450 by 480*15+800 = 8000 twips. In the container case the hidden PLAYER is
    // skipped, and the 300x200 container comes before #player, giving 4400 by 5300. The banner
    // case keeps the opening size: its hidden element has no size, and 900x100 is at least three
    // times as wide as high.
    const struct {
        const char* name;
        QUrl address;
        QString savedSize;
        std::optional<TwipsSize> size;  // none: as the window opened
    } cases[] = {
        {"player element", m_site.url(u"/trailer"), {}, TwipsSize{270 * 15 + 1400, 480 * 15 + 800}},
        {"first fitting element",
         m_site.url(u"/container"),
         {},
         TwipsSize{200 * 15 + 1400, 300 * 15 + 800}},
        {"saved size", m_site.url(u"/trailer"), QStringLiteral("6000;9000;0;0"),
         TwipsSize{6000, 9000}},
        {"saved size as shown", eClips.url(u"/player/player.aspx"), QStringLiteral("4500;6000"),
         TwipsSize{4500, 6000}},
        {"site", eClips.url(u"/player/player.aspx"), {}, TwipsSize{6255, 7740}},
        {"unusable saved size", eClips.url(u"/player/player.aspx"), QStringLiteral("tall;wide"),
         TwipsSize{6255, 7740}},
        {"no player", m_site.url(u"/banner"), {}, std::nullopt},
        {"page moving on", m_site.url(u"/moving"), {}, TwipsSize{270 * 15 + 1400, 480 * 15 + 800}},
    };
    // Each case opens a new window, and the shared disc is given that case's saved size first.
    for (const auto& [name, address, savedSize, size] : cases) {
        SCOPED_TRACE(name);
        m_disc.savedSizeText = savedSize;
        TrailerPlayerWindow* window = open(address, sites);
        ASSERT_EQ(window->logicalDpiX(), 96);  // 15 twips a pixel, as the sizes above count
        const QSize opened = window->frameGeometry().size();
        // The focus is moved away on purpose, so the check below shows it was the page's progress
        // that put it on the plain Cancel.
        child(window, "cmdCancel")->setFocus();
        QSignalSpy playing(window, &TrailerPlayerWindow::nowPlaying);
        ASSERT_TRUE(waitUntilPlaying(window));
        EXPECT_EQ(playing.count(), 1);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Now Playing..."));
        EXPECT_TRUE(browser(window)->isVisible());
        // The page's progress reports put the focus on the plain Cancel.
        EXPECT_EQ(window->focusWidget(), child(window, "cmdCan"));
        // Cases without a size must leave the frame exactly as it was on opening.
        const QSize expected = size ? outerPixels(window, *size) : opened;
        EXPECT_EQ(window->frameGeometry().size(), expected);
        // Only the plain trailer page is checked for scrolling. Its player lies 1500 pixels down,
        // so a top near 0 shows the view was scrolled to it.
        if (QStringLiteral("player element") == QLatin1StringView(name)) {
            // The player is scrolled to the top of the view.
            EXPECT_NEAR(
                js(window,
                   QStringLiteral("document.getElementById('player').getBoundingClientRect().top"))
                    .toDouble(),
                0.0, 1.0);
        }
        // The next case opens its own window, so this one is deleted now rather than left for the
        // owner.
        delete window;
    }
}

TEST_F(TrailerPlayerTest, SetAsDefaultKeepsTheAddressWithoutSchemeAndTheWindowSize) {
    // The window takes this saved size, so the size it then writes back is 6000;9000 followed by
    // ";0;0".
    m_disc.savedSizeText = QStringLiteral("6000;9000");
    // The address is kept as it is sent, escapes and all.
    m_site.answer("/trailer?clip=7&title=Blade%20Runner", {.body = PlayerPage()});
    TrailerPlayerWindow* window = open(m_site.url(u"/trailer?clip=7&title=Blade%20Runner"));
    ASSERT_TRUE(waitUntilPlaying(window));

    clickSetAsDefault(window);
    ASSERT_EQ(m_disc.saves.size(), 1u);
    EXPECT_EQ(m_disc.saves[0].address,
              m_site.siteUrl().mid(7) + QStringLiteral("/trailer?clip=7&title=Blade%20Runner"));
    EXPECT_EQ(m_disc.saves[0].trailerHW, QStringLiteral("6000;9000;0;0"));
    EXPECT_TRUE(window->defaultSaved());
    // Exactly one message: success is reported once, as information.
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(services().messages[0].title, QStringLiteral("Shelvio Trailer Save"));
    EXPECT_EQ(services().messages[0].text,
              QStringLiteral("Trailer Page & Size have been saved successfully!"));

    // The window stays open until the user closes it, and then says the default was saved.
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(m_disc.closes.empty());
    // Closing after a successful save reports true to the disc, once.
    child<QPushButton>(window, "cmdCancel")->click();
    EXPECT_EQ(m_disc.closes, std::vector<bool>{true});
}

TEST_F(TrailerPlayerTest, SaveTheDiscRefusesIsReportedWithTheLoadingMessage) {
    // The disc refuses the save, so the success message must not appear.
    m_disc.saveAnswer = Error{3021, QStringLiteral("No current record.")};
    TrailerPlayerWindow* window = open(m_site.url(u"/trailer"));
    ASSERT_TRUE(waitUntilPlaying(window));
    clickSetAsDefault(window);
    // The window still asked the disc once; the failure comes from the disc's answer.
    EXPECT_EQ(m_disc.saves.size(), 1u);
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].icon, MessageIcon::Critical);
    // The box shows the disc's error number, with the same loading text used when saving before
    // the page has loaded.
    EXPECT_EQ(services().messages[0].text,
              ErrorBoxText(3021, QStringLiteral("Trailer page must finish loading first.")));
}

TEST_F(TrailerPlayerTest, SetAsDefaultBeforeThePageHasLoadedSavesNothing) {
    TrailerPlayerWindow* window = open(m_site.url(u"/never"));
    // Waiting for the request makes the click land while the engine is really fetching the page,
    // not before it has begun.
    ASSERT_TRUE(waitForRequest(QStringLiteral("/never")));
    clickSetAsDefault(window);
    EXPECT_TRUE(m_disc.saves.empty());
    EXPECT_FALSE(window->defaultSaved());
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].icon, MessageIcon::Critical);
    // Only the end of the text is checked: the loading message after a "\r".
    EXPECT_TRUE(services().messages[0].text.endsWith(
        QStringLiteral("\rTrailer page must finish loading first.")))
        << qPrintable(services().messages[0].text);
    // The refused click leaves the window loading and open.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Loading Trailer..."));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(TrailerPlayerTest, EveryWayOfCancellingClosesAPageStillLoadingAndKeepsThePlace) {
    // Four ways to close, run in turn, each on a fresh window.
    const std::vector<std::pair<const char*, std::function<void(QWidget*)>>> ways = {
        {"cmdCan", [](QWidget* w) { child<QPushButton>(w, "cmdCan")->click(); }},
        {"cmdCancel", [](QWidget* w) { child<QPushButton>(w, "cmdCancel")->click(); }},
        // Enter typed anywhere in the window presses its default button.
        {"Enter",
         [](QWidget* w) {
             // Not only while the plain button has the focus.
             child(w, "cmdCan")->clearFocus();
             QTest::keyClick(w, Qt::Key_Return);
         }},
        {"close box", [](QWidget* w) { w->close(); }},
    };
    for (const auto& [way, cancel] : ways) {
        SCOPED_TRACE(way);
        m_disc.closes.clear();
        // Cleared first, so reading "0" afterwards shows this close wrote it.
        WriteSetting(QStringLiteral("WinIEState"), QString());
        TrailerPlayerWindow* window = open(m_site.url(u"/never"));
        // Waits until the window is on screen, so closing and the Enter key act on a window that
        // is really shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        cancel(window);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->result(), QDialog::Rejected);
        EXPECT_EQ(m_disc.closes, std::vector<bool>{false});
        // On close the state setting is written as "0", and the top position in twips, converted
        // at the window's own vertical resolution.
        EXPECT_EQ(ReadSetting(QStringLiteral("WinIEState")), QStringLiteral("0"));
        EXPECT_EQ(ReadSetting(QStringLiteral("WinIETop")).toInt(),
                  PixelsToTwips(window->pos().y(), window->logicalDpiY()));
        // Late answers of the stopped page change nothing.
        QTest::qWait(100);
        // After the page has been stopped, no second close reaches the disc, and no late progress
        // turns the title to "Now Playing...".
        EXPECT_EQ(m_disc.closes.size(), 1u);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Loading Trailer..."));
        delete window;
    }
}

// A local file and a data: address are both given to the window. It finishes activating, yet the
// body has no text, so neither page was loaded.
TEST_F(TrailerPlayerTest, OnlyWebPagesAreOpened) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString local = folder.filePath(QStringLiteral("trailer.htm"));
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(PlayerPage());
    file.close();

    for (const QUrl& address :
         {QUrl::fromLocalFile(local),
          QUrl(QStringLiteral("data:text/html,<div id=player style='width:400px;height:300px'>"
                              "Trailer</div>"))}) {
        SCOPED_TRACE(address.scheme().toStdString());
        TrailerPlayerWindow* window = open(address);
        ASSERT_TRUE(waitUntilPlaying(window));
        // An empty string means either no body or a body with no text.
        EXPECT_EQ(js(window, QStringLiteral("document.body ? document.body.innerText : ''")),
                  QString());
        delete window;
    }
}

TEST_F(TrailerPlayerTest, PagesCannotOpenWindowsAskForDevicesOrDownload) {
    // An attachment response, so following the link starts a download.
    m_site.answer("/file.bin",
                  {.body = QByteArray(4096, 'x'),
                   .contentType = "application/octet-stream",
                   .headers = {{"Content-Disposition", "attachment; filename=f.bin"}}});
    m_site.answer("/popup", {.body = "<p>popup</p>"});
    // As it loads, the page tries a popup, asks for notification permission, and offers a download
    // link.
    m_site.answer("/grabby", {.body = PlayerPage(R"(<script>
window.open('/popup', 'pop', 'width=300,height=200');
Notification.requestPermission().then(p => { document.title = 'permission ' + p; });
</script><a id="file" href="/file.bin" download>the trailer as a file</a>)")});

    TrailerPlayerWindow* window = open(m_site.url(u"/grabby"));
    QWebEngineProfile* profile = browser(window)->page()->profile();
    // The profile keeps nothing on disk between runs.
    EXPECT_TRUE(profile->isOffTheRecord());
    QTemporaryDir downloads;
    ASSERT_TRUE(downloads.isValid());
    // Any file the download wrote would land in this fresh folder, so an empty folder afterwards
    // shows nothing was saved.
    profile->setDownloadPath(downloads.path());
    std::vector<QWebEngineDownloadRequest::DownloadState> downloadStates;
    // Tied to the window as context, so the connection ends when the window goes.
    QObject::connect(
        profile, &QWebEngineProfile::downloadRequested, window,
        [&](QWebEngineDownloadRequest* download) { downloadStates.push_back(download->state()); });
    ASSERT_TRUE(waitUntilPlaying(window));

    // The device question is answered No at once.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return browser(window)->title() == QStringLiteral("permission denied"); },
        kEventWaitMs))
        << qPrintable(browser(window)->title());

    // Clicking the link through a script needs no mouse position in the scrolled page.
    js(window, QStringLiteral("document.getElementById('file').click()"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !downloadStates.empty(); }, kEventWaitMs));
    // The first state seen for the request is already cancelled.
    EXPECT_EQ(downloadStates[0], QWebEngineDownloadRequest::DownloadCancelled);
    // Gives a cancelled download time to have written anything before the folder is checked.
    QTest::qWait(200);
    EXPECT_TRUE(QDir(downloads.path()).isEmpty());

    // The popup's page was never even fetched from the site.
    for (const WebRequest& request : m_site.requests())
        EXPECT_NE(request.path, QStringLiteral("/popup"));
    // Apart from the owner and the player, no other top-level window may be showing.
    for (QWidget* shown : QApplication::topLevelWidgets())
        EXPECT_TRUE(shown == window || shown == m_owner.get() || !shown->isVisible())
            << qPrintable(shown->objectName());
}

TEST_F(TrailerPlayerTest, TheProgramPlaysTrailersInTheBrowserWindow) {
    // Keeps the runner that was in place, restores it after the run, and installs the browser
    // player in between.
    const TrailerPlayerRunner before = SetTrailerPlayerRunner({});
    UseBrowserTrailerPlayer();
    QString caption;
    // The window is modal: the test closes it once it plays.
    QTimer::singleShot(0, [&] {
        auto player = [&]() -> TrailerPlayerWindow* {
            const auto windows = m_owner->findChildren<TrailerPlayerWindow*>();
            return windows.isEmpty() ? nullptr : windows.first();
        };
        // The wait's result is ignored: if it times out, the caption stays empty and the check
        // after PlayTrailer fails.
        std::ignore =
            QTest::qWaitFor([&] { return player() && !player()->isActivating(); }, kEngineWaitMs);
        if (TrailerPlayerWindow* window = player()) {
            caption = window->windowTitle();
            window->close();
        }
    });
    PlayTrailer(m_site.url(u"/trailer"), m_disc, m_owner.get());
    SetTrailerPlayerRunner(before);
    EXPECT_EQ(caption, QStringLiteral("Now Playing..."));
    // Closed without a save, so the disc hears false once.
    EXPECT_EQ(m_disc.closes, std::vector<bool>{false});
    // The window went when it closed.
    EXPECT_TRUE(m_owner->findChildren<TrailerPlayerWindow*>().isEmpty());
}

// The player in skins that come with the program: the skin's frame and heading colour round
// a black window, and the page drawn in it. With SHELVIO_SCREENSHOTS naming a folder, the
// window is saved there as a picture per skin.
TEST_F(TrailerPlayerTest, PlaysInTheShippedSkins) {
    // Points the program folder at the resources that hold the shipped skins.
    PrepareProgramFolder(QStringLiteral(SHELVIO_RESOURCE_DIR));
    const QString shots = qEnvironmentVariable("SHELVIO_SCREENSHOTS");
    for (const QString& skinName :
         {QStringLiteral("Default - Blue"), QStringLiteral("Default - Orange")}) {
        SCOPED_TRACE(skinName.toStdString());
        // Chooses each skin for a 1920x1080 screen, then checks the path the skin was loaded from.
        ChooseSkin(CurrentSkin(), skinName, QSize(1920, 1080));
        ASSERT_EQ(CurrentSkin().SkinPath, SkinPathFor(skinName));
        TrailerPlayerWindow* window = open(m_site.url(u"/trailer"));
        ASSERT_TRUE(waitUntilPlaying(window));
        // The page has drawn once the browser shows the player.
        const QColor player(0xc0, 0x30, 0x30);
        // Grabs the browser until its pixel at (100,100) has the player's colour. With the player
        // scrolled to the top, that point lies inside the 480x270 player.
        const bool drawn = QTest::qWaitFor(
            [&] {
                const QImage page = browser(window)->grab().toImage();
                return !page.isNull() && page.pixelColor(100, 100) == player;
            },
            kEventWaitMs);
        EXPECT_TRUE(drawn);
        const QImage shown = window->grab().toImage();
        if (!shots.isEmpty())
            shown.save(QDir(shots).filePath(
                QStringLiteral("player-%1.png").arg(skinName.section(QLatin1Char(' '), -1))));

        const QColor heading = SkinColorToQColor(CurrentSkin().SkinHeadingColor);
        EXPECT_EQ(child<QLabel>(window, "lTitle")->palette().color(QPalette::WindowText), heading);
        EXPECT_EQ(child<QLabel>(window, "cmdSet")->palette().color(QPalette::WindowText), heading);
        // Between the browser and the window's edge the window is black.
        const QRect inner = window->contentsRect();
        // A point 2 pixels inside the bottom-left inner corner, below the browser and left of it.
        EXPECT_EQ(shown.pixelColor(inner.left() + 2, inner.bottom() - 2), QColor(Qt::black));
        // The player, scrolled to the top of the browser, is in the page's colour.
        const QRect view = browser(window)->geometry();
        // The same point as above, taken in the window's grab, so the page shows through the skin.
        EXPECT_EQ(shown.pixelColor(view.left() + 100, view.top() + 100), QColor(0xc0, 0x30, 0x30));
        delete window;
    }
}

}  // namespace
