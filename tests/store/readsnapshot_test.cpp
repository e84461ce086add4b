// Many small reads under one read transaction, which ends with the snapshot.
#include "cataloguefixture.h"

#include "store/connection.h"
#include "store/readsnapshot.h"
#include "store/recordset.h"

namespace {

// Before each test, opens a Connection of its own on the fixture's file, beside the fixture's own
// access.
class ReadSnapshotTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        m_connection.SetConnectionString(ConnectionStringFor(m_path));
        ASSERT_TRUE(m_connection.Open().isOk());
    }
    Connection m_connection;
};

TEST_F(ReadSnapshotTest, WritesAfterTheSnapshotAreCommittedAsUsual) {
    {
        // The snapshot lasts for the whole read, and the insert comes after its scope ends.
        const ReadSnapshot snapshot(m_connection);
        Recordset rows;
        ASSERT_TRUE(rows.Open(QStringLiteral("SELECT title FROM dvd"), m_connection).isOk());
        while (!rows.IsEOF()) ASSERT_TRUE(rows.MoveNext().isOk());
    }
    ASSERT_TRUE(
        m_connection.Execute(QStringLiteral("INSERT INTO dvd (title) VALUES ('After')")).isOk());
    // Seen from outside the connection: nothing is left waiting for a commit.
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM dvd WHERE title = 'After'")),
              QStringLiteral("1"));
}

// A ReadSnapshot made inside a transaction begun with BeginTrans neither commits nor ends it. The
// rollback that follows still discards the pending insert.
TEST_F(ReadSnapshotTest, ATransactionAlreadyOpenIsLeftToItsOwner) {
    ASSERT_TRUE(m_connection.BeginTrans().isOk());
    ASSERT_TRUE(
        m_connection.Execute(QStringLiteral("INSERT INTO dvd (title) VALUES ('Pending')")).isOk());
    { const ReadSnapshot snapshot(m_connection); }
    ASSERT_TRUE(m_connection.RollbackTrans().isOk());
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM dvd WHERE title = 'Pending'")),
              QStringLiteral("0"));
}

}  // namespace
