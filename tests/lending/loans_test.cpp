/*
 * Checks the lending functions against a catalogue database the fixture builds. Checking a disc
 * out writes an open history record and marks the dvd row with the date and borrower; checking it
 * in closes that record and clears the marks. LoansTest adds two discs, opens the catalogue and a
 * keyset recordset over dvd ordered by title. standOn then moves that recordset to a disc, because
 * CheckOutDisc and CheckInDisc act on its current row. Raw queries read history and dvd directly
 * to compare what was stored, while the main recordset's values show what the row itself reports.
 * A failure, whether from a trigger, a dropped table or no current row, must leave both tables as
 * they were.
 */
#include "cataloguefixture.h"

#include "lending/loans.h"
#include "store/catalogue.h"

namespace {

// Two loan dates six days apart: kMay3 serves as a check-out date and as a same-day return, kMay9
// as a later return.
const QDate kMay3(2026, 5, 3);
const QDate kMay9(2026, 5, 9);

// The history title is the title followed by the year in round brackets; an empty year still
// leaves the empty brackets, which the missing-year test below expects in the stored record.
TEST(LoanTitle, TitleAndYearInBrackets) {
    EXPECT_EQ(LoanTitle(QStringLiteral("Heat"), QStringLiteral("2004")),
              QStringLiteral("Heat (2004)"));
    EXPECT_EQ(LoanTitle(QStringLiteral("Heat"), QString()), QStringLiteral("Heat ()"));
}

// The check-in update binds its values instead of splicing them into the text, in the placeholder
// order chkin, dvdid, chkout: for disc 12 out on 2 January and back on 30 November the values are
// {30 Nov, 12, 2 Jan}. The chkin IS NULL condition limits it to the loan still open.
TEST(CheckInStatement, DatesBoundAsDatesAndOnlyTheOpenLoan) {
    EXPECT_EQ(CheckInStatement(12, QDate(2026, 1, 2), QDate(2026, 11, 30)),
              (BoundSql{QStringLiteral("UPDATE history SET chkin = ? WHERE dvdid = ? AND "
                                       "chkout = ? AND chkin IS NULL"),
                        {QDate(2026, 11, 30), 12, QDate(2026, 1, 2)}}));
}

class LoansTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        m_heat = addDisc(QStringLiteral("Heat"), 2004);
        m_ocean = addDisc(QStringLiteral("Ocean's Eleven"), 2001);
        // Clearing Ocean's Eleven's year lets a test see how a NULL year reaches the loan title.
        runRaw(QStringLiteral("UPDATE dvd SET year = NULL WHERE id = %1").arg(m_ocean));
        // The loan functions work on the main recordset's current row, so the catalogue and that
        // recordset must both be open before any test runs; a failure here stops the test.
        OpenCatalogue(m_catalogue);
        ASSERT_TRUE(m_catalogue.isAvailable());
        ASSERT_TRUE(m_catalogue.mainRecordset()
                        .Open(QStringLiteral("SELECT * FROM dvd ORDER BY title"),
                              m_catalogue.connection(), CursorType::Keyset, LockType::Optimistic)
                        .isOk());
    }
    // Moves the main recordset to the disc with the given id; a Find that fails or leaves it past
    // the end stops the test, since a loan call would then have no current disc.
    void standOn(qint64 id) {
        Recordset& main = m_catalogue.mainRecordset();
        ASSERT_TRUE(main.Find(QStringLiteral("id = %1").arg(id)).isOk());
        ASSERT_FALSE(main.IsEOF());
    }
    // Every loan record, oldest first: title|borrower|out|in (- while open)|disc.
    QString loans() {
        // group_concat over the inner query ordered by id joins the records with ';' in insertion
        // order, and the outer coalesce turns the NULL of an empty history into an empty string,
        // which the tests compare with QString().
        return queryRaw(QStringLiteral(
            "SELECT coalesce(group_concat(title || '|' || chkname || '|' || chkout || '|' || "
            "coalesce(chkin, '-') || '|' || dvdid, ';'), '') FROM "
            "(SELECT * FROM history ORDER BY id)"));
    }
    // The disc's out|outto, - for NULL.
    QString lent(qint64 id) {
        return queryRaw(
            QStringLiteral("SELECT coalesce(out, '-') || '|' || coalesce(outto, '-') FROM dvd "
                           "WHERE id = %1")
                .arg(id));
    }
    Recordset& main() { return m_catalogue.mainRecordset(); }

    qint64 m_heat = 0, m_ocean = 0;
};

