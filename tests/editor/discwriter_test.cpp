/*
 * Tests the disc writer routines against a small catalogue database: adding a disc, editing one
 * with SetVals, reading a row back with ReadDiscEntry, spotting duplicate titles, and returning to
 * a disc after a requery. SetUp creates Alien, Brazil and Cube and opens m_main ordered by title,
 * so the rows run Alien, Brazil, Cube. Tests move m_main with Find before each write. They then
 * check stored values through raw SQL (rawOf, queryRaw, coverHex), which bypasses the recordset.
 * Passing kKeepCover as the cover argument leaves the stored cover as it is.
 */
#include "editor/discwriter.h"

#include "cataloguefixture.h"
#include "readingplans.h"
#include "store/connection.h"
#include "store/database.h"
#include "store/recordset.h"

#include <QFile>

#include <gmock/gmock.h>

namespace {

// Under the United States locale "$14.50" is accepted as a price and shown again as "$14.50".
const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);
// Passed in place of a cover file path; the tests show the stored cover bytes stay unchanged when
// it is used.
const QString kKeepCover = QStringLiteral("DB");

class DiscWriterTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        m_alien =
            addDisc(QStringLiteral("Alien"), 1979, QStringLiteral("libid"), QStringLiteral("'7'"));
        // These four bytes are what later checks expect to find still stored for Alien after edits
        // and failed saves.
        setCover(m_alien, QByteArray::fromHex("FFD8FF01"));
        m_brazil = addDisc(QStringLiteral("Brazil"), 1985);
        m_cube = addDisc(QStringLiteral("Cube"), 1997);
        m_connection.SetConnectionString(ConnectionStringFor(m_path));
        ASSERT_TRUE(m_connection.Open().isOk());
        openMain(QStringLiteral("SELECT * FROM dvd ORDER BY title"));
    }

    void openMain(const QString& sql) {
        const Status status =
            m_main.Open(sql, m_connection, CursorType::Keyset, LockType::Optimistic);
        ASSERT_TRUE(status.isOk()) << qPrintable(status.error().description);
    }

    // Truncate makes rewriting the same name replace the earlier contents.
    QString coverFile(const QByteArray& bytes, const QString& name = QStringLiteral("cover.jpg")) {
        const QString path = tempPath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    // Every text field carries quotes, and the synopsis carries a CR LF, a semicolon and SQL
    // comment text, to check values are stored as given. The rating has a trailing space, and the
    // purchase date is a leap day.
    static DiscEntry quotedEntry() {
        DiscEntry entry;
        entry.title = QStringLiteral("Director's Cut");
        entry.year = QStringLiteral("2001");
        entry.rating = QStringLiteral("R ");
        entry.stars = QStringLiteral("O'Hara, D'Onofrio");
        entry.director = QStringLiteral("Ridley 'R' Scott");
        entry.synop = QStringLiteral("It's \"quoted\";\r\nDROP TABLE dvd; --");
        entry.notes = QStringLiteral("Director's cut");
        entry.runtime = QStringLiteral("117' min");
        entry.special = QStringLiteral("Makin' of");
        entry.owner = QStringLiteral("Family");
        entry.ratio = QStringLiteral("Widescreen (16x9)");
        entry.trailer = QStringLiteral("www.example.com/it's");
        entry.price = QStringLiteral("$14.50");
        entry.purchase = QDate(2004, 2, 29);
        entry.genreList = QStringLiteral("~Action~Comedy");
        return entry;
    }

    // The column argument may be an expression such as typeof(price), since it is pasted into the
    // SELECT.
    QString rawOf(const QString& column, qint64 id) {
        return queryRaw(
            QStringLiteral("SELECT %1 FROM dvd WHERE id = %2").arg(column, QString::number(id)));
    }

    Connection m_connection;
    Recordset m_main;
    qint64 m_alien = 0, m_brazil = 0, m_cube = 0;
};

