/*
 * Works out, before anything is written, which discs of a file are new, which match catalogue
 * discs, and which genre and owner names the catalogue would gain. PlanImport reads the
 * catalogue's discs into a map from MatchKey to a queue of ids, and its genre and owner lists as
 * folded names. Each incoming disc takes the first id left under its key, or else is added. Names
 * brought by added discs and by matched discs are gathered apart, so the names to create can
 * include the matched discs' names only when matches are updated.
 */
#include "interchange/importplan.h"

#include "editor/entryrules.h"
#include "store/database.h"
#include "store/textcompare.h"

#include <QHash>
#include <QSet>

#include <deque>

namespace interchange {

namespace {

// Names new to a list, each once whatever its letter case, in the order first met.
class NewNames {
public:
    // `known` holds folded names to skip; each name taken joins it, so a later spelling that
    // differs only by case is dropped.
    explicit NewNames(QSet<QString> known) : m_known(std::move(known)) {}
    void add(const QString& name) {
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty()) return;
        const QString folded = FoldedText(trimmed);
        if (m_known.contains(folded)) return;
        m_known.insert(folded);
        m_names << trimmed;
    }
    QStringList names() const { return m_names; }

private:
    QSet<QString> m_known;
    QStringList m_names;
};

// The folded names of one column of a table.
Result<QSet<QString>> namesIn(Database& db, const QString& sql) {
    Result<Statement> query = db.prepare(sql);
    if (!query) return query.error();
    Statement statement = std::move(query).value();
    QSet<QString> names;
    for (;;) {
        const Result<Step> step = statement.nextRow();
        if (!step) return step.error();
        if (*step == Step::End) return names;
        names.insert(FoldedText(statement.value(0, ColumnKind::Text).toString().trimmed()));
    }
}

// The catalogue's discs by their match key, each key's ids in the catalogue's order.
Result<QHash<QString, std::deque<qint64>>> catalogueByKey(Database& db) {
    // ORDER BY id puts the lowest id first in each key's queue, so repeated keys are matched
    // lowest id first.
    Result<Statement> query =
        db.prepare(QStringLiteral("SELECT id, title, year FROM dvd ORDER BY id"));
    if (!query) return query.error();
    Statement statement = std::move(query).value();
    QHash<QString, std::deque<qint64>> byKey;
    for (;;) {
        const Result<Step> step = statement.nextRow();
        if (!step) return step.error();
        if (*step == Step::End) return byKey;
        const QVariant year = statement.value(2, ColumnKind::Integer);
        const std::optional<int> known =
            year.isNull() ? std::nullopt : std::optional<int>(year.toInt());
        byKey[MatchKey(statement.value(1, ColumnKind::Text).toString(), known)].push_back(
            statement.value(0, ColumnKind::Integer).toLongLong());
    }
}

// Names of `first` come before those of `second`; a name in both, by folded text, is kept once in
// its first spelling.
QStringList merged(const QStringList& first, const QStringList& second) {
    NewNames names{{}};
    for (const QString& name : first + second) names.add(name);
    return names.names();
}

}  // namespace

QString MatchKey(const QString& title, std::optional<int> year) {
    // The \x1f character keeps the title apart from the year. A disc without a year gets "…\x1f0",
    // so it matches only catalogue discs with no year or year 0.
    return FoldedText(entry::ApplyArticleRule(title)) + QLatin1Char('\x1f') +
           QString::number(year.value_or(0));
}

QStringList ImportPlan::genresToCreate(DuplicatePolicy policy) const {
    // Under Skip the matched discs are not written, so only the added discs' names are created.
    return policy == DuplicatePolicy::Update ? merged(newGenres, m_genresOfMatches) : newGenres;
}

QStringList ImportPlan::ownersToCreate(DuplicatePolicy policy) const {
    return policy == DuplicatePolicy::Update ? merged(newOwners, m_ownersOfMatches) : newOwners;
}

Result<ImportPlan> PlanImport(const std::vector<Disc>& discs, Database& db) {
    // Not const: matching consumes ids from the queues.
    Result<QHash<QString, std::deque<qint64>>> catalogue = catalogueByKey(db);
    if (!catalogue) return catalogue.error();
    const Result<QSet<QString>> genres = namesIn(db, QStringLiteral("SELECT genre FROM genre"));
    if (!genres) return genres.error();
    const Result<QSet<QString>> owners = namesIn(db, QStringLiteral("SELECT owner FROM owner"));
    if (!owners) return owners.error();

    ImportPlan plan;
    NewNames addedGenres(*genres), addedOwners(*owners);
    // What the matched discs would bring beyond what the added ones bring.
    std::vector<const Disc*> matched;
    for (size_t index = 0; index < discs.size(); ++index) {
        const Disc& disc = discs[index];
        auto same = catalogue.value().find(MatchKey(disc.title, disc.year));
        // Popping the id makes duplicates pair off. With catalogue ids 4 and 9 under one key and
        // three such discs in the file, the first matches 4, the second 9, and the third is added.
        if (same != catalogue.value().end() && !same->empty()) {
            plan.matches.push_back({index, same->front()});
            same->pop_front();
            matched.push_back(&disc);
            continue;
        }
        plan.added.push_back(index);
        for (const QString& genre : disc.genres) addedGenres.add(genre);
        // An empty owner is passed on; NewNames ignores it.
        addedOwners.add(disc.owner);
    }
    plan.newGenres = addedGenres.names();
    plan.newOwners = addedOwners.names();
    // These start again from the catalogue's lists alone, so a name both added and matched lands
    // in both lists, and merged keeps it once.
    NewNames matchedGenres(*genres), matchedOwners(*owners);
    for (const Disc* disc : matched) {
        for (const QString& genre : disc->genres) matchedGenres.add(genre);
        matchedOwners.add(disc->owner);
    }
    plan.m_genresOfMatches = matchedGenres.names();
    plan.m_ownersOfMatches = matchedOwners.names();
    return plan;
}

}  // namespace interchange
