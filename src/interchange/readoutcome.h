#pragma once

#include "interchange/interchangedisc.h"

#include <QStringList>

#include <vector>

namespace interchange {

// What a reader brings in from a file it could read: the discs, and what it left out on the
// way ("the cover images/12.jpg was not found"), for the import window to show.
struct ReadOutcome {
    std::vector<Disc> discs;
    QStringList warnings;
};

}  // namespace interchange
