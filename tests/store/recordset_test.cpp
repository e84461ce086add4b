/*
 * Tests Recordset, the row cursor, against five discs that SetUp writes into the catalogue before
 * each test. The tests cover case-folding order and comparison, the column order of SELECT *,
 * moves past both ends, Find, adding, editing, cancelling and deleting rows, forward-only sets,
 * statements that return no rows, SqlQuote and bound values, and refusals. Each test opens its own
 * Recordset on m_connection, which SetUp opens after the discs are written. Results written
 * through a set are checked with the fixture's queryRaw, which reads the stored values apart from
 * the set, so a pending edit that was never written would show there.
 */
#include "cataloguefixture.h"

#include "shell/services.h"
#include "store/adoconnectionmgr.h"
#include "store/recordset.h"
#include "store/sqltext.h"

namespace {

// The id fields hold the ids that addDisc returned, so tests compare rows by id without depending
// on fixed numbers.
class RecordsetTest : public CatalogueFixture {
protected:
    // The base setup runs first, and the connection opens only after all five discs exist, so
    // every set sees all of them.
    void SetUp() override {
        CatalogueFixture::SetUp();
        // Titles chosen so that byte order and catalogue order differ.
        m_alien = addDisc(QStringLiteral("alien"), 1979, QStringLiteral("libid, genre"),
                          QStringLiteral("'12', '~Horror'"));
        // The third argument names extra columns and the fourth gives their SQL values in the same
        // order; purch is stored as year-month-day text, which the date literal and the bound
        // QDate below must both match.
        m_eclair = addDisc(QStringLiteral("Éclair de lune"), 2003, QStringLiteral("libid, purch"),
                           QStringLiteral("'3', '2003-10-15'"));
        m_eden =
            addDisc(QStringLiteral("Eden"), 2003, QStringLiteral("libid"), QStringLiteral("'100'"));
        m_terminator = addDisc(QStringLiteral("Terminator"), 1984, QStringLiteral("price"),
                               QStringLiteral("9.5"));
        // zorro and Terminator get no libid, so the libid <> '' query returns only the other
        // three; Terminator alone has a price, which every sum check relies on.
        m_zorro = addDisc(QStringLiteral("zorro"), 1998);
        m_connection.SetConnectionString(ConnectionStringFor(m_path));
        // A fatal failure here stops the test before its body runs, so each test may assume an
        // open connection.
        ASSERT_TRUE(m_connection.Open().isOk());
    }

    // Opens a keyset set on sql and collects the title of each row in cursor order until EOF.
    std::vector<QString> titlesOf(const QString& sql) {
        Recordset rs;
        const Status status = rs.Open(sql, m_connection, CursorType::Keyset);
        EXPECT_TRUE(status.isOk()) << qPrintable(status.error().description);
        std::vector<QString> titles;
        // Testing status in the loop condition skips reading when Open failed, so the result is
        // then empty and the EXPECT above has already recorded why; MoveNext errors are ignored
        // because IsEOF ends the loop.
        for (; status && !rs.IsEOF(); rs.MoveNext().ignore())
            titles.push_back(rs.Text(QStringLiteral("title")));
        return titles;
    }

