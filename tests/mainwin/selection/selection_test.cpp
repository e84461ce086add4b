/*
 * Tests Selection, which builds its SQL from a caption, a condition with bound values, a list of
 * sort keys and an optional table. It is first tested as plain text and then against a real
 * catalogue. The text tests check that the full, column-list, count and price-sum statements all
 * share the same FROM, WHERE and, where used, ORDER BY parts. The catalogue tests open each
 * selection into a Recordset and check the rows: owners matched letter for letter through bound
 * values, the same ids in the same order whatever columns are listed, empty results, and which
 * index SQLite's query plan reads.
 */
#include "cataloguefixture.h"

#include "mainwin/selection/selection.h"
#include "readingplans.h"
#include "store/database.h"
#include "store/recordset.h"
#include "store/sqltext.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// Every statement uses the same table and condition. The condition text is copied word for word,
// even its double space. The count and sum statements leave out ORDER BY. LibraryId sorts on
// len(libid) and then libid, so an id "9" comes before "10". The fourth argument replaces the
// default table dvd, as in the album case.
TEST(Selection, EveryStatementComesFromTheSameSourceConditionAndOrder) {
    struct Case {
        Selection selection;
        const char* statement;
        const char* listed;  // reading "id, year, title"
        const char* count;
        const char* sum;
    };
    const Case cases[] = {
        {Selection::CompleteList(), "SELECT * FROM dvd ORDER BY title",
         "SELECT id, year, title FROM dvd ORDER BY title", "SELECT Count(*) FROM dvd",
         "SELECT SUM(price) FROM dvd"},
        {Selection(QStringLiteral("Shelvio:   Mine"),
                   {QStringLiteral("id > 0  AND owner = ?"), {QStringLiteral("Me")}},
                   {SortKey::LibraryId, SortKey::PurchaseDate}),
         "SELECT * FROM dvd WHERE id > 0  AND owner = ? ORDER BY len(libid), libid, purch desc",
         "SELECT id, year, title FROM dvd WHERE id > 0  AND owner = ? ORDER BY len(libid), "
         "libid, purch desc",
         "SELECT Count(*) FROM dvd WHERE id > 0  AND owner = ?",
         "SELECT SUM(price) FROM dvd WHERE id > 0  AND owner = ?"},
        {Selection(QStringLiteral("Shelvio:   Rated"), {QStringLiteral("year = 1850"), {}},
                   {SortKey::StarRating, SortKey::Year}, QStringLiteral("album")),
         "SELECT * FROM album WHERE year = 1850 ORDER BY star5 desc, year",
         "SELECT id, year, title FROM album WHERE year = 1850 ORDER BY star5 desc, year",
         "SELECT Count(*) FROM album WHERE year = 1850",
         "SELECT SUM(price) FROM album WHERE year = 1850"},
    };
    for (const Case& c : cases) {
        const std::string caption = c.selection.caption().toStdString();
        EXPECT_EQ(c.selection.statement().toStdString(), c.statement) << caption;
        EXPECT_EQ(c.selection.statement(QStringLiteral("id, year, title")).toStdString(), c.listed)
            << caption;
        EXPECT_EQ(c.selection.countStatement().toStdString(), c.count) << caption;
        EXPECT_EQ(c.selection.sumOfPricesStatement().toStdString(), c.sum) << caption;
    }
    // The complete list's caption starts with the same "Shelvio:" prefix and spacing as the other
    // captions here.
    EXPECT_EQ(Selection::CompleteList().caption(), QStringLiteral("Shelvio:   Complete List"));
    // Another caption names the same rows.
    const Selection renamed = Selection::CompleteList().withCaption(QStringLiteral("x"));
    EXPECT_EQ(renamed.statement(), Selection::CompleteList().statement());
    EXPECT_EQ(renamed.caption(), QStringLiteral("x"));
}

// True only when the first sort key is Year: an empty order is false, and Year after Title is
// false.
TEST(Selection, YearFirstOnlyWhenTheFirstKeyIsTheYear) {
    const std::pair<std::vector<SortKey>, bool> cases[] = {
        {{}, false},
        {{SortKey::Year}, true},
        {{SortKey::Year, SortKey::Title}, true},
        {{SortKey::Title, SortKey::Year}, false},
        {{SortKey::StarRating}, false},
    };
    for (const auto& [order, yearFirst] : cases)
        EXPECT_EQ(Selection(QString(), {}, order).isYearFirst(), yearFirst) << order.size();
    // A searched text that reads like an order is only a value.
    EXPECT_FALSE(Selection(QString(),
                           {QStringLiteral("title = ?"), {QStringLiteral("ORDER BY year")}},
                           {SortKey::Title})
                     .isYearFirst());
}