TEST_F(DiscWriterTest, NewDiscIsStoredLastWithItsOwnIdAsLibraryId) {
    const QString cover = coverFile(QByteArrayLiteral("\xFF\xD8new cover"));
    DiscEntry entry = quotedEntry();
    // A price of only spaces is stored as NULL, as the typeof check below shows.
    entry.price = QStringLiteral("  ");
    const Status added = AddNewDisc(m_main, entry, cover, kUnitedStates);
    ASSERT_TRUE(added.isOk()) << qPrintable(added.error().description);

    // The new row is current and last, although its title sorts before others.
    EXPECT_EQ(m_main.Text(QStringLiteral("title")), QStringLiteral("Director's Cut"));
    // AbsolutePosition equal to RecordCount means the new row is the current one and the last.
    EXPECT_EQ(m_main.AbsolutePosition(), m_main.RecordCount());
    const qint64 id = m_main.Value(QStringLiteral("id")).toLongLong();
    // With no library ID typed, the row's own id is stored as its libid.
    EXPECT_EQ(rawOf(QStringLiteral("libid"), id), QString::number(id));
    EXPECT_EQ(rawOf(QStringLiteral("price"), id), QString());  // Null
    EXPECT_EQ(rawOf(QStringLiteral("typeof(price)"), id), QStringLiteral("null"));
    // The rating's trailing space is trimmed before storing, and the purchase date is stored as
    // 2004-02-29.
    EXPECT_EQ(rawOf(QStringLiteral("rating"), id), QStringLiteral("R"));
    EXPECT_EQ(rawOf(QStringLiteral("purch"), id), QStringLiteral("2004-02-29"));
    EXPECT_EQ(rawOf(QStringLiteral("genre"), id), QStringLiteral("~Action~Comedy"));
    EXPECT_EQ(coverHex(id),
              QString::fromLatin1(QByteArrayLiteral("\xFF\xD8new cover").toHex().toUpper()));

    // A library ID that was typed is kept.
    entry.title = QStringLiteral("Eraserhead");
    entry.libId = QStringLiteral("42");
    entry.price = QStringLiteral("$9.99");
    ASSERT_TRUE(AddNewDisc(m_main, entry, cover, kUnitedStates).isOk());
    const qint64 second = m_main.Value(QStringLiteral("id")).toLongLong();
    EXPECT_NE(second, id);
    EXPECT_EQ(rawOf(QStringLiteral("libid"), second), QStringLiteral("42"));
    // The currency sign is dropped on storing: "$9.99" becomes "9.99".
    EXPECT_EQ(rawOf(QStringLiteral("price"), second), QStringLiteral("9.99"));
    EXPECT_EQ(m_main.AbsolutePosition(), m_main.RecordCount());
}

TEST_F(DiscWriterTest, EditRoundTripKeepsQuotesAndTheStoredCover) {
    DiscEntry typed = quotedEntry();
    typed.libId = QStringLiteral("L'7");
    // Brazil is edited first, with the same title as Alien, so the final notes check proves that
    // edit was stored too.
    ASSERT_TRUE(m_main.Find(QStringLiteral("id=") + QString::number(m_brazil)).isOk());
    ASSERT_TRUE(SetVals(m_main, typed, kKeepCover, kUnitedStates).isOk());
    ASSERT_TRUE(m_main.Find(QStringLiteral("id=") + QString::number(m_alien)).isOk());
    ASSERT_TRUE(SetVals(m_main, typed, kKeepCover, kUnitedStates).isOk());

    // Shown, saved unchanged, shown again: nothing drifts, and the cover stays as it was.
    for (int round = 0; round < 2; ++round) {
        const DiscEntry shown = ReadDiscEntry(m_main, kUnitedStates);
        EXPECT_EQ(shown.id, QString::number(m_alien));
        for (const auto& [got, want] : {std::pair{shown.title, typed.title},
                                        {shown.libId, typed.libId},
                                        {shown.stars, typed.stars},
                                        {shown.director, typed.director},
                                        {shown.synop, typed.synop},
                                        {shown.notes, typed.notes},
                                        {shown.runtime, typed.runtime},
                                        {shown.special, typed.special},
                                        {shown.trailer, typed.trailer},
                                        {shown.ratio, typed.ratio},
                                        {shown.owner, typed.owner},
                                        {shown.year, typed.year},
                                        {shown.genreList, typed.genreList}})
            EXPECT_EQ(got, want) << "round " << round;
        // Rating and price are compared separately because the rating comes back trimmed and the
        // price comes back formatted.
        EXPECT_EQ(shown.rating, QStringLiteral("R"));
        EXPECT_EQ(shown.price, QStringLiteral("$14.50"));
        EXPECT_EQ(shown.purchase, QDate(2004, 2, 29));
        ASSERT_TRUE(SetVals(m_main, shown, kKeepCover, kUnitedStates).isOk());
    }
    EXPECT_EQ(coverHex(m_alien), QStringLiteral("FFD8FF01"));
    EXPECT_EQ(rawOf(QStringLiteral("notes"), m_brazil), QStringLiteral("Director's cut"));
}

