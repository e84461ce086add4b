/*
 * Tests the sort and search keys the catalogue keeps for each disc: titlekey in dvd and one
 * genrekey row per genre in dvd_genre. Keys are folded as in "Ōkami" to "okami" and "Straße" to
 * "strasse". Writes made through the fixture's runRaw keep the keys current. Writes made by a bare
 * sqlite3 handle are recorded in dvd_stale and are repaired only when the file is next opened the
 * program's way, which queryRaw does. The helpers here use the SQLite C API directly so that they
 * neither maintain nor repair anything. Further tests check that the key stays out of SELECT * and
 * that the query plans use the key indexes.
 */
#include "cataloguefixture.h"

#include "store/database.h"
#include "store/discindex.h"
#include "store/recordset.h"

#include <sqlite3.h>

namespace {

class DiscIndexTest : public CatalogueFixture {
protected:
    // Runs statements as another program would: the engine alone, none of the program's
    // functions or triggers on the connection.
    void runElsewhere(const QByteArray& sql) {
        // A plain read-write handle with no functions or triggers registered.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(m_path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        char* message = nullptr;
        const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message);
        // A failing statement is reported with SQLite's message, and the handle is still closed.
        EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
    }

    // Read without opening the file as the program does, so that nothing is repaired.
    QString readElsewhere(const char* sql) {
        // Results: "<error>" when the statement cannot be prepared, "<no row>" when it returns
        // nothing, "<null>" for a NULL first column.
        sqlite3* db = nullptr;
        sqlite3_open_v2(m_path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        QString value = QStringLiteral("<error>");
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
            value = QStringLiteral("<no row>");
            if (sqlite3_step(statement) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                value = text ? QString::fromUtf8(text) : QStringLiteral("<null>");
            }
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return value;
    }

    // "title key | genre keys" of a disc, as stored.
    QString keysOf(qint64 id, bool repairFirst = true) {
        // Genre keys are sorted and joined by commas; a missing titlekey shows as "<null>", no
        // genres as an empty string.
        const QByteArray sql =
            QStringLiteral(
                "SELECT coalesce(titlekey, '<null>') || ' | ' || coalesce((SELECT "
                "group_concat(genrekey, ',') FROM (SELECT genrekey FROM dvd_genre "
                "WHERE dvdid = %1 ORDER BY genrekey)), '') FROM dvd WHERE id = %1")
                .arg(id)
                .toUtf8();
        // true reads through queryRaw and so repairs first; false shows the keys exactly as
        // stored.
        return repairFirst ? queryRaw(QString::fromUtf8(sql)) : readElsewhere(sql.constData());
    }
};

TEST_F(DiscIndexTest, TheProgramsWritesKeepTheKeysUpToDate) {
    // The genre text '~Action~DRAMA~~Action' gives "action,drama": empty pieces are dropped, case
    // is folded, and the repeated Action is stored once.
    const qint64 id = addDisc(QStringLiteral("Ōkami"), 2006, QStringLiteral("genre"),
                              QStringLiteral("'~Action~DRAMA~~Action'"));
    EXPECT_EQ(keysOf(id).toStdString(), "okami | action,drama");

    runRaw(
        QStringLiteral("UPDATE dvd SET title = 'Straße', genre = '~Œuvre' WHERE id = %1").arg(id));
    EXPECT_EQ(keysOf(id).toStdString(), "strasse | œuvre");
    runRaw(QStringLiteral("UPDATE dvd SET genre = NULL, title = NULL WHERE id = %1").arg(id));
    // A NULL title stores an empty key, not NULL, since coalesce would otherwise show "<null>".
    EXPECT_EQ(keysOf(id).toStdString(), " | ");

    // Deleting the disc also removes its genre rows and any stale note.
    runRaw(QStringLiteral("DELETE FROM dvd WHERE id = %1").arg(id));
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM dvd_genre")), QStringLiteral("0"));
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM dvd_stale")), QStringLiteral("0"));
}

TEST_F(DiscIndexTest, ChangesOfAnotherProgramAreRepairedAtTheNextOpening) {
    const qint64 kept =
        addDisc(QStringLiteral("Heat"), 1995, QStringLiteral("genre"), QStringLiteral("'~Crime'"));
    runElsewhere(
        "INSERT INTO dvd (title, genre) VALUES ('Æon Flux', '~Science Fiction');"
        "UPDATE dvd SET title = 'Øresund', genre = '~Drama' WHERE title = 'Heat';");
    // Relies on the new row taking the next rowid.
    const qint64 added = kept + 1;
    // Noted, not yet repaired.
    EXPECT_EQ(keysOf(added, false).toStdString(), "<null> | ");
    EXPECT_EQ(keysOf(kept, false).toStdString(), "heat | crime");
    EXPECT_EQ(readElsewhere("SELECT count(*) FROM dvd_stale"), QStringLiteral("2"));

    // Opening the file the program's way rebuilds both discs' keys and empties dvd_stale.
    EXPECT_EQ(keysOf(added).toStdString(), "aeon flux | science fiction");
    EXPECT_EQ(keysOf(kept).toStdString(), "oresund | drama");
    EXPECT_EQ(readElsewhere("SELECT count(*) FROM dvd_stale"), QStringLiteral("0"));

    // A program that drops a trigger lets changes go unnoted: the opening puts it back and
    // makes every key again.
    runElsewhere(
        "DROP TRIGGER dvd_note_change;"
        "UPDATE dvd SET title = 'Łódź', genre = '~War' WHERE id = " +
        QByteArray::number(kept));
    EXPECT_EQ(keysOf(kept).toStdString(), "lodz | war");
    // The dropped trigger exists again after the repairing open.
    EXPECT_EQ(readElsewhere("SELECT count(*) FROM sqlite_master WHERE name = 'dvd_note_change'"),
              QStringLiteral("1"));

    // So does one that puts a trigger of its own in place of the program's, under its name.
    runElsewhere(
        "DROP TRIGGER dvd_note_change;"
        "CREATE TRIGGER dvd_note_change AFTER UPDATE OF id ON dvd BEGIN SELECT 1; END;"
        "UPDATE dvd SET title = 'Ætna', genre = '~History' WHERE id = " +
        QByteArray::number(kept));
    // A trigger that only watches id under the program's name is replaced too, and the keys are
    // rebuilt.
    EXPECT_EQ(keysOf(kept).toStdString(), "aetna | history");
    runRaw(QStringLiteral("UPDATE dvd SET genre = '~Ballet' WHERE id = %1").arg(kept));
    // Read without repair: the program's own write updated the genre key, so its maintenance is
    // back in place.
    EXPECT_EQ(keysOf(kept, false).toStdString(), "aetna | ballet");
}

// titlekey is absent from SELECT * for both a keyset recordset and a plain one, while an ordinary
// column such as outto is present.
TEST_F(DiscIndexTest, TheKeyIsNeverOneOfTheDiscsValues) {
    addDisc(QStringLiteral("Heat"), 1995);
    Catalogue& catalogue = m_catalogue;
    OpenCatalogue(catalogue);
    Recordset rows;
    ASSERT_TRUE(rows.Open(QStringLiteral("SELECT * FROM dvd"), catalogue.connection(),
                          CursorType::Keyset, LockType::Optimistic)
                    .isOk());
    EXPECT_EQ(rows.FieldIndex(QStringLiteral("titlekey")), -1);
    EXPECT_GE(rows.FieldIndex(QStringLiteral("outto")), 0);
    Recordset plain;
    ASSERT_TRUE(plain.Open(QStringLiteral("SELECT * FROM dvd"), catalogue.connection()).isOk());
    EXPECT_EQ(plain.FieldIndex(QStringLiteral("titlekey")), -1);
}

TEST_F(DiscIndexTest, TitleOrderAndTitleStartsAreReadFromTheIndex) {
    // Each call opens a fresh Database and joins the detail column (index 3) of EXPLAIN QUERY
    // PLAN.
    const auto plan = [&](const char* sql) {
        Result<std::shared_ptr<Database>> db = Database::open(m_path);
        EXPECT_TRUE(db.isOk());
        Result<Statement> explain =
            (*db)->prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromUtf8(sql));
        EXPECT_TRUE(explain.isOk());
        QStringList steps;
        while (explain && *explain.value().nextRow() == Step::Row)
            steps << explain->value(3, ColumnKind::Text).toString();
        return steps.join(QLatin1Char('|')).toStdString();
    };
    const std::string order = plan("SELECT rowid FROM dvd ORDER BY titlekey, title COLLATE BINARY");
    EXPECT_NE(order.find("dvd_titlekey"), std::string::npos) << order;
    // No TEMP B-TREE means title order comes from the dvd_titlekey index without a separate sort.
    EXPECT_EQ(order.find("TEMP B-TREE"), std::string::npos) << order;
    const std::string start = plan(
        "SELECT rowid FROM dvd WHERE titlekey >= 'ab' AND titlekey < 'ac' "
        "ORDER BY titlekey, title COLLATE BINARY LIMIT 1");
    // A title prefix search becomes a range on titlekey, here 'ab' up to 'ac'.
    EXPECT_NE(start.find("titlekey>? AND titlekey<?"), std::string::npos) << start;
    const std::string genre = plan("SELECT dvdid FROM dvd_genre WHERE genrekey = 'drama'");
    EXPECT_NE(genre.find("SEARCH dvd_genre USING PRIMARY KEY"), std::string::npos) << genre;
}

}  // namespace
