/*
 * Checks the lending history list and the rules beside it: the SQL statements for checking in,
 * returning a disc and deleting, the mapping from column headings to sort keys, and the window
 * layout worked out from a client size. A fixture fills a catalogue with four discs and five
 * loans, three of them still open. It loads them into a HistoryList that shows dates in the US
 * English short form. The tests drive sorting, check-in and deletion by row number, then read the
 * database back with raw queries. They check that loans and their discs change together, and that
 * a failure stops the work partway with the list matching the file.
 */
#include "lending/historylist.h"

#include "cataloguefixture.h"

#include <QItemSelectionModel>

namespace {

using namespace history;

// Each statement carries its SQL text and its bound values in order: for a check-in, the date
// comes first and the row id second. The date stays a QDate rather than text.
TEST(HistoryRules, StatementsNameRowsByNumberAndBindDatesAsDates) {
    EXPECT_EQ(CheckInStatement(12, QDate(2026, 1, 5)),
              (BoundSql{QStringLiteral("UPDATE history SET chkin = ? WHERE id = ?"),
                        {QDate(2026, 1, 5), 12}}));
    EXPECT_EQ(CheckInStatement(7, QDate(2003, 10, 15)),
              (BoundSql{QStringLiteral("UPDATE history SET chkin = ? WHERE id = ?"),
                        {QDate(2003, 10, 15), 7}}));
    // Returning a disc clears both its out date and its borrower in one statement.
    EXPECT_EQ(
        ReturnDiscStatement(40),
        (BoundSql{QStringLiteral("UPDATE dvd SET out = NULL, outto = NULL WHERE id = ?"), {40}}));
    EXPECT_EQ(DeleteStatement(3),
              (BoundSql{QStringLiteral("DELETE FROM history WHERE id = ?"), {3}}));
}

// Only headings that have a sort key map to a column, and the match is case sensitive, so "out"
// gives -1 just as "ID" does. Out and In sort by their key columns, not by the shown short dates.
TEST(HistoryRules, HeadingsSortByTheirKeys) {
    EXPECT_EQ(SortColumnOfHeading(QStringLiteral("Title")), TitleColumn);
    EXPECT_EQ(SortColumnOfHeading(QStringLiteral("Name")), NameColumn);
    EXPECT_EQ(SortColumnOfHeading(QStringLiteral("Out")), OutKeyColumn);
    EXPECT_EQ(SortColumnOfHeading(QStringLiteral("In")), InKeyColumn);
    EXPECT_EQ(SortColumnOfHeading(QStringLiteral("ID")), -1);
    EXPECT_EQ(SortColumnOfHeading(QStringLiteral("out")), -1);
}

TEST(HistoryRules, ButtonsKeepToTheBottomRightAndTheListFillsTheRest) {
    // For a 400 by 340 area, Close sits 94 from the right and 43 from the bottom, at (306, 297),
    // and each further button sits 96 further left. The list starts at (7, 25) and is 15 narrower
    // and 75 lower than the area, giving 385 by 265.
    const Layout layout = LayOut(QSize(400, 340));
    EXPECT_EQ(layout.close.topLeft(), QPoint(306, 297));
    EXPECT_EQ(layout.remove.topLeft(), QPoint(210, 297));
    EXPECT_EQ(layout.checkIn.topLeft(), QPoint(114, 297));
    ASSERT_TRUE(layout.list.has_value());
    EXPECT_EQ(*layout.list, QRect(7, 25, 385, 265));
    EXPECT_EQ(layout.titleWidth, 154);  // 40 % of the list
    EXPECT_EQ(layout.nameWidth, 69);    // 18 %
    EXPECT_EQ(layout.dateWidth, 69);
    // Dates wider than 18 %: they take what they need, Title and Name share the rest.
    const Layout wideDates = LayOut(QSize(400, 340), 90);
    // With a date width of 90, both dates take 90. The 94 % share is 385 * 94 / 100 = 361, which
    // leaves 181. That is split 40 to 18 between Title and Name, so Title gets 181 * 40 / 58 = 124
    // and Name the remaining 57.
    EXPECT_EQ(wideDates.dateWidth, 90);
    EXPECT_EQ(wideDates.titleWidth, (361 - 180) * 40 / 58);
    EXPECT_EQ(wideDates.titleWidth + wideDates.nameWidth + 2 * 90, 361);  // 94 %
    // A date width below the 18 % share is raised to it, so 60 gives 69.
    EXPECT_EQ(LayOut(QSize(400, 340), 60).dateWidth, 69);
    // Too narrow or too low: the list keeps its place and widths.
    EXPECT_FALSE(LayOut(QSize(111, 340)).list.has_value());
    EXPECT_FALSE(LayOut(QSize(400, 36)).list.has_value());
    // The limits are exact: a width of 111 or a height of 36 gives no list rectangle, while 112 by
    // 37 gives one.
    EXPECT_TRUE(LayOut(QSize(112, 37)).list.has_value());
}

// Four discs, three of them marked out in the dvd table, and five loans inserted oldest first, so
// ids rise with the out date. The model loads only after the catalogue is opened.
class HistoryListTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        // The column list and value list go straight into the disc's insert, marking Heat as out
        // to Ann on the day of its newest loan.
        m_heat = addDisc(QStringLiteral("Heat"), 1995, QStringLiteral("out, outto"),
                         QStringLiteral("'2026-01-10', 'Ann'"));
        m_alien = addDisc(QStringLiteral("Alien"), 1979);
        // The apostrophe in the borrower is doubled here because the text is spliced into SQL.
        m_list = addDisc(QStringLiteral("Schindler's List"), 1993, QStringLiteral("out, outto"),
                         QStringLiteral("'2025-12-01', 'O''Neil'"));
        m_zulu = addDisc(QStringLiteral("Zulu"), 1964, QStringLiteral("out, outto"),
                         QStringLiteral("'2025-11-20', 'Cy'"));
        // Oldest first; the list opens newest first.
        m_alienLoan = loan("Alien (1979)", "bob", "2024-03-02", "'2024-03-09'", m_alien);
        // Heat has a returned earlier loan and an open newer one, so a test can tell whether
        // touching one loan changes the disc the other holds.
        m_heatEarlier = loan("Heat (1995)", "Ann", "2025-06-01", "'2025-06-04'", m_heat);
        m_zuluLoan = loan("Zulu (1964)", "Cy", "2025-11-20", "NULL", m_zulu);
        m_listLoan = loan("Schindler's List (1993)", "O'Neil", "2025-12-01", "NULL", m_list);
        m_heatLoan = loan("Heat (1995)", "Ann", "2026-01-10", "NULL", m_heat);
        OpenCatalogue(m_catalogue);
        ASSERT_TRUE(m_catalogue.isAvailable());
        ASSERT_TRUE(m_model.load(m_catalogue.connection()).isOk());
    }

    // Inserts one history row. Title and name are spliced in with their apostrophes doubled. The
    // out date is quoted as given, and the in value is used as raw SQL, so callers pass a quoted
    // date or NULL. Returns the new row's id, which is the largest id in history.
    qint64 loan(const char* title, const char* name, const char* out, const char* in,
                qint64 dvdId) {
        QString quotedTitle = QString::fromUtf8(title);
        QString quotedName = QString::fromUtf8(name);
        quotedTitle.replace(QLatin1Char('\''), QStringLiteral("''"));
        quotedName.replace(QLatin1Char('\''), QStringLiteral("''"));
        runRaw(QStringLiteral("INSERT INTO history (title, chkname, chkout, chkin, dvdid) VALUES "
                              "('%1', '%2', '%3', %4, %5)")
                   .arg(quotedTitle, quotedName, QString::fromUtf8(out), QString::fromUtf8(in))
                   .arg(dvdId));
        return queryRaw(QStringLiteral("SELECT max(id) FROM history")).toLongLong();
    }
    // Reads a disc's out date and borrower as "date|name", with '-' for NULL, so "-|-" means the
    // disc is back in.
    QString discOut(qint64 id) {
        return queryRaw(QStringLiteral("SELECT coalesce(out, '-') || '|' || coalesce(outto, '-') "
                                       "FROM dvd WHERE id = %1")
                            .arg(id));
    }
    // Gives the loan's check-in date, or "OUT" while it is NULL.
    QString returned(qint64 loanId) {
        return queryRaw(
            QStringLiteral("SELECT coalesce(chkin, 'OUT') FROM history WHERE id = %1").arg(loanId));
    }
    // The list's rows by their ids, top to bottom.
    std::vector<qint64> ids() const {
        std::vector<qint64> result;
        for (int row = 0; row < m_model.rowCount(); ++row)
            result.push_back(m_model.text(row, IdColumn).toLongLong());
        return result;
    }
    // Finds a loan's current row by its id text, or -1 when it is not listed. Tests call it after
    // every sort, because rows move.
    int rowOf(qint64 loanId) const {
        for (int row = 0; row < m_model.rowCount(); ++row)
            if (m_model.text(row, IdColumn) == QString::number(loanId)) return row;
        return -1;
    }

    // No parent, and a fixed US English locale, so short dates read as M/d/yy whatever the
    // machine's locale is.
    HistoryList m_model{nullptr, QLocale(QLocale::English, QLocale::UnitedStates)};
    qint64 m_heat = 0, m_alien = 0, m_list = 0, m_zulu = 0;
    qint64 m_alienLoan = 0, m_heatEarlier = 0, m_zuluLoan = 0, m_listLoan = 0, m_heatLoan = 0;
};

