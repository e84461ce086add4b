#pragma once

#include "interchange/csvformat.h"
#include "interchange/readoutcome.h"
#include "shell/result.h"

#include <QString>

#include <optional>
#include <vector>

namespace interchange {

// The formats a collection is taken out in.
enum class ExportFormat { Csv, Tellico };

// The formats a collection is brought in from.
enum class CollectionKind { Tellico, DvdProfiler, Gcstar, Csv, Unknown };

// The kind of the file at `path`, told by its first bytes (a ZIP archive, an XML root element)
// and its name; Unknown for a file that cannot be read or is none of them.
CollectionKind KindOfCollectionFile(const QString& path);

// The message for a file that is missing or none of the kinds brought in.
Error NotACollectionProblem(const QString& path);

// The format a command line names ("csv", "tellico"; letter case aside).
std::optional<ExportFormat> ExportFormatNamed(const QString& name);

// What the user chose for the formats that ask: the folder of a DVD Profiler file's covers
// (none: no covers), the fields of a CSV file's columns (none: guessed from its header).
struct ReadChoices {
    QString imagesFolder;
    std::optional<CsvMapping> csvMapping;
};

// Reads a collection file of any format the program brings in, told by its name and, for
// XML, by its root element: a Tellico file (.tc, or its older plain XML), a DVD Profiler
// Collection.xml, a GCstar .gcs, or a CSV file.
Result<ReadOutcome> ReadCollectionFile(const QString& path, const ReadChoices& choices = {});

// Writes `discs` to `path` in `format`.
Status WriteCollectionFile(ExportFormat format, const QString& path,
                           const std::vector<Disc>& discs);

}  // namespace interchange