// A loan out and back on the same day must still close its open record, leaving one record with
// both dates rather than two.
TEST_F(LoansTest, OutAndBackOnTheSameDayLeavesOneRecordWithBothDates) {
    standOn(m_heat);
    ASSERT_TRUE(CheckOutDisc(m_catalogue, kMay3, QStringLiteral("Ann")).isOk());
    EXPECT_EQ(loans(), QStringLiteral("Heat (2004)|Ann|2026-05-03|-|%1").arg(m_heat));
    EXPECT_EQ(lent(m_heat), QStringLiteral("2026-05-03|Ann"));
    // The main selection's row shows the loan at once: the banner reads it from there.
    EXPECT_EQ(main().Value(QStringLiteral("out")).toDate(), kMay3);
    EXPECT_EQ(main().Text(QStringLiteral("outto")), QStringLiteral("Ann"));

    // The return is found from the current row; afterwards the recordset is still on Heat, as the
    // id check shows.
    ASSERT_TRUE(CheckInDisc(m_catalogue, kMay3).isOk());
    EXPECT_EQ(loans(), QStringLiteral("Heat (2004)|Ann|2026-05-03|2026-05-03|%1").arg(m_heat));
    EXPECT_EQ(lent(m_heat), QStringLiteral("-|-"));
    EXPECT_TRUE(main().Value(QStringLiteral("out")).isNull());
    EXPECT_EQ(main().Text(QStringLiteral("id")), QString::number(m_heat));
}

// Ann's loan and Bob's both start on kMay3, so the check-out date alone cannot tell them apart.
// Returning Bob's on kMay9 must change only the record whose chkin is still NULL, and Ann's keeps
// its same-day return.
TEST_F(LoansTest, ALaterReturnLeavesAnEarlierLoanOfTheSameDayAlone) {
    standOn(m_heat);
    ASSERT_TRUE(CheckOutDisc(m_catalogue, kMay3, QStringLiteral("Ann")).isOk());
    ASSERT_TRUE(CheckInDisc(m_catalogue, kMay3).isOk());
    ASSERT_TRUE(CheckOutDisc(m_catalogue, kMay3, QStringLiteral("Bob")).isOk());
    ASSERT_TRUE(CheckInDisc(m_catalogue, kMay9).isOk());
    EXPECT_EQ(loans(), QStringLiteral("Heat (2004)|Ann|2026-05-03|2026-05-03|%1;"
                                      "Heat (2004)|Bob|2026-05-03|2026-05-09|%1")
                           .arg(m_heat));
}

TEST_F(LoansTest, ApostrophesAndAMissingYearAreKeptAsTheyAre) {
    standOn(m_ocean);
    // The borrower holds apostrophes, a semicolon and SQL words. It must be stored exactly as
    // given, and the dvd table must still hold both discs afterwards. The NULL year makes the
    // title end in empty brackets.
    const QString borrower = QStringLiteral("O'Brien'; DROP TABLE dvd; --");
    ASSERT_TRUE(CheckOutDisc(m_catalogue, kMay3, borrower).isOk());
    EXPECT_EQ(loans(),
              QStringLiteral("Ocean's Eleven ()|%1|2026-05-03|-|%2").arg(borrower).arg(m_ocean));
    EXPECT_EQ(lent(m_ocean), QStringLiteral("2026-05-03|") + borrower);
    ASSERT_TRUE(CheckInDisc(m_catalogue, kMay9).isOk());
    EXPECT_EQ(lent(m_ocean), QStringLiteral("-|-"));
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM dvd")), QStringLiteral("2"));
}

