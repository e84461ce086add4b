// A disc's cover lives in a table of its own, yet reads and writes as a column of the disc.
#include "cataloguefixture.h"

#include "store/connection.h"
#include "store/recordset.h"

namespace {

const QByteArray kRed("\xFF\xD8red cover", 11);
// The explicit length keeps the zero byte, and the literal is split so the escape does not take
// the "b" of "blue" as another hex digit.
const QByteArray kBlue(
    "\xFF\xD8\x00"
    "blue",
    7);

// Upper-case to match the hex() output that coverHex reads.
QString hexOf(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex().toUpper());
}

class CoverTest : public CatalogueFixture {
protected:
    // Heat gets kRed in dvd_cover and Ran no cover; the test's own connection is opened on the
    // fixture file, separate from the catalogue.
    void SetUp() override {
        CatalogueFixture::SetUp();
        m_heat = addDisc(QStringLiteral("Heat"), 1995, QStringLiteral("genre"),
                         QStringLiteral("'~Crime~Drama'"));
        setCover(m_heat, kRed);
        m_ran = addDisc(QStringLiteral("Ran"), 1985, QStringLiteral("genre"),
                        QStringLiteral("'~Drama'"));
        m_connection.SetConnectionString(ConnectionStringFor(m_path));
        ASSERT_TRUE(m_connection.Open().isOk());
    }

    // Callers wrap this in ASSERT_NO_FATAL_FAILURE, since a failed assertion here returns only
    // from the helper.
    void open(Recordset& rs, const QString& sql, CursorType cursor = CursorType::Keyset,
              LockType lock = LockType::Optimistic) {
        const Status status = rs.Open(sql, m_connection, cursor, lock);
        ASSERT_TRUE(status.isOk()) << qPrintable(status.error().description);
    }
    QString coverRows() { return queryRaw(QStringLiteral("SELECT count(*) FROM dvd_cover")); }
    QString discs() { return queryRaw(QStringLiteral("SELECT count(*) FROM dvd")); }

    Connection m_connection;
    qint64 m_heat = 0;
    qint64 m_ran = 0;
};

TEST_F(CoverTest, RoundTripsThroughAKeysetRecordset) {
    Recordset rs;
    ASSERT_NO_FATAL_FAILURE(open(rs, QStringLiteral("SELECT * FROM dvd ORDER BY title")));
    ASSERT_TRUE(rs.AddNew().isOk());
    ASSERT_TRUE(rs.SetValue(QStringLiteral("title"), QStringLiteral("Alien")).isOk());
    // Two chunks of 3 and 4 bytes that must join into the 7 bytes of kBlue.
    ASSERT_TRUE(rs.AppendChunk(QStringLiteral("cover"), kBlue.left(3)).isOk());
    ASSERT_TRUE(rs.AppendChunk(QStringLiteral("cover"), kBlue.mid(3)).isOk());
    ASSERT_TRUE(rs.Update().isOk());
    // The new disc's id is read back from the recordset after Update.
    const qint64 alien = rs.Value(QStringLiteral("id")).toLongLong();
    EXPECT_EQ(coverHex(alien), hexOf(kBlue));
    EXPECT_EQ(rs.ActualSize(QStringLiteral("cover")), kBlue.size());
    EXPECT_EQ(rs.Bytes(QStringLiteral("cover")), kBlue);

    // A change of another field leaves the cover as it is.
    ASSERT_TRUE(rs.Update(QStringLiteral("title"), QStringLiteral("Alien (1979)")).isOk());
    EXPECT_EQ(coverHex(alien), hexOf(kBlue));
    EXPECT_EQ(rs.Bytes(QStringLiteral("cover")), kBlue);

    // A new cover replaces it; another disc's stays.
    ASSERT_TRUE(rs.AppendChunk(QStringLiteral("cover"), kRed).isOk());
    ASSERT_TRUE(rs.Update().isOk());
    EXPECT_EQ(coverHex(alien), hexOf(kRed));
    // Heat's cover, in its own row of dvd_cover, is untouched.
    EXPECT_EQ(coverHex(m_heat), hexOf(kRed));

    // No picture, NULL or empty, is no row at all.
    for (const QVariant& nothing : {QVariant(), QVariant(QByteArray())}) {
        ASSERT_TRUE(rs.Update(QStringLiteral("cover"), nothing).isOk());
        EXPECT_EQ(
            queryRaw(QStringLiteral("SELECT count(*) FROM dvd_cover WHERE id = %1").arg(alien)),
            QStringLiteral("0"));
        EXPECT_EQ(coverHex(alien), QString());
        EXPECT_TRUE(rs.Value(QStringLiteral("cover")).isNull());
        EXPECT_EQ(rs.ActualSize(QStringLiteral("cover")), 0);
        EXPECT_TRUE(rs.Bytes(QStringLiteral("cover")).isEmpty());
        ASSERT_TRUE(rs.Update(QStringLiteral("cover"), kBlue).isOk());
    }
    EXPECT_EQ(coverHex(alien), hexOf(kBlue));
}

