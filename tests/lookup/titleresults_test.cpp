/*
 * Widget tests for the title results dialog. They run through a fixture that loads settings and
 * the test skin and owns a visible top-level widget, which is the parent of every window a test
 * opens. Tests find controls by object name, drive them with clicks, key presses and synthetic
 * activation events, and then read the chosen entry, the dialog result, the stored placement
 * settings and the computed layout. The last test swaps the function RunTitleResultsWindow uses,
 * so the window is answered in place, and then restores the previous runner.
 */
#include "lookup/ui/titleresultswindow.h"

#include "mainwindowfixture.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "shell/ui/windowplacement.h"
#include "skins/colorfile.h"
#include "skins/skinstate.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

using namespace titleresults;

// Three results whose address is a hidden column. The second entry is the one the Insert test
// selects, so the default first row cannot pass that test by accident.
const QList<ResultEntry> kResults = {
    {QStringLiteral("http://127.0.0.1/Exec/v4_item.asp?item_id=11"), QStringLiteral("Alien")},
    {QStringLiteral("http://127.0.0.1/Exec/v4_item.asp?item_id=12"),
     QStringLiteral("Alien (Special Edition)")},
    {QStringLiteral("http://127.0.0.1/Exec/v4_item.asp?item_id=13"),
     QStringLiteral("Alien Resurrection")},
};

