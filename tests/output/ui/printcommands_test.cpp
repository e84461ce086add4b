#include "mainwindowfixture.h"
#include "pdfpages.h"

#include "mainwin/ui/dvdmenuwindow.h"
#include "mainwin/ui/mainwindow.h"
#include "output/ui/exportprogressdialog.h"
#include "output/ui/printcommands.h"
#include "output/ui/printdialog.h"
#include "output/ui/printjobs.h"
#include "shell/programfolder.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "skins/ui/skinnedbutton.h"
#include "store/catalogue.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

// What a stand-in list job was given.
struct ListCall {
    // The request as PrintCommands built it, kept so a test can check its kind, caption, page and
    // folder.
    output::ListPrintRequest request;
    // The selection's statement text, compared with the main window's current selection.
    QString statement;
    // services().busyDepth sampled while the job runs; a positive value shows the job ran inside a
    // busy section.
    int busyDepth = 0;
};

class PrintTest : public MainWindowFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        addDisc(QStringLiteral("Alien"), 1979);
        addDisc(QStringLiteral("Zulu"), 1964);
        UseTestSkin();
        // The main window with its own print command and DVD menu, the others stood in for.
        OpenCatalogue(m_catalogue);
        ASSERT_TRUE(m_catalogue.isAvailable());
        m_main = std::make_unique<MainWindow>(m_catalogue);
        MainWindow::Dialogs& dialogs = m_main->dialogs();
        // The additional-info and slide-show dialogs become no-ops, so only the print dialog opens
        // during these tests.
        dialogs.additionalInfo = dialogs.slideShow = [] {};
        // A fixed window size gives the first test a known frame to measure the dialog's centring
        // against.
        m_main->resize(1024, 768);
        m_main->Initialise();
        m_main->show();

        PrintCommands& print = m_main->printCommands();
        PrintJobs jobs;
        jobs.list = [this](const output::ListPrintRequest& request, const Selection& selection,
                           const Connection&,
                           const output::PrintObserver& observer) -> Result<output::PrintOutcome> {
            // The busy depth is read here, inside the job; the tests also check that it is back at
            // 0 once the command has finished.
            m_listCalls.push_back({request, selection.statement(), services().busyDepth});
            return m_listJob(observer);
        };
        // Each selected-disc print is recorded only by its preview flag.
        jobs.selectedDisc = [this](bool preview) { m_discPrints.push_back(preview); };
        print.setJobs(jobs);
        // The clock returns m_now, so a job can move time on by changing m_now and so control when
        // the progress dialog appears.
        print.setClock([this] { return m_now; });
        // A fixed today lets request.today be compared exactly.
        print.setToday([] { return QDate(2026, 12, 13); });
    }

    // The dialog as File > Print opens it, answered by `answer`.
    void printWith(const std::function<void(PrintDialog&)>& answer) {
        // The runner stands in for the modal run: the dialog is shown so that visibility and focus
        // behave, the answer runs synchronously, and the result set by whichever button the answer
        // clicked decides whether anything prints.
        m_main->printCommands().setDialogRunner([&](PrintDialog& dialog) {
            dialog.show();
            answer(dialog);
            return dialog.result();
        });
        // Triggering the menu action runs the whole print command synchronously, so by the time
        // printWith returns the dialog has closed and any job has run.
        m_main->findChild<QAction*>(QStringLiteral("mnuFilePrint"))->trigger();
    }
    template <typename T>
    static T* child(QWidget& dialog, const char* name) {
        // A missing child is reported as a failure naming the object, but nullptr is still
        // returned so callers can skip it rather than crash.
        T* found = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void click(QWidget& dialog, const char* name) {
        if (auto* button = child<QAbstractButton>(dialog, name)) button->click();
    }
    static void type(QWidget& dialog, const char* name, const QString& text) {
        if (auto* box = child<QLineEdit>(dialog, name)) box->setText(text);
    }
    static QStringList margins(QWidget& dialog) {
        QStringList texts;
        // The order is top, bottom, left, right, the same as storedMargins, so the two lists
        // compare directly.
        for (const char* name : {"tTop", "tBtm", "tLft", "tRt"})
            if (auto* box = child<QLineEdit>(dialog, name)) texts << box->text();
        return texts;
    }
    static QStringList storedMargins() {
        // The tests expect a margin that was never written to read back as an empty string.
        return {ReadSetting(setting::mrgTop), ReadSetting(setting::mrgBtm),
                ReadSetting(setting::mrgLft), ReadSetting(setting::mrgRt)};
    }
    static output::PrintOutcome printed(qint64 rows, bool cancelled = false) {
        // A successful outcome naming the program folder's PDF, with `rows` rows and the cancelled
        // flag as given.
        return {ProgramFile(QStringLiteral("Shelvio.pdf")), rows, 1, cancelled};
    }

    std::vector<ListCall> m_listCalls;
    std::vector<bool> m_discPrints;
    std::function<Result<output::PrintOutcome>(const output::PrintObserver&)> m_listJob =
        [](const output::PrintObserver&) { return printed(2); };
    qint64 m_now = 1000;
};

