#pragma once

#include "interchange/readoutcome.h"
#include "shell/result.h"

#include <QString>

namespace interchange {

// The discs of a DVD Profiler collection exported as XML (Collection.xml). When imagesFolder is
// not empty, each disc's front cover is taken from it by the disc's ID ("<ID>f.jpg").
Result<ReadOutcome> ReadDvdProfiler(const QString& path, const QString& imagesFolder = {});

}  // namespace interchange
