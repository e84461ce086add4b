#pragma once

#include "interchange/interchangedisc.h"
#include "interchange/readoutcome.h"
#include "shell/result.h"

#include <QString>

#include <vector>

namespace interchange {

// A Tellico video collection: the .tc ZIP (tellico.xml with covers under images/) or the older
// plain XML file with the covers inside it in base64. Loans come from the borrowers' list.
Result<ReadOutcome> ReadTellico(const QString& path);

// Writes the discs as a Tellico .tc file that Tellico and ReadTellico read back: the file is
// replaced whole or not at all. Tellico keeps only loans still out, so returned ones are left.
Status WriteTellico(const QString& path, const std::vector<Disc>& discs);

}  // namespace interchange
