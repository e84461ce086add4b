/*
 * Checks how window placement is saved to settings and restored from them, with one key prefix for
 * each window family, and how a restored frame is fitted onto a screen. RestorePlacement reads the
 * stored text back and drives a PlacementTarget in a fixed order. RestoreMode decides whether an
 * unusable value is skipped or ends the restore with a Status error. PlacementNumber, FitInside
 * and LandingArea are tested on their own as pure functions.
 */
#include "shell/placement.h"
#include "shell/settings.h"
#include "testenvironment.h"

#include <QRect>
#include <QStringList>

#include <vector>

namespace {

// Records what restoring asks of the window.
class FakeWindow final : public PlacementTarget {
public:
    // Each setter appends one text entry, so a single QStringList comparison checks both which
    // setters ran and the order they ran in.
    void setNormalState() override { calls << QStringLiteral("normal"); }
    void setWidth(int t) override { calls << QStringLiteral("width %1").arg(t); }
    void setHeight(int t) override { calls << QStringLiteral("height %1").arg(t); }
    void setTop(int t) override { calls << QStringLiteral("top %1").arg(t); }
    void setLeft(int t) override { calls << QStringLiteral("left %1").arg(t); }

    QStringList calls;
};

class PlacementTest : public TestEnvironment {
protected:
    void SetUp() override {
        TestEnvironment::SetUp();
        CreateSettingsKey();
    }

