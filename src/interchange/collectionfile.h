#pragma once

#include "interchange/readoutcome.h"
#include "shell/result.h"

#include <QString>

#include <optional>
#include <vector>

namespace interchange {

// The formats a collection is taken out in.
enum class ExportFormat { Csv, Tellico };

// The format a command line names ("csv", "tellico"; letter case aside).
std::optional<ExportFormat> ExportFormatNamed(const QString& name);

// Reads a collection file of any format the program brings in, told by its name and, for
// XML, by its root element: a Tellico file (.tc, or its older plain XML), a DVD Profiler
// Collection.xml (covers from `imagesFolder` when one is given), a GCstar .gcs, or a CSV
// file (its columns mapped by their names).
Result<ReadOutcome> ReadCollectionFile(const QString& path, const QString& imagesFolder = {});

// Writes `discs` to `path` in `format`.
Status WriteCollectionFile(ExportFormat format, const QString& path,
                           const std::vector<Disc>& discs);

}  // namespace interchange
