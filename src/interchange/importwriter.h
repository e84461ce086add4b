#pragma once

#include "interchange/importplan.h"

#include <QStringList>

#include <functional>

class Database;

namespace interchange {

// What an import did.
struct ImportSummary {
    qsizetype added = 0, updated = 0, skipped = 0;
    qsizetype genresCreated = 0, ownersCreated = 0;
    QStringList warnings;  // covers that could not be read, and the like
};

// The one line a finished import reports: "Imported 1,234 discs, skipped 12 duplicates,
// created 5 genres" (the parts with nothing to say are left out, save the first).
QString SummaryLine(const ImportSummary& summary);

// Told how many of the discs are written so far and of how many; false cancels the import.
using ImportProgress = std::function<bool(qsizetype done, qsizetype total)>;

// The error of an import the user cancelled; nothing of it was written.
inline constexpr int kImportCancelled = 18;

// Writes the plan into the catalogue in one transaction: the genres and owners to create,
// the added discs (title under the entry form's article rule, cover through the cover rules,
// the current loan as the disc's out and out-to with its history record, returned loans as
// history records), and, when duplicates are updated, the matched discs' fields that the file
// fills. On any failure, and on cancel, nothing is written.
Result<ImportSummary> ApplyImport(const std::vector<Disc>& discs, const ImportPlan& plan,
                                  DuplicatePolicy policy, Database& db,
                                  const ImportProgress& progress = {});

}  // namespace interchange
