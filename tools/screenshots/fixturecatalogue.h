#pragma once

#include "shell/result.h"

#include <QString>

// The discs the screenshots show, each written into an existing catalogue file (one made
// from the schema, with its seeded genres and owner).
struct FixtureDiscIds {
    qint64 shortDisc = 0;  // a few short values and a cover
    qint64 longDisc = 0;   // every text field at its longest, with non-Latin text
    qint64 lentDisc = 0;   // out on loan, with three award genres and a loan history
};

Result<FixtureDiscIds> FillFixtureCatalogue(const QString& path);
