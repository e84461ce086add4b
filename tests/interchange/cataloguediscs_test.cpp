#include "interchange/cataloguediscs.h"
#include "interchange/importwriter.h"

#include "cataloguefixture.h"
#include "store/database.h"

namespace {

using interchange::Disc;
using interchange::Loan;

// Every field of a disc in one text, for comparing discs whole.
std::string described(const Disc& d) {
    QStringList loans;
    for (const Loan& loan : d.loans)
        loans << loan.borrower + QLatin1Char('@') + loan.out.toString(Qt::ISODate) +
                     QLatin1Char('-') +
                     (loan.returned ? loan.returned->toString(Qt::ISODate) : QStringLiteral("out"));
    const QStringList fields = {
        d.title,
        d.year ? QString::number(*d.year) : QStringLiteral("-"),
        d.rating,
        d.runtime,
        d.ratio,
        d.cast.join(QLatin1Char(',')),
        d.directors.join(QLatin1Char(',')),
        d.synopsis,
        d.genres.join(QLatin1Char(',')),
        d.owner,
        d.purchased ? d.purchased->toString(Qt::ISODate) : QStringLiteral("-"),
        d.price ? QString::number(*d.price) : QStringLiteral("-"),
        d.features.join(QLatin1Char(',')),
        d.notes,
        d.libraryId,
        QString::fromLatin1(d.cover.toHex()),
        loans.join(QLatin1Char(','))};
    return fields.join(QLatin1Char('|')).toStdString();
}

class CatalogueDiscsTest : public CatalogueFixture {};

TEST_F(CatalogueDiscsTest, DiscsReadBackAsTheyWereBroughtIn) {
    Disc full;
    full.title = QStringLiteral("Wages of Fear, The");
    full.year = 1953;
    full.rating = QStringLiteral("PG-13");
    full.runtime = QStringLiteral("131 min");
    full.ratio = QStringLiteral("1.37:1");
    full.cast = {QStringLiteral("Yves Montand"), QStringLiteral("Véra Clouzot")};
    full.directors = {QStringLiteral("Henri-Georges Clouzot")};
    full.synopsis = QStringLiteral("Line one,\nline \"two\".");
    full.genres = {QStringLiteral("Drama"), QStringLiteral("Thriller")};
    full.owner = QStringLiteral("Family");
    full.purchased = QDate(2024, 5, 1);
    full.price = 19.99;
    full.features = {QStringLiteral("Interview"), QStringLiteral("Essay, printed")};
    full.notes = QStringLiteral("Criterion");
    full.libraryId = QStringLiteral("C-36");
    full.cover = QByteArray("\xFF\xD8\xFF\xE0 jpeg", 9);
    full.loans = {Loan{QStringLiteral("Bob"), QDate(2024, 7, 2), std::nullopt},
                  Loan{QStringLiteral("Ann"), QDate(2024, 6, 1), QDate(2024, 6, 9)}};
    Disc bare;
    bare.title = QStringLiteral("Ōkami");

    Result<std::shared_ptr<Database>> db = Database::open(m_path);
    ASSERT_TRUE(db.isOk());
    const std::vector<Disc> discs = {full, bare};
    const Result<interchange::ImportPlan> plan = interchange::PlanImport(discs, **db);
    ASSERT_TRUE(plan.isOk());
    ASSERT_TRUE(
        interchange::ApplyImport(discs, *plan, interchange::DuplicatePolicy::Skip, **db).isOk());

    // Every disc, by title; then one chosen by id, without its cover.
    const Result<std::vector<Disc>> all =
        interchange::DiscsOfCatalogue(**db, {}, interchange::WithCovers::Yes);
    ASSERT_TRUE(all.isOk()) << qPrintable(all.error().description);
    ASSERT_EQ(all->size(), 2u);
    EXPECT_EQ(described((*all)[0]), described(bare));  // "Ōkami" files under O, before W
    EXPECT_EQ(described((*all)[1]), described(full));

    const qint64 id = queryRaw(QStringLiteral("SELECT id FROM dvd WHERE year = 1953")).toLongLong();
    const Result<std::vector<Disc>> chosen =
        interchange::DiscsOfCatalogue(**db, {id, 999999}, interchange::WithCovers::No);
    ASSERT_TRUE(chosen.isOk());
    ASSERT_EQ(chosen->size(), 1u);
    EXPECT_TRUE((*chosen)[0].cover.isEmpty());
    EXPECT_EQ((*chosen)[0].loans.size(), 2u);
}

}  // namespace
