#include "cataloguefixture.h"
#include "testenvironment.h"

#include "app/startup.h"
#include "mainwin/ui/mainwindow.h"
#include "shell/programfolder.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "skins/skinstate.h"
#include "store/catalogue.h"
#include "update/schedule.h"
#include "webfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <optional>
#include <string>

namespace {

class StartupTest : public TestEnvironment {
protected:
    void SetUp() override {
        TestEnvironment::SetUp();
        PrepareProgramFolder(QStringLiteral(SHELVIO_RESOURCE_DIR));
    }
    void TearDown() override {
        m_main.reset();
        TheCatalogue().close();
        TestEnvironment::TearDown();
    }
    // Points the update check at a port nobody listens on, so it fails at once.
    void quietVendor() { WriteSetting(setting::VendorSite, QStringLiteral("http://127.0.0.1:9")); }
    void noUpdates() {
        WriteSetting(setting::Update, QStringLiteral("Never"));
        WriteSetting(setting::UpdateDt, QStringLiteral("12/01/2026"));
    }

    std::unique_ptr<MainWindow> m_main;
};

TEST_F(StartupTest, AFirstStartStoresItsDefaultsAndOpensTheEmptyCatalogue) {
    ASSERT_FALSE(QFile::exists(SettingsFilePath()));
    CreateSettingsKey();  // only to reach the vendor site setting before the start
    quietVendor();
    m_main = RunStartup();
    ASSERT_NE(m_main, nullptr);
    EXPECT_EQ(ReadSetting(setting::Skin),
              ProgramFolder() + QStringLiteral("/Skins/Default - Orange/"));
    EXPECT_EQ(ReadSetting(setting::Update), QStringLiteral("At Startup"));
    EXPECT_EQ(ReadSetting(setting::UpdateDt),
              QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
    EXPECT_EQ(ReadSetting(setting::DBPath), ProgramFolder() + QStringLiteral("/Shelvio.mdb"));
    EXPECT_TRUE(TheCatalogue().isAvailable());
    EXPECT_EQ(CurrentSkin().SkinPath, ProgramFolder() + QStringLiteral("/Skins/Default - Orange/"));
    EXPECT_NE(CurrentSkin().SkinTextColor, CurrentSkin().SkinBackColor);
    // No disc yet: the window says how to add one.
    EXPECT_EQ(m_main->findChild<QLineEdit*>(QStringLiteral("id"))->text(), QStringLiteral("ID"));
    EXPECT_TRUE(m_main->findChild<QLabel*>(QStringLiteral("lblEmpty"))->isVisible());
    EXPECT_TRUE(services().messages.empty());
}

TEST_F(StartupTest, AMissingSkinFolderFallsBackToTheDefaultWithoutAMessage) {
    CreateSettingsKey();
    quietVendor();
    noUpdates();
    WriteSetting(setting::Skin, ProgramFolder() + QStringLiteral("/Skins/Gone/"));
    m_main = RunStartup();
    EXPECT_EQ(ReadSetting(setting::Skin),
              ProgramFolder() + QStringLiteral("/Skins/Default - Orange/"));
    for (const auto& m : services().messages) ADD_FAILURE() << qPrintable(m.text);
}

TEST_F(StartupTest, AMissingOrUnreadableCheckDateStartsWithoutABox) {
    // Settings written by hand or by an older version: a schedule without its date. The date
    // counts as "never checked", so every schedule but Never checks, and nothing is said.
    struct Case {
        const char* schedule;
        std::optional<const char*> date;  // empty: no UpdateDt at all
        bool checked;
    };
    const Case cases[] = {
        {"Never", std::nullopt, false},
        {"Never", "someday", false},
        {"Never", "", false},
        {"Every 2 Weeks", std::nullopt, true},
        {"Every Month", "13/45/2024", true},
        {"At Startup", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.schedule) + " / " + (c.date ? *c.date : "no date"));
        QFile::remove(SettingsFilePath());
        CreateSettingsKey();
        quietVendor();
        WriteSetting(setting::Update, QString::fromLatin1(c.schedule));
        if (c.date) WriteSetting(setting::UpdateDt, QString::fromLatin1(*c.date));
        UpdateState() = UpdateFlags{};
        m_main = RunStartup();
        ASSERT_NE(m_main, nullptr);
        for (const auto& m : services().messages) ADD_FAILURE() << qPrintable(m.text);
        // The check against the silent vendor site runs only when it is due.
        EXPECT_EQ(UpdateState().SiteUnreachable, c.checked);
        EXPECT_EQ(ReadSetting(setting::UpdateDt),
                  c.date ? QString::fromLatin1(*c.date) : QString());
        services().messages.clear();
        m_main.reset();
        TheCatalogue().close();
    }
}

TEST_F(StartupTest, TheSkinsMenuListsTheSkinsAndSwitchesBetweenThem) {
    CreateSettingsKey();
    quietVendor();
    noUpdates();
    m_main = RunStartup();
    QStringList captions;
    QAction* blue = nullptr;
    for (QAction* item : m_main->findChild<QMenu*>(QStringLiteral("mnuViewSkins"))->actions()) {
        captions << item->text();
        if (item->text() == QStringLiteral("Default - Blue")) blue = item;
    }
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("Default - Blue"), QStringLiteral("Default - Green"),
                           QStringLiteral("Default - Invert"), QStringLiteral("Default - Orange"),
                           QStringLiteral("Default - Red")}));
    ASSERT_NE(blue, nullptr);
    const quint32 orangeHeading = CurrentSkin().SkinHeadingColor;
    blue->trigger();
    EXPECT_EQ(ReadSetting(setting::Skin),
              ProgramFolder() + QStringLiteral("/Skins/Default - Blue/"));
    EXPECT_TRUE(blue->isChecked());
    EXPECT_NE(CurrentSkin().SkinHeadingColor, orangeHeading);
    EXPECT_TRUE(services().messages.empty());
}

