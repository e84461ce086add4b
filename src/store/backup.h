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
// everything it held; the backup is replaced only by a complete copy.
Status CompactAndBackUp(const QString& cataloguePath, const QString& backupPath);

// Backup and repair from the stored DBPath and DBKPath: closes the catalogue, compacts
// and backs it up, opens it again and shows the same selection. A failure is shown in
// the error box; the catalogue is opened again in any case.
void BackupAndRepair(Catalogue& catalogue, const std::function<void()>& showSameSelection);