    Connection m_connection;
    qint64 m_alien = 0, m_eclair = 0, m_eden = 0, m_terminator = 0, m_zorro = 0;
};

TEST_F(RecordsetTest, OrdersAndComparesTextWithoutLetterCase) {
    const std::vector<QString> ordered = {QStringLiteral("alien"), QStringLiteral("Éclair de lune"),
                                          QStringLiteral("Eden"), QStringLiteral("Terminator"),
                                          QStringLiteral("zorro")};
    // Byte order would give Eden, Terminator, alien, zorro, Éclair de lune; the expected order
    // folds letter case and sorts É with E, so Écl comes before Ede because c comes before d.
    EXPECT_EQ(titlesOf(QStringLiteral("SELECT * FROM dvd ORDER BY title")), ordered);
    EXPECT_EQ(titlesOf(QStringLiteral("SELECT * FROM dvd WHERE title = 'ÉCLAIR DE LUNE'")),
              std::vector<QString>{QStringLiteral("Éclair de lune")});
    EXPECT_EQ(titlesOf(QStringLiteral("SELECT * FROM dvd WHERE title LIKE 'éc%'")),
              std::vector<QString>{QStringLiteral("Éclair de lune")});
    // The month/day/year date literal matches the year-month-day text that SetUp stored.
    EXPECT_EQ(titlesOf(QStringLiteral("SELECT * FROM dvd WHERE purch = #10/15/2003#")),
              std::vector<QString>{QStringLiteral("Éclair de lune")});
    // len puts the libid values '3', '12' and '100' in the order of their lengths 1, 2, 3;
    // ordering by libid text alone would put '100' first.
    EXPECT_EQ(
        titlesOf(QStringLiteral("SELECT * FROM dvd WHERE libid <> '' ORDER BY len(libid), libid")),
        (std::vector<QString>{QStringLiteral("Éclair de lune"), QStringLiteral("alien"),
                              QStringLiteral("Eden")}));
}

TEST_F(RecordsetTest, SelectStarListsColumnsInTheDocumentedOrder) {
    Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM dvd ORDER BY title"), m_connection,
                        CursorType::Keyset)
                    .isOk());
    const QStringList expected = {
        QStringLiteral("id"),        QStringLiteral("title"),   QStringLiteral("year"),
        QStringLiteral("rating"),    QStringLiteral("runtime"), QStringLiteral("ratio"),
        QStringLiteral("stars"),     QStringLiteral("star5"),   QStringLiteral("director"),
        QStringLiteral("synop"),     QStringLiteral("libid"),   QStringLiteral("trailer"),
        QStringLiteral("trailerHW"), QStringLiteral("genre"),   QStringLiteral("owner"),
        QStringLiteral("purch"),     QStringLiteral("price"),   QStringLiteral("special"),
        QStringLiteral("notes"),     QStringLiteral("cover"),   QStringLiteral("out"),
        QStringLiteral("outto")};
    QStringList names;
    for (int i = 0; i < rs.FieldCount(); ++i) names << rs.FieldName(i);
    EXPECT_EQ(names, expected);
    // The set opens on the first row in title order, which is alien; column 0 is id, and column 2
    // is year, read here as text.
    EXPECT_EQ(rs.Value(0).toLongLong(), m_alien);
    EXPECT_EQ(rs.Text(2), QStringLiteral("1979"));
    EXPECT_EQ(rs.Text(QStringLiteral("notes")), QString());  // NULL reads as ""
    EXPECT_TRUE(rs.Value(QStringLiteral("notes")).isNull());
}

TEST_F(RecordsetTest, WalksBothWaysAndStopsJustOutsideTheEnds) {
    Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM dvd ORDER BY title"), m_connection,
                        CursorType::Keyset, LockType::Optimistic)
                    .isOk());
    // Opening puts the cursor on the first row, and AbsolutePosition counts from 1.
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_FALSE(rs.IsBOF());
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    EXPECT_TRUE(rs.MovePrevious().isOk());
    EXPECT_TRUE(rs.IsBOF());
    EXPECT_EQ(rs.AbsolutePosition(), kPositionBOF);
    EXPECT_FALSE(rs.MovePrevious().isOk());  // already before the first row
    EXPECT_TRUE(rs.MoveLast().isOk());
    EXPECT_EQ(rs.Text(QStringLiteral("title")), QStringLiteral("zorro"));
    EXPECT_TRUE(rs.MoveNext().isOk());
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(rs.AbsolutePosition(), kPositionEOF);
    // A move from EOF fails with error number 3021 and leaves no current row, so Text gives an
    // empty string.
    const Status past = rs.MoveNext();
    ASSERT_FALSE(past.isOk());
    EXPECT_EQ(past.error().number, 3021);
    EXPECT_TRUE(rs.Text(QStringLiteral("title")).isEmpty());  // no current row

    struct MoveCase {
        qint64 from, by, position;
    };
    // Each case reaches row from through MoveFirst and Move(from - 1), then moves by. An overshoot
    // stops at an end and still succeeds: from row 4, -19 would be row -15, giving kPositionBOF;
    // from row 2, +10 would be row 12 of 5, giving kPositionEOF. A move by 0 stays on row 3.
    const MoveCase moves[] = {
        {1, 2, 3}, {5, -2, 3}, {4, -19, kPositionBOF}, {2, 10, kPositionEOF}, {3, 0, 3}};
    for (const MoveCase& m : moves) {
        ASSERT_TRUE(rs.MoveFirst().isOk());
        ASSERT_TRUE(rs.Move(m.from - 1).isOk());
        ASSERT_TRUE(rs.Move(m.by).isOk());
        EXPECT_EQ(rs.AbsolutePosition(), m.position) << m.from << " by " << m.by;
    }
    // From past the end, a step back lands on the last row.
    ASSERT_TRUE(rs.MoveLast().isOk());
    ASSERT_TRUE(rs.MoveNext().isOk());
    ASSERT_TRUE(rs.Move(-1).isOk());
    EXPECT_EQ(rs.AbsolutePosition(), 5);
}

