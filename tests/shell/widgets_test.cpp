/*
 * Tests the widget-side shell with real Qt widgets. Window placement is saved to settings in twips
 * under a per-window name prefix and restored either step by step or stopping at the first bad
 * value. `WidgetServices` shows real message boxes and save dialogs, which timers find and answer
 * while the call blocks. Pure helpers turn "\r" text, documents and dialog filters into their
 * toolkit forms, and opening a document goes through `QDesktopServices` handlers. Printing is
 * checked against a fake lp script placed alone on PATH.
 */
#include "shell/placement.h"
#include "shell/settings.h"
#include "shell/ui/widgetservices.h"
#include "shell/ui/windowplacement.h"
#include "testenvironment.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>

namespace {

class WindowPlacementTest : public TestEnvironment {
protected:
    void SetUp() override {
        TestEnvironment::SetUp();
        // Every placement test needs the settings file, or the saves below would store nothing.
        CreateSettingsKey();
    }

    // Expected stored values are computed with the widget's own logical DPI, so the tests hold on
    // any screen resolution.
    static int twipsX(const QWidget& w, int px) { return PixelsToTwips(px, w.logicalDpiX()); }
    static int twipsY(const QWidget& w, int px) { return PixelsToTwips(px, w.logicalDpiY()); }
};

TEST(Twips, PixelsSurviveTheRoundTripAtCommonResolutions) {
    // A twip is 1/1440 inch, so 96 px at 96 dpi is one inch, or 1440 twips. Likewise, 1440 twips
    // at 144 dpi is 144 px.
    EXPECT_EQ(PixelsToTwips(96, 96), 1440);
    EXPECT_EQ(TwipsToPixels(1440, 144), 144);
    // The round trip must give back the same pixel for negative, zero and large values at every
    // listed DPI, so the rounding in either direction cannot drift by one.
    for (int dpi : {72, 96, 120, 144, 192}) {
        for (int px : {-1000, -1, 0, 1, 7, 333, 1919, 4096})
            EXPECT_EQ(TwipsToPixels(PixelsToTwips(px, dpi), dpi), px) << dpi << " " << px;
    }
}

TEST_F(WindowPlacementTest, NormalWindowComesBackWhereItClosed) {
    QWidget closing;
    closing.resize(400, 300);
    closing.move(50, 60);
    // LendingHistory stores under the "WinHst" prefix: state "0" for a normal window, then
    // position and size in twips.
    SaveWindowPlacement(closing, placement::LendingHistory);

    EXPECT_EQ(ReadSetting(QStringLiteral("WinHstState")), QStringLiteral("0"));
    EXPECT_EQ(ReadSetting(QStringLiteral("WinHstLeft")), QString::number(twipsX(closing, 50)));
    EXPECT_EQ(ReadSetting(QStringLiteral("WinHstTop")), QString::number(twipsY(closing, 60)));
    EXPECT_EQ(ReadSetting(QStringLiteral("WinHstWidth")), QString::number(twipsX(closing, 400)));
    EXPECT_EQ(ReadSetting(QStringLiteral("WinHstHeight")), QString::number(twipsY(closing, 300)));

    QWidget opening;
    opening.resize(200, 100);
    // Maximised first, to show that a stored state of 0 takes the window out of that state as well
    // as placing it.
    opening.showMaximized();
    EXPECT_TRUE(
        RestoreWindowPlacement(opening, placement::LendingHistory, RestoreMode::SkipFailingSteps)
            .isOk());
    EXPECT_FALSE(opening.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(opening.size(), QSize(400, 300));
    EXPECT_EQ(opening.pos(), QPoint(50, 60));
}

TEST_F(WindowPlacementTest, StateZeroMakesTheWindowNormalEvenWhenNoValueIsUsable) {
    QWidget dialog;
    dialog.showMaximized();
    // Only the state is written; the missing position and size are skipped, yet the window is
    // still made normal and the result is OK.
    WriteSetting(QStringLiteral("WinSetState"), QStringLiteral("0"));
    EXPECT_TRUE(
        RestoreWindowPlacement(dialog, placement::SettingsWindow, RestoreMode::SkipFailingSteps)
            .isOk());
    EXPECT_FALSE(dialog.windowState() & Qt::WindowMaximized);
}

TEST_F(WindowPlacementTest, MaximisedWindowKeepsItsDesignedSizeNextTime) {
    QWidget closing;
    closing.resize(400, 300);
    closing.showMaximized();
    SaveWindowPlacement(closing, placement::MainWindow);
    // A maximised window is stored with state "2".
    EXPECT_EQ(ReadSetting(QStringLiteral("WinState")), QStringLiteral("2"));

    QWidget opening;
    opening.resize(321, 123);
    opening.move(10, 20);
    EXPECT_TRUE(
        RestoreWindowPlacement(opening, placement::MainWindow, RestoreMode::StopAtFirstFailure)
            .isOk());
    // With state 2 stored, the restore leaves the opening window at its own size and position.
    EXPECT_EQ(opening.size(), QSize(321, 123));
    EXPECT_EQ(opening.pos(), QPoint(10, 20));
}

TEST_F(WindowPlacementTest, DialogSkipsAnEmptyWidthAndAppliesTheRest) {
    QWidget dialog;
    dialog.resize(321, 123);
    WriteSetting(QStringLiteral("WinInfState"), QStringLiteral("0"));
    // An empty width is skipped, so the width stays 321 while the later height, top and left still
    // apply.
    WriteSetting(QStringLiteral("WinInfWidth"), QString());
    WriteSetting(QStringLiteral("WinInfHeight"), twipsY(dialog, 250));
    WriteSetting(QStringLiteral("WinInfTop"), twipsY(dialog, 30));
    WriteSetting(QStringLiteral("WinInfLeft"), twipsX(dialog, 40));

    EXPECT_TRUE(
        RestoreWindowPlacement(dialog, placement::AdditionalInfo, RestoreMode::SkipFailingSteps)
            .isOk());
    EXPECT_EQ(dialog.size(), QSize(321, 250));
    EXPECT_EQ(dialog.pos(), QPoint(40, 30));
}

TEST_F(WindowPlacementTest, MainWindowStopsAtTheFirstBadValue) {
    QWidget main;
    main.resize(321, 123);
    main.move(10, 20);
    WriteSetting(QStringLiteral("WinState"), QStringLiteral("0"));
    WriteSetting(QStringLiteral("WinWidth"), twipsX(main, 500));
    // "tall" cannot be read as a number. Stopping at the first failure means the width (500) has
    // already been applied, but the top and left after the height never are.
    WriteSetting(QStringLiteral("WinHeight"), QStringLiteral("tall"));
    WriteSetting(QStringLiteral("WinTop"), twipsY(main, 30));
    WriteSetting(QStringLiteral("WinLeft"), twipsX(main, 40));

    const Status status =
        RestoreWindowPlacement(main, placement::MainWindow, RestoreMode::StopAtFirstFailure);
    ASSERT_FALSE(status.isOk());
    EXPECT_EQ(status.error().number, 13);
    EXPECT_EQ(status.error().description, QStringLiteral("Type mismatch"));
    EXPECT_EQ(main.size(), QSize(500, 123));
    EXPECT_EQ(main.pos(), QPoint(10, 20));
}

TEST_F(WindowPlacementTest, ARestoredWindowIsFittedOntoTheScreen) {
    // The primary screen's available area is what the restored frame must fit into.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* what;
        const char *left, *top, *width, *height;
        bool keepsSize;
    } cases[] = {
        {"32,767 pixels square, far away", "491505", "491505", "491505", "491505", false},
        {"32,767 pixels square, far up and left", "-491505", "-491505", "491505", "491505", false},
        {"largest numbers", "2147483647", "2147483647", "2147483647", "2147483647", false},
        {"small, far away", "491505", "-491505", "4500", "3000", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSetting(QStringLiteral("WinMnuState"), QStringLiteral("0"));
        WriteSetting(QStringLiteral("WinMnuLeft"), QLatin1StringView(c.left));
        WriteSetting(QStringLiteral("WinMnuTop"), QLatin1StringView(c.top));
        WriteSetting(QStringLiteral("WinMnuWidth"), QLatin1StringView(c.width));
        WriteSetting(QStringLiteral("WinMnuHeight"), QLatin1StringView(c.height));
        // Dialogs restore as they are activated, with their frame on screen.
        QWidget menu;
        menu.resize(200, 150);
        menu.show();
        // Called after `show()`, so the frame geometry is real. The oversized cases must shrink as
        // well as move for the frame to fit.
        RestoreDialogPlacement(menu, placement::DvdMenu);
        EXPECT_TRUE(screen.contains(menu.frameGeometry()))
            << menu.frameGeometry().x() << "," << menu.frameGeometry().y() << " "
            << menu.frameGeometry().width() << "x" << menu.frameGeometry().height();
        if (c.keepsSize) {
            EXPECT_EQ(menu.size(), QSize(300, 200));
        }
    }
}

// Answers the next message box once it is up, after letting the test look at it.
void answerNextBox(QMessageBox::StandardButton button, std::function<void(QMessageBox&)> look) {
    // The call under test blocks until the box closes, so a timer parented to the application
    // polls every 10 ms for the modal box. Once it finds one, it deletes itself, lets `look`
    // inspect the box, then clicks the button.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, button, look] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        timer->deleteLater();
        look(*box);
        box->button(button)->click();
    });
    timer->start(10);
}

