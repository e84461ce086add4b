/*
 * Checks the main window's print look and disc printing against a test skin whose button pictures
 * are plain green and whose background picture is plain magenta, so counting pixels by colour
 * shows whether any skin picture is still drawn. The fixture writes those pictures, adds one disc
 * with a rating, runtime, stars and synopsis, then shows the window. Each test grabs the skinned
 * window first and compares it pixel for pixel at the end, so any state the print look leaves
 * behind fails the test. The tests drive SetPrintLook, FrmResize and PrintSelectedDisc, then read
 * the fixture's recorded shell requests, message boxes and busy depth, plus the PDF written into
 * the program folder.
 */
#include "mainwindowfixture.h"
#include "pdfpages.h"
#include "readonlyfolder.h"

#include "mainwin/ui/mainwindow.h"
#include "shell/programfolder.h"
#include "shell/settingnames.h"
#include "skins/skinstate.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

// The skin's pictures in colours that nothing else in the window has: the buttons green,
// the background picture magenta.
bool isButtonGreen(QColor c) {
    // The buttons are saved as JPEG, which is lossy, so their (0, 200, 0) fill may come back a few
    // levels off; the bounds leave that margin while still ruling out white, grey and magenta.
    return c.green() > 150 && c.red() < 90 && c.blue() < 90;
}
// The background fill is (200, 0, 200); green below 90 keeps white and grey out of this class.
bool isBackgroundMagenta(QColor c) {
    return c.red() > 150 && c.blue() > 150 && c.green() < 90;
}
// All three channels must be high, so light grey such as 0xE0 (224) does not count as white.
bool isWhite(QColor c) {
    return c.red() > 235 && c.green() > 235 && c.blue() > 235;
}
bool isDark(QColor c) {
    return c.red() < 70 && c.green() < 70 && c.blue() < 70;
}

// The four colour classes exclude one another, but a pixel may fall in none of them, so they need
// not add up to all; all is the denominator for the "mostly white" checks.
struct PixelCounts {
    qint64 green = 0, magenta = 0, white = 0, dark = 0, all = 0;
};

// A default QRect is null, so leaving out the area means the whole picture. The loops include
// bottom() and right(), which in QRect are the last row and column: a 64x48 picture visits 3072
// pixels.
PixelCounts countPixels(const QImage& picture, QRect area = {}) {
    PixelCounts counts;
    if (area.isNull()) area = picture.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // Each test gives a bool, which adds 0 or 1.
            counts.green += isButtonGreen(c);
            counts.magenta += isBackgroundMagenta(c);
            counts.white += isWhite(c);
            counts.dark += isDark(c);
            ++counts.all;
        }
    return counts;
}

// A missing or unreadable file gives an empty array rather than an error, so comparing it with
// earlier bytes fails the check instead of stopping the test.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PrintDiscTest : public MainWindowFixture {
protected:
    // The skin pictures are written before showMainWindow so the window draws them. Each button
    // gets a plain file and an "o" file, so whichever of the two the window shows is green.
    void SetUp() override {
        CatalogueFixture::SetUp();
        UseTestSkin();
        SkinState& skin = CurrentSkin();
        QImage button(16, 16, QImage::Format_RGB32);
        button.fill(QColor(0, 200, 0));
        for (const char* name : {"btnPrev", "btnMenu", "btnNext", "btnInf", "btnTrail"}) {
            const QString file = skin.SkinPath + QString::fromLatin1(name);
            button.save(file + QStringLiteral(".jpg"));
            button.save(file + QStringLiteral("o.jpg"));
        }
        // Set straight on the skin state rather than saved as a file; a 64x48 picture is enough
        // for magenta to show wherever the background is drawn.
        skin.SkinBackPicture = QImage(64, 48, QImage::Format_RGB32);
        skin.SkinBackPicture.fill(QColor(200, 0, 200));
        // The third argument names the columns and the fourth gives their SQL values in the same
        // order, so the disc has a rating, runtime, star names and a synopsis to print.
        addDisc(QStringLiteral("Alien"), 1979, QStringLiteral("rating, runtime, stars, synop"),
                QStringLiteral("'R', '117', 'Sigourney Weaver, Tom Skerritt', "
                               "'In space no one can hear you scream.'"));
        // Inside ASSERT_NO_FATAL_FAILURE, so a failure while showing the window ends SetUp before
        // any test body runs.
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
        // The text boxes settle their scroll bars once the window's events are through.
        QCoreApplication::processEvents();
    }
    // Looks a control up by object name under the main window. A missing control fails the test
    // with its name through EXPECT and comes back null.
    template <typename T = QWidget>
    T* child(const char* name) {
        T* found = m_main->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Visibility of the seven controls the print look hides, always in the same order, so a whole
    // state compares as one vector: all true while skinned, all false in the print look.
    std::vector<bool> printHiddenShown() {
        std::vector<bool> shown;
        for (const char* name :
             {"cmdPrev", "cmdMenu", "cmdNext", "cmdInfo", "cmdTrail", "bkgrnd", "titleSo"})
            shown.push_back(child(name)->isVisible());
        return shown;
    }
    // A control as the window draws it, its background included.
    QImage pictured(const char* name) {
        const QWidget* control = child(name);
        return m_main->grab(QRect(control->mapTo(m_main.get(), QPoint()), control->size()))
            .toImage();
    }
    // The PDF that printing writes into the program folder.
    QString pdfPath() const { return ProgramFile(QStringLiteral("Shelvio.pdf")); }
};