// With no rows both flags hold at once, and MoveFirst succeeds without leaving EOF.
TEST_F(RecordsetTest, AnEmptySelectionIsAtBothEndsAtOnce) {
    Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM dvd WHERE year = 1850"), m_connection,
                        CursorType::Keyset)
                    .isOk());
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_TRUE(rs.IsBOF());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_TRUE(rs.MoveFirst().isOk());
    EXPECT_TRUE(rs.IsEOF());
}

TEST_F(RecordsetTest, FindSearchesFromTheFirstRow) {
    Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM dvd WHERE year > 1980 ORDER BY title"),
                        m_connection, CursorType::Keyset, LockType::Optimistic)
                    .isOk());
    // The selection is Éclair de lune, Eden, Terminator, zorro; the cursor starts on the last row
    // so that a match before it shows Find does not search onwards from where it stands.
    ASSERT_TRUE(rs.MoveLast().isOk());
    ASSERT_TRUE(rs.Find(QStringLiteral("title LIKE 'e%'")).isOk());
    EXPECT_EQ(rs.Text(QStringLiteral("title")), QStringLiteral("Eden"));  // é is not e
    ASSERT_TRUE(rs.Find(QStringLiteral("title LIKE 'TER%'")).isOk());
    EXPECT_EQ(rs.Value(QStringLiteral("id")).toLongLong(), m_terminator);
    // The cursor is on Terminator, the third row, when this runs; finding Éclair de lune at
    // position 1 shows each search restarts at the first row.
    ASSERT_TRUE(rs.Find(QStringLiteral("id=") + QString::number(m_eclair)).isOk());
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    // A disc outside the selection (alien is from 1979) is not found.
    ASSERT_TRUE(rs.Find(QStringLiteral("id = ") + QString::number(m_alien)).isOk());
    EXPECT_TRUE(rs.IsEOF());
    // The doubled quote stands for one quote in the criterion; no title matches, which leaves EOF
    // and no error, while the unknown column below is an error.
    ASSERT_TRUE(rs.Find(QStringLiteral("title LIKE 'x''%'")).isOk());
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_FALSE(rs.Find(QStringLiteral("nosuchcolumn = 1")).isOk());
}

TEST_F(RecordsetTest, AddNewAppendsAndTheNewIdIsReadableAfterUpdate) {
    Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM dvd ORDER BY title"), m_connection,
                        CursorType::Keyset, LockType::Optimistic)
                    .isOk());
    // AddNew starts a pending row in EditMode::Add. The text values are converted to the column
    // types, so "12.50" is stored as the number 12.5 and "2001" as the year.
    ASSERT_TRUE(rs.AddNew().isOk());
    EXPECT_EQ(rs.GetEditMode(), EditMode::Add);
    ASSERT_TRUE(rs.SetValue(QStringLiteral("title"), QStringLiteral("Amélie")).isOk());
    ASSERT_TRUE(rs.SetValue(QStringLiteral("year"), QStringLiteral("2001")).isOk());
    ASSERT_TRUE(rs.SetValue(QStringLiteral("purch"), QDate(2024, 2, 29)).isOk());
    ASSERT_TRUE(rs.SetValue(QStringLiteral("price"), QStringLiteral("12.50")).isOk());
    // AppendChunk adds to what the pending field holds: 7 bytes and then 5 bytes give the 12-byte
    // cover checked below.
    ASSERT_TRUE(rs.AppendChunk(QStringLiteral("cover"), QByteArray("\xFF\xD8part1", 7)).isOk());
    ASSERT_TRUE(rs.AppendChunk(QStringLiteral("cover"), QByteArray("part2")).isOk());
    // Update writes the row and keeps it current, so its new id can be read; that id is larger
    // than m_zorro, the last disc SetUp added.
    ASSERT_TRUE(rs.Update().isOk());
    const qint64 id = rs.Value(QStringLiteral("id")).toLongLong();
    EXPECT_GT(id, m_zorro);
    EXPECT_EQ(rs.RecordCount(), 6);
    EXPECT_EQ(rs.AbsolutePosition(), 6);  // joined at the end
    EXPECT_EQ(rs.ActualSize(QStringLiteral("cover")), 12);
    EXPECT_EQ(rs.Bytes(QStringLiteral("cover")), QByteArray("\xFF\xD8part1part2", 12));
    // Text shows a date in month/day/year form without leading zeros, while the file keeps
    // year-month-day text, as the raw query below shows.
    EXPECT_EQ(rs.Text(QStringLiteral("purch")), QStringLiteral("2/29/2024"));
    EXPECT_EQ(queryRaw(QStringLiteral(
                           "SELECT purch || '|' || price || '|' || year FROM dvd WHERE id = %1")
                           .arg(id)),
              QStringLiteral("2024-02-29|12.5|2001"));
    // Requery puts the new disc in its place in the order.
    ASSERT_TRUE(rs.Requery().isOk());
    // After Requery the set is in title order again: alien, Amélie, Éclair de lune and so on,
    // because al sorts before am, so the new disc is at position 2.
    ASSERT_TRUE(rs.Find(QStringLiteral("id=%1").arg(id)).isOk());
    EXPECT_EQ(rs.AbsolutePosition(), 2);
}

