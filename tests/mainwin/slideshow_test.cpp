/*
 * Tests the slide show rules as plain functions: the seconds typed, the step key and the shortcuts
 * text. It then tests SlideShowWindow against a main window holding three discs: its settings,
 * colours and fixed size; how it refuses bad seconds; and the slide show timer it starts on the
 * main window. Ticks are sent as timer events straight to that timer, so each step happens at once
 * without waiting for the interval. Shown messages are read back from the fixture's services.
 */
#include "mainwindowfixture.h"

#include "mainwin/discview.h"
#include "mainwin/ui/mainwindow.h"
#include "mainwin/ui/slideshowwindow.h"
#include "shell/programfolder.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "shell/ui/windowplacement.h"
#include "skins/skinstate.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

namespace {

// A leading space is allowed and fractions are kept as milliseconds: 1.5 gives 1500. As the cases
// expect, 0.6 and 60.4 are accepted while .5 and 61 are refused; empty text, letters, inf and nan
// are refused too.
TEST(SlideShowRules, SecondsFromOneToSixty) {
    struct Case {
        const char* typed;
        int interval;  // 0: refused
    };
    const Case cases[] = {
        {"0", 0},     {"61", 0},     {"ab", 0},       {"", 0},       {"-5", 0},
        {".5", 0},    {"inf", 0},    {"nan", 0},      {"60", 60000}, {"1", 1000},
        {" 7", 7000}, {"1.5", 1500}, {"60.4", 60400}, {"0.6", 600},
    };
    for (const Case& c : cases) {
        const std::optional<int> interval = SlideIntervalMs(QString::fromUtf8(c.typed));
        if (c.interval == 0)
            EXPECT_FALSE(interval.has_value()) << c.typed;
        else
            EXPECT_EQ(interval.value_or(-1), c.interval) << c.typed;
    }
}

TEST(SlideShowRules, StepKeyAndShortcutsText) {
    EXPECT_EQ(SlideStepKey(true), 39);
    EXPECT_EQ(SlideStepKey(false), 34);
    EXPECT_EQ(SlideStepKey(std::nullopt), 34);  // not set: page by page
    // The lines are separated by carriage returns alone.
    EXPECT_EQ(SlideShowShortcutsText(),
              QStringLiteral("Key         Function\r"
                             "-------------------------------------------\r"
                             "Esc         Stop Slide Show.\r"
                             "Space     Pause/Resume Slide Show."));
}

class SlideShowWindowTest : public MainWindowFixture {
protected:
    // Three discs whose titles sort as Alien, Heat, Zulu, which the show's expected order relies
    // on. Messages are cleared after the window is shown, so each test sees only its own.
    void SetUp() override {
        CatalogueFixture::SetUp();
        addDisc(QStringLiteral("Alien"), 1979);
        addDisc(QStringLiteral("Heat"), 1995);
        addDisc(QStringLiteral("Zulu"), 1964);
        UseTestSkin();
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
        m_timer = SlideShowTimer(*m_main);
        ASSERT_NE(m_timer, nullptr);
        services().messages.clear();
    }

