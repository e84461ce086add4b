/*
 * Checks the about box through child widgets found by object name: its texts, its logo read from
 * the program folder, the skin's colours, the support link built from settings, the keys that
 * close it, and that the Help menu item opens it modally over the main window. Each test opens a
 * fresh box through open(), which waits until the window is exposed. Clicks on the link show up as
 * shell requests recorded by the fixture's services, not in a real browser.
 */
#include "mainwindowfixture.h"

#include "about/aboutwindow.h"
#include "app/commands.h"
#include "shell/programfolder.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "update/version.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class AboutWindowTest : public MainWindowFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        // The test skin gives the known colours that the first test compares against.
        UseTestSkin();
    }

    std::unique_ptr<AboutWindow> open() {
        auto window = std::make_unique<AboutWindow>(nullptr);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }
    template <typename T = QLabel>
    static T* child(QWidget& window, const char* name) {
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        // A missing child is reported with its name but still returned as null, so a caller that
        // goes on must check it, as the support-link test does with ASSERT_NE.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QRgb colour(QWidget* widget) {
        return widget->palette().color(QPalette::WindowText).rgb();
    }
};

TEST_F(AboutWindowTest, ShowsTheVersionTheDescriptionAndTheLogoInTheSkinsColours) {
    // A 60 by 40 image gives the 1.5 width-to-height ratio checked below.
    QImage logo(60, 40, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // The logo is saved where the box looks for it, before the box opens.
    ASSERT_TRUE(logo.save(ProgramFile(QStringLiteral("Shelvio.jpg"))));

    auto window = open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("About Shelvio"));
    EXPECT_EQ(child(*window, "lblVersion")->text(), QStringLiteral("Version:  ") + VersionText());
    EXPECT_FALSE(VersionText().isEmpty());
    EXPECT_EQ(child(*window, "lblDescription")->text(),
              QStringLiteral("Your DVD, HD DVD and Blu-ray collection, one disc at a time"));
    // The logo keeps its shape in its box.
    const QPixmap shown = child(*window, "iLogo")->pixmap();
    ASSERT_FALSE(shown.isNull());
    const QSizeF shownSize = shown.deviceIndependentSize();
    // 60 / 40 is 1.5, so a ratio within 0.05 means the box scaled the picture without stretching
    // it.
    EXPECT_NEAR(shownSize.width() / shownSize.height(), 1.5, 0.05);
    EXPECT_TRUE(services().messages.empty());

    // Name and link in the heading colour, the rest in the text colour.
    const QRgb heading = QColor(255, 128, 0).rgb(), text = QColor(230, 230, 230).rgb();
    EXPECT_EQ(colour(child(*window, "lblTitle")), heading);
    EXPECT_EQ(colour(child(*window, "lnkSupport")), heading);
    EXPECT_EQ(colour(child(*window, "lblVersion")), text);
    EXPECT_EQ(colour(child(*window, "lblDescription")), text);
    EXPECT_EQ(colour(child(*window, "lblSupport")), text);
    EXPECT_EQ(window->palette().color(QPalette::Window).rgb(), QColor(20, 30, 60).rgb());
}