TEST(WidgetServices, MessageBoxShowsTheRequestAndReturnsTheAnswer) {
    WidgetServices services;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title, text;
    answerNextBox(QMessageBox::Ok, [&](QMessageBox& box) {
        icon = box.icon();
        title = box.windowTitle();
        text = box.text();
    });
    // `ErrorBoxText` builds the text with "\r" breaks; the box must show them as newlines, as
    // checked below.
    EXPECT_EQ(services.showMessage({MessageIcon::Critical, ErrorTitle(),
                                    ErrorBoxText(94, QStringLiteral("desc")), MessageButtons::Ok}),
              MessageAnswer::Ok);
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(title, QStringLiteral("Shelvio Error"));
    EXPECT_EQ(text,
              QStringLiteral("The following error occurred:  94\n\nError Description:\ndesc"));

    // Each queued click must come back as the matching answer.
    for (auto [button, answer] : {std::pair{QMessageBox::Yes, MessageAnswer::Yes},
                                  std::pair{QMessageBox::No, MessageAnswer::No}}) {
        answerNextBox(button, [](QMessageBox&) {});
        EXPECT_EQ(services.showMessage({MessageIcon::Information, InfoTitle(),
                                        QStringLiteral("Delete?"), MessageButtons::YesNo}),
                  answer);
    }
}