TEST_F(HistoryListTest, ListsEveryLoanNewestFirstWithDatesAndKeys) {
    // Opened newest first by out date, so the ids are the reverse of the insert order.
    EXPECT_EQ(ids(), std::vector<qint64>(
                         {m_heatLoan, m_listLoan, m_zuluLoan, m_heatEarlier, m_alienLoan}));
    EXPECT_EQ(m_model.columnCount(), ColumnCount);
    QStringList headings;
    for (int column = 0; column < ColumnCount; ++column)
        headings << m_model.headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(headings,
              QStringList({QStringLiteral("ID"), QStringLiteral("Title"), QStringLiteral("Name"),
                           QStringLiteral("Out"), QStringLiteral("OutS"), QStringLiteral("In"),
                           QStringLiteral("InS"), QStringLiteral("DVDID")}));

    // Joins every column of a loan's row with '|' so the whole row is compared at once.
    const auto cells = [this](qint64 loanId) {
        QStringList texts;
        for (int column = 0; column < ColumnCount; ++column)
            texts << m_model.index(rowOf(loanId), column).data().toString();
        return texts.join(QLatin1Char('|'));
    };
    // The Out and In keys are the dates as yyyyMMdd digits, beside their short forms.
    EXPECT_EQ(cells(m_alienLoan),
              QStringLiteral("%1|Alien (1979)|bob|3/2/24|20240302|3/9/24|20240309|%2")
                  .arg(m_alienLoan)
                  .arg(m_alien));
    // An open loan shows "OUT" both as its In text and as its In key.
    EXPECT_EQ(cells(m_listLoan),
              QStringLiteral("%1|Schindler's List (1993)|O'Neil|12/1/25|20251201|OUT|OUT|%2")
                  .arg(m_listLoan)
                  .arg(m_list));
    EXPECT_TRUE(m_model.isOpenLoan(rowOf(m_listLoan)));
    EXPECT_FALSE(m_model.isOpenLoan(rowOf(m_alienLoan)));
}

