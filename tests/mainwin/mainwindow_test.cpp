/*
 * Drives the main window end to end against a three-disc catalogue: browsing and wrapping, award,
 * loan and rating display, star clicks, quick filters, empty selections and catalogues, button
 * hover, window shape rules, the thumbnail view, keys and menu commands, and covers that must show
 * without any file being written. The fixture adds Alien, Heat & Dust and Zulu before the window
 * opens, so every test starts on the complete list ordered by title with Alien shown. Tests reach
 * controls by object name and read back the database directly to check what a click stored.
 */
#include "mainwindowfixture.h"

#include "mainwin/discview.h"
#include "mainwin/ui/mainwindow.h"
#include "mainwin/ui/picturebutton.h"
#include "mainwin/ui/slideshowwindow.h"
#include "shell/programfolder.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "skins/skinstate.h"
#include "store/recordset.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

namespace {

class MainWindowTest : public MainWindowFixture {
protected:
    void SetUp() override {
        // The base catalogue set-up runs first and the discs are added before showMainWindow, so
        // the window opens on a list that already holds all three.
        CatalogueFixture::SetUp();
        // addDisc takes a title, a year, a comma list of extra columns and the SQL values for
        // them, and returns the new id.
        m_alien = addDisc(
            QStringLiteral("Alien"), 1979, QStringLiteral("star5, genre, stars"),
            QStringLiteral("1, '~Horror~Academy Award: Best Picture~Academy Award: Best Director', "
                           "'Sigourney Weaver, Tom Skerritt'"));
        m_heat = addDisc(QStringLiteral("Heat & Dust"), 1983, QStringLiteral("out, outto, rating"),
                         QStringLiteral("'2026-12-01', 'Ann', 'PG'"));
        m_zulu =
            addDisc(QStringLiteral("Zulu"), 1964, QStringLiteral("rating"), QStringLiteral("'PG'"));
        MainWindow::Dialogs dialogs = StandInDialogs();
        // Counts each opening of the DVD menu so the quick-filter test can check that each filter
        // reopened it.
        dialogs.dvdMenu = [this] { ++m_menusOpened; };
        ASSERT_NO_FATAL_FAILURE(showMainWindow(dialogs));
    }
    template <typename T = QLabel>
    T* child(const char* name) {
        // EXPECT rather than ASSERT, so a missing child is reported by name yet the helper still
        // returns.
        T* found = m_main->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString shownTitle() { return child("title")->text(); }

    // Ids returned by addDisc, used to find each disc's row and to compare against the window's id
    // field.
    qint64 m_alien = 0, m_heat = 0, m_zulu = 0;
    int m_menusOpened = 0;
};

TEST_F(MainWindowTest, OpensTheCompleteListAndWrapsRoundBothEnds) {
    // Three discs sorted by title: Alien, Heat & Dust, Zulu, with the count in the caption.
    EXPECT_EQ(m_main->windowTitle(), QStringLiteral("Shelvio:   Complete List   (3)"));
    EXPECT_EQ(shownTitle(), QStringLiteral("Alien"));
    EXPECT_EQ(child<QLineEdit>("id")->text(), QString::number(m_alien));
    EXPECT_EQ(child<QLineEdit>("txtSQL")->text(),
              QStringLiteral("SELECT * FROM dvd ORDER BY title"));
    // Stepping back from the first disc wraps to the last, and forward from the last wraps to the
    // first.
    m_main->PrevDVD(37);
    EXPECT_EQ(shownTitle(), QStringLiteral("Zulu"));
    m_main->NextDVD(39);
    EXPECT_EQ(shownTitle(), QStringLiteral("Alien"));
    m_main->NextDVD(39);
    EXPECT_EQ(shownTitle(), QStringLiteral("Heat & Dust"));  // "&" shows as itself
    m_main->ShowLast();
    EXPECT_EQ(shownTitle(), QStringLiteral("Zulu"));
    m_main->ShowFirst();
    EXPECT_EQ(shownTitle(), QStringLiteral("Alien"));
}

TEST_F(MainWindowTest, ShowsTheAwardsTheLoanAndTheRating) {
    EXPECT_TRUE(child("oscar")->isVisible());
    // Only the genre entries with the award prefix appear, one per line without it; "Horror" is
    // left out.
    EXPECT_EQ(child("tOscar")->text(), QStringLiteral("Best Picture\nBest Director"));
    EXPECT_FALSE(child("out")->isVisible());
    // Heat & Dust has out and outto set, so the loan banner shows and the award badge hides.
    m_main->NextDVD(39);
    EXPECT_FALSE(child("oscar")->isVisible());
    EXPECT_TRUE(child("out")->isVisible());
    EXPECT_TRUE(child("out")->text().contains(QStringLiteral("***CHECKED OUT***")));
    EXPECT_TRUE(child("out")->text().endsWith(QStringLiteral("To:    Ann")));
}

TEST_F(MainWindowTest, ClickingAStarRatesTheDisc) {
    // Alien is rated 1: its first star clears the rating; the fourth sets 4.
    QTest::mouseClick(child("stars0"), Qt::LeftButton);
    EXPECT_EQ(
        queryRaw(
            QStringLiteral("SELECT ifnull(star5, 'null') FROM dvd WHERE id = %1").arg(m_alien)),
        QStringLiteral("0"));
    QTest::mouseClick(child("stars3"), Qt::LeftButton);
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT star5 FROM dvd WHERE id = %1").arg(m_alien)),
              QStringLiteral("4"));
}

TEST_F(MainWindowTest, QuickFiltersOpenTheDiscsThatShareAValue) {
    m_main->NextDVD(39);
    QTest::mouseDClick(child("tRating"), Qt::LeftButton);
    // Heat & Dust and Zulu are both rated PG, hence two discs.
    EXPECT_EQ(m_main->windowTitle(), QStringLiteral("Shelvio:   Rated PG   (2)"));
    QTest::mouseDClick(child("tYear"), Qt::LeftButton);
    // Double-clicking the year narrows to 1983, which only Heat & Dust has.
    EXPECT_EQ(m_main->windowTitle(), QStringLiteral("Shelvio:   Released in 1983   (1)"));
    EXPECT_EQ(m_menusOpened, 2);  // the DVD menu lists the filtered discs
    EXPECT_EQ(shownTitle(), QStringLiteral("Heat & Dust"));
}

TEST_F(MainWindowTest, AnEmptySelectionKeepsTheCaptionAndTheLastDisc) {
    // A selection that matches no row is ignored: the caption, the shown disc and the hidden empty
    // hint all stay as they were.
    m_main->ShowDVD(
        Selection(QStringLiteral("Shelvio:   Nothing"), {QStringLiteral("year = 1850"), {}}, {}));
    EXPECT_EQ(m_main->windowTitle(), QStringLiteral("Shelvio:   Complete List   (3)"));
    EXPECT_EQ(child<QLineEdit>("id")->text(), QString::number(m_alien));
    EXPECT_FALSE(child("lblEmpty")->isVisible());
}

TEST_F(MainWindowTest, AnEmptyCatalogueExplainsItself) {
    runRaw(QStringLiteral("DELETE FROM dvd"));
    // A separate window on the now empty catalogue, so the fixture's window is not involved.
    MainWindow fresh(m_catalogue);
    fresh.resize(800, 600);
    fresh.Initialise();
    fresh.show();
    QLabel* hint = fresh.findChild<QLabel*>(QStringLiteral("lblEmpty"));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().contains(QStringLiteral("Ctrl+N")));
    // With no disc the id field shows its placeholder rather than a number.
    EXPECT_EQ(fresh.findChild<QLineEdit*>(QStringLiteral("id"))->text(), QStringLiteral("ID"));