    std::unique_ptr<SlideShowWindow> open() {
        auto window = std::make_unique<SlideShowWindow>(*m_main);
        window->show();
        return window;
    }
    template <typename T>
    static T* child(QWidget& window, const char* name) {
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // One tick of the running show, as the timer gives it.
    void tick() {
        ASSERT_TRUE(m_timer->isActive());
        QTimerEvent event(m_timer->timerId());
        QApplication::sendEvent(m_timer, &event);
    }
    QString shownTitle() { return m_main->findChild<QLabel*>(QStringLiteral("title"))->text(); }

    QTimer* m_timer = nullptr;
};

TEST_F(SlideShowWindowTest, OpensWithTheLastShowsSettings) {
    // The first open writes the defaults of 3 seconds and looping on.
    auto window = open();  // first time: the defaults are written
    EXPECT_EQ(ReadSetting(setting::SlideSec), QStringLiteral("3"));
    EXPECT_EQ(ReadSetting(setting::SlideLoop), QStringLiteral("1"));
    EXPECT_EQ(child<QLineEdit>(*window, "txtSec")->text(), QStringLiteral("3"));
    EXPECT_TRUE(child<QCheckBox>(*window, "ckLoop")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(*window, "oDVD")->isChecked());  // SlideThumb not set
    EXPECT_TRUE(services().messages.empty());
    // Under the main window's style sheet every control still wears the skin's colours.
    const QRgb back = QColor(20, 30, 60).rgb();
    for (const char* name : {"oDVD", "oPg", "ckLoop", "fNext"}) {
        auto* control = child<QWidget>(*window, name);
        EXPECT_EQ(control->palette().color(control->backgroundRole()).rgb(), back) << name;
    }
    EXPECT_EQ(child<QLineEdit>(*window, "txtSec")->palette().color(QPalette::Base).rgb(), back);
    EXPECT_EQ(child<QLabel>(*window, "Label1")->palette().color(QPalette::WindowText).rgb(),
              QColor(255, 128, 0).rgb());
    EXPECT_EQ(child<QRadioButton>(*window, "oDVD")->palette().color(QPalette::WindowText).rgb(),
              QColor(230, 230, 230).rgb());

    // The settings changed here must show up in the next window opened.
    WriteSetting(setting::SlideSec, QStringLiteral("12"));
    WriteSetting(setting::SlideLoop, QStringLiteral("0"));
    WriteSetting(setting::SlideThumb, QStringLiteral("False"));
    window = open();
    EXPECT_EQ(child<QLineEdit>(*window, "txtSec")->text(), QStringLiteral("12"));
    EXPECT_FALSE(child<QCheckBox>(*window, "ckLoop")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(*window, "oPg")->isChecked());
    // The check box answers keys of its own: any key switches it.
    QTest::keyClick(child<QCheckBox>(*window, "ckLoop"), Qt::Key_X);
    EXPECT_TRUE(child<QCheckBox>(*window, "ckLoop")->isChecked());

    // Always the same size.
    const QSize fixed(TwipsToPixels(3350, window->logicalDpiX()),
                      TwipsToPixels(3550, window->logicalDpiY()));
    EXPECT_EQ(window->size(), fixed);
    window->resize(600, 90);
    EXPECT_EQ(window->size(), fixed);

    // With the remote the box opens empty.
    WriteSetting(setting::Remote, QStringLiteral("1"));
    window = open();
    EXPECT_EQ(child<QLineEdit>(*window, "txtSec")->text(), QString());
}

TEST_F(SlideShowWindowTest, TheOptionFrameIsOutlinedInTheHeadingColour) {
    // On a light skin a frame in the background colour alone is a blank box: its outline
    // and caption stand out in the heading colour in every skin.
    auto window = open();
    auto* frame = child<QGroupBox>(*window, "fNext");
    // Pixels on the middle row are checked: the first four from each side must include one in the
    // heading colour, and the centre must show the skin's background.
    const QImage picture = frame->grab().toImage();
    const QRgb heading = QColor(255, 128, 0).rgb();
    const int middle = picture.height() / 2;
    bool leftEdge = false, rightEdge = false;
    for (int x = 0; x < 4; ++x) {
        leftEdge = leftEdge || picture.pixel(x, middle) == heading;
        rightEdge = rightEdge || picture.pixel(picture.width() - 1 - x, middle) == heading;
    }
    EXPECT_TRUE(leftEdge);
    EXPECT_TRUE(rightEdge);
    // The options inside keep the skin's back and text colours.
    const QRgb back = QColor(20, 30, 60).rgb();
    EXPECT_EQ(picture.pixel(picture.width() / 2, middle), back);
}

TEST_F(SlideShowWindowTest, RefusesSecondsOutsideOneToSixty) {
    WriteSetting(setting::SlideSec, QStringLiteral("5"));
    auto window = open();
    auto* seconds = child<QLineEdit>(*window, "txtSec");
    // Each refused entry must show the same message, keep the window open with focus back in the
    // seconds box, leave the timer stopped and keep the saved 5.
    for (const char* typed : {"0", "61", "ab", ""}) {
        services().messages.clear();
        seconds->setText(QString::fromUtf8(typed));
        child<QPushButton>(*window, "cmdOK")->click();
        ASSERT_EQ(services().messages.size(), 1u) << typed;
        EXPECT_EQ(services().messages[0].title, QStringLiteral("Shelvio Info"));
        EXPECT_EQ(services().messages[0].text,
                  QStringLiteral("Please enter a valid number from 1 to 60."));
        EXPECT_TRUE(window->isVisible()) << typed;
        EXPECT_EQ(window->focusWidget(), seconds) << typed;
        EXPECT_FALSE(m_timer->isActive());
        EXPECT_EQ(ReadSetting(setting::SlideSec), QStringLiteral("5"));
    }
}

TEST_F(SlideShowWindowTest, OkWritesTheSettingsAndStartsTheShow) {
    auto window = open();
    child<QLineEdit>(*window, "txtSec")->setText(QStringLiteral("60"));
    child<QCheckBox>(*window, "ckLoop")->setChecked(false);
    child<QRadioButton>(*window, "oPg")->setChecked(true);
    // OK saves all three choices, hides the window, shows the shortcuts once and starts the timer
    // at 1000 ms per second.
    child<QPushButton>(*window, "cmdOK")->click();

    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(ReadSetting(setting::SlideSec), QStringLiteral("60"));
    EXPECT_EQ(ReadSetting(setting::SlideLoop), QStringLiteral("0"));
    EXPECT_EQ(ReadSetting(setting::SlideThumb), QStringLiteral("False"));
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].title, QStringLiteral("Shelvio Slide Show Shortcuts"));
    EXPECT_EQ(services().messages[0].text, SlideShowShortcutsText());
    EXPECT_TRUE(m_timer->isActive());
    EXPECT_EQ(m_timer->interval(), 60000);  // one step a minute
}