TEST_F(HistoryListTest, MissingValuesGiveEmptyTextsAndAnUnreadableReturnIsAnOpenLoan) {
    // Adds a row with every field NULL and a check-in text that is not a date. It is written after
    // the fixture's load, so the model is loaded again.
    runRaw(
        QStringLiteral("INSERT INTO history (title, chkname, chkout, chkin, dvdid) VALUES "
                       "(NULL, NULL, NULL, 'soon', NULL)"));
    const qint64 odd = queryRaw(QStringLiteral("SELECT max(id) FROM history")).toLongLong();
    ASSERT_TRUE(m_model.load(m_catalogue.connection()).isOk());
    const int row = rowOf(odd);
    ASSERT_GE(row, 0);
    for (const Column column : {TitleColumn, NameColumn, OutColumn, OutKeyColumn, DvdIdColumn})
        EXPECT_EQ(m_model.text(row, column), QString()) << column;
    // An unreadable check-in counts as open, the same as NULL.
    EXPECT_EQ(m_model.text(row, InColumn), QStringLiteral("OUT"));
    // Without a disc there is none to return; the loan itself is still checked in.
    ASSERT_TRUE(m_model.checkIn({row}, m_catalogue.connection(), QDate(2026, 2, 1)).isOk());
    // The check-in date given to checkIn is stored in yyyy-MM-dd form.
    EXPECT_EQ(returned(odd), QStringLiteral("2026-02-01"));
}