class TitleResultsTest : public TestEnvironment {
protected:
    // The settings key and the skin are prepared before any window exists, because the tests check
    // windows reading both their placement settings and their skin colours.
    void SetUp() override {
        TestEnvironment::SetUp();
        CreateSettingsKey();
        UseTestSkin();
        m_owner = std::make_unique<QWidget>();
        m_owner->resize(800, 600);
        m_owner->show();
    }
    // Destroys the owner, and with it every window opened under it, before the shared skin state
    // is reset and the base environment is torn down.
    void TearDown() override {
        m_owner.reset();
        CurrentSkin() = SkinState{};
        TestEnvironment::TearDown();
    }
    // The window is a child of the owner, which deletes it.
    TitleResultsWindow* open(const QList<ResultEntry>& results = kResults) {
        auto* window = new TitleResultsWindow(results, m_owner.get());
        window->show();
        return window;
    }
    // Reports a missing object name as a failure that includes the name.
    template <typename T = QWidget>
    static T* child(QWidget* window, const char* name) {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QTreeWidget* list(QWidget* window) { return child<QTreeWidget>(window, "lstTitles"); }
    // Sends the activation event directly, so activation behaviour (focus returning to the list,
    // placement being restored) runs without depending on the window manager.
    static void activate(QWidget* window) {
        QEvent activation(QEvent::WindowActivate);
        QApplication::sendEvent(window, &activation);
    }

    // Holds the owner; each window is deleted with it in TearDown.
    std::unique_ptr<QWidget> m_owner;
};

// Checks the window's name, caption, modality, controls, rows, initial selection and colours as it
// first opens.
TEST_F(TitleResultsTest, OpensOnTheResultsWithTheFirstSelectedInTheSkinsColours) {
    TitleResultsWindow* window = open();
    EXPECT_EQ(window->objectName(), QStringLiteral("frmFndTitle2"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Title Search"));
    EXPECT_TRUE(window->isModal());
    EXPECT_FALSE(window->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(child<QLabel>(window, "lTitles")->text(), QStringLiteral("Select DVD:"));
    EXPECT_EQ(child<QPushButton>(window, "cmdInsert")->text(), QStringLiteral("&Insert"));
    EXPECT_EQ(child<QPushButton>(window, "cmdCancel")->text(), QStringLiteral("&Cancel"));

    QTreeWidget* titles = list(window);
    ASSERT_EQ(titles->columnCount(), 2);
    EXPECT_EQ(titles->headerItem()->text(0), QStringLiteral("URL"));
    EXPECT_EQ(titles->headerItem()->text(1), QStringLiteral("Title"));
    // The address column exists for the chosen entry but is hidden from view.
    EXPECT_TRUE(titles->isColumnHidden(0));
    ASSERT_EQ(titles->topLevelItemCount(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(titles->topLevelItem(row)->text(0), kResults[row].address);
        EXPECT_EQ(titles->topLevelItem(row)->text(1), kResults[row].text);
    }
    EXPECT_EQ(titles->currentItem(), titles->topLevelItem(0));
    EXPECT_TRUE(titles->topLevelItem(0)->isSelected());

    const SkinState& skin = CurrentSkin();
    EXPECT_EQ(child<QLabel>(window, "lTitles")->palette().color(QPalette::WindowText),
              SkinColorToQColor(skin.SkinHeadingColor));
    EXPECT_EQ(titles->palette().color(QPalette::Text), SkinColorToQColor(skin.SkinTextColor));
    EXPECT_EQ(titles->palette().color(QPalette::Base), SkinColorToQColor(skin.SkinBackColor));

    // Focus is moved to Cancel first, so the check after activation shows that activation itself
    // returns focus to the list.
    child(window, "cmdCancel")->setFocus();
    activate(window);
    EXPECT_EQ(window->focusWidget(), titles);
}

// Every way of inserting must take the current row, which is row 1 here, close the window, accept
// it, and expose that row's address and text.
TEST_F(TitleResultsTest, InsertTakesTheSelectedRowByButtonDoubleClickOrEnter) {
    const std::vector<std::pair<const char*, std::function<void(TitleResultsWindow*)>>> ways = {
        {"button", [](TitleResultsWindow* w) { child<QPushButton>(w, "cmdInsert")->click(); }},
        {"double click",
         [](TitleResultsWindow* w) {
             QTreeWidget* titles = list(w);
             const QRect row = titles->visualItemRect(titles->currentItem());
             // The single click makes the row under the pointer current before the double click on
             // the same point.
             QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, row.center());
             QTest::mouseDClick(titles->viewport(), Qt::LeftButton, {}, row.center());
         }},
        {"Enter", [](TitleResultsWindow* w) { QTest::keyClick(list(w), Qt::Key_Return); }},
    };
    // A new window is opened for each way, because inserting closes the previous one.
    for (const auto& [way, insert] : ways) {
        SCOPED_TRACE(way);
        TitleResultsWindow* window = open();
        list(window)->setCurrentItem(list(window)->topLevelItem(1));
        insert(window);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->result(), QDialog::Accepted);
        ASSERT_TRUE(window->chosen().has_value());
        EXPECT_EQ(window->chosen()->address, kResults[1].address);
        EXPECT_EQ(window->chosen()->text, kResults[1].text);
    }
}

TEST_F(TitleResultsTest, CancelAndClosingChooseNothing) {
    TitleResultsWindow* window = open();
    child<QPushButton>(window, "cmdCancel")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->chosen().has_value());

    window = open();
    window->close();
    EXPECT_FALSE(window->chosen().has_value());

    // Nothing selected: Insert does nothing and the window stays.
    window = open();
    // With the current item still set but no selection, Insert is a no-op, which shows that only a
    // selected row counts.
    list(window)->clearSelection();
    child<QPushButton>(window, "cmdInsert")->click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->chosen().has_value());
}

// Placement is written in twips, converted with the owner's logical DPI, whenever the window
// closes. Here the close is caused by Insert.
TEST_F(TitleResultsTest, PlacementIsSavedOnEveryCloseAndRestoredOnActivation) {
    const int dpiX = m_owner->logicalDpiX();
    const int dpiY = m_owner->logicalDpiY();
    TitleResultsWindow* window = open();
    window->resize(500, 320);
    window->move(40, 50);
    child<QPushButton>(window, "cmdInsert")->click();

    EXPECT_EQ(ReadSetting(QStringLiteral("WinFnd2State")), QStringLiteral("0"));
    EXPECT_EQ(ReadSetting(QStringLiteral("WinFnd2Width")),
              QString::number(PixelsToTwips(500, dpiX)));
    EXPECT_EQ(ReadSetting(QStringLiteral("WinFnd2Height")),
              QString::number(PixelsToTwips(320, dpiY)));
    EXPECT_EQ(ReadSetting(QStringLiteral("WinFnd2Left")), QString::number(PixelsToTwips(40, dpiX)));
    EXPECT_EQ(ReadSetting(QStringLiteral("WinFnd2Top")), QString::number(PixelsToTwips(50, dpiY)));

    // A value that is not a number leaves its dimension as it was.
    WriteSetting(QStringLiteral("WinFnd2Height"), QStringLiteral("tall"));
    window = open();
    const int firstHeight = window->height();
    activate(window);
    // The width is compared through the same twips round trip it was saved with, because
    // converting to twips and back can round away from 500.
    EXPECT_EQ(window->width(), TwipsToPixels(PixelsToTwips(500, dpiX), dpiX));
    EXPECT_EQ(window->height(), firstHeight);
    EXPECT_EQ(window->pos(), QPoint(40, 50));
    // The close after restoring rewrites the height with the height actually in use, replacing the
    // non-numeric value.
    window->reject();
    EXPECT_EQ(ReadSetting(QStringLiteral("WinFnd2Height")),
              QString::number(PixelsToTwips(firstHeight, dpiY)));

    // A window that closed in another state opens where it opens.
    WriteSetting(QStringLiteral("WinFnd2State"), QStringLiteral("2"));
    // Had the saved placement been applied, 9000 twips would change the width, so an unchanged
    // size shows that none of it was restored.
    WriteSetting(QStringLiteral("WinFnd2Width"), QStringLiteral("9000"));
    window = open();
    const QSize first = window->size();
    activate(window);
    EXPECT_EQ(window->size(), first);
}

// All positions are relative to the contents rectangle, which lies inside the skin's frame.
TEST_F(TitleResultsTest, ResizingPlacesTheControlsAndSnapsBackWhenTooSmall) {
    TitleResultsWindow* window = open();
    window->resize(500, 320);
    const QRect inner = window->contentsRect();
    const QPoint origin = inner.topLeft();
    const int w = inner.width(), h = inner.height();
    // Inside the skin's frame, below its caption band.
    EXPECT_EQ(child(window, "lTitles")->pos(), origin + QPoint(7, 6));
    EXPECT_EQ(child(window, "cmdCancel")->pos(), origin + QPoint(w - 94, h - 43));
    EXPECT_EQ(child(window, "cmdInsert")->pos(), origin + QPoint(w - 190, h - 43));
    EXPECT_EQ(list(window)->geometry(), QRect(origin + QPoint(7, 25), QSize(w - 15, h - 70)));
    // The title column takes the list's width minus 22.
    EXPECT_EQ(list(window)->header()->sectionSize(1), w - 15 - 22);

    const QRect listBefore = list(window)->geometry();
    const int dpiX = window->logicalDpiX();
    const int dpiY = window->logicalDpiY();
    // A height of 40 or a width of 60 is too small, and either one snaps the whole frame to the
    // snap size converted from twips.
    for (const QSize tooSmall : {QSize(500, 40), QSize(60, 320)}) {
        window->resize(tooSmall);
        EXPECT_EQ(window->frameGeometry().size(), QSize(TwipsToPixels(kSnapWidthTwips, dpiX),
                                                        TwipsToPixels(kSnapHeightTwips, dpiY)));
    }
    // The snap size itself places the controls again.
    EXPECT_NE(list(window)->geometry(), listBefore);
    EXPECT_EQ(list(window)->width(), window->contentsRect().width() - 15);

    // An empty list keeps its column widths.
    TitleResultsWindow* empty = open({});
    const int titleWidth = list(empty)->header()->sectionSize(1);
    empty->resize(600, 400);
    EXPECT_EQ(list(empty)->header()->sectionSize(1), titleWidth);
}

// LayOut gives nothing when either dimension is 100 or less. For 101×101, the list is 7,25 with
// size 101−15=86 by 101−70=31, and the title column is 86−22=64. For 400×300, Cancel sits at
// 400−94=306, 300−43=257 and the Insert button at 400−190=210.
TEST_F(TitleResultsTest, LayoutRule) {
    EXPECT_FALSE(LayOut(QSize(100, 300)).has_value());
    EXPECT_FALSE(LayOut(QSize(300, 100)).has_value());
    const std::optional<Layout> narrow = LayOut(QSize(101, 101));
    ASSERT_TRUE(narrow.has_value());
    EXPECT_EQ(narrow->list, QRect(7, 25, 86, 31));
    EXPECT_EQ(narrow->titleWidth, 64);
    const std::optional<Layout> wide = LayOut(QSize(400, 300));
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ(wide->cancel, QRect(QPoint(306, 257), kButtonSize));
    EXPECT_EQ(wide->go, QRect(QPoint(210, 257), kButtonSize));
}

TEST_F(TitleResultsTest, RemoteArrowsMoveTheFocusOutOfTheList) {
    // With the remote setting on, Left and Right move focus out of the list. With it off, Right
    // leaves focus where it was.
    WriteSetting(setting::Remote, QStringLiteral("1"));
    TitleResultsWindow* window = open();
    window->activateWindow();
    // These keys act on the application's focus, so the window must really be active, not just
    // have received an activation event.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTreeWidget* titles = list(window);
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left}) {
        titles->setFocus();
        QTest::keyClick(titles, key);
        EXPECT_NE(QApplication::focusWidget(), titles) << key;
    }
    WriteSetting(setting::Remote, QStringLiteral("0"));
    titles->setFocus();
    QTest::keyClick(titles, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), titles);
}

TEST_F(TitleResultsTest, RunnerInPlaceAnswersTheWindow) {
    int runs = 0;
    // The replacement runner stands in for the modal run and answers at once with insertSelected,
    // which takes the first row, selected by default.
    const TitleResultsRunner previous = SetTitleResultsRunner([&](TitleResultsWindow& window) {
        ++runs;
        window.insertSelected();
    });
    TitleResultsWindow window(kResults, m_owner.get());
    RunTitleResultsWindow(window);
    // The previous runner is restored before any ASSERT, since an early return after a failed
    // ASSERT would otherwise leave the replacement in place.
    SetTitleResultsRunner(previous);
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(window.chosen().has_value());
    EXPECT_EQ(window.chosen()->text, kResults[0].text);
}

}  // namespace
