/*
 * Drives the check-out history window with real clicks and key presses, on top of a shown main
 * window using the test skin. A fixture adds three discs, two of them lent, and optionally their
 * loans, then opens a HistoryWindow whose clock always gives one fixed day. Tests read the list
 * through its model, find widgets by object name and check the database with raw queries. They
 * cover button visibility for the row clicked, check-in and delete, column widths and layout,
 * heading sorts, placement saved in twips, remote-control arrow keys, dates in several locales and
 * the selected row's colours in each skin.
 */
#include "lending/ui/historywindow.h"

#include "itemtips.h"
#include "lending/historylist.h"
#include "mainwindowfixture.h"
#include "shell/programfolder.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "shell/ui/windowplacement.h"
#include "skinnedrows.h"
#include "skins/skinstate.h"
#include "skins/ui/skinnedbutton.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTreeView>

namespace {

using namespace history;

class HistoryWindowTest : public MainWindowFixture {
protected:
    void SetUp() override {
        // Only the catalogue is prepared here; show() brings up the main window later, so a test
        // can add rows first.
        CatalogueFixture::SetUp();
        // The main window opens on Alien, which is lent.
        m_alien = addDisc(QStringLiteral("Alien"), 1979, QStringLiteral("out, outto"),
                          QStringLiteral("'2026-01-10', 'Ann'"));
        // Heat is out to Bo, and Zulu is in.
        m_heat = addDisc(QStringLiteral("Heat"), 1995, QStringLiteral("out, outto"),
                         QStringLiteral("'2025-12-01', 'Bo'"));
        m_zulu = addDisc(QStringLiteral("Zulu"), 1964);
    }
    // Inserts the loans, if asked, before the main window shows. It then clears the messages
    // recorded so far, so a test sees only its own.
    void show(bool withLoans = true) {
        if (withLoans) {
            // Oldest first: Zulu's returned loan, then Heat's and Alien's open ones, so the
            // newest-first list opens on Alien.
            m_zuluLoan = loan("Zulu (1964)", "Cy", "2025-06-01", "'2025-06-09'", m_zulu);
            m_heatLoan = loan("Heat (1995)", "Bo", "2025-12-01", "NULL", m_heat);
            m_alienLoan = loan("Alien (1979)", "Ann", "2026-01-10", "NULL", m_alien);
        }
        UseTestSkin();
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
        services().messages.clear();
    }
    // Unlike the list test's helper, quotes are not doubled here, so texts given to it hold no
    // apostrophe. The in value is raw SQL.
    qint64 loan(const char* title, const char* name, const char* out, const char* in,
                qint64 dvdId) {
        runRaw(QStringLiteral("INSERT INTO history (title, chkname, chkout, chkin, dvdid) VALUES "
                              "('%1', '%2', '%3', %4, %5)")
                   .arg(QString::fromUtf8(title), QString::fromUtf8(name), QString::fromUtf8(out),
                        QString::fromUtf8(in))
                   .arg(dvdId));
        return queryRaw(QStringLiteral("SELECT max(id) FROM history")).toLongLong();
    }
    // The window gets a clock fixed at one day, so the dates Check In writes are known. It is
    // shown at once so that layout and placement run.
    std::unique_ptr<HistoryWindow> open() {
        auto window = std::make_unique<HistoryWindow>(*m_main, m_catalogue,
                                                      [] { return QDate(2026, 1, 15); });
        window->show();
        return window;
    }
    // Looks up a child by object name and records a failure naming it when it is absent. It
    // returns the result either way.
    template <typename T = QWidget>
    static T* child(QWidget& window, const char* name) {
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QTreeView* list(QWidget& window) { return child<QTreeView>(window, "lv"); }
    // Goes by the widget's own hidden flag, so it works even while the window is hidden.
    static bool shown(QWidget& window, const char* name) {
        return !child(window, name)->isHidden();
    }
    static QString cell(QWidget& window, int row, int column) {
        return list(window)->model()->index(row, column).data().toString();
    }
    static int rowOf(QWidget& window, qint64 loanId) {
        const QAbstractItemModel* model = list(window)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (cell(window, row, IdColumn) == QString::number(loanId)) return row;
        return -1;
    }
    // Clicks the centre of the row's Title cell, selecting the row the way a user would.
    static void click(QWidget& window, int row) {
        QTreeView* view = list(window);
        const QRect rect = view->visualRect(view->model()->index(row, TitleColumn));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Clicks the middle of the column's section in the header.
    static void clickHeading(QWidget& window, int column) {
        QHeaderView* header = list(window)->header();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    // Only the out date here, with '-' when the disc is in.
    QString discOut(qint64 id) {
        return queryRaw(QStringLiteral("SELECT coalesce(out, '-') FROM dvd WHERE id = %1").arg(id));
    }

    qint64 m_alien = 0, m_heat = 0, m_zulu = 0;
    qint64 m_zuluLoan = 0, m_heatLoan = 0, m_alienLoan = 0;
};

TEST_F(HistoryWindowTest, AnEmptyHistoryOpensWithoutCheckInAndDelete) {
    ASSERT_NO_FATAL_FAILURE(show(false));
    auto window = open();
    EXPECT_EQ(window->objectName(), QStringLiteral("frmHistory"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Check Out History"));
    EXPECT_EQ(list(*window)->model()->rowCount(), 0);
    EXPECT_FALSE(shown(*window, "cmdIn"));
    EXPECT_FALSE(shown(*window, "cmdDel"));
    EXPECT_TRUE(shown(*window, "cmdCancel"));
    // Opening raised no message.
    EXPECT_TRUE(services().messages.empty());
    QTest::mouseClick(child(*window, "cmdCancel"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(HistoryWindowTest, OpensNewestFirstWithButtonsSetByTheRowClicked) {
    ASSERT_NO_FATAL_FAILURE(show());
    auto window = open();
    QTreeView* view = list(*window);
    ASSERT_EQ(view->model()->rowCount(), 3);
    EXPECT_EQ(cell(*window, 0, TitleColumn), QStringLiteral("Alien (1979)"));
    // Dates follow the default locale's short form.
    EXPECT_EQ(cell(*window, 2, InColumn),
              QLocale().toString(QDate(2025, 6, 9), QLocale::ShortFormat));
    // The keys have no width; the rest share the list's width.
    const QHeaderView* header = view->header();
    for (const int column : {IdColumn, OutKeyColumn, InKeyColumn, DvdIdColumn})
        EXPECT_TRUE(header->isSectionHidden(column)) << column;
    // Out and In take at least 18 % each, more where a date needs it; Title and Name share
    // the rest of 94 % of the list.
    const int dates = header->sectionSize(OutColumn);
    EXPECT_EQ(header->sectionSize(InColumn), dates);
    EXPECT_GE(dates, view->width() * 18 / 100);
    // Allows 2 pixels for the integer rounding of the shares.
    EXPECT_NEAR(header->sectionSize(TitleColumn) + header->sectionSize(NameColumn) + 2 * dates,
                view->width() * 94 / 100, 2);
    const QRect inner = window->contentsRect();
    // The list and the buttons use the same offsets as LayOut. The list sits at (7, 25) inside the
    // contents, 15 narrower and 75 lower. The buttons are 43 up from the bottom and 94, 190 and
    // 286 in from the right.
    EXPECT_EQ(view->geometry(), QRect(inner.topLeft() + QPoint(7, 25),
                                      QSize(inner.width() - 15, inner.height() - 75)));
    const int top = inner.height() - 43;
    EXPECT_EQ(child(*window, "cmdCancel")->pos(),
              inner.topLeft() + QPoint(inner.width() - 94, top));
    EXPECT_EQ(child(*window, "cmdDel")->pos(), inner.topLeft() + QPoint(inner.width() - 190, top));
    EXPECT_EQ(child(*window, "cmdIn")->pos(), inner.topLeft() + QPoint(inner.width() - 286, top));

    struct Button {
        const char* name;
        const char* caption;
    };
    for (const Button& b : {Button{"cmdIn", "&Check In"}, Button{"cmdDel", "&Delete"},
                            Button{"cmdCancel", "&Close"}}) {
        // Each button has its caption with its access key and takes its normal picture from the
        // current skin's btn.jpg, compared at one pixel.
        auto* button = child<SkinnedButton>(*window, b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(
            button->normalPicture().pixelColor(8, 8).rgb(),
            QImage(CurrentSkin().SkinPath + QStringLiteral("btn.jpg")).pixelColor(8, 8).rgb());
    }
    EXPECT_EQ(child(*window, "cmdDel")->toolTip(), QStringLiteral("Delete selected records"));

    // The newest loan is open: Check In shows. A returned loan clicked hides it.
    EXPECT_TRUE(shown(*window, "cmdIn"));
    // Delete shows whenever there is a row; Check In follows whether the current row's loan is
    // open.
    EXPECT_TRUE(shown(*window, "cmdDel"));
    // Zulu's loan is returned, so Check In hides.
    click(*window, rowOf(*window, m_zuluLoan));
    EXPECT_FALSE(shown(*window, "cmdIn"));
    EXPECT_TRUE(shown(*window, "cmdDel"));
    click(*window, rowOf(*window, m_heatLoan));
    EXPECT_TRUE(shown(*window, "cmdIn"));
    EXPECT_TRUE(services().messages.empty());
}

TEST_F(HistoryWindowTest, CheckInReturnsTheSelectedOpenLoansOnly) {
    ASSERT_NO_FATAL_FAILURE(show());
    auto window = open();
    QTreeView* view = list(*window);
    view->setFocus();
    // Ctrl+A selects all three rows, one returned loan among them.
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view->selectionModel()->selectedRows().size(), 3);
    ASSERT_TRUE(shown(*window, "cmdIn"));

    QTest::mouseClick(child(*window, "cmdIn"), Qt::LeftButton);
    EXPECT_EQ(discOut(m_alien), QStringLiteral("-"));
    EXPECT_EQ(discOut(m_heat), QStringLiteral("-"));
    // In id order: Zulu keeps its own date, while Heat and Alien get the fixed day.
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT group_concat(chkin) FROM (SELECT coalesce(chkin, "
                                      "'OUT') AS chkin FROM history ORDER BY id)")),
              QStringLiteral("2025-06-09,2026-01-15,2026-01-15"));
    const QString today = QLocale().toString(QDate(2026, 1, 15), QLocale::ShortFormat);
    EXPECT_EQ(cell(*window, rowOf(*window, m_heatLoan), InColumn), today);
    EXPECT_EQ(cell(*window, rowOf(*window, m_zuluLoan), InColumn),
              QLocale().toString(QDate(2025, 6, 9), QLocale::ShortFormat));
    // The current row's loan is now returned, so Check In hides.
    EXPECT_FALSE(shown(*window, "cmdIn"));
    // The main window learns of it on Close.
    EXPECT_TRUE(m_main->isCheckOutBannerShown());
    // Close refreshes the main window, which drops the banner for Alien's loan.
    QTest::mouseClick(child(*window, "cmdCancel"), Qt::LeftButton);
    EXPECT_FALSE(m_main->isCheckOutBannerShown());
    EXPECT_TRUE(services().messages.empty());
}

TEST_F(HistoryWindowTest, DeletingAnOpenLoanFreesItsDiscOnceClosedWithClose) {
    ASSERT_NO_FATAL_FAILURE(show());
    ASSERT_TRUE(m_main->isCheckOutBannerShown());
    auto window = open();
    // The newest loan (Alien's, the disc the main window shows) is the one selected.
    QTest::mouseClick(child(*window, "cmdDel"), Qt::LeftButton);
    // The deleted loan leaves the list and its disc, Alien, is back in. Heat's open loan keeps its
    // disc out.
    EXPECT_EQ(rowOf(*window, m_alienLoan), -1);
    EXPECT_EQ(discOut(m_alien), QStringLiteral("-"));
    EXPECT_EQ(discOut(m_heat), QStringLiteral("2025-12-01"));
    // The buttons follow the row the list now stands on, Heat's open loan.
    const QModelIndex current = list(*window)->currentIndex();
    ASSERT_TRUE(current.isValid());
    // After the deletion Heat's loan is the current row, and Check In shows for it.
    EXPECT_EQ(cell(*window, current.row(), IdColumn), QString::number(m_heatLoan));
    EXPECT_TRUE(shown(*window, "cmdIn"));

    // The close box leaves the main window as it was; Close shows the disc again.
    window->close();
    // The close box does not refresh the main window, so the banner stays.
    EXPECT_TRUE(m_main->isCheckOutBannerShown());
    window = open();
    QTest::mouseClick(child(*window, "cmdCancel"), Qt::LeftButton);
    EXPECT_FALSE(m_main->isCheckOutBannerShown());
    // The refreshed main window still shows Alien, now not lent.
    EXPECT_EQ(m_main->shownId(), QString::number(m_alien));
}

TEST_F(HistoryWindowTest, HeadingsSortTheOtherWayRoundOnEveryClick) {
    ASSERT_NO_FATAL_FAILURE(show());
    auto window = open();
    // First four letters of each title, top to bottom.
    const auto titles = [&window] {
        QStringList result;
        for (int row = 0; row < 3; ++row) result << cell(*window, row, TitleColumn).left(4);
        return result.join(QLatin1Char(' '));
    };
    ASSERT_EQ(titles(), QStringLiteral("Alie Heat Zulu"));
    clickHeading(*window, OutColumn);
    // The list opened newest first, so the first click on Out sorts ascending.
    EXPECT_EQ(titles(), QStringLiteral("Zulu Heat Alie"));
    clickHeading(*window, OutColumn);
    EXPECT_EQ(titles(), QStringLiteral("Alie Heat Zulu"));
    clickHeading(*window, NameColumn);  // ascending: Ann, Bo, Cy
    // Name sorts ascending after the descending sort. Ann, Bo, Cy happens to match the
    // newest-first order.
    EXPECT_EQ(titles(), QStringLiteral("Alie Heat Zulu"));
    clickHeading(*window, TitleColumn);  // descending
    // Title then flips to descending.
    EXPECT_EQ(titles(), QStringLiteral("Zulu Heat Alie"));
}

TEST_F(HistoryWindowTest, PlacementIsSavedOnClosingAndRestoredOnActivation) {
    ASSERT_NO_FATAL_FAILURE(show());
    // The main window's DPI converts twips to pixels.
    const int dpiX = m_main->logicalDpiX();
    const int dpiY = m_main->logicalDpiY();
    auto window = open();
    // First placed centred on the main window, 5895 twips wide, at least 5000 high.
    EXPECT_EQ(window->width(), TwipsToPixels(5895, dpiX));
    EXPECT_GE(window->frameGeometry().height(), TwipsToPixels(5000, dpiY));
    EXPECT_LE(
        (window->frameGeometry().center() - m_main->frameGeometry().center()).manhattanLength(), 2);

    // Resized to 9000 by 7000 twips and moved, then closed; closing writes the state, size and
    // position in twips.
    window->resize(TwipsToPixels(9000, dpiX), TwipsToPixels(7000, dpiY));
    window->move(40, 50);
    window->close();
    EXPECT_EQ(ReadSetting(QStringLiteral("WinHstState")), QStringLiteral("0"));
    EXPECT_EQ(ReadSetting(QStringLiteral("WinHstWidth")),
              QString::number(PixelsToTwips(window->width(), dpiX)));
    EXPECT_EQ(ReadSetting(QStringLiteral("WinHstHeight")),
              QString::number(PixelsToTwips(window->height(), dpiY)));
    EXPECT_EQ(ReadSetting(QStringLiteral("WinHstLeft")), QString::number(PixelsToTwips(40, dpiX)));
    EXPECT_EQ(ReadSetting(QStringLiteral("WinHstTop")), QString::number(PixelsToTwips(50, dpiY)));

    // An unreadable width falls back to the first width of 5895 twips, while the saved height and
    // position still apply.
    WriteSetting(QStringLiteral("WinHstWidth"), QStringLiteral("wide"));
    window = open();
    QEvent activate(QEvent::WindowActivate);
    // Placement is restored when the window is activated, not when it is built.
    QApplication::sendEvent(window.get(), &activate);
    EXPECT_EQ(window->size(), QSize(TwipsToPixels(5895, dpiX), TwipsToPixels(7000, dpiY)));
    EXPECT_EQ(window->pos(), QPoint(40, 50));
    // Activation also puts the focus on Close.
    EXPECT_EQ(window->focusWidget(), child(*window, "cmdCancel"));

    // Never lower than 5000 twips.
    window->resize(window->width(), 100);
    // Asking for a height of 100 pixels leaves the frame at 5000 twips.
    EXPECT_EQ(window->frameGeometry().height(), TwipsToPixels(5000, dpiY));
}

TEST_F(HistoryWindowTest, RemoteArrowsMoveTheFocusOutOfTheList) {
    ASSERT_NO_FATAL_FAILURE(show());
    // With Remote set to "1", Right and Left leave the list instead of moving within it.
    WriteSetting(setting::Remote, QStringLiteral("1"));
    auto window = open();
    window->activateWindow();
    // Key focus needs the window to be active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTreeView* view = list(*window);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_NE(QApplication::focusWidget(), view);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_NE(QApplication::focusWidget(), view);

    // The same window now keeps Right in the list, so the setting is read after the window opened.
    WriteSetting(setting::Remote, QStringLiteral("0"));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), view);
}

// At its first size the window shows every date whole, in any locale's short form, and
// shortens long titles and names with their whole text as tool tip.
TEST_F(HistoryWindowTest, AtTheFirstSizeDatesShowWholeAndLongNamesHaveTips) {
    // A long name and a title repeated eight times, both far wider than their columns.
    const QString longName = QStringLiteral("Alexandra Papadopoulou-Konstantinidou");
    const QString longTitle = QString(QStringLiteral("Ζορμπάς ο Έλληνας ")).repeated(8);
    // For each locale, two loans are written and a fresh window opens; the main window is shown
    // only on the first pass.
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedKingdom),
                                  QLocale(QLocale::German, QLocale::Germany), QLocale::c()}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        loan("Alien (1979)", "Ann", "2026-12-13", "'2026-12-28'", m_alien);
        runRaw(QStringLiteral("INSERT INTO history (title, chkname, chkout, chkin, dvdid) "
                              "VALUES ('%1', '%2', '2026-09-30', NULL, %3)")
                   .arg(longTitle, longName)
                   .arg(m_heat));
        if (!m_main) show(false);
        auto window = open();
        QTreeView* view = list(*window);
        // A date must fit its text advance plus the focus-frame margin and one pixel on each side.
        const int margin =
            view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QAbstractItemModel* model = view->model();
        ASSERT_EQ(model->rowCount(), 2);
        for (int row = 0; row < model->rowCount(); ++row) {
            for (const int column : {OutColumn, InColumn}) {
                const QModelIndex index = model->index(row, column);
                EXPECT_LE(
                    view->fontMetrics().horizontalAdvance(index.data().toString()) + 2 * margin,
                    view->visualRect(index).width())
                    << index.data().toString().toStdString();
            }
        }
        // The columns fit the view, so no horizontal scroll bar appears.
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
        int row = 0;
        while (row < model->rowCount() && cell(*window, row, NameColumn) != longName) ++row;
        ASSERT_LT(row, model->rowCount());
        for (const int column : {TitleColumn, NameColumn}) {
            const QModelIndex index = model->index(row, column);
            // Both cells are narrower than their text, so it is shortened, and the tool tip gives
            // the whole text.
            ASSERT_GT(view->fontMetrics().horizontalAdvance(index.data().toString()),
                      view->visualRect(index).width());
            EXPECT_EQ(ToolTipAt(*view, index).toStdString(), index.data().toString().toStdString());
        }
        // The window is closed and the history emptied, so the next locale starts with only its
        // two new loans.
        window.reset();
        runRaw(QStringLiteral("DELETE FROM history"));
    }
    // The default locale is put back so later tests get the system one.
    QLocale::setDefault(QLocale::system());
}

// The selected row reads in every skin that comes with the program.
TEST_F(HistoryWindowTest, TheSelectedRowReadsInEverySkin) {
    ASSERT_NO_FATAL_FAILURE(show());
    // Points the program folder at the resources shipped with the program, where the skins are.
    PrepareProgramFolder(QStringLiteral(SHELVIO_RESOURCE_DIR));
    // Each call opens a new window for the skin in force and returns a copy of its list's palette;
    // the window is destroyed at the end of that expression.
    ExpectSelectedRowsReadInEverySkin([&] { return list(*open())->palette(); });
}

}  // namespace
