#pragma once

#include "interchange/interchangedisc.h"
#include "shell/result.h"

#include <QStringList>

#include <vector>

class Database;

namespace interchange {

// What an import does with a disc the catalogue already has.
enum class DuplicatePolicy { Skip, Update };

// What an import will do, worked out before anything is written.
struct ImportPlan {
    // A disc brought in that matches one of the catalogue's: the index of the disc brought
    // in, and the id of the catalogue's disc.
    struct Match {
        size_t incoming;
        qint64 existing;
    };
    std::vector<size_t> added;   // discs new to the catalogue, by their index, in file order
    std::vector<Match> matches;  // discs the catalogue has, skipped or updated
    QStringList newGenres;       // genre names the genre list lacks, first spelling kept
    QStringList newOwners;       // owner names the owner list lacks

    // The names to create when duplicates are handled by `policy`: only the discs written
    // bring their names in.
    QStringList genresToCreate(DuplicatePolicy policy) const;
    QStringList ownersToCreate(DuplicatePolicy policy) const;

private:
    friend Result<ImportPlan> PlanImport(const std::vector<Disc>&, Database&);
    QStringList m_genresOfMatches, m_ownersOfMatches;
};

// The key two discs share when they are the same film: the title as the entry form keeps it
// (a leading "The " or "A " moved to the end), its letter case folded, and the year (0 when
// there is none).
QString MatchKey(const QString& title, std::optional<int> year);

// Works out the plan against the catalogue in `db`: one read of its discs' titles and years,
// of its genre list and of its owner list. Two discs of one title and year in the file (a DVD
// and a Blu-ray of one film) match two such discs of the catalogue in turn; past those they are
// added.
Result<ImportPlan> PlanImport(const std::vector<Disc>& discs, Database& db);

}  // namespace interchange
