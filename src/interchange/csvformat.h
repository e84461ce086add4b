#pragma once

#include "interchange/interchangedisc.h"
#include "interchange/readoutcome.h"
#include "shell/result.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace interchange {

// The disc's field a CSV column fills.
enum class CsvField {
    Ignored,
    Title,
    Year,
    Rating,
    Runtime,
    Ratio,
    Cast,
    Directors,
    Synopsis,
    Genres,
    Owner,
    Purchased,
    Price,
    Features,
    Notes,
    LibraryId,
    OutTo,     // the borrower of the current loan
    OutSince,  // the day the current loan began
};

// Which field each column fills, by column index; columns past the end are ignored. The
// import window shows it and lets the user change it.
struct CsvMapping {
    std::vector<CsvField> columns;
};

// The name a field goes by in this catalogue's own header ("Title", "Aspect Ratio" ...), and
// "(not imported)" for a column left out.
QString CsvFieldCaption(CsvField field);
// Every choice for a column, in the order the import window offers them: a column left out
// first, then the fields in the export's order.
std::vector<CsvField> CsvFieldChoices();

// The mapping the header's names suggest, letter case ignored: this catalogue's own column
// names and the usual ones of other programs ("Running Time", "Actors", "Synopsis" ...).
CsvMapping GuessCsvMapping(const QStringList& header);

// The file's first row.
Result<QStringList> ReadCsvHeader(const QString& path);

// The discs of every row after the header, in UTF-8 with or without a byte order mark, the
// fields separated by commas or semicolons (whichever the header row uses).
Result<ReadOutcome> ReadCsv(const QString& path, const CsvMapping& mapping);

// Every field but the cover, one row per disc after a header of this catalogue's column
// names, in UTF-8 with a byte order mark; the current loan in "Out To" and "Out Since".
// The file is replaced whole or not at all.
Status WriteCsv(const QString& path, const std::vector<Disc>& discs);
// The same, the discs handed on by `feed` one at a time.
Status WriteCsv(const QString& path, const DiscFeed& feed);

}  // namespace interchange