TEST_F(StartupTest, AnInstalledSkinIsAppendedToTheSkinsMenuOnceAndApplied) {
    CreateSettingsKey();
    quietVendor();
    noUpdates();
    m_main = RunStartup();
    ASSERT_NE(m_main, nullptr);
    const auto menu = [this] {
        return m_main->findChild<QMenu*>(QStringLiteral("mnuViewSkins"))->actions();
    };
    const qsizetype before = menu().size();
    // A skin as the catalogue installs it: a folder of its own beside the others.
    const QString night = ProgramFolder() + QStringLiteral("/Skins/Night/");
    QDir().mkpath(night);
    for (const QString& file :
         QDir(ProgramFolder() + QStringLiteral("/Skins/Default - Blue")).entryList(QDir::Files))
        QFile::copy(ProgramFolder() + QStringLiteral("/Skins/Default - Blue/") + file,
                    night + file);

    for (int round = 0; round < 2; ++round) {
        m_main->ChooseInstalledSkin(QStringLiteral("Night"));
        const QList<QAction*> items = menu();
        ASSERT_EQ(items.size(), before + 1);
        EXPECT_EQ(items.last()->text(), QStringLiteral("Night"));
        EXPECT_TRUE(items.last()->isChecked());
        for (qsizetype i = 0; i + 1 < items.size(); ++i) EXPECT_FALSE(items[i]->isChecked());
        EXPECT_EQ(ReadSetting(setting::Skin), night);
        EXPECT_EQ(CurrentSkin().SkinPath, night);
    }
    // The new item works as the others do.
    m_main->ChooseInstalledSkin(QStringLiteral("Default - Red"));
    EXPECT_FALSE(menu().last()->isChecked());
    menu().last()->trigger();
    EXPECT_EQ(ReadSetting(setting::Skin), night);
    EXPECT_TRUE(services().messages.empty());
}

QWidget* shownUpdater() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1StringView("frmUpdate") && w->isVisible()) return w;
    return nullptr;
}

TEST_F(StartupTest, ANewerVersionOpensTheUpdaterInPlaceOfTheMainWindowUntilCancel) {
    WebFixture site;
    site.answer(u"/Shelvio.txt", {.body = "9.99\r\nFaster covers.\r\n"});
    CreateSettingsKey();
    WriteSetting(setting::VendorSite, site.siteUrl());
    UpdateState() = {};

    m_main = RunStartup();

    QWidget* updater = shownUpdater();
    ASSERT_NE(updater, nullptr);
    EXPECT_FALSE(updater->isModal());
    EXPECT_FALSE(m_main->isVisible());
    updater->findChild<QAbstractButton*>(QStringLiteral("cmdCancel"))->click();
    EXPECT_TRUE(m_main->isVisible());
    EXPECT_EQ(shownUpdater(), nullptr);

    // Help > Auto Update opens it again, modal over the main window.
    // (The window checks the site before it shows, so it is waited for.)
    bool wasModal = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, m_main.get(), [&] {
        QWidget* again = shownUpdater();
        if (!again) return;
        poll.stop();
        wasModal = again->isModal();
        again->findChild<QAbstractButton*>(QStringLiteral("cmdCancel"))->click();
    });
    poll.start(20);
    QAction* autoUpdate = m_main->findChild<QAction*>(QStringLiteral("mnuHelpUpdate"));
    ASSERT_NE(autoUpdate, nullptr);
    EXPECT_TRUE(autoUpdate->isEnabled());
    autoUpdate->trigger();
    EXPECT_TRUE(wasModal);
    EXPECT_TRUE(m_main->findChild<QAction*>(QStringLiteral("mnuHelpDR"))->isEnabled());
    for (const auto& m : services().messages) ADD_FAILURE() << qPrintable(m.text);
}

