/*
 * Tests the main window's export commands. SetUp adds two discs, shows the window, and replaces
 * the export jobs with lambdas that record each call along with the services' busy depth at that
 * moment. The text job returns m_textFailure if it is set, and the web job runs m_webJob with the
 * observer it was given. A clock reading m_now lets tests move time only when they add to it,
 * which drives when the progress dialog appears. The last test puts back LibraryExportJobs and
 * checks the real files written and opened.
 */
#include "mainwindowfixture.h"

#include "mainwin/ui/mainwindow.h"
#include "output/ui/exportjobs.h"
#include "output/ui/exportoutcome.h"
#include "output/ui/exportprogressdialog.h"
#include "shell/programfolder.h"
#include "skins/ui/skinnedbutton.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTest>

#include <optional>

namespace {

// What a stand-in job was given.
struct TextListCall {
    // statement is the SQL of the selection handed to the job; tests compare it with the window's
    // current selection.
    QString path, caption, statement;
    // Read inside the job, so 1 means the busy cursor was raised while the export ran.
    int busyDepth = 0;
};
struct WebPageCall {
    output::WebExportRequest request;
    QString statement;
    int busyDepth = 0;
};

class ExportCommandsTest : public MainWindowFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        addDisc(QStringLiteral("Alien"), 1979);
        addDisc(QStringLiteral("Zulu"), 1964);
        UseTestSkin();
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
        ExportJobs jobs;
        jobs.textList = [this](const QString& path, const QString& caption,
                               const Selection& selection, const Connection&) -> Status {
            // Recorded before any failure is returned, so failed calls are counted too.
            m_textCalls.push_back({path, caption, selection.statement(), services().busyDepth});
            if (m_textFailure) return *m_textFailure;
            return Status::ok();
        };
        jobs.webPage =
            [this](const output::WebExportRequest& request, const Selection& selection,
                   const Connection&,
                   const output::WebExportObserver& observer) -> Result<output::WebExportOutcome> {
            m_webCalls.push_back({request, selection.statement(), services().busyDepth});
            // Each test sets m_webJob to decide how the export reports progress, cover failures
            // and its outcome.
            return m_webJob(observer);
        };
        m_main->exportCommands().setJobs(jobs);
        // The commands read time only through this clock, so no real time passes between progress
        // reports.
        m_main->exportCommands().setClock([this] { return m_now; });
    }

    QAction* item(const char* name) {
        QAction* action = m_main->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
    ExportProgressDialog* progressDialog() {
        return m_main->findChild<ExportProgressDialog*>(QStringLiteral("frmExportProgress"));
    }
    // False when no progress dialog exists at all.
    bool progressShown() { return progressDialog() && progressDialog()->isVisible(); }
    static QString page() { return ProgramFile(QStringLiteral("www/index.htm")); }
    // Builds an outcome naming the program folder's www/index.htm, the count of discs written and
    // the cancel flag.
    static output::WebExportOutcome finished(qint64 written, bool cancelled = false) {
        return {page(), written, cancelled};
    }

    std::vector<TextListCall> m_textCalls;
    std::optional<Error> m_textFailure;
    std::vector<WebPageCall> m_webCalls;
    std::function<Result<output::WebExportOutcome>(const output::WebExportObserver&)> m_webJob =
        [](const output::WebExportObserver&) { return finished(2); };
    qint64 m_now = 1000;
};

TEST_F(ExportCommandsTest, TheExportItemsAreNamedEnabledAndRunTheirExports) {
    const struct {
        const char* name;
        QString caption;
        QKeySequence shortcut;
    } items[] = {
        {"mnuFileExprt", QStringLiteral("&Text"), QKeySequence(QStringLiteral("Ctrl+L"))},
        {"mnuFileExprtH", QStringLiteral("&HTML"), QKeySequence(QStringLiteral("Ctrl+W"))},
        {"mnuFileExprtDH", QStringLiteral("&DHTML"), QKeySequence()},
    };
    // Only the Text item asks for a file name. The HTML and DHTML items never consume this queued
    // choice.
    services().setNextSaveChoice(tempPath(QStringLiteral("list.txt")));
    for (const auto& c : items) {
        QAction* action = item(c.name);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), c.caption) << c.name;
        EXPECT_EQ(action->shortcut(), c.shortcut) << c.name;
        EXPECT_TRUE(action->isEnabled()) << c.name;
        // Each trigger runs its export at once, giving one text call and two web calls, HTML
        // before DHTML.
        action->trigger();
    }
    ASSERT_EQ(m_textCalls.size(), 1u);
    ASSERT_EQ(m_webCalls.size(), 2u);
    EXPECT_EQ(m_webCalls[0].request.layout, output::PageLayout::Html);
    EXPECT_EQ(m_webCalls[1].request.layout, output::PageLayout::Dhtml);
}

