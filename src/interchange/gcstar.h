#pragma once

#include "interchange/readoutcome.h"
#include "shell/result.h"

#include <QString>

namespace interchange {

// The discs of a GCstar film collection (.gcs). Pictures are taken by their path relative to
// the collection's file, and only from its folder or the folders below it.
Result<ReadOutcome> ReadGcstar(const QString& path);

}  // namespace interchange
