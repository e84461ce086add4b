/*
 * Tests the engine layer under Database and Statement. A failure while stepping through rows must
 * be reported as an error, not as the end of the rows, and the integrity check must report a
 * damaged file in the engine's words. SQL text holding a NUL must be refused by prepare and exec
 * instead of running the part before the NUL. corruptedCopy builds the damaged file by overwriting
 * the dvd table's root page in a copy, which leaves the fixture's own file intact.
 */
#include "cataloguefixture.h"

#include "store/database.h"

#include <QFile>

namespace {

class StatementTest : public CatalogueFixture {
protected:
    // A copy of the catalogue with the discs' table page overwritten.
    QString corruptedCopy() {
        // Twenty discs are added, and the count check in the first test expects exactly 20.
        for (int i = 0; i < 20; ++i) addDisc(QStringLiteral("Disc %1").arg(i), 2000 + i);
        const int pageSize = queryRaw(QStringLiteral("PRAGMA page_size")).toInt();
        const int root =
            queryRaw(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'dvd'"))
                .toInt();
        const QString copy = tempPath(QStringLiteral("corrupted.mdb"));
        EXPECT_TRUE(QFile::copy(m_path, copy));
        QFile file(copy);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        // Pages are numbered from 1, so page root starts at (root - 1) * pageSize; with root 2 and
        // a page size of 4096, for example, the write starts at byte 4096.
        EXPECT_TRUE(file.seek(qint64(root - 1) * pageSize));
        file.write(QByteArray(pageSize, '\xff'));
        return copy;
    }
};

TEST_F(StatementTest, AFailureWhileSteppingIsAnErrorNotTheEndOfTheRows) {
    struct Case {
        const char* sql;
        bool onTheCorruptedCopy;
        const char* engineWords;
    };
    // Each statement prepares fine and fails only when stepped: abs of the smallest 64-bit integer
    // overflows, the sum overflows, and reading dvd hits the overwritten page.
    const Case cases[] = {
        {"SELECT abs(-9223372036854775807 - 1)", false, "integer overflow"},
        {"SELECT sum(v) FROM (SELECT 9223372036854775807 AS v UNION ALL SELECT 1)", false,
         "integer overflow"},
        {"SELECT title, synop FROM dvd", true, "malformed"},
    };
    const QString corrupted = corruptedCopy();
    for (const Case& c : cases) {
        Result<std::shared_ptr<Database>> db =
            Database::open(c.onTheCorruptedCopy ? corrupted : m_path);
        ASSERT_TRUE(db.isOk());
        Result<Statement> statement = (*db)->prepare(QString::fromUtf8(c.sql));
        ASSERT_TRUE(statement.isOk()) << c.sql;
        const Result<Step> step = statement.value().nextRow();
        ASSERT_FALSE(step.isOk()) << c.sql;
        EXPECT_TRUE(step.error().description.contains(QLatin1StringView(c.engineWords)))
            << c.sql << ": " << qPrintable(step.error().description);
    }

    // A sound statement gives its rows, then the end.
    Result<std::shared_ptr<Database>> db = Database::open(m_path);
    ASSERT_TRUE(db.isOk());
    Result<Statement> count = (*db)->prepare(QStringLiteral("SELECT count(*) FROM dvd"));
    ASSERT_TRUE(count.isOk());
    // nextRow gives Step::Row for the one result row and Step::End after it.
    ASSERT_EQ(count.value().nextRow().value(), Step::Row);
    EXPECT_EQ(count->value(0, ColumnKind::Integer).toLongLong(), 20);
    EXPECT_EQ(count.value().nextRow().value(), Step::End);
}

TEST_F(StatementTest, TheIntegrityCheckFailsOnADamagedFileWithTheEnginesFinding) {
    const QString corrupted = corruptedCopy();
    Result<std::shared_ptr<Database>> sound = Database::open(m_path, true);
    ASSERT_TRUE(sound.isOk());
    // The sound file passes the integrity check, while the copy fails with a description that
    // names it malformed.
    EXPECT_TRUE((*sound)->checkIntegrity().isOk());
    Result<std::shared_ptr<Database>> damaged = Database::open(corrupted, true);
    ASSERT_TRUE(damaged.isOk());
    const Status check = (*damaged)->checkIntegrity();
    ASSERT_FALSE(check.isOk());
    EXPECT_TRUE(check.error().description.contains(QLatin1StringView("malformed")))
        << qPrintable(check.error().description);
}

TEST_F(StatementTest, AStatementHoldingANulIsRefusedNotCutShort) {
    Result<std::shared_ptr<Database>> db = Database::open(m_path);
    ASSERT_TRUE(db.isOk());
    const QString nul(QChar(0));
    for (const QString& sql :
         {QStringLiteral("DELETE FROM owner") + nul + QStringLiteral(" WHERE id = 0"),
          QStringLiteral("DELETE FROM owner WHERE owner = '") + nul + QStringLiteral("'")}) {
        // If the text were cut at the NUL, the first statement would delete every owner row; the
        // count check below shows that neither prepare nor exec ran any part of it.
        EXPECT_FALSE((*db)->prepare(sql).isOk()) << qPrintable(sql);
        EXPECT_FALSE((*db)->exec(sql).isOk()) << qPrintable(sql);
    }
    EXPECT_NE(queryRaw(QStringLiteral("SELECT count(*) FROM owner")), QStringLiteral("0"));
}

}  // namespace