    // A first start shows the hint alone: no banner, badge, stars or empty fields.
    for (const char* name :
         {"out", "oscar", "tOscar", "stars0", "stars4", "cover", "title", "lYear", "lRating",
          "lRun", "lRatio", "lStar", "lDir", "lSynop", "tSynop", "tStar2"}) {
        auto* control = fresh.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_FALSE(control->isVisible()) << name;
    }
    // Large, in the skin's heading colour.
    const QWidget* client = fresh.centralWidget();
    EXPECT_GE(hint->font().pointSizeF(),
              1.5 * fresh.findChild<QLabel*>(QStringLiteral("lYear"))->font().pointSizeF());
    EXPECT_TRUE(client->rect().contains(hint->geometry()));
    // The skin packs red in the low byte, then green, then blue; the test skin's 255 + 256 * 128
    // unpacks to red 255, green 128, blue 0.
    const quint32 heading = CurrentSkin().SkinHeadingColor;
    EXPECT_EQ(hint->palette().color(QPalette::WindowText),
              QColor(static_cast<int>(heading & 0xFF), static_cast<int>((heading >> 8) & 0xFF),
                     static_cast<int>((heading >> 16) & 0xFF)));

    // The thumbnail view shows it too, above its empty page.
    fresh.ShowThumbView();
    ASSERT_TRUE(fresh.isThumbView());
    EXPECT_TRUE(hint->isVisible());
    // The hint must be the topmost widget at its own centre, not covered by the thumbnail page.
    EXPECT_EQ(client->childAt(hint->geometry().center()), hint);
}