// The print look is switched on with false and the skin is brought back with true.
TEST_F(PrintDiscTest, ThePrintLookIsBlackOnWhiteWithoutButtonsAndTheSkinComesBack) {
    const QImage skinned = m_main->grab().toImage();
    const PixelCounts before = countPixels(skinned);
    // Without these checks, the zero counts expected later would prove nothing if the skin
    // pictures never showed at all.
    ASSERT_GT(before.green, 0);
    ASSERT_GT(before.magenta, 0);
    const std::vector<bool> shownBefore = printHiddenShown();
    ASSERT_EQ(shownBefore, std::vector<bool>(7, true));

    m_main->SetPrintLook(false);
    EXPECT_EQ(printHiddenShown(), std::vector<bool>(7, false));
    // Only the central widget is grabbed, so the frame and any parts outside it do not count
    // towards the colour totals.
    const PixelCounts print = countPixels(m_main->centralWidget()->grab().toImage());
    EXPECT_EQ(print.green, 0);
    EXPECT_EQ(print.magenta, 0);
    // all / 2 means more than half of the pixels are white: for a 600x400 area, over 120000 of
    // them.
    EXPECT_GT(print.white, print.all / 2);  // the window's background
    // The title and the values in black; the synopsis black on white; the title's shadow
    // light grey.
    for (const char* name : {"title", "tYear", "tRating", "tRun"})
        EXPECT_GT(countPixels(pictured(name)).dark, 0) << name;
    const QImage synopsis = pictured("tSynop");
    // Two pixels in from the bottom-right corner, inside the synopsis box and away from its
    // border, so this samples the box's own background.
    EXPECT_TRUE(isWhite(synopsis.pixelColor(synopsis.width() - 2, synopsis.height() - 2)));
    EXPECT_GT(countPixels(synopsis).dark, 0);
    const QImage shadow = pictured("titleSb");
    // The top-left pixel is expected to be white; only the drawn shadow text is grey.
    EXPECT_EQ(shadow.pixelColor(0, 0), QColor(Qt::white));
    bool lightGrey = false;
    // Stops at the first pixel of exactly (0xE0, 0xE0, 0xE0); an exact match is needed because
    // isWhite and isDark both reject that grey.
    for (int y = 0; y < shadow.height() && !lightGrey; ++y)
        for (int x = 0; x < shadow.width() && !lightGrey; ++x)
            lightGrey = shadow.pixelColor(x, y) == QColor(0xE0, 0xE0, 0xE0);
    EXPECT_TRUE(lightGrey);

    // The window lays itself out again (a resize) without its buttons coming back.
    m_main->FrmResize();
    EXPECT_EQ(printHiddenShown(), std::vector<bool>(7, false));

    m_main->SetPrintLook(true);
    EXPECT_EQ(printHiddenShown(), shownBefore);
    // Compared pixel for pixel with the first grab, so every colour and position must come back as
    // it was.
    EXPECT_EQ(m_main->grab().toImage(), skinned);
}