// The real save dialog: it asks for a new file in the start folder under the converted
// filter, and gives back the name as typed, with no extension added.
TEST(WidgetServices, SaveDialogNamesANewFileWithoutAddingAnExtension) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString title, shownFolder;
    QStringList filters;
    bool saving = false;
    auto* timer = new QTimer(qApp);
    // Capturing by reference is possible because `chooseSaveFile` blocks until this handler has
    // accepted the dialog.
    QObject::connect(timer, &QTimer::timeout, timer, [&, timer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        timer->deleteLater();
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        shownFolder = dialog->directory().absolutePath();
        saving = dialog->acceptMode() == QFileDialog::AcceptSave;
        // The name is given without an extension; the expected result shows that ".txt" is not
        // added from the filter.
        dialog->selectFile(QStringLiteral("my list"));
        static_cast<QDialog*>(dialog)->accept();  // the dialog's own accept checks the name
    });
    timer->start(10);
    WidgetServices services;
    const QString chosen =
        services.chooseSaveFile({QStringLiteral("Export Shelvio List"),
                                 QStringLiteral("Text File (*.txt)|*.txt"), folder.path()});
    EXPECT_EQ(chosen, QDir(folder.path()).filePath(QStringLiteral("my list")));
    EXPECT_EQ(title, QStringLiteral("Export Shelvio List"));
    // The description is kept whole and the pattern after "|" is appended in parentheses.
    EXPECT_EQ(filters, QStringList{QStringLiteral("Text File (*.txt) (*.txt)")});
    EXPECT_EQ(shownFolder, QDir(folder.path()).absolutePath());
    EXPECT_TRUE(saving);
}