TEST_F(RecordsetTest, EditsAreWrittenByUpdateOrByMovingAwayAndDroppedByCancel) {
    Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM dvd ORDER BY title"), m_connection,
                        CursorType::Keyset, LockType::Optimistic)
                    .isOk());
    // Update with a field and a value sets and writes in one call, so the file holds the new star5
    // at once.
    ASSERT_TRUE(rs.Update(QStringLiteral("star5"), 4).isOk());
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT star5 FROM dvd WHERE id = %1").arg(m_alien)),
              QStringLiteral("4"));

    ASSERT_TRUE(rs.SetValue(QStringLiteral("notes"), QStringLiteral("moved away")).isOk());
    EXPECT_EQ(rs.Text(QStringLiteral("notes")),
              QStringLiteral("moved away"));  // the edit shows at once
    // Moving away from a row with a pending edit writes that edit, as the raw query then shows.
    ASSERT_TRUE(rs.MoveNext().isOk());
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT notes FROM dvd WHERE id = %1").arg(m_alien)),
              QStringLiteral("moved away"));

    ASSERT_TRUE(rs.SetValue(QStringLiteral("title"), QStringLiteral("changed")).isOk());
    // CancelUpdate drops the pending edit; the current row is Éclair de lune, reached by the
    // MoveNext above.
    ASSERT_TRUE(rs.CancelUpdate().isOk());
    EXPECT_EQ(rs.Text(QStringLiteral("title")), QStringLiteral("Éclair de lune"));
    // Cancelling an AddNew adds no row and brings back the row that was current before it.
    ASSERT_TRUE(rs.AddNew().isOk());
    ASSERT_TRUE(rs.CancelUpdate().isOk());
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_EQ(rs.Text(QStringLiteral("title")), QStringLiteral("Éclair de lune"));

    // NULLs and type checks.
    ASSERT_TRUE(rs.Update(QStringLiteral("price"), QString()).isOk());
    // A null QString given to Update is stored as NULL and reads back as a null value.
    EXPECT_TRUE(rs.Value(QStringLiteral("price")).isNull());
    // Text that does not convert to the year column is refused with error number 3421; the
    // day-first date below is also refused, which fits the month-first form that Text shows.
    const Status bad = rs.SetValue(QStringLiteral("year"), QStringLiteral("nineteen"));
    ASSERT_FALSE(bad.isOk());
    EXPECT_EQ(bad.error().number, 3421);
    EXPECT_FALSE(rs.SetValue(QStringLiteral("purch"), QStringLiteral("31/12/2003")).isOk());
    EXPECT_FALSE(rs.SetValue(QStringLiteral("nosuchfield"), 1).isOk());
}