TEST_F(LoansTest, AnEmptyBorrowerIsStoredAsEmptyText) {
    standOn(m_heat);
    ASSERT_TRUE(CheckOutDisc(m_catalogue, kMay3, QString()).isOk());
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT typeof(chkname) || typeof(outto) FROM history, "
                                      "dvd WHERE dvd.id = history.dvdid")),
              QStringLiteral("texttext"));
}

// Writing either half of a loan change fails: nothing of it stays, and the main row shows
// what is stored.
TEST_F(LoansTest, AFailureHalfWayWritesNothing) {
    standOn(m_heat);
    // The trigger aborts every update of dvd. So whichever half of the loan touches history could
    // go through while the dvd half fails, and the checks below require that neither stays.
    runRaw(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON dvd "
                       "BEGIN SELECT RAISE(ABORT, 'disc locked'); END"));
    const Status out = CheckOutDisc(m_catalogue, kMay3, QStringLiteral("Ann"));
    ASSERT_FALSE(out.isOk());
    // The database's own message reaches the Status error description.
    EXPECT_TRUE(out.error().description.contains(QStringLiteral("disc locked")));
    EXPECT_EQ(loans(), QString());
    EXPECT_EQ(lent(m_heat), QStringLiteral("-|-"));
    EXPECT_TRUE(main().Value(QStringLiteral("out")).isNull());

    // Lent before the lock: taking it back keeps the loan open.
    runRaw(QStringLiteral("DROP TRIGGER refuse"));
    // With the trigger dropped the loan is written; the trigger is then put back so that the
    // check-in's dvd update fails.
    ASSERT_TRUE(CheckOutDisc(m_catalogue, kMay3, QStringLiteral("Ann")).isOk());
    runRaw(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON dvd "
                       "BEGIN SELECT RAISE(ABORT, 'disc locked'); END"));
    // A failed check-in leaves the history record open, the dvd marks in place and the main row
    // still showing kMay3.
    EXPECT_FALSE(CheckInDisc(m_catalogue, kMay9).isOk());
    EXPECT_EQ(loans(), QStringLiteral("Heat (2004)|Ann|2026-05-03|-|%1").arg(m_heat));
    EXPECT_EQ(lent(m_heat), QStringLiteral("2026-05-03|Ann"));
    EXPECT_EQ(main().Value(QStringLiteral("out")).toDate(), kMay3);

    // The connection is usable afterwards: no transaction was left open.
    runRaw(QStringLiteral("DROP TRIGGER refuse"));
    ASSERT_TRUE(CheckInDisc(m_catalogue, kMay9).isOk());
    EXPECT_EQ(lent(m_heat), QStringLiteral("-|-"));
}

TEST_F(LoansTest, WithoutAHistoryTableTheDiscStaysIn) {
    standOn(m_heat);
    // With history gone, the check-out fails and the dvd row gains no out date or borrower.
    runRaw(QStringLiteral("DROP TABLE history"));
    EXPECT_FALSE(CheckOutDisc(m_catalogue, kMay3, QStringLiteral("Ann")).isOk());
    EXPECT_EQ(lent(m_heat), QStringLiteral("-|-"));
}

TEST_F(LoansTest, WithoutACurrentDiscNothingIsWritten) {
    ASSERT_TRUE(main().MoveLast().isOk());
    // Moving past the last row leaves no current disc; both loan calls must then fail and write no
    // record.
    ASSERT_TRUE(main().MoveNext().isOk());  // past the last
    EXPECT_FALSE(CheckOutDisc(m_catalogue, kMay3, QStringLiteral("Ann")).isOk());
    EXPECT_FALSE(CheckInDisc(m_catalogue, kMay3).isOk());
    EXPECT_EQ(loans(), QString());
}

}  // namespace