TEST_F(ExportCommandsTest, TheTextListAsksForATextFileInTheDocumentsFolder) {
    // With no save choice queued, the save dialog returns as cancelled.
    m_main->ExportTextList();  // nothing queued: the dialog is cancelled
    ASSERT_EQ(services().saveRequests.size(), 1u);
    const FileDialogRequest& asked = services().saveRequests[0];
    EXPECT_EQ(asked.title, QStringLiteral("Export Shelvio List"));
    EXPECT_EQ(asked.filter, QStringLiteral("Text File (*.txt)|*.txt"));
    EXPECT_EQ(asked.startFolder,
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // Keeps the check above from passing when both sides are empty.
    EXPECT_FALSE(asked.startFolder.isEmpty());

    // Cancelled: nothing written, nothing said, nothing opened, the pointer as it was.
    EXPECT_TRUE(m_textCalls.empty());
    EXPECT_TRUE(services().messages.empty());
    EXPECT_TRUE(services().shellRequests.empty());
    EXPECT_EQ(services().busyDepth, 0);
}

TEST_F(ExportCommandsTest, AWrittenListOpensUnderTheNameChosen) {
    // No extension is added to the name typed.
    const QString chosen = tempPath(QStringLiteral("my list"));
    services().setNextSaveChoice(chosen);
    m_main->ExportTextList();

    ASSERT_EQ(m_textCalls.size(), 1u);
    EXPECT_EQ(m_textCalls[0].path, chosen);
    // The caption carries the disc count, 2, in brackets.
    EXPECT_EQ(m_textCalls[0].caption, QStringLiteral("Shelvio:   Complete List   (2)"));
    EXPECT_EQ(m_textCalls[0].statement, m_main->selection().current().statement());
    EXPECT_EQ(m_textCalls[0].busyDepth, 1);  // the hourglass while writing
    EXPECT_EQ(services().busyDepth, 0);
    EXPECT_TRUE(services().messages.empty());
    ASSERT_EQ(services().shellRequests.size(), 1u);
    const RecordingServices::ShellRequest& opened = services().shellRequests[0];
    EXPECT_EQ(opened.document, chosen);
    // The text list opens by full path with no folder and the verb "Open". The web page opens as
    // index.htm inside the www folder with "open".
    EXPECT_EQ(opened.folder, QString());
    EXPECT_EQ(opened.verb, QStringLiteral("Open"));
    EXPECT_EQ(opened.showMode, 1);
}

TEST_F(ExportCommandsTest, AFailedExportShowsTheErrorAndOpensNothing) {
    const Error failure{75, QStringLiteral("Path/File access error")};
    m_textFailure = failure;
    services().setNextSaveChoice(tempPath(QStringLiteral("list.txt")));
    m_main->ExportTextList();
    // An Error returned from the web job becomes a failed Result.
    m_webJob = [failure](const output::WebExportObserver&) { return failure; };
    m_main->ExportWebPage(false);

    ASSERT_EQ(m_textCalls.size(), 1u);
    ASSERT_EQ(m_webCalls.size(), 1u);
    ASSERT_EQ(services().messages.size(), 2u);
    for (const MessageBoxRequest& box : services().messages) {
        EXPECT_EQ(box.icon, MessageIcon::Critical);
        EXPECT_EQ(box.text, ErrorBoxText(75, QStringLiteral("Path/File access error")));
    }
    EXPECT_TRUE(services().shellRequests.empty());
    // Both failures leave the busy cursor lowered.
    EXPECT_LE(services().busyDepth, 0);
}

TEST_F(ExportCommandsTest, TheWebPageIsMadeInTheProgramFolderAndOpensInTheBrowser) {
    m_main->ExportWebPage(true);

    ASSERT_EQ(m_webCalls.size(), 1u);
    const WebPageCall& call = m_webCalls[0];
    EXPECT_EQ(call.request.layout, output::PageLayout::Dhtml);
    EXPECT_EQ(call.request.caption, QStringLiteral("Shelvio:   Complete List   (2)"));
    EXPECT_EQ(call.request.programFolder, ProgramFolder());
    EXPECT_EQ(call.statement, m_main->selection().current().statement());
    EXPECT_EQ(call.busyDepth, 1);
    EXPECT_EQ(services().busyDepth, 0);
    EXPECT_TRUE(services().messages.empty());
    ASSERT_EQ(services().shellRequests.size(), 1u);
    const RecordingServices::ShellRequest& opened = services().shellRequests[0];
    EXPECT_EQ(opened.document, QStringLiteral("index.htm"));
    EXPECT_EQ(opened.folder, ProgramFile(QStringLiteral("www")));
    EXPECT_EQ(opened.verb, QStringLiteral("open"));
    EXPECT_EQ(opened.showMode, 1);
}

TEST_F(ExportCommandsTest, EachCoverThatFailsIsReportedAndTheExportGoesOn) {
    int busyAfterFirstBox = -1;
    m_webJob = [&](const output::WebExportObserver& observer) {
        // Each cover failure shows its own box at once while the job continues. The page still
        // opens afterwards.
        observer.coverFailed({481, QStringLiteral("Invalid picture")});
        busyAfterFirstBox = services().busyDepth;
        observer.coverFailed({53, QStringLiteral("File not found")});
        return finished(2);
    };
    m_main->ExportWebPage(false);

    ASSERT_EQ(services().messages.size(), 2u);
    EXPECT_EQ(services().messages[0].text, ErrorBoxText(481, QStringLiteral("Invalid picture")));
    EXPECT_EQ(services().messages[1].text, ErrorBoxText(53, QStringLiteral("File not found")));
    // Checked between the two boxes: the busy depth stays at 1 while the job is still running.
    EXPECT_EQ(busyAfterFirstBox, 1);  // still busy: the export is not over
    EXPECT_EQ(services().busyDepth, 0);
    EXPECT_EQ(services().shellRequests.size(), 1u);  // the page opens all the same
}

TEST_F(ExportCommandsTest, TheProgressDialogComesUpOnlyForAnExportOfMoreThanHalfASecond) {
    std::vector<bool> shown;
    // Time trace: 100, 200 and 300 ms, then 499 ms, all without the dialog. At exactly 500 ms the
    // dialog shows.
    m_webJob = [&](const output::WebExportObserver& observer) {
        // Under half a second in: no window.
        for (qint64 done = 1; done <= 3; ++done) {
            m_now += 100;
            // progress returns true while the export should go on.
            EXPECT_TRUE(observer.progress(done, 6));
            shown.push_back(progressShown());
        }
        m_now += 199;  // 499 ms in
        EXPECT_TRUE(observer.progress(4, 6));
        shown.push_back(progressShown());
        m_now += 1;  // half a second
        EXPECT_TRUE(observer.progress(5, 6));
        shown.push_back(progressShown());
        ExportProgressDialog* dialog = progressDialog();
        if (!dialog) {
            ADD_FAILURE() << "no progress dialog at half a second";
            return finished(6);
        }
        EXPECT_TRUE(dialog->isModal());
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Exporting DVD List"));
        auto* bar = dialog->findChild<QProgressBar*>(QStringLiteral("barProgress"));
        // Done 5 of 6 is 83.3 percent, which the bar shows as 83.
        EXPECT_EQ(bar ? bar->value() : -1, 83);
        auto* text = dialog->findChild<QLabel*>(QStringLiteral("lblProgress"));
        EXPECT_EQ(text ? text->text() : QString(), QStringLiteral("5 of 6 DVDs exported"));
        // In the skin's look, as the other dialogs.
        auto* cancel = dialog->findChild<SkinnedButton*>(QStringLiteral("cmdCancel"));
        // The Cancel button must carry a picture from the test skin.
        EXPECT_TRUE(cancel && !cancel->normalPicture().isNull());
        return finished(6);
    };
    m_main->ExportWebPage(false);

    EXPECT_EQ(shown, (std::vector<bool>{false, false, false, false, true}));
    // The dialog is destroyed when the export ends, so findChild no longer finds it.
    EXPECT_EQ(progressDialog(), nullptr);  // gone with the export
    EXPECT_TRUE(services().messages.empty());
}

TEST_F(ExportCommandsTest, CancelStopsTheExportAndThePageOfTheDiscsSoFarOpens) {
    std::vector<bool> answers;
    m_webJob = [&](const output::WebExportObserver& observer) {
        // 600 ms is past the half-second mark, so the first progress report brings up the dialog.
        m_now += 600;
        answers.push_back(observer.progress(1, 3));
        // The click waits in the event queue, as the user's would, until the export lets
        // events through after the next disc.
        ExportProgressDialog* dialog = progressDialog();
        auto* cancel =
            dialog ? dialog->findChild<SkinnedButton*>(QStringLiteral("cmdCancel")) : nullptr;
        EXPECT_NE(cancel, nullptr);
        if (cancel)
            QMetaObject::invokeMethod(cancel, &QAbstractButton::click, Qt::QueuedConnection);
        answers.push_back(observer.progress(2, 3));
        // The job reports a cancelled outcome with 2 discs written. The information box quotes
        // that count, and the page still opens.
        return finished(2, true);
    };
    m_main->ExportWebPage(true);

    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(services().messages[0].text,
              QStringLiteral("The export was cancelled: the page lists the first 2 discs."));
    ASSERT_EQ(services().shellRequests.size(), 1u);
    EXPECT_EQ(services().shellRequests[0].document, QStringLiteral("index.htm"));
}

TEST(ExportOutcome, TheCancelMessageCountsTheDiscsOnThePage) {
    const QString lead = QStringLiteral("The export was cancelled: the page lists ");
    // Zero discs reads "no discs.", one disc reads in the singular, and any larger count is
    // written out as a number.
    EXPECT_EQ(CancelledExportText(0), lead + QStringLiteral("no discs."));
    EXPECT_EQ(CancelledExportText(1), lead + QStringLiteral("the first disc."));
    EXPECT_EQ(CancelledExportText(40000), lead + QStringLiteral("the first 40000 discs."));
}

// The menu items run the output library itself: the text list lands under the name chosen,
// the drop-down page in the program folder beside its script and logo.
TEST_F(ExportCommandsTest, TheMenuItemsExportThroughTheOutputLibrary) {
    // Fills the program folder from the resources, so the library has the script and logo to place
    // beside the page.
    PrepareProgramFolder(QStringLiteral(SHELVIO_RESOURCE_DIR));
    // Replaces the recording lambdas with the real output jobs.
    m_main->exportCommands().setJobs(LibraryExportJobs());

    const QString list = ProgramFile(QStringLiteral("list.txt"));
    services().setNextSaveChoice(list);
    item("mnuFileExprt")->trigger();
    QFile written(list);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The complete list is in title order, so Zulu (1964) follows Alien (1979).
    EXPECT_EQ(
        written.readAll(),
        QByteArray("Shelvio:   Complete List   (2)\r\n\r\nAlien  (1979)\r\nZulu  (1964)\r\n"));

    item("mnuFileExprtDH")->trigger();
    QFile page(ProgramFile(QStringLiteral("www/index.htm")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(
        html.contains(QStringLiteral(R"(id="searchlink2" rel="subcontent2">Zulu  (1964)</a>)")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</table></body></html>\r\n")));
    for (const char* beside : {"www/dropdowncontent.js", "www/images/Shelvio.jpg"})
        EXPECT_TRUE(QFile::exists(ProgramFile(QString::fromLatin1(beside)))) << beside;
    EXPECT_TRUE(services().messages.empty());
    // One open request per export, the text list first, then the page.
    ASSERT_EQ(services().shellRequests.size(), 2u);
    EXPECT_EQ(services().shellRequests[0].document, list);
    EXPECT_EQ(services().shellRequests[1].document, QStringLiteral("index.htm"));
}

}  // namespace
