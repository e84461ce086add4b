#include "interchange/cataloguediscs.h"
#include "interchange/importwriter.h"

#include "cataloguefixture.h"
#include "discchecks.h"
#include "editor/entryrules.h"
#include "store/database.h"

#include <algorithm>

namespace {

using interchange::Disc;
using interchange::Loan;

// The loans of a disc as one text: who, from when, to when (or "out").
QString loansOf(const Disc& disc) {
    QStringList loans;
    for (const Loan& loan : disc.loans)
        loans << loan.borrower + QLatin1Char('@') + loan.out.toString(Qt::ISODate) +
                     QLatin1Char('-') +
                     (loan.returned ? loan.returned->toString(Qt::ISODate) : QStringLiteral("out"));
    loans.sort();
    return loans.join(QLatin1Char(','));
}

class CatalogueDiscsTest : public CatalogueFixture {};

TEST_F(CatalogueDiscsTest, DiscsReadBackAsTheyWereBroughtIn) {
    // The titles as the entry form keeps them, so that they come back as they went in.
    std::vector<Disc> discs = FullDiscs(QByteArray("\xFF\xD8\xFF\xE0 jpeg", 9));
    for (Disc& disc : discs) disc.title = entry::ApplyArticleRule(disc.title);

    Result<std::shared_ptr<Database>> db = Database::open(m_path);
    ASSERT_TRUE(db.isOk());
    const Result<interchange::ImportPlan> plan = interchange::PlanImport(discs, **db);
    ASSERT_TRUE(plan.isOk());
    ASSERT_TRUE(
        interchange::ApplyImport(discs, *plan, interchange::DuplicatePolicy::Skip, **db).isOk());

    // Every disc, by title: "Le Fabuleux…", "Solaris", then "Ящик".
    const Result<std::vector<Disc>> all =
        interchange::DiscsOfCatalogue(**db, {}, interchange::WithCovers::Yes);
    ASSERT_TRUE(all.isOk()) << qPrintable(all.error().description);
    ASSERT_EQ(all->size(), 3u);
    const Disc* wanted[] = {&discs[0], &discs[2], &discs[1]};
    for (size_t i = 0; i < 3; ++i) {
        ExpectSameDisc((*all)[i], *wanted[i], true);
        EXPECT_EQ(loansOf((*all)[i]), loansOf(*wanted[i]));  // the returned ones too
        // A cover is read from the catalogue when it is written, not held from the start.
        EXPECT_TRUE((*all)[i].cover.isEmpty()) << i;
        EXPECT_EQ((*all)[i].hasCover(), wanted[i]->hasCover()) << i;
    }

    // Discs chosen by id come in the order of the ids (an id no disc has is passed over), each
    // with its own loans, without covers.
    const auto idOf = [&](const char* condition) {
        return queryRaw(QStringLiteral("SELECT id FROM dvd WHERE ") + QLatin1StringView(condition))
            .toLongLong();
    };
    const qint64 solaris = idOf("year = 1972"), bare = idOf("year IS NULL"),
                 amelie = idOf("year = 2001");
    const qint64 none = std::max({solaris, bare, amelie}) + 1;
    // An id no disc has is passed over, next to the others or far beyond them.
    for (const std::vector<qint64>& ids : {std::vector<qint64>{solaris, none, bare, amelie},
                                           std::vector<qint64>{solaris, 999999, bare, amelie}}) {
        const Result<std::vector<Disc>> chosen =
            interchange::DiscsOfCatalogue(**db, ids, interchange::WithCovers::No);
        ASSERT_TRUE(chosen.isOk());
        ASSERT_EQ(chosen->size(), 3u) << ids[1];
        const Disc* inOrder[] = {&discs[2], &discs[1], &discs[0]};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ((*chosen)[i].title, inOrder[i]->title) << i << " of " << ids[1];
            EXPECT_EQ(loansOf((*chosen)[i]), loansOf(*inOrder[i])) << i << " of " << ids[1];
            EXPECT_FALSE((*chosen)[i].hasCover()) << i << " of " << ids[1];
        }
    }
}

}  // namespace
