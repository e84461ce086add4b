/*
 * Tests how an import is planned against the catalogue. MatchKey decides which titles count as the
 * same film, and PlanImport compares incoming Discs with the catalogue's discs. The result lists
 * matches, additions and the genres and owners that would have to be created. ImportPlanTest opens
 * a Database on the fixture's file for each plan, so discs added through the fixture are seen.
 * Which genres and owners are created depends on the DuplicatePolicy asked for afterwards.
 */
#include "interchange/importplan.h"

#include "cataloguefixture.h"
#include "store/database.h"

namespace {

using interchange::Disc;
using interchange::DuplicatePolicy;
using interchange::ImportPlan;

// Builds an incoming disc with only the fields that matching and creation look at; genres and
// owner default to empty.
Disc disc(const char* title, std::optional<int> year, QStringList genres = {},
          const char* owner = "") {
    Disc d;
    d.title = QString::fromUtf8(title);
    d.year = year;
    d.genres = std::move(genres);
    d.owner = QString::fromUtf8(owner);
    return d;
}

class ImportPlanTest : public CatalogueFixture {
protected:
    // Opens its own connection to the fixture's catalogue file. On a failed open or plan the
    // failure is recorded and an empty plan is returned, so the calling test fails on its own
    // checks.
    ImportPlan plan(const std::vector<Disc>& discs) {
        Result<std::shared_ptr<Database>> db = Database::open(m_path);
        EXPECT_TRUE(db.isOk());
        if (!db) return {};
        Result<ImportPlan> planned = interchange::PlanImport(discs, **db);
        EXPECT_TRUE(planned.isOk())
            << qPrintable(planned.isOk() ? QString() : planned.error().description);
        return planned.isOk() ? *planned : ImportPlan{};
    }
};

TEST(MatchKeyTest, TitlesMatchAsTheEntryFormKeepsThem) {
    // Matching ignores case and outer spaces and moves a leading "The " or "A " to the end, but
    // the article rule is case-sensitive, accents count, and a missing year matches only a missing
    // year.
    const struct {
        const char* a;
        std::optional<int> yearA;
        const char* b;
        std::optional<int> yearB;
        bool same;
    } cases[] = {
        {"The Matrix", 1999, "Matrix, The", 1999, true},
        {"the matrix", 1999, "MATRIX, THE", 1999, false},  // the article rule wants "The "
        {"Matrix, The", 1999, "matrix, the", 1999, true},
        {"A Bug's Life", 1998, "Bug's Life, A", 1998, true},
        {"  Heat ", 1995, "heat", 1995, true},
        {"Heat", 1995, "Heat", 1986, false},
        {"Heat", std::nullopt, "Heat", std::nullopt, true},
        {"Heat", std::nullopt, "Heat", 1995, false},
        {"Zoë", 2001, "ZOË", 2001, true},
        {"Zoë", 2001, "Zoe", 2001, false},  // an accent makes another title
    };
    // Only whether two keys are equal is checked, never the form a key takes.
    for (const auto& c : cases)
        EXPECT_EQ(interchange::MatchKey(QString::fromUtf8(c.a), c.yearA) ==
                      interchange::MatchKey(QString::fromUtf8(c.b), c.yearB),
                  c.same)
            << c.a << " / " << c.b;
}

TEST_F(ImportPlanTest, SaysWhatWillBeAddedMatchedAndCreated) {
    // The fixture's catalogue offers the genres and the owner a new catalogue offers.
    const qint64 matrix = addDisc(QStringLiteral("Matrix, The"), 1999);
    // Two Heats in the catalogue differ only in case; each can take just one incoming Heat.
    const qint64 firstHeat = addDisc(QStringLiteral("Heat"), 1995);
    const qint64 secondHeat = addDisc(QStringLiteral("HEAT"), 1995);
    const std::vector<Disc> discs = {
        disc("The Matrix", 1999, {QStringLiteral("Science Fiction"), QStringLiteral("Cyberpunk")},
             "Ann"),
        disc("Heat", 1995, {QStringLiteral("Crime")}),
        disc("heat", 1995, {QStringLiteral("Heist")}, "Bob"),
        disc("Heat", 1995),  // a third copy: the catalogue has two
        disc("Ōkami", std::nullopt, {QStringLiteral("cyberpunk"), QStringLiteral("Anime")}, "ann"),
    };
    const ImportPlan planned = plan(discs);

    // Each catalogue disc matches at most one incoming disc, in order: entry 0 takes Matrix,
    // entries 1 and 2 take the two Heats, and entries 3 (the third Heat) and 4 (Ōkami) are added.
    ASSERT_EQ(planned.matches.size(), 3u);
    EXPECT_EQ(planned.matches[0].incoming, 0u);
    EXPECT_EQ(planned.matches[0].existing, matrix);
    EXPECT_EQ(planned.matches[1].existing, firstHeat);
    EXPECT_EQ(planned.matches[2].existing, secondHeat);
    EXPECT_EQ(planned.added, (std::vector<size_t>{3, 4}));

    // Skipping brings in only what the added discs carry; updating, the matched ones' too.
    EXPECT_EQ(planned.genresToCreate(DuplicatePolicy::Skip),
              (QStringList{QStringLiteral("cyberpunk"), QStringLiteral("Anime")}));
    // Under Skip only added discs count, so Ann on the matched Matrix disc is not asked for; ann
    // from Ōkami is new, and cyberpunk keeps the spelling of its first appearance among the added
    // discs.
    EXPECT_EQ(planned.ownersToCreate(DuplicatePolicy::Skip), QStringList{QStringLiteral("ann")});
    // Under Update the matched discs' new names follow the added ones': Heist and Bob are new.
    // Cyberpunk and Ann fold into cyberpunk and ann regardless of case, and Science Fiction and
    // Crime already exist in the catalogue.
    EXPECT_EQ(planned.genresToCreate(DuplicatePolicy::Update),
              (QStringList{QStringLiteral("cyberpunk"), QStringLiteral("Anime"),
                           QStringLiteral("Heist")}));
    EXPECT_EQ(planned.ownersToCreate(DuplicatePolicy::Update),
              (QStringList{QStringLiteral("ann"), QStringLiteral("Bob")}));
}

// An empty file gives an empty plan. With every disc deleted, two identical incoming discs are
// both added, because incoming discs are matched only against the catalogue and not against each
// other.
TEST_F(ImportPlanTest, AnEmptyFileOrCatalogueIsNoProblem) {
    EXPECT_TRUE(plan({}).added.empty());
    runRaw(QStringLiteral("DELETE FROM dvd"));
    const ImportPlan planned = plan({disc("Heat", 1995), disc("Heat", 1995)});
    EXPECT_EQ(planned.added, (std::vector<size_t>{0, 1}));
    EXPECT_TRUE(planned.matches.empty());
}

}  // namespace