// With no stored settings the dialog shows Letter, four 0.25 margins, the plain list and preview;
// rejecting it must start no job.
TEST_F(PrintTest, AFirstOpeningShowsLetterQuarterInchMarginsTheListAndPreview) {
    std::optional<PrintChoice> seen;
    printWith([&](PrintDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("frmPrint"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print DVDs"));
        EXPECT_TRUE(dialog.isModal());
        EXPECT_EQ(child<QComboBox>(dialog, "cSize")->currentText(), QStringLiteral("Letter"));
        EXPECT_EQ(margins(dialog), QStringList(4, QStringLiteral("0.25")));
        EXPECT_TRUE(child<QRadioButton>(dialog, "oList")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(dialog, "kPreview")->isChecked());
        // The paper is stored at the opening, the margins only by Print.
        EXPECT_EQ(ReadSetting(setting::PgSize), QStringLiteral("Letter"));
        EXPECT_EQ(storedMargins(), QStringList(4, QString()));
        // Centred on the main window (to the rounding of the frame), at its one size with neither
        // maximise nor minimise.
        EXPECT_LE(
            (dialog.frameGeometry().center() - m_main->frameGeometry().center()).manhattanLength(),
            4);
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
        // Equal minimum and maximum sizes mean the dialog cannot be resized.
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
        dialog.reject();
    });
    EXPECT_TRUE(m_listCalls.empty());
}

TEST_F(PrintTest, AnOpeningShowsTheStoredPaperAndMargins) {
    // A stored paper the combo offers is shown as it is; Legal is not offered, so A4 is shown,
    // while the stored value stays Legal (checked after the dialog closes).
    const struct {
        const char* stored;
        const char* shown;
    } papers[] = {{"Letter", "Letter"}, {"A4", "A4"}, {"Legal", "A4"}};
    for (const auto& paper : papers) {
        WriteSetting(setting::PgSize, QString::fromLatin1(paper.stored));
        WriteSetting(setting::mrgTop, QStringLiteral("1.00"));
        WriteSetting(setting::mrgBtm, QStringLiteral("0.50"));
        // A non-numeric stored margin is shown as stored, without validation.
        WriteSetting(setting::mrgLft, QStringLiteral("abc"));
        printWith([&](PrintDialog& dialog) {
            EXPECT_EQ(child<QComboBox>(dialog, "cSize")->currentText(),
                      QString::fromLatin1(paper.shown));
            // mrgRt was never written: its box is empty.
            EXPECT_EQ(margins(dialog), QStringList({QStringLiteral("1.00"), QStringLiteral("0.50"),
                                                    QStringLiteral("abc"), QString()}));
            dialog.reject();
        });
        // Although the opening stores the paper, a stored Legal survives even though A4 was shown.
        EXPECT_EQ(ReadSetting(setting::PgSize), QString::fromLatin1(paper.stored));
    }
}

TEST_F(PrintTest, AMarginIsWrittenWithTwoDecimalsWhenItsBoxLosesTheFocus) {
    // Leaving a box reformats text that parses as a plain dot-decimal number to two decimals, e.g.
    // 0.125 rounds to 0.13 and " 2 " is trimmed to 2.00; a comma decimal, inf, letters and empty
    // text are left untouched.
    const struct {
        QString typed, shown;
    } cases[] = {
        {QStringLiteral("1"), QStringLiteral("1.00")},
        {QStringLiteral(".5"), QStringLiteral("0.50")},
        {QStringLiteral(" 2 "), QStringLiteral("2.00")},
        {QStringLiteral("0.125"), QStringLiteral("0.13")},
        {QStringLiteral("abc"), QStringLiteral("abc")},
        {QStringLiteral("1,5"), QStringLiteral("1,5")},
        {QStringLiteral("inf"), QStringLiteral("inf")},
        {QString(), QString()},
    };
    printWith([&](PrintDialog& dialog) {
        // The dialog must be the active window for setFocus to move focus and so fire the
        // focus-out that reformats.
        QApplication::setActiveWindow(&dialog);
        auto* top = child<QLineEdit>(dialog, "tTop");
        auto* bottom = child<QLineEdit>(dialog, "tBtm");
        for (const auto& c : cases) {
            top->setFocus();
            top->setText(c.typed);
            // Moving focus to the bottom box is what triggers the reformat of the top one.
            bottom->setFocus();
            EXPECT_EQ(top->text(), c.shown) << c.typed.toStdString();
        }
        // Default puts a quarter inch back in the four boxes, and stores nothing.
        click(dialog, "cmdDef");
        EXPECT_EQ(margins(dialog), QStringList(4, QStringLiteral("0.25")));
        dialog.reject();
    });
    // Nothing typed or defaulted reaches the settings when the dialog is rejected.
    EXPECT_EQ(storedMargins(), QStringList(4, QString()));
}

TEST_F(PrintTest, AMarginThatIsNoNumberIsRefusedAndTheDialogStays) {
    printWith([&](PrintDialog& dialog) {
        child<QComboBox>(dialog, "cSize")->setCurrentText(QStringLiteral("A4"));
        type(dialog, "tLft", QStringLiteral("abc"));
        // Print with a non-numeric left margin shows one message box and keeps the dialog open;
        // neither the margins nor the A4 choice are stored.
        click(dialog, "cmdOK");
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(services().messages.size(), 1u);
        const MessageBoxRequest& message = services().messages.front();
        EXPECT_EQ(message.icon, MessageIcon::None);
        EXPECT_EQ(message.title, QStringLiteral("Shelvio"));
        // The carriage return is the line break inside the message text.
        EXPECT_EQ(message.text,
                  QStringLiteral("Invalid margin.\rPlease enter a valid numeric margin."));
        EXPECT_EQ(storedMargins(), QStringList(4, QString()));
        EXPECT_EQ(ReadSetting(setting::PgSize), QStringLiteral("Letter"));
        dialog.reject();
    });
    // No job ran and nothing was opened through the shell.
    EXPECT_TRUE(m_listCalls.empty());
    EXPECT_TRUE(services().shellRequests.empty());
}

TEST_F(PrintTest, CancelStoresNothingAndPrintsNothing) {
    printWith([&](PrintDialog& dialog) {
        type(dialog, "tTop", QStringLiteral("1.00"));
        child<QComboBox>(dialog, "cSize")->setCurrentText(QStringLiteral("A4"));
        // Cancel, unlike Print, leaves even the chosen paper unsaved.
        click(dialog, "cmdCancel");
    });
    EXPECT_EQ(storedMargins(), QStringList(4, QString()));
    EXPECT_EQ(ReadSetting(setting::PgSize), QStringLiteral("Letter"));
    EXPECT_TRUE(m_listCalls.empty());
    EXPECT_TRUE(m_discPrints.empty());
    EXPECT_TRUE(services().shellRequests.empty());
    EXPECT_TRUE(services().messages.empty());
}

TEST_F(PrintTest, PrintStoresTheSettingsAndRunsTheChosenListOnThatPage) {
    // Each list option maps to its ListPrint kind; the loop clears the records so that each pass
    // sees exactly one job call and one shell open.
    const struct {
        const char* option;
        output::ListPrint kind;
    } lists[] = {{"oList", output::ListPrint::Titles},
                 {"oListSum", output::ListPrint::WithPrice},
                 {"oListID", output::ListPrint::WithLibraryId},
                 {"oHistory", output::ListPrint::History}};
    for (const auto& list : lists) {
        m_listCalls.clear();
        services().shellRequests.clear();
        printWith([&](PrintDialog& dialog) {
            click(dialog, list.option);
            child<QComboBox>(dialog, "cSize")->setCurrentText(QStringLiteral("A4"));
            type(dialog, "tTop", QStringLiteral("1.00"));
            type(dialog, "tBtm", QStringLiteral("0.5"));
            type(dialog, "tLft", QStringLiteral(".75"));
            type(dialog, "tRt", QStringLiteral("0.25"));
            click(dialog, "cmdOK");
            EXPECT_FALSE(dialog.isVisible());
        });
        EXPECT_EQ(ReadSetting(setting::PgSize), QStringLiteral("A4"));
        // The margins as typed.
        EXPECT_EQ(storedMargins(), QStringList({QStringLiteral("1.00"), QStringLiteral("0.5"),
                                                QStringLiteral(".75"), QStringLiteral("0.25")}));
        ASSERT_EQ(m_listCalls.size(), 1u) << list.option;
        const output::ListPrintRequest& request = m_listCalls.front().request;
        EXPECT_EQ(request.kind, list.kind) << list.option;
        EXPECT_EQ(request.caption, m_main->windowTitle());
        EXPECT_EQ(request.page.paper, QStringLiteral("A4"));
        // The request carries the margins parsed to numbers, e.g. ".75" becomes 0.75, while the
        // settings keep the text as typed.
        EXPECT_DOUBLE_EQ(request.page.top, 1.0);
        EXPECT_DOUBLE_EQ(request.page.bottom, 0.5);
        EXPECT_DOUBLE_EQ(request.page.left, 0.75);
        EXPECT_DOUBLE_EQ(request.page.right, 0.25);
        EXPECT_EQ(request.programFolder, ProgramFolder());
        EXPECT_EQ(request.today, QDate(2026, 12, 13));
        EXPECT_EQ(m_listCalls.front().statement, m_main->selection().current().statement());
        EXPECT_GT(m_listCalls.front().busyDepth, 0);
        ASSERT_EQ(services().shellRequests.size(), 1u);
        const auto& opened = services().shellRequests.front();
        EXPECT_EQ(opened.document, QStringLiteral("Shelvio.pdf"));
        EXPECT_EQ(opened.folder, ProgramFolder());
        // With preview on, the PDF is opened with the Open verb and show mode 1.
        EXPECT_EQ(opened.verb, QStringLiteral("Open"));
        EXPECT_EQ(opened.showMode, 1);
    }
    EXPECT_TRUE(m_discPrints.empty());
    // After all four prints the busy depth has come back to zero.
    EXPECT_EQ(services().busyDepth, 0);
}

TEST_F(PrintTest, WithoutPreviewTheListGoesToThePrinter) {
    printWith([&](PrintDialog& dialog) {
        // kPreview starts checked, so one click unchecks it and the PDF is sent with the Print
        // verb and show mode 0.
        click(dialog, "kPreview");
        click(dialog, "cmdOK");
    });
    ASSERT_EQ(services().shellRequests.size(), 1u);
    EXPECT_EQ(services().shellRequests.front().document, QStringLiteral("Shelvio.pdf"));
    EXPECT_EQ(services().shellRequests.front().verb, QStringLiteral("Print"));
    EXPECT_EQ(services().shellRequests.front().showMode, 0);
}

TEST_F(PrintTest, SelectedDvdGoesToTheMainWindowsPrintWithThePreviewBox) {
    for (const bool preview : {true, false}) {
        printWith([&](PrintDialog& dialog) {
            // The selected-disc option bypasses the list job and passes the preview box straight
            // to the disc job.
            click(dialog, "oSelected");
            child<QCheckBox>(dialog, "kPreview")->setChecked(preview);
            click(dialog, "cmdOK");
        });
    }
    EXPECT_EQ(m_discPrints, std::vector<bool>({true, false}));
    EXPECT_TRUE(m_listCalls.empty());
    // Print stores the default margins even when the disc job is the one that runs.
    EXPECT_EQ(ReadSetting(setting::mrgTop), QStringLiteral("0.25"));
}

TEST_F(PrintTest, AFailedOrCancelledListOpensNothing) {
    // An error from the list job is shown in an error box whose text ErrorBoxText builds from its
    // number and description; nothing is opened and the busy depth still returns to zero.
    m_listJob = [](const output::PrintObserver&) -> Result<output::PrintOutcome> {
        return Error{75, QStringLiteral("Path/File access error")};
    };
    printWith([&](PrintDialog& dialog) { click(dialog, "cmdOK"); });
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages.front().title, QStringLiteral("Shelvio Error"));
    EXPECT_EQ(services().messages.front().text,
              ErrorBoxText(75, QStringLiteral("Path/File access error")));
    EXPECT_TRUE(services().shellRequests.empty());
    EXPECT_EQ(services().busyDepth, 0);

    services().messages.clear();
    // A cancelled outcome is not an error: no message is shown and the PDF is not opened.
    m_listJob = [](const output::PrintObserver&) { return printed(1, true); };
    printWith([&](PrintDialog& dialog) { click(dialog, "cmdOK"); });
    EXPECT_TRUE(services().messages.empty());
    EXPECT_TRUE(services().shellRequests.empty());
}