// Preview is expected to ask the shell to open the PDF with show mode 1, and printing to ask it to
// print with show mode 0. The expected page sizes have width greater than height, so both pages
// are landscape.
TEST_F(PrintDiscTest, TheWindowIsPicturedInThePrintLookThenOpenedOrPrinted) {
    struct Case {
        bool preview;
        QString paper;
        QString verb;
        int showMode;
        QString pageSize;
    };
    const Case cases[] = {
        {true, QStringLiteral("Letter"), QStringLiteral("Open"), 1,
         QStringLiteral("792 x 612 pts")},
        {false, QStringLiteral("A4"), QStringLiteral("Print"), 0, QStringLiteral("842 x 595 pts")},
    };
    const QImage skinned = m_main->grab().toImage();
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.verb));
        // Cleared on each pass, so the one request expected below belongs to this case.
        services().shellRequests.clear();
        // The paper setting is written before printing and is expected to decide the page size.
        setting::PgSize.write(c.paper);
        // From a restored window, which lays itself out again as it is maximised.
        m_main->showNormal();
        QCoreApplication::processEvents();
        ASSERT_FALSE(m_main->isMaximized());
        m_main->PrintSelectedDisc(c.preview);

        // No message and a busy depth back at zero: every busy mark set during printing was
        // cleared, and no error was reported.
        EXPECT_TRUE(services().messages.empty());
        EXPECT_EQ(services().busyDepth, 0);
        // Exactly one request: a second one would mean the document was opened or printed twice.
        ASSERT_EQ(services().shellRequests.size(), 1u);
        const RecordingServices::ShellRequest& request = services().shellRequests[0];
        EXPECT_EQ(request.document, QStringLiteral("Shelvio.pdf"));
        EXPECT_EQ(request.folder, ProgramFolder());
        EXPECT_EQ(request.verb, c.verb);
        EXPECT_EQ(request.showMode, c.showMode);

        // The disc fits on a single page.
        EXPECT_EQ(PdfInfoField(pdfPath(), QStringLiteral("Pages")), QStringLiteral("1"));
        EXPECT_TRUE(PdfInfoField(pdfPath(), QStringLiteral("Page size")).startsWith(c.pageSize));
        // On paper: no buttons, no background picture, mostly white, text in black.
        const QImage page = RenderFirstPdfPage(pdfPath(), 40, tempPath(QStringLiteral("page")));
        ASSERT_FALSE(page.isNull());
        const PixelCounts printed = countPixels(page);
        EXPECT_EQ(printed.green, 0);
        EXPECT_EQ(printed.magenta, 0);
        EXPECT_GT(printed.white, printed.all / 2);
        EXPECT_GT(printed.dark, 0);

        // And the window in its skin again, maximised.
        EXPECT_EQ(printHiddenShown(), std::vector<bool>(7, true));
        EXPECT_TRUE(m_main->isMaximized());
        EXPECT_EQ(m_main->grab().toImage(), skinned);
    }
}

// The first print must write a PDF whose bytes begin with "%PDF"; the second print, into a
// read-only folder, must leave those bytes unchanged.
TEST_F(PrintDiscTest, AFailedWriteIsReportedWithTheSkinBackAndTheEarlierPrintKept) {
    m_main->PrintSelectedDisc(true);
    const QByteArray earlier = contents(pdfPath());
    ASSERT_TRUE(earlier.startsWith("%PDF"));
    services().shellRequests.clear();
    const QImage skinned = m_main->grab().toImage();
    std::vector<bool> shownWithTheError;
    // Called while the error box is up, so it records what the window looks like under the box
    // rather than after it closes.
    services().whileShown = [&](const MessageBoxRequest&) {
        shownWithTheError = printHiddenShown();
    };
    {
        // The second print runs while the program folder is read-only. It sits inside a block, so
        // the folder object goes out of scope before the checks.
        const ReadOnlyFolder readOnly(ProgramFolder());
        ASSERT_TRUE(readOnly.isReadOnly());
        m_main->PrintSelectedDisc(true);
    }
    // Exactly one critical message that begins with the error text and number as given and names
    // the PDF's path.
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].icon, MessageIcon::Critical);
    EXPECT_TRUE(
        services().messages[0].text.startsWith(QStringLiteral("The following error occurred:  75")))
        << qPrintable(services().messages[0].text);
    EXPECT_TRUE(services().messages[0].text.contains(pdfPath()));
    // After the failure no document is opened, and every busy mark has been cleared.
    EXPECT_TRUE(services().shellRequests.empty());
    EXPECT_EQ(services().busyDepth, 0);
    // All seven controls were already visible while the box was shown, so the skin was restored
    // before the error was reported.
    EXPECT_EQ(shownWithTheError, std::vector<bool>(7, true));  // the skin is back under the box
    EXPECT_EQ(m_main->grab().toImage(), skinned);
    EXPECT_EQ(contents(pdfPath()), earlier);
}

}  // namespace
