/*
 * Tests GenerateCatalogue, which writes a new catalogue database holding a given number of discs
 * made from a seed, with covers either drawn or left out. Each test generates a file in the test's
 * temporary folder, opens it with Database::open and reads it back with plain SQL through query.
 * Together the tests check the covers, the genre lists and owners, the loans against the history,
 * the repeatability of a seed, and that an existing file is not overwritten.
 */
#include "cataloguegenerator.h"
#include "store/database.h"
#include "testenvironment.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSet>

#include <sqlite3.h>

#include <map>
#include <vector>

namespace {

using Row = std::vector<QVariant>;

// Reads every row of a statement as QVariants; stepping stops at the first result other than
// SQLITE_ROW, so an error partway through just ends the rows. A failed prepare is reported and
// gives no rows.
std::vector<Row> query(Database& db, const QString& sql) {
    std::vector<Row> rows;
    Result<Statement> statement = db.prepare(sql);
    EXPECT_TRUE(statement.isOk()) << qPrintable(sql);
    if (!statement) return rows;
    while (sqlite3_step(statement->handle()) == SQLITE_ROW) {
        Row row;
        for (int i = 0; i < statement->columnCount(); ++i)
            row.push_back(statement->value(i, ColumnKind::Other));
        rows.push_back(std::move(row));
    }
    return rows;
}

class GeneratorTest : public TestEnvironment {
protected:
    // Generates and opens the file, returning nullptr when either step fails so that the test's
    // ASSERT_TRUE stops it; covers are drawn unless the caller asks otherwise.
    std::shared_ptr<Database> generate(const QString& name, qint64 discs, std::uint64_t seed,
                                       GeneratedCovers covers = GeneratedCovers::Drawn) {
        const QString path = tempPath(name);
        const Status status = GenerateCatalogue(path, discs, seed, covers);
        // The error's description is read only when the status has failed.
        EXPECT_TRUE(status.isOk()) << qPrintable(status ? QString() : status.error().description);
        Result<std::shared_ptr<Database>> db = Database::open(path, true);
        EXPECT_TRUE(db.isOk());
        return db ? *db : nullptr;
    }
};

TEST_F(GeneratorTest, CoversAreDistinctJpegsOfCoverSizeAndTheFileIsSound) {
    auto db = generate(QStringLiteral("thirty.mdb"), 30, 7);
    ASSERT_TRUE(db);
    // SQLite's integrity check answers with a single "ok" row when it finds no problem.
    EXPECT_EQ(query(*db, QStringLiteral("PRAGMA integrity_check")).at(0).at(0).toString(),
              QStringLiteral("ok"));
    // Each disc's cover is in the table of covers, none in the discs' rows.
    const auto covers = query(
        *db, QStringLiteral("SELECT dvd.id, dvd_cover.cover FROM dvd JOIN dvd_cover USING (id)"));
    // The join gives one row per disc that has a cover row, so 30 rows means every disc has one.
    ASSERT_EQ(covers.size(), 30u);
    EXPECT_EQ(query(*db, QStringLiteral("SELECT count(*) FROM dvd WHERE cover IS NOT NULL"))
                  .at(0)
                  .at(0)
                  .toLongLong(),
              0);
    QSet<QByteArray> distinct;
    for (const Row& row : covers) {
        const QByteArray bytes = row.at(1).toByteArray();
        SCOPED_TRACE(row.at(0).toLongLong());
        // Each cover must be a JPEG of 360×510 pixels between 20 and 40 KiB; collecting the bytes
        // in a set catches two discs that share a cover.
        EXPECT_GE(bytes.size(), 20 * 1024);
        EXPECT_LE(bytes.size(), 40 * 1024);
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        const QImage image = reader.read();
        EXPECT_EQ(image.size(), QSize(360, 510));
        distinct.insert(bytes);
    }
    EXPECT_EQ(distinct.size(), 30);
}

TEST_F(GeneratorTest, GenreListsAndOwnersUseTheNamesOnOffer) {
    auto db = generate(QStringLiteral("thirty.mdb"), 30, 7);
    ASSERT_TRUE(db);
    // The entry form lists genres in the catalogue's text order, which ignores case
    // ("Thriller" before "TV Series").
    std::map<QString, size_t> position;
    for (const Row& row : query(*db, QStringLiteral("SELECT genre FROM genre ORDER BY genre")))
        position.emplace(row.at(0).toString(), position.size());
    QSet<QString> owners;
    for (const Row& row : query(*db, QStringLiteral("SELECT owner FROM owner")))
        owners.insert(row.at(0).toString());

    QSet<QString> ownersUsed;
    for (const Row& row : query(*db, QStringLiteral("SELECT genre, owner FROM dvd"))) {
        const QString list = row.at(0).toString();
        SCOPED_TRACE(qPrintable(list));
        // A list is "~" followed by names joined by "~": "~Drama~Thriller" gives "Drama" and
        // "Thriller".
        ASSERT_TRUE(list.startsWith(QLatin1Char('~')));
        const QStringList names = list.mid(1).split(QLatin1Char('~'));
        EXPECT_LE(names.size(), 6);
        size_t previous = 0;
        for (qsizetype i = 0; i < names.size(); ++i) {
            const auto found = position.find(names[i]);
            ASSERT_NE(found, position.end()) << qPrintable(names[i]);
            if (i > 0) {
                // Ranks must strictly increase, so a genre repeated within one list also fails.
                EXPECT_LT(previous, found->second) << "out of list order";
            }
            previous = found->second;
        }
        EXPECT_TRUE(owners.contains(row.at(1).toString()));
        ownersUsed.insert(row.at(1).toString());
    }
    EXPECT_GT(ownersUsed.size(), 1) << "the extra owners are used too";
}

TEST_F(GeneratorTest, EveryLentDiscHasExactlyOneOpenLoan) {
    auto db = generate(QStringLiteral("thirty.mdb"), 30, 7);
    ASSERT_TRUE(db);
    // Every disc marked out must have exactly one history row with no chkin, titled "title
    // (year)", whose chkname matches outto and whose chkout matches out.
    const auto lent = query(
        *db, QStringLiteral("SELECT id, title, year, out, outto FROM dvd WHERE out IS NOT NULL"));
    ASSERT_FALSE(lent.empty()) << "a small catalogue still has a disc that is out";
    for (const Row& disc : lent) {
        SCOPED_TRACE(qPrintable(disc.at(1).toString()));
        const auto open = query(*db, QStringLiteral("SELECT title, chkname, chkout FROM history "
                                                    "WHERE chkin IS NULL AND dvdid = %1")
                                         .arg(disc.at(0).toLongLong()));
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0].at(0).toString(), disc.at(1).toString() + QStringLiteral(" (") +
                                                disc.at(2).toString() + QLatin1Char(')'));
        EXPECT_EQ(open[0].at(1).toString(), disc.at(4).toString());
        EXPECT_EQ(open[0].at(2).toString(), disc.at(3).toString());
    }
    // No open loan of a disc that is on the shelf; earlier loans were returned after
    // they went out.
    EXPECT_TRUE(query(*db, QStringLiteral("SELECT h.id FROM history h JOIN dvd d ON d.id = h.dvdid "
                                          "WHERE h.chkin IS NULL AND d.out IS NULL"))
                    .empty());
    const auto closed =
        query(*db, QStringLiteral("SELECT chkout, chkin FROM history WHERE chkin IS NOT NULL"));
    EXPECT_FALSE(closed.empty());
    // The dates are compared as the text query returns for them.
    for (const Row& loan : closed) EXPECT_LE(loan.at(0).toString(), loan.at(1).toString());
}