// Each test gets a freshly opened catalogue; the assertion ends SetUp if the catalogue cannot be
// opened.
class SelectionOnACatalogue : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        OpenCatalogue(m_catalogue);
        ASSERT_TRUE(m_catalogue.isAvailable());
    }
    // A disc with that owner and price, the owner written through a bound value.
    qint64 addOwned(const QString& title, int year, const QString& owner, double price) {
        const qint64 id = addDisc(title, year, QStringLiteral("price"), QString::number(price));
        EXPECT_TRUE(
            m_catalogue.connection()
                .Execute(QStringLiteral("UPDATE dvd SET owner = ? WHERE id = ?"), {owner, id})
                .isOk());
        return id;
    }
    // The ids the selection's rows (or those of its listed columns) come in, with how many
    // fields they have.
    std::pair<std::vector<qint64>, int> rowsOf(const Selection& selection,
                                               const QString& columns = QStringLiteral("*")) {
        Recordset rows;
        const Status opened = columns == QLatin1StringView("*")
                                  ? selection.open(rows, m_catalogue.connection(),
                                                   CursorType::Keyset, LockType::ReadOnly)
                                  : selection.open(rows, columns, m_catalogue.connection(),
                                                   CursorType::Keyset, LockType::ReadOnly);
        EXPECT_TRUE(opened.isOk()) << qPrintable(opened.error().description);
        std::vector<qint64> ids;
        // Guarded by opened, so a failed open gives no ids instead of reading a closed set; the
        // status returned by MoveNext is ignored.
        for (; opened && !rows.IsEOF(); rows.MoveNext().ignore())
            ids.push_back(rows.Value(QStringLiteral("id")).toLongLong());
        // The field count shows how many columns were read, so a listed read can be told apart
        // from a full one.
        return {ids, rows.FieldCount()};
    }
};

// The disc at index i costs i + 1, so the sum shows which row matched: the third owner, "x' OR
// 'a'='a", must sum to exactly 3.
TEST_F(SelectionOnACatalogue, BoundTextsFindTheirDiscsLetterForLetter) {
    const QString hostile[] = {
        QStringLiteral("Pat O'Neil"),
        QStringLiteral("100% _real_ !"),
        QStringLiteral("x' OR 'a'='a"),
        QStringLiteral("SELECT * FROM dvd ORDER BY year"),
        QStringLiteral("Nul") + QChar(0) + QStringLiteral("Here"),
        QStringLiteral("Ñandú 東京 Ελλάδα"),
    };
    std::vector<qint64> ids;
    for (const QString& owner : hostile) {
        const double price = static_cast<double>(ids.size() + 1);
        ids.push_back(addOwned(QStringLiteral("Disc %1").arg(price), 2000, owner, price));
    }
    // Near misses: the same letters with the wildcards and quotes read as SQL would.
    addOwned(QStringLiteral("miss"), 2000, QStringLiteral("100X areal_ !"), 100);
    addOwned(QStringLiteral("cut"), 2000, QStringLiteral("Nul"), 100);

    for (size_t i = 0; i < std::size(hostile); ++i) {
        const QString& owner = hostile[i];
        const std::string shown = owner.toStdString();
        const Selection equal(QStringLiteral("Shelvio:   Owned By ") + owner,
                              {QStringLiteral("owner = ?"), {owner}}, {SortKey::Title});
        // The owner is passed through LikeLiteral and placed between two % wildcards, with
        // LikeEscapeClause appended to the condition; both forms must find exactly one disc.
        const Selection containing(QString(),
                                   {QStringLiteral("owner LIKE ?") + LikeEscapeClause(),
                                    {QLatin1Char('%') + LikeLiteral(owner) + QLatin1Char('%')}},
                                   {SortKey::Title});
        for (const Selection& selection : {equal, containing}) {
            EXPECT_EQ(rowsOf(selection).first, std::vector<qint64>{ids[i]}) << shown;
            const Result<qint64> count =
                selection.count(m_catalogue.workRecordset(), m_catalogue.connection());
            ASSERT_TRUE(count.isOk()) << shown;
            EXPECT_EQ(*count, 1) << shown;
            const Result<QVariant> sum =
                selection.sumOfPrices(m_catalogue.workRecordset(), m_catalogue.connection());
            ASSERT_TRUE(sum.isOk()) << shown;
            EXPECT_DOUBLE_EQ(sum->toDouble(), static_cast<double>(i + 1)) << shown;
            // Counting and summing leave the work recordset closed.
            EXPECT_FALSE(m_catalogue.workRecordset().IsOpen());
        }
    }
    // Eight rows: the six hostile owners plus the two near misses.
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM dvd WHERE id > 0")),
              QString::number(std::size(hostile) + 2));
}