TEST_F(CoverTest, ADiscAndItsCoverAreWrittenTogetherOrNotAtAll) {
    // Any insert into dvd_cover now aborts, so every save that writes a cover fails.
    runRaw(
        QStringLiteral("CREATE TRIGGER refuse_cover BEFORE INSERT ON dvd_cover "
                       "BEGIN SELECT RAISE(ABORT, 'no covers today'); END"));
    Recordset rs;
    ASSERT_NO_FATAL_FAILURE(open(rs, QStringLiteral("SELECT * FROM dvd ORDER BY title")));
    ASSERT_TRUE(rs.AddNew().isOk());
    ASSERT_TRUE(rs.SetValue(QStringLiteral("title"), QStringLiteral("Alien")).isOk());
    ASSERT_TRUE(rs.AppendChunk(QStringLiteral("cover"), kBlue).isOk());
    // CancelUpdate drops the pending new row, and the failed save leaves only Heat and Ran.
    EXPECT_FALSE(rs.Update().isOk());
    ASSERT_TRUE(rs.CancelUpdate().isOk());
    EXPECT_EQ(discs(), QStringLiteral("2"));

    ASSERT_TRUE(rs.Find(QStringLiteral("id = %1").arg(m_heat)).isOk());
    ASSERT_TRUE(rs.SetValue(QStringLiteral("title"), QStringLiteral("Heat 2")).isOk());
    ASSERT_TRUE(rs.AppendChunk(QStringLiteral("cover"), kBlue).isOk());
    // An edit of an existing disc fails as a whole: neither its title nor its cover changes.
    EXPECT_FALSE(rs.Update().isOk());
    ASSERT_TRUE(rs.CancelUpdate().isOk());
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT title FROM dvd WHERE id = %1").arg(m_heat)),
              QStringLiteral("Heat"));
    EXPECT_EQ(coverHex(m_heat), hexOf(kRed));
    runRaw(QStringLiteral("DROP TRIGGER refuse_cover"));

    // Inside a caller's transaction both go back with it.
    ASSERT_TRUE(m_connection.BeginTrans().isOk());
    ASSERT_TRUE(rs.AddNew().isOk());
    ASSERT_TRUE(rs.SetValue(QStringLiteral("title"), QStringLiteral("Alien")).isOk());
    ASSERT_TRUE(rs.AppendChunk(QStringLiteral("cover"), kBlue).isOk());
    ASSERT_TRUE(rs.Update().isOk());
    ASSERT_TRUE(m_connection.RollbackTrans().isOk());
    EXPECT_EQ(discs(), QStringLiteral("2"));
    EXPECT_EQ(coverRows(), QStringLiteral("1"));
}

TEST_F(CoverTest, DeletingADiscDeletesItsCover) {
    setCover(m_ran, kBlue);
    Recordset rs;
    ASSERT_NO_FATAL_FAILURE(open(rs, QStringLiteral("SELECT * FROM dvd ORDER BY title")));
    ASSERT_TRUE(rs.Find(QStringLiteral("id = %1").arg(m_heat)).isOk());
    // Deleting through the recordset removes only this disc's cover row.
    ASSERT_TRUE(rs.Delete().isOk());
    EXPECT_EQ(coverHex(m_heat), QString());
    EXPECT_EQ(coverHex(m_ran), hexOf(kBlue));

    // A statement through the connection removes covers just the same.
    ASSERT_TRUE(
        m_connection.Execute(QStringLiteral("DELETE * FROM dvd WHERE title = 'Ran'")).isOk());
    EXPECT_EQ(coverRows(), QStringLiteral("0"));
}