TEST(WidgetServices, LineBreaksBecomeNewlines) {
    // A lone "\r" and a "\r\n" pair each become one newline; "\r\r\n" therefore gives two.
    EXPECT_EQ(DisplayText(QStringLiteral("a\rb")), QStringLiteral("a\nb"));
    EXPECT_EQ(DisplayText(QStringLiteral("a\r\nb\r\n")), QStringLiteral("a\nb\n"));
    EXPECT_EQ(DisplayText(QStringLiteral("a\r\r\nb\nc")), QStringLiteral("a\n\nb\nc"));
}

TEST(WidgetServices, DocumentsBecomeFileOrWebAddresses) {
    const struct {
        QString document, folder;
        QUrl url;
    } cases[] = {
        {QStringLiteral("ShelvioHelp.pdf"), QStringLiteral("/home/u/My Shelvio"),
         QUrl::fromLocalFile(QStringLiteral("/home/u/My Shelvio/ShelvioHelp.pdf"))},
        {QStringLiteral("index.htm"), QStringLiteral("/data/www/"),
         QUrl::fromLocalFile(QStringLiteral("/data/www/index.htm"))},
        {QStringLiteral("/tmp/list #1.txt"), QString(),
         QUrl::fromLocalFile(QStringLiteral("/tmp/list #1.txt"))},
        {QStringLiteral("/tmp/list.txt"), QStringLiteral("/elsewhere"),
         QUrl::fromLocalFile(QStringLiteral("/tmp/list.txt"))},
        {QStringLiteral("http://example.com/trailer?id=1&x=2"), QString(),
         QUrl(QStringLiteral("http://example.com/trailer?id=1&x=2"))},
        {QStringLiteral("www.example.com/t.mov"), QString(),
         QUrl(QStringLiteral("http://www.example.com/t.mov"))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShellOpenUrl(c.document, c.folder), c.url) << c.document.toStdString();
}

TEST(WidgetServices, DialogFiltersBecomeTheToolkitsNameFilters) {
    // Semicolons between patterns become blanks, and description/pattern pairs are joined by ";;".
    EXPECT_EQ(DialogNameFilters(QStringLiteral("Pictures (*.bmp;*.jpg)|*.bmp;*.jpg")),
              QStringLiteral("Pictures (*.bmp;*.jpg) (*.bmp *.jpg)"));
    EXPECT_EQ(DialogNameFilters(QStringLiteral("Database File (*.mdb)|*.mdb|All|*")),
              QStringLiteral("Database File (*.mdb) (*.mdb);;All (*)"));
    EXPECT_EQ(DialogNameFilters(QString()), QString());
}

// Records every URL handed to it, in place of the desktop. Q_OBJECT is needed for the slot, hence
// the moc include after the namespace.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl& url) { urls << url; }
};

TEST(WidgetServices, ShellOpenHandsTheDocumentToTheDesktop) {
    UrlCatcher catcher;
    // Routes `openUrl` for both schemes to the catcher, so nothing reaches the real desktop. Both
    // handlers are removed after the calls so later tests are unaffected.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    WidgetServices services;
    services.shellOpen(QStringLiteral("ShelvioHelp.pdf"), QStringLiteral("/nowhere"),
                       QStringLiteral("Open"), 1);
    services.shellOpen(QStringLiteral("www.example.com"), QString(), QStringLiteral("open"), 1);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));

    EXPECT_EQ(catcher.urls,
              QList<QUrl>({QUrl::fromLocalFile(QStringLiteral("/nowhere/ShelvioHelp.pdf")),
                           QUrl(QStringLiteral("http://www.example.com"))}));
}

TEST(WidgetServices, NoProgramForTheDocumentShowsNothing) {
    // On a real desktop this would open a file, so the test runs only on the offscreen platform.
    if (QGuiApplication::platformName() != QLatin1StringView("offscreen"))
        GTEST_SKIP() << "would ask the real desktop to open a file";
    WidgetServices services;
    services.shellOpen(QStringLiteral("ShelvioHelp.pdf"), QStringLiteral("/nowhere"),
                       QStringLiteral("Open"), 1);
    // A document no program can open must not produce any visible window, such as an error box.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible());
}