TEST_F(RecordsetTest, DeletedRowStaysCurrentUntilTheNextMove) {
    Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM dvd ORDER BY title"), m_connection,
                        CursorType::Keyset, LockType::Optimistic)
                    .isOk());
    // Delete the third disc; the one before it comes back.
    ASSERT_TRUE(rs.Move(2).isOk());
    // Deleting lowers RecordCount at once but keeps the deleted row current, so Text is empty and
    // Field fails until the cursor moves. The row was Eden, third after alien and Éclair de lune.
    ASSERT_TRUE(rs.Delete().isOk());
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_TRUE(rs.Text(QStringLiteral("title")).isEmpty());
    EXPECT_FALSE(rs.Field(QStringLiteral("title")).isOk());
    ASSERT_TRUE(rs.MovePrevious().isOk());
    EXPECT_EQ(rs.Text(QStringLiteral("title")), QStringLiteral("Éclair de lune"));
    // Delete the first; moving back runs past the start.
    ASSERT_TRUE(rs.MoveFirst().isOk());
    ASSERT_TRUE(rs.Delete().isOk());
    // With the first row deleted there is no row before it, so MovePrevious ends at BOF.
    ASSERT_TRUE(rs.MovePrevious().isOk());
    EXPECT_TRUE(rs.IsBOF());
    // After a deletion, the next row is one step on.
    ASSERT_TRUE(rs.MoveFirst().isOk());
    ASSERT_TRUE(rs.Delete().isOk());
    // The remaining rows are Éclair de lune, Terminator and zorro; after Éclair de lune is
    // deleted, MoveNext goes to Terminator, the row that followed it, not one further.
    ASSERT_TRUE(rs.MoveNext().isOk());
    EXPECT_EQ(rs.Text(QStringLiteral("title")), QStringLiteral("Terminator"));
    // Three deletions leave two of the five discs in the file.
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM dvd")), QStringLiteral("2"));
}

TEST_F(RecordsetTest, ForwardOnlySetsReadOnwardsAndSumsAreRead) {
    Recordset list;
    ASSERT_TRUE(
        list.Open(QStringLiteral("SELECT * FROM genre ORDER BY genre"), m_connection).isOk());
    // Open without a cursor type gives a set that reports -1 for RecordCount, moves only forward
    // and refuses edits.
    EXPECT_EQ(list.RecordCount(), -1);
    EXPECT_EQ(list.Text(0), QStringLiteral("Academy Award: Best Actor"));
    EXPECT_FALSE(list.MovePrevious().isOk());
    EXPECT_FALSE(list.MoveLast().isOk());
    EXPECT_FALSE(list.SetValue(0, QStringLiteral("x")).isOk());

    Recordset sum;
    // Terminator is the only disc with a price, so the sum is 9.5.
    ASSERT_TRUE(sum.Open(QStringLiteral("SELECT SUM(price) FROM dvd"), m_connection).isOk());
    EXPECT_DOUBLE_EQ(sum.Value(0).toDouble(), 9.5);
    Recordset count;
    ASSERT_TRUE(
        count
            .Open(QStringLiteral("SELECT Count(*) FROM DVD WHERE id > 0  AND out IS NOT NULL"),
                  m_connection, CursorType::Keyset)
            .isOk());
    // A keyset aggregate has exactly one row; no disc has out set, so the count reads as the text
    // 0.
    EXPECT_EQ(count.RecordCount(), 1);
    EXPECT_EQ(count.Text(0), QStringLiteral("0"));
}

TEST_F(RecordsetTest, StatementsWithoutRowsRunAndLeaveTheSetClosed) {
    Recordset rs;
    ASSERT_TRUE(
        rs.Open(QStringLiteral("UPDATE dvd SET out = #12/1/2026#, outto = 'Ann' WHERE id = %1")
                    .arg(m_zorro),
                m_connection)
            .isOk());
    // An UPDATE given to Open runs once and leaves no open set; its month/day/year date literal is
    // stored as year-month-day text.
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT out || outto FROM dvd WHERE id = %1").arg(m_zorro)),
              QStringLiteral("2026-12-01Ann"));
    // The DELETE * form is accepted, and no owner row is left afterwards.
    ASSERT_TRUE(rs.Open(QStringLiteral("DELETE * FROM owner WHERE id = 1"), m_connection).isOk());
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM owner")), QStringLiteral("0"));
    // Text the engine cannot parse makes Open fail with a non-empty description.
    const Status bad = rs.Open(QStringLiteral("SELEKT nothing"), m_connection);
    ASSERT_FALSE(bad.isOk());
    EXPECT_FALSE(bad.error().description.isEmpty());
}