// The ids must come back in the same order whether all columns or only three are read. By title,
// "SELECT * ORDER BY" sorts between Heat and Zulu. By year, Ann's discs come in the order 1979,
// 1995, 2001, and Zulu is left out because its owner is Bo.
TEST_F(SelectionOnACatalogue, OtherColumnsReadTheSameRowsInTheSameOrder) {
    const qint64 heat = addOwned(QStringLiteral("Heat"), 1995, QStringLiteral("Ann"), 5);
    const qint64 alien = addOwned(QStringLiteral("Alien"), 1979, QStringLiteral("Ann"), 7);
    const qint64 zulu = addOwned(QStringLiteral("Zulu"), 1964, QStringLiteral("Bo"), 9);
    const qint64 select =
        addOwned(QStringLiteral("SELECT * ORDER BY"), 2001, QStringLiteral("Ann"), 2);
    const Selection selections[] = {
        Selection::CompleteList(),
        Selection(QString(), {QStringLiteral("owner = ?"), {QStringLiteral("Ann")}},
                  {SortKey::Year}),
        Selection(QString(), {QStringLiteral("title LIKE ?"), {QStringLiteral("%SELECT *%")}},
                  {SortKey::Title}),
    };
    const std::vector<qint64> expected[] = {
        {alien, heat, select, zulu}, {alien, heat, select}, {select}};
    for (size_t i = 0; i < std::size(selections); ++i) {
        const auto [all, allFields] = rowsOf(selections[i]);
        const auto [listed, listedFields] =
            rowsOf(selections[i], QStringLiteral("id, year, title"));
        EXPECT_EQ(all, expected[i]) << i;
        EXPECT_EQ(listed, expected[i]) << i;
        EXPECT_EQ(listedFields, 3) << i;
        EXPECT_GT(allFields, 3) << i;
    }
}

TEST_F(SelectionOnACatalogue, NothingSelectedCountsNoneAndSumsNothing) {
    addOwned(QStringLiteral("Heat"), 1995, QStringLiteral("Ann"), 5);
    // No disc has the year 1850, so the count is 0. SQL's SUM over no rows gives NULL, so the sum
    // comes back as a null QVariant rather than zero.
    const Selection none(QString(), {QStringLiteral("year = ?"), {1850}}, {});
    const Result<qint64> count = none.count(m_catalogue.workRecordset(), m_catalogue.connection());
    ASSERT_TRUE(count.isOk());
    EXPECT_EQ(*count, 0);
    const Result<QVariant> sum =
        none.sumOfPrices(m_catalogue.workRecordset(), m_catalogue.connection());
    ASSERT_TRUE(sum.isOk());
    EXPECT_TRUE(sum->isNull());
    // A selection that cannot be read says why.
    const Selection broken(QString(), {}, {}, QStringLiteral("nowhere"));
    EXPECT_FALSE(broken.count(m_catalogue.workRecordset(), m_catalogue.connection()).isOk());
}

}  // namespace

namespace {

// Before each open, a ReadingPlans is made on the database, and planOf is asked for the statement
// beginning "SELECT dvd.rowid". The test then looks for the named index or table in that plan, and
// for "TEMP B-TREE", which SQLite's query plan shows when rows are sorted after they are read.
// Only Ann's disc is in the catalogue, so the director case finds no rows.
TEST_F(SelectionOnACatalogue, EachSelectionIsReadThroughTheNarrowestFittingIndex) {
    addOwned(QStringLiteral("Heat"), 1995, QStringLiteral("Ann"), 5);
    Result<std::shared_ptr<Database>> db = m_catalogue.connection().database();
    ASSERT_TRUE(db.isOk());
    const struct {
        Selection selection;
        const char* reads;  // the index (or table) read
        bool sorts;         // whether the rows are sorted after
        qint64 rows;
    } cases[] = {
        // Every disc by title: the title key's index, in order.
        {Selection::CompleteList(), "SCAN dvd USING COVERING INDEX dvd_titlekey", false, 1},
        // The search's usual criteria, "id > 0" among them: its narrow index, not the table.
        {Selection(QStringLiteral("Search"),
                   {QStringLiteral("id > 0 AND owner = ? AND year BETWEEN 1990 AND 2026 AND "
                                   "genre IS NULL AND title LIKE ?"),
                    {QStringLiteral("Ann"), QStringLiteral("%e%")}},
                   {SortKey::Title}),
         "SCAN dvd USING COVERING INDEX dvd_search", true, 1},
        // A column that index lacks: the table, never a walk through the title key's index.
        {Selection(QStringLiteral("Director"),
                   {QStringLiteral("director = ?"), {QStringLiteral("x")}}, {SortKey::Title}),
         "SCAN dvd|", true, 0},
    };
    for (const auto& c : cases) {
        ReadingPlans plans(**db);
        Recordset rows;
        ASSERT_TRUE(c.selection
                        .open(rows, QStringLiteral("id, title"), m_catalogue.connection(),
                              CursorType::Keyset, LockType::ReadOnly)
                        .isOk());
        const std::string plan = plans.planOf("SELECT dvd.rowid");
        EXPECT_NE(plan.find(c.reads), std::string::npos) << plan;
        EXPECT_EQ(plan.find("TEMP B-TREE") != std::string::npos, c.sorts) << plan;
        EXPECT_EQ(rows.RecordCount(), c.rows) << plan;
    }
}

}  // namespace
