#pragma once

#include "shell/result.h"

#include <QString>

// Makes a new, empty catalogue file from the schema kept in the repository: the four
// tables with the table of covers, and the genres and owner a new catalogue offers (unless
// withSeed is false).
// The program itself never creates a catalogue; the build, tests and tools do.
Status CreateCatalogueFile(const QString& path, bool withSeed = true);