TEST_F(HistoryListTest, EveryHeadingClickReversesTheOrder) {
    // Opens newest first: the first click on Out sorts ascending, the second descending.
    m_model.sortByHeading(QStringLiteral("Out"));
    // Before the first click the list is descending by Out, so the click turns it ascending,
    // oldest out first.
    EXPECT_EQ(m_model.sortOrder(), Qt::AscendingOrder);
    EXPECT_EQ(ids(), std::vector<qint64>(
                         {m_alienLoan, m_heatEarlier, m_zuluLoan, m_listLoan, m_heatLoan}));
    m_model.sortByHeading(QStringLiteral("Out"));
    EXPECT_EQ(ids(), std::vector<qint64>(
                         {m_heatLoan, m_listLoan, m_zuluLoan, m_heatEarlier, m_alienLoan}));
    // Another column also turns the order round: Name ascending, letter case aside, ties in
    // the order they had.
    m_model.sortByHeading(QStringLiteral("Name"));
    // Name sorts ascending without regard to case: Ann, Ann, bob, Cy, O'Neil. The two Ann loans
    // keep the newest-first order the previous sort left them in.
    EXPECT_EQ(m_model.sortColumn(), NameColumn);
    EXPECT_EQ(ids(), std::vector<qint64>(
                         {m_heatLoan, m_heatEarlier, m_alienLoan, m_zuluLoan, m_listLoan}));
    // In, descending: open loans before every date.
    m_model.sortByHeading(QStringLiteral("In"));
    EXPECT_EQ(m_model.sortColumn(), InKeyColumn);
    // The three open loans keep their Name order among themselves (Ann, Cy, O'Neil), then come the
    // returned ones by date, newest first.
    EXPECT_EQ(ids(), std::vector<qint64>(
                         {m_heatLoan, m_zuluLoan, m_listLoan, m_heatEarlier, m_alienLoan}));
    // Headings without a key change nothing.
    m_model.sortByHeading(QStringLiteral("ID"));
    // A heading with no key changes neither the column nor the order.
    EXPECT_EQ(m_model.sortColumn(), InKeyColumn);
    EXPECT_EQ(m_model.sortOrder(), Qt::DescendingOrder);
}