TEST_F(StartupTest, WithoutANewerVersionTheMainWindowOpensAndNoUpdater) {
    WebFixture site;
    site.answer(u"/Shelvio.txt", {.status = 404, .body = "<!DOCTYPE html>\n<html></html>"});
    CreateSettingsKey();
    WriteSetting(setting::VendorSite, site.siteUrl());
    UpdateState() = {};
    m_main = RunStartup();
    EXPECT_TRUE(m_main->isVisible());
    EXPECT_EQ(shownUpdater(), nullptr);
}

// A catalogue of one disc whose path is not the one stored: the stored DBPath names a file
// that is gone.
class BrokenCatalogueStartupTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        PrepareProgramFolder(QStringLiteral(SHELVIO_RESOURCE_DIR));
        addDisc(QStringLiteral("Alien"), 1979);
        WriteSetting(setting::VendorSite, QStringLiteral("http://127.0.0.1:9"));
        WriteSetting(setting::Update, QStringLiteral("Never"));
        WriteSetting(setting::DBPath, ProgramFolder() + QStringLiteral("/gone.mdb"));
        UpdateState() = UpdateFlags{};  // an earlier test's start-up may have found no site
    }
    void TearDown() override {
        m_main.reset();
        TheCatalogue().close();
        CatalogueFixture::TearDown();
    }
    static QList<QWidget*> shownSettingsWindows() {
        QList<QWidget*> shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1StringView("frmSet") && w->isVisible()) shown << w;
        return shown;
    }

    std::unique_ptr<MainWindow> m_main;
};

// Notes the settings window's first showing: whether the main window was on screen then,
// and whether the settings window held the whole program (closed again at once, so that
// such a start-up does not wait for a user).
class SettingsWindowWatch final : public QObject {
public:
    SettingsWindowWatch() { qApp->installEventFilter(this); }
    ~SettingsWindowWatch() override { qApp->removeEventFilter(this); }

    bool shown = false, mainWasVisible = false, wasModal = false;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* window = qobject_cast<QWidget*>(object);
        if (shown || event->type() != QEvent::Show || !window ||
            window->objectName() != QLatin1StringView("frmSet"))
            return false;
        shown = true;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1StringView("frmMain") && w->isVisible())
                mainWasVisible = true;
        wasModal = window->isModal();
        if (wasModal) QTimer::singleShot(0, window, &QWidget::close);
        return false;
    }
};

TEST_F(BrokenCatalogueStartupTest, TheMainWindowOpensFirstThenTheSettingsWindowOnThePath) {
    SettingsWindowWatch watch;
    m_main = RunStartup();
    ASSERT_NE(m_main, nullptr);
    EXPECT_TRUE(watch.shown);
    EXPECT_TRUE(watch.mainWasVisible);
    EXPECT_FALSE(watch.wasModal);
    EXPECT_FALSE(TheCatalogue().isAvailable());
    // The catalogue's message, then the settings window's skin catalogue, whose site is
    // out of reach too.
    ASSERT_EQ(services().messages.size(), 2u);
    EXPECT_TRUE(services().messages[0].text.startsWith(
        QStringLiteral("Connection to DataBase could not be established.")));
    EXPECT_EQ(services().messages[1].text,
              QStringLiteral("Connection to 127.0.0.1 could not be established."));

    // The main window is there and empty; the settings window waits in front of it.
    EXPECT_TRUE(m_main->isVisible());
    EXPECT_EQ(m_main->shownId(), QStringLiteral("ID"));
    const QList<QWidget*> shown = shownSettingsWindows();
    ASSERT_EQ(shown.size(), 1);
    QPointer<QWidget> settings = shown.first();
    EXPECT_EQ(settings->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_NE(settings->focusWidget(), nullptr);
    EXPECT_EQ(settings->focusWidget()->objectName(), QStringLiteral("txtDBPath"));
    // Every further try to show a disc brings the same window forward.
    m_main->NextDVD(39);
    EXPECT_EQ(shownSettingsWindows(), shown);

    // The right path, saved, opens the catalogue in the main window.
    settings->findChild<QLineEdit*>(QStringLiteral("txtDBPath"))->setText(m_path);
    settings->findChild<QAbstractButton*>(QStringLiteral("cmdSave"))->click();
    EXPECT_TRUE(settings.isNull() || !settings->isVisible());
    EXPECT_TRUE(TheCatalogue().isAvailable());
    EXPECT_EQ(ReadSetting(setting::DBPath), m_path);
    EXPECT_EQ(m_main->windowTitle(), QStringLiteral("Shelvio:   Complete List   (1)"));
    EXPECT_NE(m_main->shownId(), QStringLiteral("ID"));
    EXPECT_EQ(services().messages.size(), 2u);
}

}  // namespace
