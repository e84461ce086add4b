/*
 * Tests that WriteDiscRefs replaces a disc's whole set of references and that ReadDiscRefs reads
 * them back. An empty set removes the dvd_ref row, and deleting the disc removes its references.
 * On a catalogue without the dvd_ref table, writing still succeeds and reading gives an empty set.
 */
#include "store/discrefs.h"

#include "cataloguefixture.h"
#include "store/database.h"

namespace {

class DiscRefsTest : public CatalogueFixture {
protected:
    // On failure the error is recorded and nullptr is returned, so the callers' ASSERT_TRUE(db)
    // stops the test.
    std::shared_ptr<Database> open() {
        Result<std::shared_ptr<Database>> db = Database::open(m_path);
        EXPECT_TRUE(db.isOk());
        return db ? *db : nullptr;
    }
};

TEST_F(DiscRefsTest, KeptReplacedRemovedAndGoneWithTheDisc) {
    const qint64 matrix = addDisc(QStringLiteral("Matrix, The"), 1999);
    const qint64 heat = addDisc(QStringLiteral("Heat"), 1995);
    std::shared_ptr<Database> db = open();
    ASSERT_TRUE(db);
    const DiscRefs refs{QStringLiteral("085391163176"), 603, QStringLiteral("tt0133093"),
                        QStringLiteral("Blu-Ray")};
    ASSERT_TRUE(WriteDiscRefs(*db, matrix, refs).isOk());
    EXPECT_EQ(*ReadDiscRefs(*db, matrix), refs);
    // A disc that never had references reads back as an empty DiscRefs.
    EXPECT_EQ(*ReadDiscRefs(*db, heat), DiscRefs{});

    // A barcode alone: the other references are gone, not kept from before.
    const DiscRefs barcodeOnly{QStringLiteral("085391163176"), 0, {}, {}};
    ASSERT_TRUE(WriteDiscRefs(*db, matrix, barcodeOnly).isOk());
    EXPECT_EQ(*ReadDiscRefs(*db, matrix), barcodeOnly);
    // A zero in the second field is stored as NULL.
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT quote(tmdbid) FROM dvd_ref")),
              QStringLiteral("NULL"));

    // Writing an empty set deletes the row rather than keeping one full of NULLs.
    ASSERT_TRUE(WriteDiscRefs(*db, matrix, {}).isOk());
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM dvd_ref")), QStringLiteral("0"));

    ASSERT_TRUE(WriteDiscRefs(*db, heat, refs).isOk());
    db.reset();
    runRaw(QStringLiteral("DELETE FROM dvd WHERE id = %1").arg(heat));
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM dvd_ref")), QStringLiteral("0"));
}

// Drops the trigger and the table to stand for an older catalogue.
TEST_F(DiscRefsTest, ACatalogueFromBeforeReferencesTakesNoneWithoutFailing) {
    const qint64 id = addDisc(QStringLiteral("Heat"), 1995);
    runRaw(QStringLiteral("DROP TRIGGER dvd_delete_ref; DROP TABLE dvd_ref"));
    std::shared_ptr<Database> db = open();
    ASSERT_TRUE(db);
    EXPECT_TRUE(WriteDiscRefs(*db, id, {QStringLiteral("085391163176"), 1, {}, {}}).isOk());
    EXPECT_EQ(*ReadDiscRefs(*db, id), DiscRefs{});
}

}  // namespace