TEST_F(PrintTest, ALongListShowsItsProgressAfterHalfASecondAndCanBeCancelled) {
    bool shownEarly = true;
    m_listJob = [&](const output::PrintObserver& observer) {
        m_now += 499;
        EXPECT_TRUE(observer.progress(1, 4));
        shownEarly = m_main->findChild<ExportProgressDialog*>() != nullptr;
        m_now += 1;
        EXPECT_TRUE(observer.progress(2, 4));
        auto* dialog = m_main->findChild<ExportProgressDialog*>();
        if (!dialog) {
            ADD_FAILURE() << "no progress dialog at half a second";
            return printed(4);
        }
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Printing Check Out History"));
        auto* text = dialog->findChild<QLabel*>(QStringLiteral("lblProgress"));
        EXPECT_EQ(text ? text->text() : QString(), QStringLiteral("2 of 4 loans listed"));
        click(*dialog, "cmdCancel");
        const bool goesOn = observer.progress(3, 4);
        EXPECT_FALSE(goesOn);
        return printed(2, !goesOn);
    };
    printWith([&](PrintDialog& dialog) {
        click(dialog, "oHistory");
        click(dialog, "cmdOK");
    });
    EXPECT_FALSE(shownEarly);
    EXPECT_TRUE(services().shellRequests.empty());
    EXPECT_TRUE(services().messages.empty());
}