TEST_F(MainWindowTest, TheFirstDiscOfAnEmptyCatalogueShowsTheListInTheCaption) {
    runRaw(QStringLiteral("DELETE FROM dvd"));
    MainWindow fresh(m_catalogue);
    fresh.resize(800, 600);
    fresh.Initialise();
    fresh.show();
    // As the entry form adds a disc: into the open selection, then shown.
    Recordset& rows = m_catalogue.mainRecordset();
    // Adds a row through the recordset and moves onto it, then ShowDVD without a selection shows
    // the current row.
    ASSERT_TRUE(rows.AddNew().isOk());
    ASSERT_TRUE(rows.SetValue(QStringLiteral("title"), QStringLiteral("Alien")).isOk());
    ASSERT_TRUE(rows.Update().isOk());
    ASSERT_TRUE(rows.MoveLast().isOk());
    fresh.ShowDVD();
    EXPECT_EQ(fresh.windowTitle(), QStringLiteral("Shelvio:   Complete List   (1)"));
    EXPECT_FALSE(fresh.findChild<QLabel*>(QStringLiteral("lblEmpty"))->isVisible());
    for (const char* name : {"title", "lYear", "stars0", "tSynop"})
        EXPECT_TRUE(fresh.findChild<QWidget*>(QString::fromLatin1(name))->isVisible()) << name;
}