// One row is selected as a whole row and a different row is made current. After the Title sort,
// both must follow their loans to their new row numbers.
TEST_F(HistoryListTest, SortingKeepsTheSelectionOnItsRows) {
    QItemSelectionModel selection(&m_model);
    selection.select(m_model.index(rowOf(m_zuluLoan), 0),
                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection.setCurrentIndex(m_model.index(rowOf(m_alienLoan), 0), QItemSelectionModel::NoUpdate);
    m_model.sortByHeading(QStringLiteral("Title"));
    ASSERT_EQ(selection.selectedRows().size(), 1);
    EXPECT_EQ(selection.selectedRows().first().row(), rowOf(m_zuluLoan));
    EXPECT_EQ(selection.currentIndex().row(), rowOf(m_alienLoan));
}

TEST_F(HistoryListTest, CheckInReturnsTheOpenLoansChosenAndTheirDiscsOnly) {
    // A fixed date stands for today, so the stored check-in dates are known.
    const QDate today(2026, 1, 15);
    // Two open loans and a returned one chosen; the open loan of Heat is not.
    const Status status =
        m_model.checkIn({rowOf(m_listLoan), rowOf(m_heatEarlier), rowOf(m_zuluLoan)},
                        m_catalogue.connection(), today);
    ASSERT_TRUE(status.isOk()) << qPrintable(status.error().description);
    EXPECT_EQ(returned(m_listLoan), QStringLiteral("2026-01-15"));
    EXPECT_EQ(returned(m_zuluLoan), QStringLiteral("2026-01-15"));
    // A loan already returned keeps its own date even when it is chosen.
    EXPECT_EQ(returned(m_heatEarlier), QStringLiteral("2025-06-04"));
    EXPECT_EQ(returned(m_heatLoan), QStringLiteral("OUT"));
    EXPECT_EQ(discOut(m_list), QStringLiteral("-|-"));
    EXPECT_EQ(discOut(m_zulu), QStringLiteral("-|-"));
    // Heat's open loan was not chosen, so its disc stays out to Ann.
    EXPECT_EQ(discOut(m_heat), QStringLiteral("2026-01-10|Ann"));
    // The names with apostrophes are left as they were.
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT title || '|' || chkname FROM history WHERE id = %1")
                           .arg(m_listLoan)),
              QStringLiteral("Schindler's List (1993)|O'Neil"));

    // The model changes in place: the checked-in row shows the new date in short form and as its
    // key without a reload.
    EXPECT_EQ(m_model.text(rowOf(m_listLoan), InColumn), QStringLiteral("1/15/26"));
    EXPECT_EQ(m_model.text(rowOf(m_listLoan), InKeyColumn), QStringLiteral("20260115"));
    EXPECT_EQ(m_model.text(rowOf(m_heatEarlier), InColumn), QStringLiteral("6/4/25"));
    // Sorted by In, the returned loans sit among the other dates and the open loan last.
    m_model.sortByHeading(QStringLiteral("In"));
    // The open loan comes last in ascending order. List and Zulu were returned on the same day and
    // keep the order the sort found them in, list above Zulu.
    ASSERT_EQ(m_model.sortOrder(), Qt::AscendingOrder);
    EXPECT_EQ(ids(), std::vector<qint64>(
                         {m_alienLoan, m_heatEarlier, m_listLoan, m_zuluLoan, m_heatLoan}));
}

TEST_F(HistoryListTest, CheckInChoosesItsRowsBeforeTheListIsSortedAgain) {
    // Sorted by In ascending, each returned loan would move up among the dates.
    m_model.sortByHeading(QStringLiteral("In"));
    // Row numbers are taken once, before the call, and here they are the last three rows. All
    // three loans end up returned, so the rows were matched to loans as they stood when chosen.
    ASSERT_TRUE(m_model
                    .checkIn({rowOf(m_heatLoan), rowOf(m_listLoan), rowOf(m_zuluLoan)},
                             m_catalogue.connection(), QDate(2026, 1, 15))
                    .isOk());
    for (const qint64 loanId : {m_heatLoan, m_listLoan, m_zuluLoan})
        EXPECT_EQ(returned(loanId), QStringLiteral("2026-01-15")) << loanId;
    for (const qint64 disc : {m_heat, m_list, m_zulu})
        EXPECT_EQ(discOut(disc), QStringLiteral("-|-")) << disc;
}

TEST_F(HistoryListTest, DeleteFreesOnlyTheDiscOfAnOpenLoan) {
    // Heat's returned loan, while Heat is out on a newer one, and Zulu's open loan.
    const Status status =
        m_model.remove({rowOf(m_heatEarlier), rowOf(m_zuluLoan)}, m_catalogue.connection());
    ASSERT_TRUE(status.isOk()) << qPrintable(status.error().description);
    // Deleted rows leave the model at once, and the rest keep their newest-first order.
    EXPECT_EQ(ids(), std::vector<qint64>({m_heatLoan, m_listLoan, m_alienLoan}));
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM history WHERE id IN (%1, %2)")
                           .arg(m_heatEarlier)
                           .arg(m_zuluLoan)),
              QStringLiteral("0"));
    // Removing Heat's returned loan leaves Heat out on its newer loan.
    EXPECT_EQ(discOut(m_heat), QStringLiteral("2026-01-10|Ann"));
    // Removing Zulu's open loan brings its disc back in.
    EXPECT_EQ(discOut(m_zulu), QStringLiteral("-|-"));
    EXPECT_EQ(discOut(m_list), QStringLiteral("2025-12-01|O'Neil"));

    // Everything at once.
    ASSERT_TRUE(m_model.remove({0, 1, 2}, m_catalogue.connection()).isOk());
    // Three rows remain, so {0, 1, 2} is every row; both of the open loans among them free their
    // discs.
    EXPECT_EQ(m_model.rowCount(), 0);
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM history")), QStringLiteral("0"));
    EXPECT_EQ(discOut(m_heat), QStringLiteral("-|-"));
    EXPECT_EQ(discOut(m_list), QStringLiteral("-|-"));
}

