#pragma once

#include "interchange/collectionfile.h"
#include "interchange/interchangedisc.h"
#include "shell/result.h"

#include <vector>

class Database;

namespace interchange {

// What of a disc an export carries besides its row.
enum class WithCovers { No, Yes };

// The discs of the catalogue in this library's form, for an export: those of `ids` in that
// order (the shown selection's), or every disc by title when `ids` is empty. Each carries its
// loans from the lending history (the current one as the loan without a return date). With
// covers, a disc holds where its cover is (CoverBytes reads it from `db`), not its bytes:
// `db` stays open while the discs are written.
Result<std::vector<Disc>> DiscsOfCatalogue(Database& db, const std::vector<qint64>& ids,
                                           WithCovers covers);

// Writes the discs of `ids` in that order (every disc by title when `ids` is empty) to a file
// of that format at `path`, from one read of the catalogue, and gives how many it wrote. A
// CSV list is written as each disc is read, so that a long list is never held whole.
Result<qsizetype> ExportCatalogue(Database& db, const std::vector<qint64>& ids, ExportFormat format,
                                  const QString& path);

}  // namespace interchange