    // Writes the five raw text values under prefix without going through SavePlacement, so a test
    // can feed RestorePlacement text that saving would never produce, such as "abc" or an empty
    // width.
    static void store(const QString& prefix, const QString& state, const QString& top,
                      const QString& left, const QString& width, const QString& height) {
        WriteSetting(prefix + QStringLiteral("State"), state);
        WriteSetting(prefix + QStringLiteral("Top"), top);
        WriteSetting(prefix + QStringLiteral("Left"), left);
        WriteSetting(prefix + QStringLiteral("Width"), width);
        WriteSetting(prefix + QStringLiteral("Height"), height);
    }
};

// Saving a maximised 9600 by 7200 frame at top 120 and left -240 must write state "2" and the
// signed position under every prefix. Search, SettingsWindow and TrailerPlayer keep no size, so
// their Width and Height read back empty.
TEST_F(PlacementTest, EachFamilySavesItsOwnValues) {
    const struct {
        PlacementFamily family;
        const char* prefix;
        bool hasSize;
    } families[] = {
        {placement::MainWindow, "Win", true},         {placement::DvdMenu, "WinMnu", true},
        {placement::AdditionalInfo, "WinInf", true},  {placement::Search, "WinSrch", false},
        {placement::SettingsWindow, "WinSet", false}, {placement::LendingHistory, "WinHst", true},
        {placement::TrailerResults, "WinFnd", true},  {placement::TitleResults, "WinFnd2", true},
        {placement::TrailerPlayer, "WinIE", false},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(f.prefix);
        const QString prefix = QLatin1StringView(f.prefix);
        SavePlacement(f.family, {WindowShowState::Maximised, 120, -240, 9600, 7200});
        EXPECT_EQ(ReadSetting(prefix + QStringLiteral("State")), QStringLiteral("2"));
        EXPECT_EQ(ReadSetting(prefix + QStringLiteral("Top")), QStringLiteral("120"));
        EXPECT_EQ(ReadSetting(prefix + QStringLiteral("Left")), QStringLiteral("-240"));
        EXPECT_EQ(ReadSetting(prefix + QStringLiteral("Width")),
                  f.hasSize ? QStringLiteral("9600") : QString());
        EXPECT_EQ(ReadSetting(prefix + QStringLiteral("Height")),
                  f.hasSize ? QStringLiteral("7200") : QString());
    }
}

// The state text "0" first sets the normal state and then applies width, height, top and left in
// that order. Both modes give the same calls when every value parses.
TEST_F(PlacementTest, NormalStateRestoresWidthHeightTopLeftInOrder) {
    store(QStringLiteral("WinHst"), QStringLiteral("0"), QStringLiteral("300"),
          QStringLiteral("450"), QStringLiteral("9000"), QStringLiteral("6000"));
    for (RestoreMode mode : {RestoreMode::SkipFailingSteps, RestoreMode::StopAtFirstFailure}) {
        FakeWindow window;
        EXPECT_TRUE(RestorePlacement(placement::LendingHistory, window, mode).isOk());
        EXPECT_EQ(window.calls,
                  QStringList({QStringLiteral("normal"), QStringLiteral("width 9000"),
                               QStringLiteral("height 6000"), QStringLiteral("top 300"),
                               QStringLiteral("left 450")}));
    }
}

// Any state other than exactly "0" makes no call at all and still reports success, even a padded "
// 0" or "00" that would read as zero.
TEST_F(PlacementTest, AnyOtherStateLeavesTheWindowAsDesigned) {
    for (const QString& state : {QString(), QStringLiteral("2"), QStringLiteral("1"),
                                 QStringLiteral(" 0"), QStringLiteral("00"), QStringLiteral("x")}) {
        store(QStringLiteral("Win"), state, QStringLiteral("300"), QStringLiteral("450"),
              QStringLiteral("9000"), QStringLiteral("6000"));
        FakeWindow window;
        EXPECT_TRUE(RestorePlacement(placement::MainWindow, window, RestoreMode::StopAtFirstFailure)
                        .isOk());
        EXPECT_TRUE(window.calls.isEmpty()) << state.toStdString();
    }
}

// A family without a size ignores the stored Width and Height even though they parse, so only the
// normal state, top and left reach the window.
TEST_F(PlacementTest, WindowWithoutSizeIgnoresStoredSizes) {
    store(QStringLiteral("WinSrch"), QStringLiteral("0"), QStringLiteral("300"),
          QStringLiteral("450"), QStringLiteral("9000"), QStringLiteral("6000"));
    FakeWindow window;
    EXPECT_TRUE(RestorePlacement(placement::Search, window, RestoreMode::SkipFailingSteps).isOk());
    EXPECT_EQ(window.calls, QStringList({QStringLiteral("normal"), QStringLiteral("top 300"),
                                         QStringLiteral("left 450")}));
}

// When skipping, the bad top "abc" and the empty width are each dropped, while height and left are
// still set in the usual order and the restore reports success.
TEST_F(PlacementTest, DialogSkipsUnusableValuesAndAppliesTheRest) {
    store(QStringLiteral("WinMnu"), QStringLiteral("0"), QStringLiteral("abc"),
          QStringLiteral("450"), QString(), QStringLiteral("6000"));
    FakeWindow window;
    EXPECT_TRUE(RestorePlacement(placement::DvdMenu, window, RestoreMode::SkipFailingSteps).isOk());
    EXPECT_EQ(window.calls, QStringList({QStringLiteral("normal"), QStringLiteral("height 6000"),
                                         QStringLiteral("left 450")}));
}

// When stopping, the normal state is set before any value is read, so each case expects "normal"
// followed by the steps that came before the failing one. The status carries that value's error
// number and a non-empty description.
TEST_F(PlacementTest, MainWindowStopsAtTheFirstUnusableValueAndReportsIt) {
    const struct {
        const char* width;
        const char* height;
        // For the -15 width, PlacementNumber itself accepts negatives, as "-120" shows, yet the
        // restore still refuses the value with 380.
        int error;
        QStringList calls;
    } cases[] = {
        {"9000", "", 13, {QStringLiteral("normal"), QStringLiteral("width 9000")}},
        {"abc", "6000", 13, {QStringLiteral("normal")}},
        {"9000", "1e12", 6, {QStringLiteral("normal"), QStringLiteral("width 9000")}},
        {"-15", "6000", 380, {QStringLiteral("normal")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        store(QStringLiteral("Win"), QStringLiteral("0"), QStringLiteral("300"),
              QStringLiteral("450"), QLatin1StringView(c.width), QLatin1StringView(c.height));
        FakeWindow window;
        const Status status =
            RestorePlacement(placement::MainWindow, window, RestoreMode::StopAtFirstFailure);
        ASSERT_FALSE(status.isOk());
        EXPECT_EQ(status.error().number, c.error);
        EXPECT_FALSE(status.error().description.isEmpty());
        EXPECT_EQ(window.calls, c.calls);
    }
}

// Text is trimmed and rounded, so " 15 " gives 15 and "12.6" gives 13. Text that is not a number,
// such as "12px" or "inf", fails with 13, while "1e12", a number beyond int, fails with 6.
TEST(PlacementNumber, AcceptsNumbersOnly) {
    const struct {
        const char* text;
        int value;  // the number, or the error number when not ok
        bool ok;
    } cases[] = {
        {"1440", 1440, true}, {"-120", -120, true}, {" 15 ", 15, true}, {"12.6", 13, true},
        {"0", 0, true},       {"", 13, false},      {"abc", 13, false}, {"12px", 13, false},
        {"inf", 13, false},   {"1e12", 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Result<int> number = PlacementNumber(QLatin1StringView(c.text));
        ASSERT_EQ(number.isOk(), c.ok);
        EXPECT_EQ(c.ok ? *number : number.error().number, c.value);
    }
}

// A frame is moved only as far as it must be to end wholly inside the area, and a side is shrunk
// only when it is longer than the area's. With x 1500 and width 800 the frame reaches 2300, past
// 1920, so x becomes 1920 - 800 = 1120. A 5-high frame near the int limit lands at y 1040 - 5 =
// 1035. An empty area changes nothing.
TEST(FitInside, ARestoredFrameEndsWhollyOnItsScreen) {
    const QRect hd(0, 0, 1920, 1040);            // 1920 × 1080 less a task bar
    const QRect leftOfHd(-1280, 56, 1280, 968);  // a second monitor left of the primary
    const struct {
        const char* what;
        QRect frame, area, fitted;
    } cases[] = {
        {"inside stays", {100, 50, 800, 600}, hd, {100, 50, 800, 600}},
        {"filling exactly stays", {0, 0, 1920, 1040}, hd, {0, 0, 1920, 1040}},
        {"past the right edge moves left", {1500, 100, 800, 600}, hd, {1120, 100, 800, 600}},
        {"past the bottom moves up", {100, 900, 800, 600}, hd, {100, 440, 800, 600}},
        {"above and left moves in", {-300, -200, 800, 600}, hd, {0, 0, 800, 600}},
        {"far away comes back", {32767, 32767, 800, 600}, hd, {1120, 440, 800, 600}},
        {"too big shrinks to the area", {0, 0, 32767, 32767}, hd, {0, 0, 1920, 1040}},
        {"too wide only narrows", {-5000, 100, 4000, 600}, hd, {0, 100, 1920, 600}},
        {"far out and huge", {-2147480000, 2147480000, 70000, 5}, hd, {0, 1035, 1920, 5}},
        {"no size stays small", {50, 60, 0, 0}, hd, {50, 60, 0, 0}},
        {"offset monitor: inside", {-1000, 100, 600, 400}, leftOfHd, {-1000, 100, 600, 400}},
        {"offset monitor: above its top", {-1000, 0, 600, 400}, leftOfHd, {-1000, 56, 600, 400}},
        {"offset monitor: too big", {-1280, 0, 1600, 1200}, leftOfHd, leftOfHd},
        {"no screen changes nothing", {32767, 32767, 800, 600}, QRect(), {32767, 32767, 800, 600}},
    };
    for (const auto& c : cases) EXPECT_EQ(FitInside(c.frame, c.area), c.fitted) << c.what;
}

// The screen with the largest overlap wins. A frame running from -700 to 100 covers 700 pixels of
// the left monitor and 100 of the primary, so the left monitor wins. The huge frame covers all
// three screens, and the one above is largest at 2560 × 1440. A frame that overlaps none, or has
// no size, gets the first screen in the list, and an empty list gives an empty QRect.
TEST(FitInside, AFrameLandsOnTheScreenItOverlapsMost) {
    const QRect primary(0, 0, 1920, 1040);
    const QRect left(-1280, 56, 1280, 968);
    const QRect above(0, -1440, 2560, 1440);
    const std::vector<QRect> screens{primary, left, above};
    const struct {
        const char* what;
        QRect frame, area;
    } cases[] = {
        {"on the primary", {100, 100, 800, 600}, primary},
        {"on the left monitor", {-1200, 100, 800, 600}, left},
        {"mostly on the left", {-700, 100, 800, 600}, left},
        {"mostly on the primary", {-300, 100, 800, 600}, primary},
        {"on the monitor above", {100, -1000, 800, 600}, above},
        {"on none: the primary", {32767, 32767, 800, 600}, primary},
        {"no size: the primary", {-600, 300, 0, 0}, primary},
        {"huge: the most covered", {-5000, -5000, 32767, 32767}, above},
    };
    for (const auto& c : cases) EXPECT_EQ(LandingArea(c.frame, screens), c.area) << c.what;
    EXPECT_EQ(LandingArea({0, 0, 10, 10}, {}), QRect());
}

}  // namespace
