/*
 * Tests the DVD menu window, which lists the main window's current selection beside Go, Search,
 * Check Out/In, Edit, Delete, Print and Close buttons. The pure rules in dvdmenu, year column
 * width and layout, are checked alone; the rest run on DvdMenuTest, which adds five discs, shows
 * the main window with the test skin and opens DvdMenuWindow over the same catalogue with a manual
 * clock for type-ahead. Commands handed to the window are lambdas that log their calls and change
 * the catalogue's main recordset, so a test can see what the window does after each returns.
 * Settings written before open() steer placement and remote-key handling.
 */
#include "itemtips.h"
#include "mainwindowfixture.h"
#include "skinnedrows.h"

#include "mainwin/discview.h"
#include "mainwin/dvdmenu.h"
#include "mainwin/ui/dvdmenuwindow.h"
#include "mainwin/ui/mainwindow.h"
#include "shell/programfolder.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "shell/ui/windowplacement.h"
#include "skins/skinstate.h"
#include "skins/ui/skinnedbutton.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

namespace {

// The year column is 50 wide only when "Academy Award Winners" appears in the caption after its
// first character, with matching letter case; every other caption gets 0.
TEST(DvdMenuRules, YearColumnFollowsTheCaptionAfterItsFirstCharacter) {
    struct Case {
        const char* caption;
        int width;
    };
    const Case cases[] = {
        {"Shelvio:   Academy Award Winners   (12)", 50},
        {"Shelvio:   Best Pictures   (3)", 0},
        {"Shelvio:   Complete List   (3)", 0},
        {"Academy Award Winners", 0},             // at the first character it does not count
        {"Shelvio:   academy award winners", 0},  // letter case counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(dvdmenu::YearColumnWidth(QString::fromUtf8(c.caption)), c.width) << c.caption;
}

TEST(DvdMenuRules, ButtonsStackUpFromTheBottomRightCorner) {
    // For 500×400 every button sits at x 406 (500 − 94), the tops rise in steps of 39 from Close
    // at 357 (400 − 43) with a 45 gap above it, and the list is 390×365 (500 − 110 by 400 − 35).
    const dvdmenu::Layout layout = dvdmenu::LayOut(QSize(500, 400));
    const int tops[] = {117, 156, 195, 234, 273, 312, 357};  // Go … Close
    for (size_t i = 0; i < layout.buttons.size(); ++i)
        EXPECT_EQ(layout.buttons[i].topLeft(), QPoint(406, tops[i])) << i;
    ASSERT_TRUE(layout.list.has_value());
    EXPECT_EQ(*layout.list, QRect(7, 25, 390, 365));

    // Too small for the list: it keeps its place and size.
    EXPECT_FALSE(dvdmenu::LayOut(QSize(111, 400)).list.has_value());
    // A leftover of 1 pixel (111 − 110 or 36 − 35) gives no list rectangle; 2 pixels does.
    EXPECT_FALSE(dvdmenu::LayOut(QSize(500, 36)).list.has_value());
    EXPECT_TRUE(dvdmenu::LayOut(QSize(112, 37)).list.has_value());
}

// A fake clock for the type-ahead, in milliseconds.
struct ManualClock {
    // Tests move now forward by hand to stay within, or to pass, the type-ahead pause.
    qint64 now = 1000000;
    // The lambda captures this, so the clock must outlive every window given it; as a fixture
    // member it does.
    TypeAhead::Clock clock() {
        return [this] { return now; };
    }
};

class DvdMenuTest : public MainWindowFixture {
protected:
    void SetUp() override {
        // Alien and Star Wars carry award genres, Heat and Stalker are lent out, and zulu is lower
        // case to show that the list order ignores letter case.
        CatalogueFixture::SetUp();
        m_alien = addDisc(QStringLiteral("Alien"), 1979, QStringLiteral("genre"),
                          QStringLiteral("'~Horror~Academy Award: Best Visual Effects'"));
        m_heat = addDisc(QStringLiteral("Heat"), 1995, QStringLiteral("out, outto"),
                         QStringLiteral("'2026-01-02', 'Ann'"));
        m_stalker = addDisc(QStringLiteral("Stalker"), 1979, QStringLiteral("out, outto"),
                            QStringLiteral("'2026-01-03', 'Bo'"));
        m_starWars = addDisc(QStringLiteral("Star Wars"), 1977, QStringLiteral("genre"),
                             QStringLiteral("'~Science Fiction~Academy Award: Best Picture'"));
        m_zulu = addDisc(QStringLiteral("zulu"), 1964);
        UseTestSkin();
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
        // Messages from building the main window are cleared so tests see only those the menu
        // raises.
        services().messages.clear();
    }

    // An empty Commands leaves the buttons for those commands disabled; show false builds the
    // window without showing it.
    std::unique_ptr<DvdMenuWindow> open(DvdMenuWindow::Commands commands = {}, bool show = true) {
        auto window = std::make_unique<DvdMenuWindow>(*m_main, m_catalogue, std::move(commands),
                                                      m_clock.clock());
        if (show) window->show();
        return window;
    }
    template <typename T = QWidget>
    static T* child(QWidget& window, const char* name) {
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QTreeView* list(QWidget& window) { return child<QTreeView>(window, "lstTitles"); }
    // The list's rows as "id|year|title".
    static QStringList rows(QWidget& window) {
        QStringList result;
        const QAbstractItemModel* model = list(window)->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            // Column 0 holds the id, 1 the year and 2 the title.
            for (int column = 0; column < 3; ++column)
                cells << model->index(row, column).data().toString();
            result << cells.join(QLatin1Char('|'));
        }
        return result;
    }
    static QString selectedTitle(QWidget& window) {
        // An empty string stands for anything other than exactly one selected row.
        const QModelIndexList selected = list(window)->selectionModel()->selectedRows(2);
        return selected.size() == 1 ? selected.first().data().toString() : QString();
    }
    static void select(QWidget& window, int row) {
        QTreeView* view = list(window);
        // Making a title cell current selects its row, as a click would.
        view->setCurrentIndex(view->model()->index(row, 2));
    }
    QString shownTitle() const {
        // The main window's "title" label names the disc it is showing.
        return m_main->findChild<QLabel*>(QStringLiteral("title"))->text();
    }
    QString row(qint64 id, int year, const char* title) const {
        return QStringLiteral("%1|%2|%3").arg(id).arg(year).arg(QString::fromUtf8(title));
    }

    ManualClock m_clock;
    qint64 m_alien = 0, m_heat = 0, m_stalker = 0, m_starWars = 0, m_zulu = 0;
};

// On opening, the window selects the disc the main window is showing, here not the first.
TEST_F(DvdMenuTest, ListsTheSelectionAndSelectsTheDiscShown) {
    m_main->ShowLast();
    m_main->PrevDVD(37);  // Star Wars
    auto window = open();
    EXPECT_EQ(window->objectName(), QStringLiteral("frmMenu"));
    EXPECT_EQ(window->windowTitle(), m_main->windowTitle());
    EXPECT_EQ(rows(*window),
              QStringList({row(m_alien, 1979, "Alien"), row(m_heat, 1995, "Heat"),
                           row(m_stalker, 1979, "Stalker"), row(m_starWars, 1977, "Star Wars"),
                           row(m_zulu, 1964, "zulu")}));
    EXPECT_EQ(selectedTitle(*window), QStringLiteral("Star Wars"));
    EXPECT_EQ(child<QLabel>(*window, "lTitles")->text(), QStringLiteral("DVD Titles:"));

    const QAbstractItemModel* model = list(*window)->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("id"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Year"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Title"));
    const QHeaderView* header = list(*window)->header();
    // The id and year columns are hidden at width 0, so the title takes the whole viewport.
    EXPECT_EQ(header->sectionSize(0), 0);
    EXPECT_EQ(header->sectionSize(1), 0);
    EXPECT_EQ(header->sectionSize(2), list(*window)->viewport()->width());

    // The seven buttons top to bottom; those whose windows are not given stay disabled.
    struct Button {
        const char* name;
        const char* caption;
        bool enabled;
    };
    const Button buttons[] = {
        {"cmdGo", "&Go", true},
        {"cmdSrch", "&Search", false},
        {"cmdOut", "Chec&k Out/In", false},
        {"cmdEdit", "&Edit", false},
        {"cmdDel", "&Delete", false},
        {"cmdPrint", "&Print", false},
        {"cmdCancel", "&Close", true},
    };
    // Each button must sit lower than the one before it, from Go down to Close.
    int above = -1;
    for (const Button& b : buttons) {
        auto* button = child<SkinnedButton>(*window, b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(button->isEnabled(), b.enabled) << b.name;
        EXPECT_GT(button->y(), above) << b.name;
        above = button->y();
        // Skinned with the "btn" pictures.
        EXPECT_EQ(
            button->normalPicture().pixelColor(8, 8).rgb(),
            QImage(CurrentSkin().SkinPath + QStringLiteral("btn.jpg")).pixelColor(8, 8).rgb());
        EXPECT_FALSE(button->highlightPicture().isNull());
    }
    // These colours come from the test skin set up in SetUp.
    EXPECT_EQ(child<QLabel>(*window, "lTitles")->palette().color(QPalette::WindowText).rgb(),
              QColor(255, 128, 0).rgb());
    EXPECT_EQ(list(*window)->palette().color(QPalette::Text).rgb(), QColor(230, 230, 230).rgb());
    EXPECT_EQ(list(*window)->palette().color(QPalette::Base).rgb(), QColor(20, 30, 60).rgb());
    EXPECT_TRUE(services().messages.empty());
}

// The title column takes what the year column leaves of the list, at the first size and
// after a resize: the list never scrolls sideways.
TEST_F(DvdMenuTest, YearColumnShowsForAwardWinnersAndTheColumnsFitTheList) {
    // Each selection pairs with the year column width it must get.
    struct Case {
        Selection selection;
        int year;
    };
    const Case cases[] = {
        {AwardFilter(), 50},
        {Selection(QStringLiteral("Shelvio:   Best Pictures"),
                   {QStringLiteral("id > 0  AND genre LIKE '%Academy Award: Best Picture%'"), {}},
                   {SortKey::Title}),
         0},
        {Selection::CompleteList(), 0},
    };
    for (const Case& c : cases) {
        const std::string caption = c.selection.caption().toStdString();
        m_main->ShowDVD(c.selection);
        auto window = open();
        QTreeView* view = list(*window);
        // processEvents lets pending resize and layout events run before the widths are read.
        const auto expectColumnsFit = [&](const char* when) {
            QApplication::processEvents();
            EXPECT_EQ(view->header()->sectionSize(1), c.year) << caption << when;
            EXPECT_EQ(view->header()->sectionSize(1) + view->header()->sectionSize(2),
                      view->viewport()->width())
                << caption << when;
            EXPECT_FALSE(view->horizontalScrollBar()->isVisible()) << caption << when;
        };
        expectColumnsFit(" at the first size");
        window->resize(window->width() + 60, window->height() + 30);
        expectColumnsFit(" after a resize");
        // The controls follow the room inside the skinned frame.
        const QRect inner = window->contentsRect();
        // The list and Close button keep the offsets LayOut gives, measured from the inner
        // rectangle of the skinned frame.
        EXPECT_EQ(view->geometry(), QRect(inner.topLeft() + QPoint(7, 25),
                                          QSize(inner.width() - 110, inner.height() - 35)));
        EXPECT_EQ(child(*window, "cmdCancel")->pos(),
                  inner.topLeft() + QPoint(inner.width() - 94, inner.height() - 43));
    }
    // Award winners in year order.
    m_main->ShowDVD(AwardFilter());
    auto window = open();
    // Award winners sort by year, so Star Wars (1977) comes before Alien (1979).
    EXPECT_EQ(rows(*window),
              QStringList({row(m_starWars, 1977, "Star Wars"), row(m_alien, 1979, "Alien")}));
}

// A title too long for the list keeps both its ends, and shows whole as its tool tip.
TEST_F(DvdMenuTest, LongTitlesKeepBothEndsAndShowWholeAsToolTip) {
    // Eighty x's and CJK letters make the title far wider than the list, while an exact match
    // proves the model keeps it whole.
    const QString title = QStringLiteral("The Extraordinarily Long Title of ") +
                          QString(80, QLatin1Char('x')) +
                          QStringLiteral(" 七人の侍 Director's Cut");
    addDisc(title, 1954);
    m_main->ShowDVD(Selection::CompleteList());
    auto window = open();
    QTreeView* view = list(*window);
    EXPECT_EQ(view->textElideMode(), Qt::ElideMiddle);
    const QModelIndexList found = view->model()->match(view->model()->index(0, 2), Qt::DisplayRole,
                                                       title, 1, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    const QModelIndex item = found.first();
    EXPECT_EQ(ToolTipAt(*view, item), title);
}

// With the main window at its first disc, the window opens with Alien selected.
TEST_F(DvdMenuTest, GoShowsTheChosenDiscAndTheWindowStaysOpen) {
    auto window = open();
    ASSERT_EQ(selectedTitle(*window), QStringLiteral("Alien"));

    select(*window, 4);
    QTest::mouseClick(child(*window, "cmdGo"), Qt::LeftButton);
    EXPECT_EQ(m_main->shownId(), QString::number(m_zulu));
    EXPECT_EQ(shownTitle(), QStringLiteral("zulu"));
    EXPECT_TRUE(window->isVisible());
    // The selection itself is unchanged: next goes on from the chosen disc, round the end.
    EXPECT_EQ(m_main->windowTitle(), QStringLiteral("Shelvio:   Complete List   (5)"));

    select(*window, 1);
    // Return in the list acts like Go.
    QTest::keyClick(list(*window), Qt::Key_Return);
    EXPECT_EQ(shownTitle(), QStringLiteral("Heat"));

    QTreeView* view = list(*window);
    const QRect stalker = view->visualRect(view->model()->index(2, 2));
    // The single click selects Stalker first, so the double click that follows acts on it like Go.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, stalker.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, stalker.center());
    EXPECT_EQ(shownTitle(), QStringLiteral("Stalker"));
    EXPECT_TRUE(window->isVisible());
}

// No disc is from 1800, so the list opens empty; Go then switches the main window to the complete
// list and refills the menu with all five, first disc selected.
TEST_F(DvdMenuTest, GoOnAnEmptyListShowsTheCompleteList) {
    m_main->ShowDVD(*YearFilter(QStringLiteral("1800")));
    auto window = open();
    EXPECT_TRUE(rows(*window).isEmpty());
    QTest::mouseClick(child(*window, "cmdGo"), Qt::LeftButton);
    EXPECT_EQ(m_main->windowTitle(), QStringLiteral("Shelvio:   Complete List   (5)"));
    EXPECT_EQ(window->windowTitle(), m_main->windowTitle());
    EXPECT_EQ(rows(*window).size(), 5);
    EXPECT_EQ(selectedTitle(*window), QStringLiteral("Alien"));
}

// Letters typed within the pause join into one prefix matched without regard to case: "sta" then
// "R" 2000 ms later reads "star", a letter matching nothing keeps the selection, and 2592 ms later
// "Z" starts afresh.
TEST_F(DvdMenuTest, TypedLettersSelectTheFirstTitleBeginningWithThem) {
    auto window = open();
    QTreeView* view = list(*window);
    QTest::keyClicks(view, QStringLiteral("sta"));
    EXPECT_EQ(selectedTitle(*window), QStringLiteral("Stalker"));
    m_clock.now += 2000;
    QTest::keyClicks(view, QStringLiteral("R"));  // "star", any letter case
    EXPECT_EQ(selectedTitle(*window), QStringLiteral("Star Wars"));
    QTest::keyClicks(view, QStringLiteral("q"));  // no title begins with "starq"
    EXPECT_EQ(selectedTitle(*window), QStringLiteral("Star Wars"));
    m_clock.now += 2592;  // a pause this long starts a new text
    QTest::keyClicks(view, QStringLiteral("Z"));
    EXPECT_EQ(selectedTitle(*window), QStringLiteral("zulu"));
    // Typing only selects; the main window moves on Go.
    EXPECT_EQ(shownTitle(), QStringLiteral("Alien"));
}

// Sizes and positions are stored as twips under the WinMnu keys and converted with the main
// window's logical DPI.
TEST_F(DvdMenuTest, PlacementIsSavedOnClosingAndRestoredOnActivation) {
    const int dpiX = m_main->logicalDpiX();
    const int dpiY = m_main->logicalDpiY();
    auto window = open();
    const QSize designed = window->size();
    // The frame is at least 5430 twips high even at its designed size.
    EXPECT_GE(window->frameGeometry().height(), TwipsToPixels(5430, dpiY));

    window->resize(TwipsToPixels(9000, dpiX), TwipsToPixels(7000, dpiY));
    window->move(40, 50);
    QTest::mouseClick(child(*window, "cmdCancel"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    // Closing with Close saves state "0" with the width, height and position in twips.
    EXPECT_EQ(ReadSetting(QStringLiteral("WinMnuState")), QStringLiteral("0"));
    EXPECT_EQ(ReadSetting(QStringLiteral("WinMnuWidth")),
              QString::number(PixelsToTwips(window->width(), dpiX)));
    EXPECT_EQ(ReadSetting(QStringLiteral("WinMnuHeight")),
              QString::number(PixelsToTwips(window->height(), dpiY)));
    EXPECT_EQ(ReadSetting(QStringLiteral("WinMnuLeft")), QString::number(PixelsToTwips(40, dpiX)));
    EXPECT_EQ(ReadSetting(QStringLiteral("WinMnuTop")), QString::number(PixelsToTwips(50, dpiY)));

    // A value that cannot be used is passed over; the others still apply.
    WriteSetting(QStringLiteral("WinMnuHeight"), QStringLiteral("tall"));
    window = open();
    // No focus before activation: placement and focus are applied on WindowActivate, not when the
    // window is built.
    EXPECT_EQ(window->focusWidget(), nullptr);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window.get(), &activate);
    // The width comes from the saved 9000 twips while the unusable height leaves the designed
    // height.
    EXPECT_EQ(window->size(), QSize(TwipsToPixels(9000, dpiX), designed.height()));
    EXPECT_EQ(window->pos(), QPoint(40, 50));
    EXPECT_EQ(window->focusWidget(), list(*window));

    // A window that closed in any other state keeps its designed placement.
    window->done(QDialog::Rejected);
    // Saved state "2" makes the next window ignore the saved size.
    WriteSetting(QStringLiteral("WinMnuState"), QStringLiteral("2"));
    window = open();
    QApplication::sendEvent(window.get(), &activate);
    EXPECT_EQ(window->size(), designed);

    // Too low a window is made 5430 twips high.
    window->resize(window->width(), 100);
    EXPECT_EQ(window->frameGeometry().height(), TwipsToPixels(5430, dpiY));
}

// The remote setting is read at each key press: after it is set to "0" the same window keeps Right
// for the list.
TEST_F(DvdMenuTest, RemoteArrowsMoveTheFocusOutOfTheList) {
    WriteSetting(setting::Remote, QStringLiteral("1"));
    auto window = open();
    window->activateWindow();
    // Focus moves only inside an active window, so the test waits for activation before pressing
    // keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTreeView* view = list(*window);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), child(*window, "cmdGo"));

    // Without the remote, Right is the list's own key.
    WriteSetting(setting::Remote, QStringLiteral("0"));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), view);
}

TEST_F(DvdMenuTest, CheckingInFromTheLentDiscsDropsTheDiscAndShowsTheOneSelected) {
    // Only Heat and Stalker are out, so the list holds those two rows.
    m_main->ShowDVD(Selection(QStringLiteral("Shelvio:   Currently Out"),
                              {QStringLiteral("id > 0  AND out IS NOT NULL"), {}},
                              {SortKey::Title}));
    int checkIns = 0;
    DvdMenuWindow::Commands commands;
    // Checks the current disc in and re-runs the selection, as the lending command does.
    commands.checkOutIn = [this, &checkIns] {
        ++checkIns;
        Recordset& main = m_catalogue.mainRecordset();
        // An ASSERT failing inside the lambda returns only from the lambda, not from the test.
        ASSERT_TRUE(main.Update(QStringLiteral("out"), QVariant()).isOk());
        ASSERT_TRUE(main.Requery().isOk());
    };
    auto window = open(commands);
    ASSERT_TRUE(child(*window, "cmdOut")->isEnabled());
    select(*window, 1);  // Stalker
    QTest::mouseClick(child(*window, "cmdOut"), Qt::LeftButton);
    EXPECT_EQ(checkIns, 1);
    // After the command, the window re-reads the selection, so the returned Stalker drops out.
    EXPECT_EQ(rows(*window), QStringList({row(m_heat, 1995, "Heat")}));
    // The main window still named the returned disc: it moves to the disc now selected.
    EXPECT_EQ(m_main->shownId(), QString::number(m_heat));
    EXPECT_EQ(shownTitle(), QStringLiteral("Heat"));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(DvdMenuTest, DeleteRefillsTheListAndEditClosesTheWindowFirst) {
    std::vector<QString> calls;
    DvdMenuWindow::Commands commands;
    // The shown id logged proves the window moves the main window to the selected disc before
    // running the command.
    commands.deleteDisc = [this, &calls] {
        calls.push_back(QStringLiteral("delete ") + m_main->shownId());
        ASSERT_TRUE(m_catalogue.mainRecordset().Delete().isOk());
    };
    // Set after open() so the edit command can report whether the window was still visible when it
    // ran.
    QWidget* shown = nullptr;
    commands.editDisc = [this, &calls, &shown] {
        calls.push_back(QStringLiteral("edit %1 %2")
                            .arg(m_main->shownId(), shown && shown->isVisible()
                                                        ? QStringLiteral("open")
                                                        : QStringLiteral("closed")));
    };
    auto window = open(commands);
    shown = window.get();
    select(*window, 3);  // Star Wars
    QTest::mouseClick(child(*window, "cmdDel"), Qt::LeftButton);
    // Delete keeps the window open and refills its list without the deleted disc.
    EXPECT_EQ(rows(*window).size(), 4);
    EXPECT_FALSE(rows(*window).contains(row(m_starWars, 1977, "Star Wars")));

    select(*window, 0);
    QTest::mouseClick(child(*window, "cmdEdit"), Qt::LeftButton);
    EXPECT_EQ(calls, (std::vector<QString>{QStringLiteral("delete %1").arg(m_starWars),
                                           QStringLiteral("edit %1 closed").arg(m_alien)}));
    EXPECT_FALSE(window->isVisible());
}

// The selected row reads in every skin that comes with the program.
TEST_F(DvdMenuTest, TheSelectedRowReadsInEverySkin) {
    // The program folder is set up from the resource directory so every skin shipped with the
    // program can be found.
    PrepareProgramFolder(QStringLiteral(SHELVIO_RESOURCE_DIR));
    // Each call opens a fresh window; the lambda's return type is a QPalette value, so the palette
    // outlives the temporary window.
    ExpectSelectedRowsReadInEverySkin([&] { return list(*open())->palette(); });
}

}  // namespace