TEST_F(DiscWriterTest, EmptyColumnsShowAsTheFormExpects) {
    // The stored rating "G " is shown as "G", an empty ratio as a single space, and " ~Drama "
    // trimmed at both ends. Columns never set show as empty strings and an invalid date.
    runRaw(QStringLiteral("UPDATE dvd SET rating = 'G ', ratio = '', genre = ' ~Drama ' "
                          "WHERE id = %1")
               .arg(m_cube));
    ASSERT_TRUE(m_main.Find(QStringLiteral("id=") + QString::number(m_cube)).isOk());
    const DiscEntry shown = ReadDiscEntry(m_main, kUnitedStates);
    EXPECT_EQ(shown.rating, QStringLiteral("G"));
    EXPECT_EQ(shown.ratio, QStringLiteral(" "));
    EXPECT_EQ(shown.genreList, QStringLiteral("~Drama"));
    EXPECT_EQ(shown.price, QString());
    EXPECT_EQ(shown.notes, QString());
    EXPECT_EQ(shown.libId, QString());
    EXPECT_FALSE(shown.purchase.isValid());
}

TEST_F(DiscWriterTest, FailedSaveWritesNothing) {
    DiscEntry badYear = quotedEntry();
    badYear.year = QStringLiteral("19x5");
    // The three failing saves are a missing cover file, an empty cover file, and a valid cover
    // file with a year that is not a number.
    const std::pair<QString, DiscEntry> cases[] = {
        {tempPath(QStringLiteral("gone.jpg")), quotedEntry()},
        {coverFile({}, QStringLiteral("empty.jpg")), quotedEntry()},
        {coverFile(QByteArrayLiteral("jpeg")), badYear},
    };
    for (const auto& [cover, entry] : cases) {
        ASSERT_TRUE(m_main.Find(QStringLiteral("id=") + QString::number(m_alien)).isOk());
        const Status edited = SetVals(m_main, entry, cover, kUnitedStates);
        EXPECT_FALSE(edited.isOk()) << qPrintable(cover);
        // Moving on must not write a half-done edit either.
        ASSERT_TRUE(m_main.MoveNext().isOk());
        EXPECT_EQ(rawOf(QStringLiteral("title"), m_alien), QStringLiteral("Alien"));
        EXPECT_EQ(coverHex(m_alien), QStringLiteral("FFD8FF01"));

        ASSERT_TRUE(m_main.Find(QStringLiteral("id=") + QString::number(m_cube)).isOk());
        // A failed add must leave the cursor on Cube and the row count at three, both in the table
        // and in the recordset.
        EXPECT_FALSE(AddNewDisc(m_main, entry, cover, kUnitedStates).isOk());
        EXPECT_EQ(m_main.Text(QStringLiteral("title")), QStringLiteral("Cube"));
        ASSERT_TRUE(m_main.MoveFirst().isOk());
        EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM dvd")), QStringLiteral("3"));
        EXPECT_EQ(m_main.RecordCount(), 3);
    }
}