TEST_F(MainWindowTest, HoverLightsOneButtonAtATime) {
    auto* next = child<PictureButton>("cmdNext");
    auto* prev = child<PictureButton>("cmdPrev");
    // Moves the real cursor onto the button first; the synthetic move events then set hover
    // directly.
    QTest::mouseMove(next);
    QMouseEvent overNext(QEvent::MouseMove, QPointF(2, 2), next->mapToGlobal(QPointF(2, 2)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(next, &overNext);
    EXPECT_TRUE(next->isHover());
    QMouseEvent overPrev(QEvent::MouseMove, QPointF(2, 2), prev->mapToGlobal(QPointF(2, 2)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(prev, &overPrev);
    EXPECT_TRUE(prev->isHover());
    // Hovering a second button clears the first, so at most one shows its highlighted picture.
    EXPECT_FALSE(next->isHover());
    QMouseEvent overBackground(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton,
                               Qt::NoButton, Qt::NoModifier);
    // A move over the background clears the last hovered button.
    QApplication::sendEvent(child("bkgrnd"), &overBackground);
    EXPECT_FALSE(prev->isHover());
}

TEST_F(MainWindowTest, ARestoredWindowKeepsItsShape) {
    m_main->setWindowState(Qt::WindowNoState);
    // Twips per pixel at 1440 twips to the inch; at 96 dpi this is 15.
    const qreal twips = 1440.0 / m_main->logicalDpiX();
    struct Case {
        const char* screen;
        int widthPixels;
        qreal divisor;
    };
    for (const Case& c :
         {Case{"Widescreen", 600, 1.6}, Case{"Full Screen", 600, 1.333}, Case{"", 600, 1.333}}) {
        WriteSetting(setting::Screen, QString::fromLatin1(c.screen));
        m_main->resize(c.widthPixels, 200);
        // The rule speaks of the outer size, frame included.
        const QRect outer = m_main->frameGeometry();
        EXPECT_EQ(m_main->width(), c.widthPixels) << c.screen;  // the width is the user's
        // For example, an outer width of 600 gives a height near 375 for Widescreen and near 450
        // for the others.
        EXPECT_NEAR(outer.height(), outer.width() / c.divisor, 1.0) << c.screen;
    }
    m_main->resize(100, 100);  // narrower than 6600 twips snaps back
    // At 15 twips per pixel the minimum of 6600 twips is 440 pixels, so a 100 pixel request grows
    // to about 440.
    EXPECT_NEAR(m_main->frameGeometry().width(), 6600 / twips, 1.0);
}

TEST_F(MainWindowTest, ARestoredPlacementFarOffOrHugeEndsOnTheScreenInItsShape) {
    // Saved as 32,767 pixels square, far to the left and below the screen.
    m_main.reset();
    WriteSetting(QStringLiteral("WinState"), QStringLiteral("0"));
    // At 15 twips per pixel 491505 twips is 32,767 pixels.
    WriteSetting(QStringLiteral("WinWidth"), QStringLiteral("491505"));
    WriteSetting(QStringLiteral("WinHeight"), QStringLiteral("491505"));
    WriteSetting(QStringLiteral("WinTop"), QStringLiteral("491505"));
    WriteSetting(QStringLiteral("WinLeft"), QStringLiteral("-491505"));
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    const QRect screen = m_main->screen()->availableGeometry();
    const QRect outer = m_main->frameGeometry();
    EXPECT_TRUE(screen.contains(outer))
        << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
    EXPECT_NEAR(outer.height(), outer.width() / 1.333, 1.0);
    // As wide as the screen allows: the saved width asked for more.
    EXPECT_GE(outer.width(), std::min(screen.width(), qRound(screen.height() * 1.333)) - 1);
}

TEST_F(MainWindowTest, AClosedCatalogueAsksForTheSettingsWindow) {
    int asked = 0;
    m_main->setOpenSettingsHandler([&] { ++asked; });
    m_catalogue.close();
    // With the catalogue closed and no connection string the window cannot load a disc and calls
    // the settings handler instead, exactly once.
    m_catalogue.connection().SetConnectionString(QString());
    m_main->ShowDVD();
    EXPECT_EQ(asked, 1);
}

TEST_F(MainWindowTest, TheThumbnailViewOpensOnTheShownDiscAndLeadsBack) {
    m_main->NextDVD(39);  // Heat & Dust
    // Switching view is saved in the View setting, which reads Thumb here and Normal after
    // returning.
    m_main->ShowThumbView();
    QWidget* frame = child<QWidget>("fThumb");
    ASSERT_TRUE(frame->isVisible());
    EXPECT_TRUE(m_main->isThumbView());
    EXPECT_EQ(ReadSetting(setting::View), QStringLiteral("Thumb"));
    // Three discs: one page from the first disc, cell 0 highlighted.
    EXPECT_EQ(child("lThumb0")->text(), QStringLiteral("Alien"));
    EXPECT_EQ(child("lThumb1")->text(), QStringLiteral("Heat & Dust"));
    // Only three cells are filled, so the fourth picture stays hidden.
    EXPECT_FALSE(child("iThumb3")->isVisible());
    EXPECT_EQ(child("ttitle")->text(), QStringLiteral("Alien"));
    // Right moves the highlight; Enter opens that disc in the one-disc view.
    QTest::keyClick(m_main.get(), Qt::Key_Right);
    EXPECT_EQ(child("ttitle")->text(), QStringLiteral("Heat & Dust"));
    // Two Rights from cell 0 reach Zulu, which Return then opens in the one-disc view.
    QTest::keyClick(m_main.get(), Qt::Key_Right);
    QTest::keyClick(m_main.get(), Qt::Key_Return);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(shownTitle(), QStringLiteral("Zulu"));
    EXPECT_EQ(ReadSetting(setting::View), QStringLiteral("Normal"));
}

TEST_F(MainWindowTest, KeysMoveThroughTheSelectionAndTypeAheadFindsATitle) {
    QTest::keyClick(m_main.get(), Qt::Key_Right);
    EXPECT_EQ(shownTitle(), QStringLiteral("Heat & Dust"));
    QTest::keyClick(m_main.get(), Qt::Key_End);
    EXPECT_EQ(shownTitle(), QStringLiteral("Zulu"));
    QTest::keyClick(m_main.get(), Qt::Key_Home);
    EXPECT_EQ(shownTitle(), QStringLiteral("Alien"));
    // Typed letters jump to the first title starting with them.
    QTest::keyClicks(m_main.get(), QStringLiteral("zu"));
    EXPECT_EQ(shownTitle(), QStringLiteral("Zulu"));
    // Esc goes back to the complete list from a filtered selection.
    m_main->ShowDVD(RatingFilter(QStringLiteral("PG")));
    EXPECT_EQ(m_main->windowTitle(), QStringLiteral("Shelvio:   Rated PG   (2)"));
    QTest::keyClick(m_main.get(), Qt::Key_Escape);
    EXPECT_EQ(m_main->windowTitle(), QStringLiteral("Shelvio:   Complete List   (3)"));
}

TEST_F(MainWindowTest, TheDiscCommandsRunFromTheirMenuItemsAndKeys) {
    QStringList ran;
    MainWindow::Dialogs& dialogs = m_main->dialogs();
    dialogs.newDisc = [&] { ran << QStringLiteral("new"); };
    dialogs.editDisc = [&] { ran << QStringLiteral("edit"); };
    dialogs.deleteDisc = [&] { ran << QStringLiteral("delete"); };
    dialogs.settings = [&] { ran << QStringLiteral("settings"); };
    for (const char* item : {"mnuFileNew", "mnuEditEdit", "mnuEditDelete", "mnuEditSet"}) {
        QAction* action = m_main->findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        EXPECT_TRUE(action->isEnabled()) << item;
        action->trigger();
    }
    // Delete reaches the delete command again.
    QTest::keyClick(m_main.get(), Qt::Key_Delete);
    // With the Remote setting on, the 8 key opens the settings.
    WriteSetting(setting::Remote, QStringLiteral("1"));
    QTest::keyClick(m_main.get(), Qt::Key_8);
    EXPECT_EQ(ran, QStringList({QStringLiteral("new"), QStringLiteral("edit"),
                                QStringLiteral("delete"), QStringLiteral("settings"),
                                QStringLiteral("delete"), QStringLiteral("settings")}));
}

// Every file under a folder, with its size and time: what showing discs must leave as it was.
QStringList filesUnder(const QString& folder) {
    QStringList files;
    // Hidden files are included and subfolders walked, so any new file anywhere under the folder
    // shows.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        files << QStringLiteral("%1 %2 %3")
                     .arg(info.filePath())
                     .arg(info.size())
                     .arg(info.lastModified().toMSecsSinceEpoch());
    }
    // Sorted so that the comparison does not depend on the iterator's order.
    files.sort();
    return files;
}

QByteArray solidPicture(const QColor& color, const char* format) {
    // A single-colour 36 x 51 picture encoded in the given format, to be stored as a cover.
    QImage picture(36, 51, QImage::Format_RGB32);
    picture.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// A program folder the user cannot write to: covers show from the catalogue's bytes, and
// neither showing discs nor the slide show writes a file anywhere.
TEST_F(MainWindowTest, CoversShowWithoutWritingAnyFile) {
    setCover(m_alien, solidPicture(Qt::red, "JPEG"));
    setCover(m_heat, solidPicture(Qt::blue, "PNG"));
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QDir().mkpath(cache);
    // Root writes whatever the mode says; the listings below prove no write happens there.
    const QFile::Permissions writable = QFile::permissions(ProgramFolder());
    // Read and execute only for everyone, so a write into the folder would fail or show in the
    // listing.
    QFile::setPermissions(ProgramFolder(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                               QFile::ExeGroup | QFile::ReadOther |
                                               QFile::ExeOther);
    // Restores the original permissions however the test exits, so later tests can write there
    // again.
    const auto restore = qScopeGuard([&] { QFile::setPermissions(ProgramFolder(), writable); });
    const QStringList programFiles = filesUnder(ProgramFolder());
    const QStringList cacheFiles = filesUnder(cache);

    const auto coverColour = [this] {
        const QImage shown = m_main->coverPicture().toImage();
        // A disc without a cover yields an invalid colour, which expectCover treats as no picture.
        return shown.isNull() ? QColor() : shown.pixelColor(shown.rect().center());
    };
    const auto expectCover = [&](const QString& title, const QColor& colour) {
        EXPECT_EQ(shownTitle(), title);
        const QColor shown = coverColour();
        if (!colour.isValid()) {
            EXPECT_FALSE(shown.isValid()) << qPrintable(title);
            return;
        }
        // Tolerance of 8 allows for JPEG loss; only red and blue are compared, which tells red
        // from blue.
        EXPECT_NEAR(shown.red(), colour.red(), 8) << qPrintable(title);
        EXPECT_NEAR(shown.blue(), colour.blue(), 8) << qPrintable(title);
    };
    m_main->ShowFirst();
    expectCover(QStringLiteral("Alien"), Qt::red);
    m_main->NextDVD(39);
    expectCover(QStringLiteral("Heat & Dust"), Qt::blue);
    m_main->NextDVD(39);
    expectCover(QStringLiteral("Zulu"), QColor());
    m_main->ShowThumbView();
    m_main->ShowNormalView();

    // The slide show steps disc by disc.
    m_main->ShowFirst();
    WriteSetting(setting::SlideThumb, QStringLiteral("True"));
    QTimer* timer = SlideShowTimer(*m_main);
    ASSERT_NE(timer, nullptr);
    // Sending the timer event directly fires one slide step without waiting a second.
    ConnectSlideShowTick(*m_main);
    StartSlideShow(*m_main, 1000);
    for (const QString& title : {QStringLiteral("Heat & Dust"), QStringLiteral("Zulu")}) {
        QTimerEvent tick(timer->timerId());
        QApplication::sendEvent(timer, &tick);
        // Zulu has no cover, so its step expects no picture.
        expectCover(title, title == QLatin1StringView("Zulu") ? QColor() : QColor(Qt::blue));
    }
    m_main->stopSlideShow();

    // Any message the window raised, such as a failed cover load, fails the test with its text.
    EXPECT_TRUE(services().messages.empty())
        << qPrintable(services().messages.empty() ? QString() : services().messages[0].text);
    EXPECT_EQ(filesUnder(ProgramFolder()), programFiles);
    EXPECT_EQ(filesUnder(cache), cacheFiles);
}

}  // namespace
