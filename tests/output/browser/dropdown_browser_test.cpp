// The drop-down page in a real browser engine: the exported page with its script, driven by
// mouse, keyboard and touch input sent to the view, its state read back from the page.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Generous: the first page of a process starts the whole engine.
constexpr int kEngineWaitMs = 30000;
constexpr int kEventWaitMs = 10000;

// A page that keeps what the page's scripts write to the console.
class RecordingPage final : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    QStringList errors;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int line, const QString& source) override {
        if (level == ErrorMessageLevel)
            errors << QStringLiteral("%1:%2: %3").arg(source).arg(line).arg(message);
    }
};

class DropDownPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The page and the script side by side, as an export leaves them.
        ASSERT_TRUE(QFile::copy(QStringLiteral(SHELVIO_DHTML_PAGE),
                                m_dir.filePath(QStringLiteral("index.htm"))));
        ASSERT_TRUE(QFile::copy(QStringLiteral(SHELVIO_PAGE_SCRIPT),
                                m_dir.filePath(QStringLiteral("dropdowncontent.js"))));

        m_profile = std::make_unique<QWebEngineProfile>();  // off the record
        m_page = new RecordingPage(m_profile.get(), &m_view);
        m_view.setPage(m_page);
        m_view.resize(1000, 700);
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));

        QSignalSpy loaded(m_page, &QWebEnginePage::loadFinished);
        m_view.load(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("index.htm"))));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, kEngineWaitMs));
        ASSERT_TRUE(loaded.first().first().toBool());
        // Input goes to the widget that draws the page; it exists once the page has drawn.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_view.focusProxy() != nullptr; }, kEventWaitMs));
        m_view.activateWindow();
        m_view.setFocus();
    }

    void TearDown() override {
        EXPECT_TRUE(m_page == nullptr || m_page->errors.isEmpty())
            << qPrintable(m_page->errors.join(QLatin1Char('\n')));
        m_view.setPage(nullptr);
        delete m_page;
        m_page = nullptr;
    }

    // Runs a script in the page and waits for its value.
    QVariant js(const QString& script) {
        QVariant result;
        bool done = false;
        m_page->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kEventWaitMs)) << qPrintable(script);
        return result;
    }

    bool panelShown(int entry) {
        return js(QStringLiteral("getComputedStyle(document.getElementById('subcontent%1'))"
                                 ".visibility")
                      .arg(entry)) == QStringLiteral("visible");
    }
    bool waitForPanel(int entry, bool shown) {
        return QTest::qWaitFor([&] { return panelShown(entry) == shown; }, kEventWaitMs);
    }

    // An element's box in the view's coordinates (the page is not zoomed or scrolled).
    QRect box(const QString& id) {
        const QVariantList r = js(QStringLiteral("(() => { const b = document.getElementById('%1')"
                                                 ".getBoundingClientRect();"
                                                 " return [b.left, b.top, b.right, b.bottom]; })()")
                                      .arg(id))
                                   .toList();
        if (r.size() != 4) return {};
        return QRect(QPoint(qRound(r[0].toDouble()), qRound(r[1].toDouble())),
                     QPoint(qRound(r[2].toDouble()) - 1, qRound(r[3].toDouble()) - 1));
    }

    QWidget* input() { return m_view.focusProxy(); }
    void pointTo(QPoint where) { QTest::mouseMove(input(), where); }
    void key(Qt::Key key) { QTest::keyClick(input(), key); }

    QTemporaryDir m_dir;
    std::unique_ptr<QWebEngineProfile> m_profile;
    QWebEngineView m_view;
    RecordingPage* m_page = nullptr;
};

TEST_F(DropDownPageTest, PanelOpensAfterTheDelayBesideTheLinkAndClosesWhenThePointerLeaves) {
    for (int entry = 1; entry <= 3; ++entry) EXPECT_FALSE(panelShown(entry)) << entry;

    // The page notes when the pointer reached the link and when the panel became visible.
    js(QStringLiteral(
        "window.entered = 0; window.shownAt = 0;"
        "document.getElementById('searchlink1').addEventListener('pointerenter',"
        "  () => { window.entered = performance.now(); });"
        "new MutationObserver(() => {"
        "  if (!window.shownAt && document.getElementById('subcontent1').style.visibility"
        "      === 'visible') window.shownAt = performance.now();"
        "}).observe(document.getElementById('subcontent1'), { attributes: true });"));

    QRect link = box(QStringLiteral("searchlink1"));
    ASSERT_FALSE(link.isEmpty());
    pointTo(link.center());
    ASSERT_TRUE(waitForPanel(1, true));
    EXPECT_GE(js(QStringLiteral("window.shownAt - window.entered")).toDouble(), 499.0);
    EXPECT_FALSE(panelShown(2));

    // Measured again: the title is drawn bold while the pointer is on it.
    link = box(QStringLiteral("searchlink1"));
    const QRect panel = box(QStringLiteral("subcontent1"));
    EXPECT_NEAR(panel.left(), link.right() + 1, 1);
    EXPECT_NEAR(panel.top(), link.bottom() + 1, 1);

    // Into the panel: it stays open (well past the grace period) while the pointer is on it.
    pointTo(panel.center());
    QTest::qWait(1000);
    EXPECT_TRUE(panelShown(1));

    pointTo(QPoint(m_view.width() - 5, m_view.height() - 5));
    EXPECT_TRUE(waitForPanel(1, false));
}