TEST_F(PrintTest, TheMenuCtrlPTheRemotesPrintKeyAndTheDvdMenusPrintButtonOpenTheDialog) {
    QStringList opened;
    // This runner records each opening and rejects at once, so no job runs.
    m_main->printCommands().setDialogRunner([&](PrintDialog& dialog) {
        opened << dialog.objectName();
        return int(QDialog::Rejected);
    });
    QAction* item = m_main->findChild<QAction*>(QStringLiteral("mnuFilePrint"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->text(), QStringLiteral("&Print"));
    EXPECT_EQ(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    item->trigger();
    // Ctrl+P goes through a real key event, so the main window has to be active first.
    m_main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    QTest::keyClick(m_main.get(), Qt::Key_P, Qt::ControlModifier);
    // With the Remote setting at 1, the 9 key acts as the remote's print key.
    WriteSetting(setting::Remote, QStringLiteral("1"));
    QTest::keyClick(m_main.get(), Qt::Key_9);
    EXPECT_EQ(opened, QStringList(3, QStringLiteral("frmPrint")));

    // The DVD menu closes and the print dialog opens in its place.
    QTimer::singleShot(0, m_main.get(), [&] {
        auto* menu = qobject_cast<DvdMenuWindow*>(QApplication::activeModalWidget());
        if (!menu) {
            ADD_FAILURE() << "no DVD menu";
            // Any other modal widget is closed so that dvdMenu() returns instead of blocking the
            // test.
            if (QWidget* other = QApplication::activeModalWidget()) other->close();
            return;
        }
        auto* button = menu->findChild<QAbstractButton*>(QStringLiteral("cmdPrint"));
        EXPECT_TRUE(button && button->isEnabled());
        if (button) button->click();
        // If the print button left the menu open, reject it so that dvdMenu() returns.
        if (menu->isVisible()) menu->reject();
    });
    m_main->dialogs().dvdMenu();
    // The fourth opening came from the DVD menu's print button.
    EXPECT_EQ(opened, QStringList(4, QStringLiteral("frmPrint")));
}

TEST_F(PrintTest, TheDialogIsInTheSkinsLook) {
    printWith([&](PrintDialog& dialog) {
        const SkinColors colors = CurrentSkinColors();
        for (const char* name : {"cmdDef", "cmdOK", "cmdCancel"}) {
            auto* button = child<SkinnedButton>(dialog, name);
            EXPECT_TRUE(button && !button->normalPicture().isNull()) << name;
        }
        // The OK button is labelled &Print.
        EXPECT_EQ(child<SkinnedButton>(dialog, "cmdOK")->text(), QStringLiteral("&Print"));
        for (const char* name : {"fWht", "fMrg", "oList", "oListSum", "oListID", "oHistory",
                                 "oSelected", "kPreview", "lTop", "lBtm", "lLft", "lRt", "lSize"}) {
            auto* control = child<QWidget>(dialog, name);
            if (!control) continue;
            EXPECT_EQ(control->palette().color(QPalette::WindowText), colors.heading) << name;
        }
        for (const char* name : {"fWht", "fMrg", "oList", "kPreview"})
            EXPECT_EQ(child<QWidget>(dialog, name)->palette().color(QPalette::Window), colors.back)
                << name;
        // Every control inside the window, none cut off by another or by the frame.
        const QRect inside = dialog.contentsRect();
        for (const char* name :
             {"fWht", "fMrg", "lSize", "cSize", "kPreview", "cmdOK", "cmdCancel"})
            EXPECT_TRUE(inside.contains(child<QWidget>(dialog, name)->geometry())) << name;
        // cmdDef sits inside the margins frame, so its geometry is checked against fMrg's own rect
        // rather than the dialog's.
        EXPECT_TRUE(child<QWidget>(dialog, "fMrg")
                        ->rect()
                        .contains(child<QWidget>(dialog, "cmdDef")->geometry()));
        dialog.reject();
    });
}

// Through the real jobs: the library lays out the list, the main window pictures the disc;
// both leave Shelvio.pdf in the program folder and open it.
TEST_F(PrintTest, PrintWritesThePdfThroughTheLibraryAndTheMainWindow) {
    PrintJobs real;
    real.list = LibraryPrintListJob();
    real.selectedDisc = [this](bool preview) { m_main->PrintSelectedDisc(preview); };
    m_main->printCommands().setJobs(real);
    const QString pdf = ProgramFile(QStringLiteral("Shelvio.pdf"));
    const struct {
        const char* option;
        const char* paper;
        const char* size;
    } prints[] = {{"oListID", "A4", "595 x 842"}, {"oSelected", "Letter", "792 x 612"}};
    for (const auto& print : prints) {
        SCOPED_TRACE(print.option);
        // Removing the PDF first ensures that the file checked was written by this print.
        QFile::remove(pdf);
        services().shellRequests.clear();
        printWith([&](PrintDialog& dialog) {
            click(dialog, print.option);
            child<QComboBox>(dialog, "cSize")->setCurrentText(QString::fromLatin1(print.paper));
            click(dialog, "cmdOK");
        });
        EXPECT_TRUE(services().messages.empty());
        ASSERT_TRUE(QFile::exists(pdf));
        EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
        EXPECT_TRUE(PdfInfoField(pdf, QStringLiteral("Page size"))
                        .startsWith(QLatin1StringView(print.size)))
            << qPrintable(PdfInfoField(pdf, QStringLiteral("Page size")));
        ASSERT_EQ(services().shellRequests.size(), 1u);
        EXPECT_EQ(services().shellRequests[0].document, QStringLiteral("Shelvio.pdf"));
        EXPECT_EQ(services().shellRequests[0].verb, QStringLiteral("Open"));
    }
}

}  // namespace