TEST(WidgetServices, BusyPointerNestsAndResetClearsIt) {
    WidgetServices services;
    // Lowering with nothing raised must leave no override cursor at all.
    services.setBusyPointer(false);  // nothing pushed: harmless
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    services.setBusyPointer(true);
    services.setBusyPointer(true);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Two raises and one lower leave one level, so the wait cursor is still there.
    services.setBusyPointer(false);
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    services.setBusyPointer(true);
    // The reset clears every remaining level at once.
    services.resetPointer();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace

#include "widgets_test.moc"

// What the print verb's lp sees and says: a script of the test's own, alone on PATH.
class FakeLpTest : public ::testing::Test {
protected:
    // PATH is replaced by the temporary bin folder alone, so "lp" resolves to the script written
    // by the test or to nothing. TearDown restores the saved PATH.
    void SetUp() override {
        ASSERT_TRUE(m_bin.isValid());
        ASSERT_TRUE(m_documents.isValid());
        m_path = qgetenv("PATH");
        qputenv("PATH", m_bin.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("PATH", m_path); }

    // Each call overwrites the script and makes it executable by its owner only.
    void writeLp(const QByteArray& body) {
        QFile script(QDir(m_bin.path()).filePath(QStringLiteral("lp")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n" + body);
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
    }
    QString argumentsFile() const { return QDir(m_bin.path()).filePath(QStringLiteral("args")); }

    // Prints "Shelvio.pdf" in a folder with a blank in its name; the texts of the boxes shown.
    QStringList print() {
        QStringList shown;
        // The hook receives each box the services show. It records "title: text" and closes the
        // box with Ok from a zero-delay timer once the event loop runs, so printing never waits on
        // a person.
        WidgetServices services([&shown](QMessageBox& box) {
            shown << box.windowTitle() + QStringLiteral(": ") + box.text();
            QTimer::singleShot(0, &box, [&box] { box.done(QMessageBox::Ok); });
        });
        // The blank in the folder name checks that the path reaches lp unsplit.
        const QString folder = QDir(m_documents.path()).filePath(QStringLiteral("My Shelvio"));
        QDir().mkpath(folder);
        services.shellOpen(QStringLiteral("Shelvio.pdf"), folder, QStringLiteral("Print"), 0);
        return shown;
    }
    QString pdfPath() const {
        return QDir(m_documents.path()).filePath(QStringLiteral("My Shelvio/Shelvio.pdf"));
    }

    QTemporaryDir m_bin, m_documents;
    QByteArray m_path;
};

TEST_F(FakeLpTest, ThePdfGoesToLpAsOneArgument) {
    // The script writes each argument on a line of its own into the args file. The expected
    // content, exactly the PDF path plus one newline, shows that lp gets that path as its only
    // argument.
    writeLp("for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + argumentsFile().toLocal8Bit() +
            "'\n");
    EXPECT_EQ(print(), QStringList());
    QFile arguments(argumentsFile());
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLocal8Bit(arguments.readAll()), pdfPath() + QLatin1Char('\n'));
}

TEST_F(FakeLpTest, LpsFailuresAreShown) {
    // Whatever lp writes to stderr is appended to the error text.
    writeLp("echo 'lp: Error - No default destination.' >&2\nexit 1\n");
    EXPECT_EQ(print(), QStringList(QStringLiteral("Shelvio Error: The PDF could not be sent to the "
                                                  "printer: lp: Error - No default destination.")));

    // A failure that says nothing still says that it failed.
    writeLp("exit 3\n");
    EXPECT_EQ(print(), QStringList(QStringLiteral("Shelvio Error: The PDF could not be sent to the "
                                                  "printer: lp ended with code 3.")));
}

TEST_F(FakeLpTest, NoLpIsShown) {
    // No script is written, so nothing named lp is on PATH.
    EXPECT_EQ(print(), QStringList(QStringLiteral(
                           "Shelvio Error: The PDF could not be sent to the printer: lp was not "
                           "found.")));
}