TEST_F(RecordsetTest, HostileTextsKeepTheirMeaningThroughSqlQuote) {
    const QString texts[] = {
        QStringLiteral("O'Brien's \"Best\""),
        QStringLiteral("100% _real_"),
        QStringLiteral("a; DROP TABLE dvd; --"),
        QStringLiteral("/* not a comment */"),
        QStringLiteral("#10/15/2003#"),
        QStringLiteral("Ça & Ñu — ü"),
        QStringLiteral("'); DELETE FROM dvd; --"),
        QStringLiteral("[bracket]"),
        QStringLiteral("line\r\nbreak"),
    };
    // Each text goes through SqlQuote on insert and on select. Equality then finds exactly one row
    // holding the same text, and the dvd count of 5 afterwards shows that no text ran as part of a
    // statement.
    for (const QString& text : texts) {
        Recordset rs;
        ASSERT_TRUE(
            rs.Open(QStringLiteral("INSERT INTO owner (owner) VALUES ('%1')").arg(SqlQuote(text)),
                    m_connection)
                .isOk())
            << qPrintable(text);
        ASSERT_TRUE(
            rs.Open(QStringLiteral("SELECT * FROM owner WHERE owner = '%1'").arg(SqlQuote(text)),
                    m_connection, CursorType::Keyset)
                .isOk())
            << qPrintable(text);
        EXPECT_EQ(rs.RecordCount(), 1) << qPrintable(text);
        EXPECT_EQ(rs.Text(1), text);
    }
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM dvd")), QStringLiteral("5"));
}

TEST_F(RecordsetTest, BoundValuesAreOnlyData) {
    const QString texts[] = {
        QStringLiteral("O'Brien's \"Best\""),
        QStringLiteral("100% _real_ !"),
        QStringLiteral("'); DELETE FROM dvd; --"),
        QStringLiteral("?1 ? :name @x $y"),
        QStringLiteral("before") + QChar(0) + QStringLiteral("after"),
        QStringLiteral("Ça & Ñu — ü, 東京物語, Ελλάδα"),
    };
    for (const QString& text : texts) {
        // std::string keeps the whole text, including the NUL, for failure messages.
        const std::string shown = text.toStdString();
        // The text is bound to the ? mark, so the quotes, marks and NUL inside it stay data.
        ASSERT_TRUE(
            m_connection.Execute(QStringLiteral("INSERT INTO owner (owner) VALUES (?)"), {text})
                .isOk())
            << shown;
        Recordset rs;
        ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM owner WHERE owner = ?"), {text},
                            m_connection, CursorType::Keyset)
                        .isOk())
            << shown;
        EXPECT_EQ(rs.RecordCount(), 1) << shown;
        EXPECT_EQ(rs.Text(1), text) << shown;
        // A LIKE pattern made of the escaped text finds the name letter for letter.
        ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM owner WHERE owner LIKE ? ESCAPE '!'"),
                            {LikeLiteral(text)}, m_connection, CursorType::Keyset)
                        .isOk())
            << shown;
        // LikeLiteral has to escape with the same ! that the ESCAPE clause names; "100% _real_ !"
        // holds %, _ and ! itself, and each must match only itself.
        EXPECT_EQ(rs.RecordCount(), 1) << shown;
    }
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM dvd")), QStringLiteral("5"));
}