TEST_F(DiscWriterTest, DuplicateTitlesCompareAsTheCatalogueDoes) {
    // The look-up ignores case and excludes only the row whose id is passed. Alien checked with
    // m_alien's id is still taken because secondAlien exists, while Director's Cut checked with
    // its own id is not.
    const qint64 secondAlien = addDisc(QStringLiteral("ALIEN"), 1979);
    const qint64 quoted = addDisc(QStringLiteral("Director's Cut"), 2001);
    Recordset work;
    const auto taken = [&](const char* title, const QString& editedId) {
        const Result<bool> result =
            TitleTakenByAnother(work, m_connection, QString::fromUtf8(title), editedId);
        EXPECT_TRUE(result.isOk()) << title;
        return result.isOk() && *result;
    };
    EXPECT_TRUE(taken("alien", QString()));
    EXPECT_TRUE(taken("Alien", QString::number(m_alien)));  // another Alien is there too
    EXPECT_TRUE(taken("Alien", QString::number(secondAlien)));
    EXPECT_TRUE(taken("director's cut", QString()));
    EXPECT_FALSE(taken("Director's Cut", QString::number(quoted)));
    EXPECT_FALSE(taken("Aliens", QString()));
    // A title containing SQL syntax is just another title that matches nothing.
    EXPECT_FALSE(taken("x' OR '1'='1", QString()));
    // Letter case alone makes no new title, even beyond ASCII; an accent does.
    addDisc(QStringLiteral("Zoë"), 2001);
    // Case folding reaches beyond ASCII, so ZOË matches Zoë, but the unaccented Zoe does not.
    EXPECT_TRUE(taken("ZOË", QString()));
    EXPECT_FALSE(taken("Zoe", QString()));

    // The look-up reads the index of title keys, not every disc.
    Result<std::shared_ptr<Database>> db = m_connection.database();
    ASSERT_TRUE(db.isOk());
    // The look-up is repeated after ReadingPlans is built on the database, and planOf is then
    // expected to show the query using the dvd_titlekey index.
    ReadingPlans plans(**db);
    EXPECT_TRUE(taken("alien", QString()));
    EXPECT_THAT(plans.planOf("SELECT dvd.rowid FROM dvd WHERE"),
                testing::HasSubstr("INDEX dvd_titlekey (titlekey=?)"));
}

TEST_F(DiscWriterTest, ReturnsToTheSameDiscOrTheLastOne) {
    // Only Alien (1979) and Brazil (1985) fall before 1990, so Cube is outside this selection.
    openMain(QStringLiteral("SELECT * FROM dvd WHERE year < 1990 ORDER BY title"));
    ASSERT_EQ(m_main.RecordCount(), 2);

    Result<bool> back = ReturnToDisc(m_main, QString::number(m_alien));
    ASSERT_TRUE(back.isOk());
    EXPECT_TRUE(*back);
    EXPECT_EQ(m_main.Value(QStringLiteral("id")).toLongLong(), m_alien);

    // The edited disc no longer belongs to the selection: the last disc is shown.
    runRaw(QStringLiteral("UPDATE dvd SET year = 1999 WHERE id = %1").arg(m_alien));
    back = ReturnToDisc(m_main, QString::number(m_alien));
    ASSERT_TRUE(back.isOk());
    EXPECT_TRUE(*back);
    EXPECT_EQ(m_main.Value(QStringLiteral("id")).toLongLong(), m_brazil);

    // An id that is no number is not found rather than put into the search.
    runRaw(QStringLiteral("UPDATE dvd SET year = 1979 WHERE id = %1").arg(m_alien));
    // Alien is back in the selection, so a search matching every row would land on Alien; landing
    // on Brazil, the last row, shows the text was not used as a search.
    back = ReturnToDisc(m_main, QStringLiteral("0 OR 1=1"));
    ASSERT_TRUE(back.isOk());
    EXPECT_EQ(m_main.Value(QStringLiteral("id")).toLongLong(), m_brazil);

    // Every disc now falls outside the selection, so there is nothing to return to and the result
    // is false.
    runRaw(QStringLiteral("UPDATE dvd SET year = 2000"));
    back = ReturnToDisc(m_main, QString::number(m_brazil));
    ASSERT_TRUE(back.isOk());
    EXPECT_FALSE(*back);
}

}  // namespace