// Each case starts from Alien. With looping, the show wraps from Zulu back to Alien and keeps
// running; without it, the show stays on Zulu and stops.
TEST_F(SlideShowWindowTest, TheShowLoopsOrStopsAtTheLastDisc) {
    struct Case {
        bool loop;
        const char* option;
        std::vector<const char*> shown;  // after each tick
        bool runningAtEnd;
    };
    const Case cases[] = {
        {true, "oDVD", {"Heat", "Zulu", "Alien", "Heat"}, true},
        {false, "oPg", {"Heat", "Zulu", "Zulu"}, false},
    };
    for (const Case& c : cases) {
        m_main->ShowFirst();
        ASSERT_EQ(shownTitle(), QStringLiteral("Alien"));
        ConnectSlideShowTick(*m_main);  // wired once, however often asked
        auto window = open();
        child<QLineEdit>(*window, "txtSec")->setText(QStringLiteral("2"));
        child<QCheckBox>(*window, "ckLoop")->setChecked(c.loop);
        child<QRadioButton>(*window, c.option)->setChecked(true);
        child<QPushButton>(*window, "cmdOK")->click();
        EXPECT_EQ(m_timer->interval(), 2000);
        for (const char* title : c.shown) {
            tick();
            EXPECT_EQ(shownTitle(), QString::fromUtf8(title)) << c.loop;
        }
        EXPECT_EQ(m_main->isSlideShowRunning(), c.runningAtEnd) << c.loop;
        // Stopped so the next case starts with no show running.
        m_main->stopSlideShow();
    }
}

TEST_F(SlideShowWindowTest, CancelStopsAShowThatWasRunning) {
    // The show is already running at 3000 ms before the window opens. Cancel stops it, and the 9
    // typed into the box is not saved.
    StartSlideShow(*m_main, 3000);
    ASSERT_TRUE(m_main->isSlideShowRunning());
    auto window = open();
    child<QLineEdit>(*window, "txtSec")->setText(QStringLiteral("9"));
    child<QPushButton>(*window, "cmdCancel")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(m_main->isSlideShowRunning());
    EXPECT_EQ(ReadSetting(setting::SlideSec), QStringLiteral("3"));  // nothing of the box kept
}

}  // namespace
