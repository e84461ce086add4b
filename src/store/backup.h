#pragma once

#include "shell/result.h"
#include "store/catalogue.h"

#include <QString>

#include <functional>

// The backup button: stores the backup path at once, then tells whether the backup may
// run (the two paths differ); otherwise explains why not.
bool AcceptBackupPaths(const QString& backupPath, const QString& cataloguePath);

// Compacts the catalogue file into a fresh copy that becomes the catalogue, and keeps the
// previous file as the backup. Whatever fails, the catalogue file stays where it was with
// everything it held; the backup is replaced only by a complete copy. Files reached through
// symbolic links are replaced where the links lead, and each keeps its permissions.
// The points a backup passes, in order; a test may stop the program at any of them.
enum class BackupStep { Compacted, PreviousFileKept, CatalogueReplaced, BackupReplaced };
using BackupStepReached = std::function<void(BackupStep)>;
Status CompactAndBackUp(const QString& cataloguePath, const QString& backupPath,
                        const BackupStepReached& reached = {});

// Removes what an interrupted backup left beside the catalogue and the backup: the
// half-made compacted copy, its journal and the backup's temporary name.
void RemoveBackupLeftovers(const QString& cataloguePath, const QString& backupPath);

// Backup and repair from the stored DBPath and DBKPath: closes the catalogue, compacts
// and backs it up, opens it again and shows the same selection. A failure is shown in
// the error box; the catalogue is opened again in any case.
void BackupAndRepair(Catalogue& catalogue, const std::function<void()>& showSameSelection);
