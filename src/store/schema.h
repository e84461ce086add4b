#pragma once

#include "shell/result.h"

class Catalogue;
class Connection;
class Database;

// The catalogue's layout carries a version number in the file's header (the engine's
// user_version). Every change of the layout is one numbered step, run in a transaction of
// its own that also records its number, so a file is always at one version or the next:
//   1  the seven award genres are offered
//   2  the best-picture flag is folded into the genre lists and its column dropped
//   3  each disc's cover moves into a table of its own
//   4  each title's sort key and each disc's genre entries are kept beside the discs, up to
//      date, and indexed (see discindex.h)
//   5  each disc's barcode, its media, and its TMDb and IMDb entries are kept in a table of
//      their own
// A new file is made at the latest version. A file from before versions (0) is recognised by
// its content: the award genres mean steps 1 and 2 are done (step 3 finds out for itself).
// It records no version until every step is done, so until then the content decides again
// at each start, as it always did.
inline constexpr int kCatalogueVersion = 5;

// The version recorded in the file; 0 for a file from before versions.
Result<int> CatalogueVersion(Database& database);

// Refuses a catalogue made by a newer program: its layout may hold what this program would
// lose or damage. A file whose version cannot be read is not refused here (the first query
// tells what is wrong with it).
Status RefuseNewerCatalogue(const Connection& connection);

// Runs the steps the open catalogue lacks, in order. A step that fails is rolled back and
// leaves the file at the version before; the next start tries it again. Whether the catalogue
// can be used meanwhile is the step's own: without the award genres and the folded genre
// lists it cannot (the failure is returned), with the covers still in the rows it can (the
// catalogue opens as it is, at the version before).
Status UpgradeCatalogue(Catalogue& catalogue);