TEST_F(DropDownPageTest, PanelStaysInsideAWindowTooNarrowForItBesideTheLink) {
    m_view.resize(720, 700);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return js(QStringLiteral("window.innerWidth")).toInt() == 720; }, kEventWaitMs));
    const int viewWidth = js(QStringLiteral("document.documentElement.clientWidth")).toInt();

    pointTo(box(QStringLiteral("searchlink1")).center());
    ASSERT_TRUE(waitForPanel(1, true));
    const QRect link = box(QStringLiteral("searchlink1"));
    const QRect panel = box(QStringLiteral("subcontent1"));
    ASSERT_GT(link.right() + 1 + panel.width(), viewWidth);  // it would not fit at the right
    EXPECT_GE(panel.left(), 0);
    EXPECT_LE(panel.right() + 1, viewWidth);
    EXPECT_NEAR(panel.top(), link.bottom() + 1, 1);
}

TEST_F(DropDownPageTest, PointerMovingToAnotherTitleSwapsThePanels) {
    pointTo(box(QStringLiteral("searchlink1")).center());
    ASSERT_TRUE(waitForPanel(1, true));
    // Leave sideways to the left of the first title, then rest on the third.
    pointTo(QPoint(2, box(QStringLiteral("searchlink1")).center().y()));
    pointTo(box(QStringLiteral("searchlink3")).center());
    ASSERT_TRUE(waitForPanel(3, true));
    EXPECT_FALSE(panelShown(1));
}

TEST_F(DropDownPageTest, KeyboardFocusOpensEscapeClosesAndFocusLeavingClosesOnlyOutsideThePanel) {
    key(Qt::Key_Tab);
    ASSERT_TRUE(waitForPanel(1, true));
    EXPECT_EQ(js(QStringLiteral("document.activeElement.id")), QStringLiteral("searchlink1"));

    key(Qt::Key_Escape);
    ASSERT_TRUE(waitForPanel(1, false));
    EXPECT_EQ(js(QStringLiteral("document.activeElement.id")), QStringLiteral("searchlink1"));

    // On to the title with a trailer: its panel opens.
    key(Qt::Key_Tab);
    ASSERT_TRUE(waitForPanel(2, true));

    // Into the panel's Trailer link: the panel stays open.
    key(Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return js(QStringLiteral("document.getElementById('subcontent2')"
                                     ".contains(document.activeElement)"))
                .toBool();
        },
        kEventWaitMs));
    EXPECT_TRUE(panelShown(2));

    // Escape inside the panel closes it and hands focus back to its title.
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitForPanel(2, false));
    EXPECT_EQ(js(QStringLiteral("document.activeElement.id")), QStringLiteral("searchlink2"));

    // Focus leaving a title closes its panel.
    QTest::keyClick(input(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(waitForPanel(1, true));
    key(Qt::Key_Tab);
    ASSERT_TRUE(waitForPanel(2, true));
    EXPECT_FALSE(panelShown(1));
}

TEST_F(DropDownPageTest, FirstTapOpensThePanelWithoutFollowingTheLinkSecondTapFollowsIt) {
    // The page counts the clicks that reach it and whether the script held them back.
    js(
        QStringLiteral("window.clicks = []; document.addEventListener('click',"
                       "  e => window.clicks.push(e.defaultPrevented));"));
    QPointingDevice* screen = QTest::createTouchDevice();
    const QPoint link = box(QStringLiteral("searchlink1")).center();
    auto tap = [&] {
        QTest::touchEvent(input(), screen).press(0, link);
        QTest::touchEvent(input(), screen).release(0, link);
    };

    tap();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return js(QStringLiteral("window.clicks.length")).toInt() == 1; }, kEventWaitMs));
    EXPECT_TRUE(js(QStringLiteral("window.clicks[0]")).toBool());
    EXPECT_TRUE(panelShown(1));
    EXPECT_EQ(js(QStringLiteral("location.hash")), QString());

    tap();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return js(QStringLiteral("location.hash")) == QStringLiteral("#TOP"); },
        kEventWaitMs));
    EXPECT_FALSE(js(QStringLiteral("window.clicks[1]")).toBool());
}

TEST_F(DropDownPageTest, MissingLinkOrPanelIsLeftAloneWithoutAnError) {
    // Run as page scripts, so that anything they throw reaches the console.
    js(QStringLiteral(
        "const orphan = document.createElement('a');"
        "orphan.id = 'orphan'; orphan.rel = 'nosuchpanel'; orphan.href = '#TOP';"
        "orphan.textContent = 'orphan';"
        "document.body.prepend(orphan);"
        "const script = document.createElement('script');"
        "script.textContent = 'dropdowncontent.init(\"orphan\", \"right-bottom\", 500);"
        "  dropdowncontent.init(\"nosuchlink\", \"right-bottom\", 500);"
        "  dropdowncontent.init();  window.initDone = true;';"
        "document.body.append(script);"));
    EXPECT_TRUE(js(QStringLiteral("window.initDone === true")).toBool());

    // The other entries still work.
    pointTo(box(QStringLiteral("orphan")).center());
    pointTo(box(QStringLiteral("searchlink2")).center());
    EXPECT_TRUE(waitForPanel(2, true));
}

}  // namespace