TEST_F(AboutWindowTest, WithoutTheLogoFileTheBoxStillOpens) {
    auto window = open();
    EXPECT_TRUE(child(*window, "iLogo")->pixmap().isNull());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(AboutWindowTest, CarriesTheMovieDatabasesAttributionAndLogo) {
    auto window = open();
    EXPECT_EQ(
        child(*window, "lblTmdb")->text(),
        QStringLiteral("This product uses the TMDB API but is not endorsed or certified by TMDB."));
    // The logo is drawn whole, in its own shape (but for a pixel's rounding of its height) and
    // its own colours: green at the start of its words, blue in the rounded end.
    const QImage mark = child(*window, "iTmdb")->pixmap().toImage();
    ASSERT_FALSE(mark.isNull());
    const QSizeF size = child(*window, "iTmdb")->pixmap().deviceIndependentSize();
    // The tolerance is a tenth of the expected ratio, about 0.77 for a ratio near 7.7, which
    // allows for the rounded pixel height.
    EXPECT_NEAR(size.width() / size.height(), 273.42 / 35.52, 0.1 * 273.42 / 35.52);
    // Scans down the column at fraction x of the width and returns the hue of the first mostly
    // opaque pixel (alpha over 200). It returns -1 when the whole column is transparent, which
    // fails both checks below.
    const auto hueAt = [&](double x) {
        for (int y = 0; y < mark.height(); ++y)
            if (const QColor pixel = mark.pixelColor(int(x * (mark.width() - 1)), y);
                pixel.alpha() > 200)
                return pixel.hue();
        return -1;
    };
    // Hues are compared within 20 degrees, so scaling and antialiasing pass but a wrong colour
    // does not.
    EXPECT_NEAR(hueAt(0.02), QColor(0x90, 0xce, 0xa1).hue(), 20);
    EXPECT_NEAR(hueAt(0.95), QColor(0x00, 0xb3, 0xe5).hue(), 20);
}

TEST_F(AboutWindowTest, TheSupportLinkOpensTheAddressFromSettingsInTheBrowser) {
    struct Case {
        const char* stored;  // nullptr: not set
        const char* opened;
    };
    const Case cases[] = {
        {nullptr, "https://www.shelvio.com/support"},
        {"", "https://www.shelvio.com/support"},
        {"help.example.org/desk/", "https://help.example.org/desk"},
        {"http://127.0.0.1:8080/support", "http://127.0.0.1:8080/support"},
    };
    // Settings persist between iterations, so the case with no stored value must stay first: it
    // runs before any WriteSetting.
    for (const Case& c : cases) {
        if (c.stored) WriteSetting(setting::SupportSite, QString::fromUtf8(c.stored));
        // Cleared before each open, so the size check counts only this case's click.
        services().shellRequests.clear();
        auto window = open();
        QLabel* link = child(*window, "lnkSupport");
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->text(), QString::fromUtf8(c.opened));
        QTest::mouseClick(link, Qt::LeftButton);
        ASSERT_EQ(services().shellRequests.size(), 1u) << c.opened;
        EXPECT_EQ(services().shellRequests[0].document, QString::fromUtf8(c.opened));
        EXPECT_EQ(services().shellRequests[0].showMode, 1);
        EXPECT_TRUE(window->isVisible());  // the box stays for the user to close
    }
    // From the keyboard: the link takes the focus by Tab and opens by Enter.
    auto window = open();
    QLabel* link = child(*window, "lnkSupport");
    link->setFocus(Qt::TabFocusReason);
    services().shellRequests.clear();
    QTest::keyClick(link, Qt::Key_Return);
    EXPECT_EQ(services().shellRequests.size(), 1u);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(AboutWindowTest, OkAndEnterClose) {
    auto window = open();
    QTest::mouseClick(child<QPushButton>(*window, "cmdOK"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);

    window = open();
    window->activateWindow();
    // Enter on the box itself closes it like OK, and the check after it shows it opened no link.
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(services().shellRequests.empty());
}

TEST_F(AboutWindowTest, HelpAboutOpensTheBoxModallyOverTheMainWindow) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    ConnectMainWindowCommands(*m_main, m_catalogue);
    QAction* item = m_main->findChild<QAction*>(QStringLiteral("mnuHelpAbout"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->text(), QStringLiteral("&About Shelvio..."));

    QString seen;
    QWidget* parent = nullptr;
    // The box runs modally inside trigger(), so this zero-delay timer fires from its event loop,
    // records the modal widget and its parent, and closes it; without it trigger() would not
    // return.
    QTimer::singleShot(0, m_main.get(), [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        seen = modal->objectName();
        parent = modal->parentWidget();
        static_cast<QDialog*>(modal)->done(QDialog::Accepted);
    });
    item->trigger();
    EXPECT_EQ(seen, QStringLiteral("frmAbout"));
    EXPECT_EQ(parent, m_main.get());
}

}  // namespace