TEST_F(RecordsetTest, ValuesFollowTheirMarksThroughKeysFindRowsAndRequery) {
    // Values bind in mark order across the whole statement: t goes to the select-list mark, and
    // 1990 and zorro go to the WHERE marks. The rows are therefore Éclair de lune and Eden, both
    // 2003.
    Recordset rs;
    // A mark in the select list and marks after it: the keys and the row reads each take
    // their own.
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT id, ? AS tag, title FROM dvd WHERE year > ? AND "
                                       "title <> ? ORDER BY title"),
                        {QStringLiteral("t"), 1990, QStringLiteral("zorro")}, m_connection,
                        CursorType::Keyset, LockType::Optimistic)
                    .isOk());
    ASSERT_EQ(rs.RecordCount(), 2);  // not Terminator (1984), not zorro
    std::vector<QString> seen;
    for (; !rs.IsEOF(); rs.MoveNext().ignore())
        seen.push_back(rs.Text(QStringLiteral("tag")) + rs.Text(QStringLiteral("title")));
    EXPECT_EQ(seen,
              (std::vector<QString>{QStringLiteral("tÉclair de lune"), QStringLiteral("tEden")}));
    // Find takes its own values: ed% matches Eden only, and a lone quote bound as a value is
    // compared as text, matches nothing and leaves EOF without an error.
    ASSERT_TRUE(rs.Find(QStringLiteral("title LIKE ?"), {QStringLiteral("ed%")}).isOk());
    EXPECT_EQ(rs.Value(QStringLiteral("id")).toLongLong(), m_eden);
    ASSERT_TRUE(rs.Find(QStringLiteral("title = ?"), {QStringLiteral("'")}).isOk());
    EXPECT_TRUE(rs.IsEOF());
    // Requery reuses the values given to Open, so the same two rows and the same tag come back.
    ASSERT_TRUE(rs.Requery().isOk());
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Text(QStringLiteral("tag")), QStringLiteral("t"));

    // Sums and counts are read whole, with their values.
    Recordset sum;
    // An aggregate opened without a cursor type still reads its one row; year 1984 selects
    // Terminator alone, giving price 9.5 and count 1.
    ASSERT_TRUE(sum.Open(QStringLiteral("SELECT SUM(price), Count(*) FROM dvd WHERE year = ?"),
                         {1984}, m_connection)
                    .isOk());
    EXPECT_DOUBLE_EQ(sum.Value(0).toDouble(), 9.5);
    EXPECT_EQ(sum.Value(1).toLongLong(), 1);
    // Dates are bound as dates.
    ASSERT_TRUE(sum.Open(QStringLiteral("SELECT title FROM dvd WHERE purch = ?"),
                         {QDate(2003, 10, 15)}, m_connection)
                    .isOk());
    // A bound QDate matches the year-month-day text stored in purch for Éclair de lune.
    EXPECT_EQ(sum.Text(0), QStringLiteral("Éclair de lune"));
}

TEST_F(RecordsetTest, AValueForEveryMarkOrTheStatementIsRefused) {
    constexpr int kNoValueGiven = -2147217904;
    Recordset rs;
    const QString select = QStringLiteral("SELECT * FROM dvd WHERE year > ? AND year < ?");
    // Two marks with zero, one or three values are each refused with kNoValueGiven, by Open and by
    // Execute alike, and the failed Open leaves the set closed.
    for (const SqlParams& params : {SqlParams{}, SqlParams{1990}, SqlParams{1, 2, 3}}) {
        const Status opened = rs.Open(select, params, m_connection, CursorType::Keyset);
        ASSERT_FALSE(opened.isOk()) << params.size();
        EXPECT_EQ(opened.error().number, kNoValueGiven);
        EXPECT_FALSE(rs.IsOpen());
        const Status run =
            m_connection.Execute(QStringLiteral("UPDATE dvd SET notes = ? WHERE year = ?"), params);
        // A success maps to 0 so that it fails the comparison instead of reading the error of a
        // good Status.
        EXPECT_EQ(run.isOk() ? 0 : run.error().number, kNoValueGiven) << params.size();
    }
    ASSERT_TRUE(
        rs.Open(QStringLiteral("SELECT * FROM dvd"), m_connection, CursorType::Keyset).isOk());
    // Find checks its marks in the same way; the notes count of 0 shows that none of the UPDATEs
    // above ran.
    const Status found = rs.Find(QStringLiteral("title = ?"));
    ASSERT_FALSE(found.isOk());
    EXPECT_EQ(found.error().number, kNoValueGiven);
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM dvd WHERE notes IS NOT NULL")),
              QStringLiteral("0"));
}

TEST_F(RecordsetTest, AClosedConnectionIsReportedNotCrashedOn) {
    Recordset rs;
    ASSERT_TRUE(
        rs.Open(QStringLiteral("SELECT * FROM dvd"), m_connection, CursorType::Keyset).isOk());
    // Closing the connection also closes the set opened on it. Later moves fail, and Open on the
    // closed connection fails with error number 3704.
    m_connection.Close();
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_FALSE(rs.MoveNext().isOk());
    const Status status = rs.Open(QStringLiteral("SELECT * FROM dvd"), m_connection);
    ASSERT_FALSE(status.isOk());
    EXPECT_EQ(status.error().number, 3704);
}

}  // namespace