TEST_F(HistoryListTest, AFailureStopsTheWorkAndLeavesTheLoanWithItsDisc) {
    // Zulu's row cannot be changed: its loan must not be returned without it.
    runRaw(QStringLiteral("CREATE TRIGGER keep_zulu BEFORE UPDATE ON dvd WHEN old.id = %1 "
                          "BEGIN SELECT RAISE(ABORT, 'disc locked'); END")
               .arg(m_zulu));
    // The trigger aborts any update of Zulu's dvd row, so returning Zulu's disc fails.
    const std::vector<int> open{rowOf(m_heatLoan), rowOf(m_listLoan), rowOf(m_zuluLoan)};
    Status status = m_model.checkIn(open, m_catalogue.connection(), QDate(2026, 1, 15));
    ASSERT_FALSE(status.isOk());
    // The database's error text reaches the status description.
    EXPECT_TRUE(status.error().description.contains(QStringLiteral("disc locked")))
        << qPrintable(status.error().description);
    // The rows before it are done, Zulu's is not, in the file and in the list alike.
    EXPECT_EQ(returned(m_heatLoan), QStringLiteral("2026-01-15"));
    // Heat and list come before Zulu among the rows given and are fully done. Zulu's loan stays
    // open because its disc could not be returned with it.
    EXPECT_EQ(returned(m_listLoan), QStringLiteral("2026-01-15"));
    EXPECT_EQ(returned(m_zuluLoan), QStringLiteral("OUT"));
    EXPECT_EQ(discOut(m_zulu), QStringLiteral("2025-11-20|Cy"));
    // The model shows the same state as the file: Heat's row has its new key, and Zulu's row is
    // still open.
    EXPECT_EQ(m_model.text(rowOf(m_heatLoan), InKeyColumn), QStringLiteral("20260115"));
    EXPECT_TRUE(m_model.isOpenLoan(rowOf(m_zuluLoan)));

    // Deleting, last to first: Zulu's open loan stops it, the rows below it are gone.
    status = m_model.remove({0, 1, 2, 3, 4}, m_catalogue.connection());
    // The rows are now Heat, list, Zulu, Heat's earlier loan and Alien. From the bottom, Alien and
    // Heat's earlier loan are deleted, then Zulu's open loan fails on its disc and nothing above
    // it is touched.
    ASSERT_FALSE(status.isOk());
    EXPECT_EQ(ids(), std::vector<qint64>({m_heatLoan, m_listLoan, m_zuluLoan}));
    EXPECT_EQ(queryRaw(QStringLiteral(
                  "SELECT group_concat(id) FROM (SELECT id FROM history ORDER BY id)")),
              QStringLiteral("%1,%2,%3").arg(m_zuluLoan).arg(m_listLoan).arg(m_heatLoan));
    // Zulu's loan and its disc both remain as they were.
    EXPECT_EQ(discOut(m_zulu), QStringLiteral("2025-11-20|Cy"));
    // The connection is left without a change in progress.
    EXPECT_TRUE(m_catalogue.connection().BeginTrans().isOk());
    // A new transaction can begin only if none was left open.
    EXPECT_TRUE(m_catalogue.connection().RollbackTrans().isOk());
}

TEST_F(HistoryListTest, AnUnreadableTableIsReportedWithAnEmptyList) {
    // Renaming the table makes the load's query fail.
    runRaw(QStringLiteral("ALTER TABLE history RENAME TO old_history"));
    const Status status = m_model.load(m_catalogue.connection());
    EXPECT_FALSE(status.isOk());
    // A failed load leaves no rows, not the five loaded before.
    EXPECT_EQ(m_model.rowCount(), 0);
}

}  // namespace
