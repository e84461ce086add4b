/*
 * Exercises the update window and the detect-and-repair call against a local WebFixture named in
 * the VendorSite setting, whose version file has the latest version on its first line and the
 * description after it. open() builds a window with Hooks that pin the clock to kNow and only
 * count endProgram and showMain calls, so a test sees that the program would end or bring its main
 * window back without either happening. Installers come from SignedInstallerSite, whose marking
 * script reports through WaitForMark whether and how it was started.
 */
#include "update/ui/updatewindow.h"

#include "mainwindowfixture.h"
#include "shell/programfolder.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "signedinstaller.h"
#include "skins/skinstate.h"
#include "skins/ui/skinnedbutton.h"
#include "testenvironment.h"
#include "update/latestversion.h"
#include "update/ui/detectrepair.h"
#include "update/version.h"
#include "webfixture.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

// A fixed time, returned by the now hook, so the date stored after a check can be compared
// exactly.
const QDateTime kNow(QDate(2026, 3, 10), QTime(14, 30));

// Each header becomes month/day/year, two spaces, then a 12-hour time: 21:05 reads 09:05 PM, and a
// bare date gets midnight. Text that cannot be read as a date, such as day 99 of an unknown month,
// and an empty header all give "Not Available".
TEST(LastModifiedDate, IsReadAfterItsWeekdayAndZoneAreDropped) {
    const struct {
        const char* header;
        const char* shown;
    } cases[] = {
        {"Tue, 15 Nov 1994 08:12:31 GMT", "11/15/1994  08:12 AM"},
        {"Wed, 02 Dec 2026 21:05:00 GMT", "12/02/2026  09:05 PM"},
        {"12/31/2025", "12/31/2025  12:00 AM"},  // 10 characters: used unchanged
        {"2026-01-05", "01/05/2026  12:00 AM"},
        {"yesterday", "Not Available"},
        {"Tue, 99 Foo 1994 08:12:31 GMT", "Not Available"},
        {"", "Not Available"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LastModifiedDateText(QString::fromLatin1(c.header)), QString::fromLatin1(c.shown))
            << c.header;
}

// ProgressBarWidth scales the trough by the share received: half of 5,895,000 bytes in a 393-pixel
// trough gives 196, so the half pixel is dropped. A total of 0 gives 0 instead of dividing by
// zero, and ProgressText groups thousands with commas.
TEST(UpdateProgress, BarFillsTheTroughInProportionAndTextGroupsThousands) {
    EXPECT_EQ(UpdateWindow::ProgressText(1'048'576, 5'242'880),
              QStringLiteral("1,048,576 of 5,242,880"));
    EXPECT_EQ(UpdateWindow::ProgressText(0, 999), QStringLiteral("0 of 999"));
    EXPECT_EQ(UpdateWindow::ProgressBarWidth(0, 5'895'000, 393), 0);
    EXPECT_EQ(UpdateWindow::ProgressBarWidth(2'947'500, 5'895'000, 393), 196);
    EXPECT_EQ(UpdateWindow::ProgressBarWidth(5'895'000, 5'895'000, 393), 393);
    // A small file still fills the trough.
    EXPECT_EQ(UpdateWindow::ProgressBarWidth(500, 500, 393), 393);
    EXPECT_EQ(UpdateWindow::ProgressBarWidth(10, 0, 393), 0);
}

class UpdateWindowTest : public TestEnvironment {
protected:
    void SetUp() override {
        TestEnvironment::SetUp();
        CreateSettingsKey();
        UseTestSkin();
        WriteSetting(setting::VendorSite, site.siteUrl());
        main = std::make_unique<QWidget>();
        main->show();
    }
    void TearDown() override {
        main.reset();
        // CurrentSkin is shared state set by UseTestSkin; a default SkinState is put back so the
        // next test starts without the test skin.
        CurrentSkin() = SkinState{};
        TestEnvironment::TearDown();
    }

    // Without a lastModified value no Last-Modified header is sent at all.
    void offer(const QByteArray& file, const QByteArray& lastModified = {}) {
        WebAnswer answer{.body = file, .contentType = "text/plain"};
        if (!lastModified.isEmpty()) answer.headers = {{"Last-Modified", lastModified}};
        site.answer(u"/Shelvio.txt", answer);
    }

    // The default path lies in a home folder; tests pass a /usr/bin path to act as a copy
    // installed by the package manager. Opening already fetches the version file, except when the
    // Update setting is Never.
    std::unique_ptr<UpdateWindow> open(
        const QString& programPath = QStringLiteral("/home/ann/Shelvio/shelvio")) {
        return std::make_unique<UpdateWindow>(main.get(), flags,
                                              UpdateWindow::Hooks{.programPath = programPath,
                                                                  .now = [] { return kNow; },
                                                                  .endProgram = [this] { ++ended; },
                                                                  .showMain =
                                                                      [this] {
                                                                          ++mainShown;
                                                                          main->show();
                                                                      }});
    }

    // A missing control is recorded as a test failure but returns null so the test goes on; text()
    // turns that null into an empty string.
    template <typename T>
    static T* control(UpdateWindow& window, const char* name) {
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QString text(UpdateWindow& window, const char* name) {
        QLabel* label = control<QLabel>(window, name);
        return label ? label->text() : QString();
    }
    static SkinnedButton* button(UpdateWindow& window, const char* name) {
        return control<SkinnedButton>(window, name);
    }

    WebFixture site;
    UpdateFlags flags;
    std::unique_ptr<QWidget> main;
    int ended = 0;
    int mainShown = 0;
};

TEST_F(UpdateWindowTest, ANewerVersionIsOfferedWithItsDateAndDescription) {
    // The file has CRLF line ends; the lines after the first become the description joined by
    // single newlines, and the trailing empty line is left out.
    offer("9.99\r\nFaster covers.\r\nNew skins.\r\n", "Tue, 15 Nov 1994 08:12:31 GMT");
    auto window = open();

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Shelvio Updater"));
    EXPECT_TRUE(window->isOffering());
    EXPECT_EQ(button(*window, "cmdUpdt")->text(), QStringLiteral("&Update"));
    EXPECT_EQ(text(*window, "lblCver"), VersionText());
    EXPECT_EQ(text(*window, "lblLVer"), QStringLiteral("9.99"));
    EXPECT_EQ(text(*window, "lblLDate"), QStringLiteral("11/15/1994  08:12 AM"));
    EXPECT_EQ(control<QPlainTextEdit>(*window, "txtDesc")->toPlainText(),
              QStringLiteral("Faster covers.\nNew skins."));
    EXPECT_TRUE(control<QGroupBox>(*window, "fraLate")->isEnabled());
    EXPECT_EQ(control<QComboBox>(*window, "cbCheck")->currentText(), QStringLiteral("At Startup"));
    for (const char* name :
         {"fraCurr", "fraDL", "lblCDate", "lBytes", "lblBytes", "Shape1", "pBar", "cmdCancel"})
        EXPECT_NE(window->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_NE(window->findChild<UpdateDownload*>(QStringLiteral("FNTUpdt")), nullptr);
}

TEST_F(UpdateWindowTest, NothingToOfferLeavesTheWindowCheckingWithEmptyFrames) {
    const struct {
        const char* name;
        WebAnswer answer;
        bool unreachable;
    } cases[] = {
        {"same version", {.body = VersionText().toUtf8() + "\r\nold notes\r\n"}, false},
        {"error page", {.status = 404, .body = "<!DOCTYPE html>\n<html>gone</html>"}, false},
        {"page without doctype", {.body = "9.99\n<HTML><body>x</body></HTML>\n"}, false},
        {"empty", {.body = {}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // flags is cleared for each case so a SiteUnreachable left by an earlier case cannot pass
        // for this one's.
        flags = {};
        site.answer(u"/Shelvio.txt", c.answer);
        auto window = open();
        EXPECT_FALSE(window->isOffering());
        EXPECT_EQ(button(*window, "cmdUpdt")->text(), QStringLiteral("Chec&k"));
        EXPECT_TRUE(text(*window, "lblLVer").isEmpty());
        EXPECT_TRUE(control<QPlainTextEdit>(*window, "txtDesc")->toPlainText().isEmpty());
        EXPECT_FALSE(control<QGroupBox>(*window, "fraLate")->isEnabled());
        EXPECT_EQ(flags.SiteUnreachable, c.unreachable);
        for (const MessageBoxRequest& box : services().messages)
            ADD_FAILURE() << box.title.toStdString() << ": " << box.text.toStdString();
    }
}

TEST_F(UpdateWindowTest, CheckSaysWhenTheLatestIsInstalledOrTheSiteIsAway) {
    WriteSetting(setting::Update, QStringLiteral("Never"));  // no check while loading
    offer(VersionText().toUtf8() + "\r\n");
    auto window = open();
    ASSERT_FALSE(window->isOffering());
    EXPECT_TRUE(site.requests().isEmpty());
    control<QComboBox>(*window, "cbCheck")->setCurrentText(QStringLiteral("Every Month"));

    // The click finds the running version on the site, says so in a box, then closes the window as
    // Cancel does, storing the chosen schedule and the date from the now hook.
    button(*window, "cmdUpdt")->click();

    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].title, QStringLiteral("Shelvio Appliction Update"));
    EXPECT_EQ(services().messages[0].text,
              QStringLiteral("The latest version of Shelvio is already installed."));
    EXPECT_FALSE(window->isVisible());  // then as Cancel
    EXPECT_EQ(setting::Update.read(), QStringLiteral("Every Month"));
    EXPECT_EQ(setting::UpdateDt.read(), kNow.date());

    // A second window pointed at a site that cannot be reached shows the connection message and
    // sets SiteUnreachable in the shared flags.
    WriteSetting(setting::VendorSite, WebFixture::UnreachableSiteUrl());
    auto again = open();
    button(*again, "cmdUpdt")->click();
    ASSERT_EQ(services().messages.size(), 2u);
    EXPECT_EQ(services().messages[1].title, QStringLiteral("Shelvio Application Update"));
    EXPECT_EQ(services().messages[1].text,
              QStringLiteral("Internet Connection could not be established."));
    EXPECT_TRUE(flags.SiteUnreachable);
}

TEST_F(UpdateWindowTest, CheckThatFindsANewerVersionTurnsToOffering) {
    WriteSetting(setting::Update, QStringLiteral("Never"));
    offer("9.99\r\nnotes\r\n");
    auto window = open();
    ASSERT_FALSE(window->isOffering());
    // This time the click finds 9.99, so the same window switches to offering and the button turns
    // into Update, with no box.
    button(*window, "cmdUpdt")->click();
    EXPECT_TRUE(window->isOffering());
    EXPECT_EQ(button(*window, "cmdUpdt")->text(), QStringLiteral("&Update"));
    EXPECT_EQ(text(*window, "lblLVer"), QStringLiteral("9.99"));
    EXPECT_TRUE(services().messages.empty());
}

TEST_F(UpdateWindowTest, UpdateDownloadsWithProgressThenRunsTheSignedInstallerAndEnds) {
    offer("9.99\r\nnotes\r\n");
    SignedInstallerSite vendor;
    QByteArray installer = SignedInstallerSite::MarkingScript();
    installer += "# " + QByteArray(100'000, 'x') + "\n";  // large enough to arrive in pieces
    const QByteArray signature = vendor.sign(installer);
    // The installer arrives in 8 chunks 40 ms apart, so DownloadProgress fires several times; its
    // signature is made with the vendor key.
    site.answer(u"/Shelvio-setup.run", {.body = installer,
                                        .contentType = "application/octet-stream",
                                        .chunks = 8,
                                        .chunkInterval = 40ms});
    site.answer(u"/Shelvio-setup.run.sig", {.body = signature});
    auto window = open();
    window->show();
    QStringList progressTexts;
    QObject::connect(&window->download(), &UpdateDownload::DownloadProgress, window.get(),
                     [&] { progressTexts.append(text(*window, "lblBytes")); });

    // The click hides Update and starts the download; WaitForMark then waits for the script, which
    // must have been started with --silent, after which endProgram has run once and main is
    // hidden.
    button(*window, "cmdUpdt")->click();

    EXPECT_TRUE(button(*window, "cmdUpdt")->isHidden());
    EXPECT_EQ(SignedInstallerSite::WaitForMark(), "--silent");
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(main->isVisible());
    ASSERT_FALSE(progressTexts.isEmpty());
    const QLocale english(QLocale::English);
    // The last progress text shows the full size against itself, grouped as in English, before the
    // label turns to Complete.
    EXPECT_EQ(progressTexts.last(), english.toString(installer.size()) + QStringLiteral(" of ") +
                                        english.toString(installer.size()));
    EXPECT_EQ(text(*window, "lblBytes"), QStringLiteral("Complete."));
}

TEST_F(UpdateWindowTest, AWronglySignedDownloadIsDeletedNotRunAndTheWindowStays) {
    offer("9.99\r\nnotes\r\n");
    SignedInstallerSite stranger;
    const QByteArray installer = SignedInstallerSite::MarkingScript();
    // The signature comes from a second key pair, so it does not match the installer under
    // vendor's key.
    const QByteArray signature = stranger.sign(installer);
    SignedInstallerSite vendor;  // the key the program trusts
    vendor.serve(site, installer, &signature);
    auto window = open();
    window->show();

    button(*window, "cmdUpdt")->click();
    // Download and signature check run through the event loop, so the test waits for the box to
    // appear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services().messages.empty(); }));

    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].icon, MessageIcon::Critical);
    EXPECT_EQ(services().messages[0].text,
              QStringLiteral(
                  "The downloaded installer is not signed by the vendor and has been deleted."));
    EXPECT_EQ(text(*window, "lblBytes"), QStringLiteral("Error downloading update."));
    EXPECT_FALSE(QFile::exists(ProgramFile(QStringLiteral("setup.run"))));
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(window->isVisible());
    // The pause gives a script that had been started time to leave its mark, so a missing mark
    // shows it never ran.
    QTest::qWait(200);
    EXPECT_FALSE(QFile::exists(ProgramFile(QStringLiteral("mark"))));
}

TEST_F(UpdateWindowTest, CancelDuringTheDownloadStopsItStoresTheScheduleAndShowsTheMainWindow) {
    offer("9.99\r\nnotes\r\n");
    // 200,000 bytes in 100 chunks 50 ms apart take about five seconds, so the download is still
    // running when Cancel is clicked.
    site.answer(u"/Shelvio-setup.run",
                {.body = QByteArray(200'000, 'x'), .chunks = 100, .chunkInterval = 50ms});
    main->hide();  // as at start-up
    auto window = open();
    window->show();
    control<QComboBox>(*window, "cbCheck")->setCurrentText(QStringLiteral("Every 2 Weeks"));
    button(*window, "cmdUpdt")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !text(*window, "lblBytes").isEmpty(); }));
    ASSERT_TRUE(window->download().isRunning());

    // Cancel stops the download, hides the window, calls showMain once and stores the schedule
    // picked in the box with the check date, as the Check button does.
    button(*window, "cmdCancel")->click();

    EXPECT_FALSE(window->download().isRunning());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(mainShown, 1);
    EXPECT_EQ(setting::Update.read(), QStringLiteral("Every 2 Weeks"));
    EXPECT_EQ(setting::UpdateDt.read(), kNow.date());
    QTest::qWait(200);
    EXPECT_FALSE(QFile::exists(ProgramFile(QStringLiteral("setup.run"))));
    EXPECT_EQ(ended, 0);
}

TEST_F(UpdateWindowTest, ADownloadErrorKeepsTheWindowWithCancelOnly) {
    offer("9.99\r\nnotes\r\n");
    // The site drops the connection after 3 of the 10 chunks, so the download fails part-way and
    // its partial file is removed.
    site.answer(u"/Shelvio-setup.run",
                {.body = QByteArray(50'000, 'x'), .chunks = 10, .closeAfterChunks = 3});
    auto window = open();
    window->show();
    button(*window, "cmdUpdt")->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return text(*window, "lblBytes") == QStringLiteral("Error downloading update."); }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(button(*window, "cmdUpdt")->isHidden());
    EXPECT_FALSE(QFile::exists(ProgramFile(QStringLiteral("setup.run"))));
}

TEST_F(UpdateWindowTest, APackageManagedCopyIsToldToUseThePackageManagerAndOfferedNoDownload) {
    offer("9.99\r\nnotes\r\n");
    // A /usr/bin path marks a package-managed copy: the newer version is still offered, but Update
    // is hidden, the label points to the package manager, and only the version file is ever
    // requested.
    auto window = open(QStringLiteral("/usr/bin/shelvio"));
    window->show();
    EXPECT_TRUE(window->isOffering());
    EXPECT_TRUE(button(*window, "cmdUpdt")->isHidden());
    EXPECT_EQ(text(*window, "lblBytes"),
              QStringLiteral("This copy of Shelvio was installed by the system's package "
                             "manager. Please update it through the package manager."));
    EXPECT_FALSE(site.requests().isEmpty());
    for (const WebRequest& request : site.requests())
        EXPECT_EQ(request.path, QStringLiteral("/Shelvio.txt"));
}

TEST_F(UpdateWindowTest, VersionHistoryOpensTheSitesHistoryPage) {
    offer(VersionText().toUtf8());
    auto window = open();
    // Activating the link sends the site address plus "/history.htm" to the shell to open.
    Q_EMIT control<QLabel>(*window, "VerHistory")->linkActivated(QStringLiteral("history.htm"));
    ASSERT_EQ(services().shellRequests.size(), 1u);
    EXPECT_EQ(services().shellRequests[0].document,
              site.siteUrl() + QStringLiteral("/history.htm"));
}

// Reuses the update window setup for its site, settings and counters; DetectAndRepair is called
// directly with the main window and hooks.
class DetectRepairTest : public UpdateWindowTest {};

TEST_F(DetectRepairTest, RunsTheSignedInstallerAndClosesTheProgram) {
    SignedInstallerSite vendor;
    vendor.serveSigned(site, SignedInstallerSite::MarkingScript());
    // No version file is served: repair fetches the signed installer, runs it with --silent and
    // ends the program.
    DetectAndRepair(*main, {.programPath = QStringLiteral("/home/ann/Shelvio/shelvio"),
                            .endProgram = [this] { ++ended; }});
    EXPECT_EQ(SignedInstallerSite::WaitForMark(), "--silent");
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(services().messages.empty());
}

TEST_F(DetectRepairTest, AnUnsignedInstallerIsDeletedAndTheProgramStays) {
    SignedInstallerSite vendor;
    // nullptr serves no signature file at all, so the installer cannot be checked and is deleted
    // with a critical box.
    vendor.serve(site, SignedInstallerSite::MarkingScript(), nullptr);
    DetectAndRepair(*main, {.programPath = QStringLiteral("/home/ann/Shelvio/shelvio"),
                            .endProgram = [this] { ++ended; }});
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].icon, MessageIcon::Critical);
    EXPECT_FALSE(QFile::exists(ProgramFile(QStringLiteral("setup.run"))));
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(main->isVisible());
}

TEST_F(DetectRepairTest, FailuresAndPackageManagedCopiesFetchOrRunNothing) {
    // The package-managed path is turned away with a message before any request is made.
    DetectAndRepair(*main, {.programPath = QStringLiteral("/usr/bin/shelvio"),
                            .endProgram = [this] { ++ended; }});
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_TRUE(services().messages[0].text.contains(QStringLiteral("package manager")));
    EXPECT_TRUE(site.requests().isEmpty());

    // No installer on the site: the error box.
    DetectAndRepair(*main, {.programPath = QStringLiteral("/home/ann/Shelvio/shelvio"),
                            .endProgram = [this] { ++ended; }});
    // The second call finds nothing at the installer path, so an error box appears, the program
    // stays and no setup.run is left.
    ASSERT_EQ(services().messages.size(), 2u);
    EXPECT_EQ(services().messages[1].title, QStringLiteral("Shelvio Error"));
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(QFile::exists(ProgramFile(QStringLiteral("setup.run"))));
}

}  // namespace