// Seed 42 used twice must give equal rows in dvd, history and owner, while seed 43 must give other
// titles.
TEST_F(GeneratorTest, SameSeedGivesTheSameCatalogue) {
    auto first = generate(QStringLiteral("a.mdb"), 12, 42);
    auto again = generate(QStringLiteral("b.mdb"), 12, 42);
    auto other = generate(QStringLiteral("c.mdb"), 12, 43);
    ASSERT_TRUE(first && again && other);
    for (const QString& table :
         {QStringLiteral("dvd"), QStringLiteral("history"), QStringLiteral("owner")}) {
        const QString sql = QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table);
        EXPECT_EQ(query(*first, sql), query(*again, sql)) << qPrintable(table);
    }
    const QString titles = QStringLiteral("SELECT title FROM dvd ORDER BY id");
    EXPECT_NE(query(*first, titles), query(*other, titles));
}

// Leaving covers out changes no row of the three tables; dvd_cover stays empty while dvd still
// holds all 12 discs.
TEST_F(GeneratorTest, WithoutCoversTheDiscsAreTheSameAndNoneHasACover) {
    auto drawn = generate(QStringLiteral("drawn.mdb"), 12, 42);
    auto bare = generate(QStringLiteral("bare.mdb"), 12, 42, GeneratedCovers::None);
    ASSERT_TRUE(drawn && bare);
    for (const QString& table :
         {QStringLiteral("dvd"), QStringLiteral("history"), QStringLiteral("owner")}) {
        const QString sql = QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table);
        EXPECT_EQ(query(*drawn, sql), query(*bare, sql)) << qPrintable(table);
    }
    const auto count = [&](const QString& table) {
        return query(*bare, QStringLiteral("SELECT count(*) FROM %1").arg(table))
            .at(0)
            .at(0)
            .toLongLong();
    };
    EXPECT_EQ(count(QStringLiteral("dvd_cover")), 0);
    EXPECT_EQ(count(QStringLiteral("dvd")), 12);
}

// A file already at the path makes GenerateCatalogue fail, and its bytes stay as they were
// written.
TEST_F(GeneratorTest, AnExistingFileIsLeftAlone) {
    const QString path = tempPath(QStringLiteral("mine.mdb"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("my catalogue");
    file.close();
    EXPECT_FALSE(GenerateCatalogue(path, 5, 1).isOk());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("my catalogue"));
}

}  // namespace
