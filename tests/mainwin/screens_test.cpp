#include "mainwindowfixture.h"

#include "shell/settingnames.h"
#include "shell/settings.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Runs on the offscreen platform with the screens of data/screens.json: a 16:9 primary
// screen ("First") and a second one on its left, lower down.
class TwoScreensTest : public MainWindowFixture {
protected:
    void SetUp() override {
        if (!HasTheTwoTestScreens())
            GTEST_SKIP() << "needs the two screens that the test run gives the offscreen platform";
        CatalogueFixture::SetUp();
    }
    // A normal placement saved in pixels (96 dots per inch: 15 twips each).
    static void savePlacement(int left, int top, int width, int height) {
        WriteSetting(QStringLiteral("WinState"), QStringLiteral("0"));
        WriteSetting(QStringLiteral("WinLeft"), left * 15);
        WriteSetting(QStringLiteral("WinTop"), top * 15);
        WriteSetting(QStringLiteral("WinWidth"), width * 15);
        WriteSetting(QStringLiteral("WinHeight"), height * 15);
    }
    static QString describe(const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
};

TEST_F(TwoScreensTest, TheRestoredShapeIsScaledDownToFitAWideScreen) {
    const QRect primary = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* screen;
        qreal ratio;
    } cases[] = {{"Full Screen", 1.333}, {"Widescreen", 1.6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        m_main.reset();
        WriteSetting(setting::Screen, QString::fromLatin1(c.screen));
        // As wide as the screen: in its shape, taller than the screen.
        savePlacement(0, 0, 1920, 1080);
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
        const QRect outer = m_main->frameGeometry();
        EXPECT_TRUE(primary.contains(outer)) << qPrintable(describe(outer));
        EXPECT_NEAR(outer.height(), outer.width() / c.ratio, 1.0);
        EXPECT_GE(outer.height(), primary.height() - 1);  // as large as the screen allows
    }
}

TEST_F(TwoScreensTest, AWindowSavedOnTheSecondScreenEndsWhollyOnIt) {
    const QRect left = QGuiApplication::screenAt(QPoint(-1, 500))->availableGeometry();
    m_main.reset();
    savePlacement(-1200, 600, 800, 600);  // its lower part below that screen
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    const QRect outer = m_main->frameGeometry();
    EXPECT_TRUE(left.contains(outer)) << qPrintable(describe(outer));
    EXPECT_NEAR(outer.height(), outer.width() / 1.333, 1.0);
}

}  // namespace