TEST_F(CoverTest, SelectionsReadTheCoverAsAColumnOfTheDisc) {
    // The web export's statement, with every kind of cursor.
    const QString exportSql = QStringLiteral(
        "SELECT id, title, year, rating, runtime, cover, director, stars, libid, synop, ratio, "
        "trailer FROM dvd WHERE year > 1980 ORDER BY title");
    // Every cursor type must expose cover as field 5; title order puts Heat first and Ran, with no
    // cover, second.
    for (const CursorType cursor :
         {CursorType::ForwardOnly, CursorType::Static, CursorType::Keyset}) {
        SCOPED_TRACE(static_cast<int>(cursor));
        Recordset rs;
        ASSERT_NO_FATAL_FAILURE(open(rs, exportSql, cursor, LockType::ReadOnly));
        EXPECT_EQ(rs.FieldCount(), 12);
        EXPECT_EQ(rs.FieldName(5), QStringLiteral("cover"));
        EXPECT_EQ(rs.Text(QStringLiteral("title")), QStringLiteral("Heat"));
        EXPECT_EQ(rs.Bytes(QStringLiteral("cover")), kRed);
        EXPECT_EQ(rs.ActualSize(QStringLiteral("cover")), kRed.size());
        ASSERT_TRUE(rs.MoveNext().isOk());
        EXPECT_EQ(rs.Text(QStringLiteral("title")), QStringLiteral("Ran"));
        EXPECT_TRUE(rs.Value(5).isNull());
    }

    Recordset star;
    ASSERT_NO_FATAL_FAILURE(open(star, QStringLiteral("SELECT * FROM dvd ORDER BY title")));
    // In SELECT * the cover is field 19, and Find can filter on it.
    EXPECT_EQ(star.FieldName(19), QStringLiteral("cover"));
    EXPECT_EQ(star.Value(19).toByteArray(), kRed);
    ASSERT_TRUE(star.Find(QStringLiteral("cover IS NULL")).isOk());
    EXPECT_EQ(star.Text(QStringLiteral("title")), QStringLiteral("Ran"));

    // A selection read whole (no keys of its own) reads it too.
    Recordset whole;
    // DISTINCT leaves the selection without keys of its own; only Heat has a cover, hence one
    // record.
    ASSERT_NO_FATAL_FAILURE(open(whole,
                                 QStringLiteral("SELECT DISTINCT title, cover FROM dvd "
                                                "WHERE cover IS NOT NULL"),
                                 CursorType::Static, LockType::ReadOnly));
    EXPECT_EQ(whole.RecordCount(), 1);
    EXPECT_EQ(whole.FieldName(1), QStringLiteral("cover"));
    EXPECT_EQ(whole.Value(QStringLiteral("cover")).toByteArray(), kRed);
}

TEST_F(CoverTest, StatementsReadTheCoverButCannotWriteIt) {
    // A statement may filter on cover: only Heat has one, so only its genre changes, as the
    // id-ordered list shows.
    ASSERT_TRUE(
        m_connection
            .Execute(QStringLiteral("UPDATE dvd SET genre = '~Crime' WHERE cover IS NOT NULL"))
            .isOk());
    EXPECT_EQ(queryRaw(QStringLiteral(
                  "SELECT group_concat(genre, '|') FROM (SELECT genre FROM dvd ORDER BY id)")),
              QStringLiteral("~Crime|~Drama"));

    // Setting cover through UPDATE or INSERT must fail with an error naming cover, leaving the
    // cover and the disc count unchanged.
    for (const char* sql : {"UPDATE dvd SET cover = NULL",
                            "INSERT INTO dvd (title, cover) VALUES ('Alien', X'FFD8')"}) {
        const Status status = m_connection.Execute(QString::fromUtf8(sql));
        ASSERT_FALSE(status.isOk()) << sql;
        EXPECT_TRUE(status.error().description.contains(QLatin1StringView("cover"))) << sql;
    }
    EXPECT_EQ(coverHex(m_heat), hexOf(kRed));
    EXPECT_EQ(discs(), QStringLiteral("2"));
}

}  // namespace
