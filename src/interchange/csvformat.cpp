/*
 * Reads and writes this catalogue's CSV lists. A byte-level parser splits a file into rows, and a
 * mapping from each column to a field, either chosen by the user or guessed from the header names,
 * is used to turn each row into a Disc through putCell. Writing goes the other way through cellOf
 * and appendCell. It uses the fixed column order of kOwnColumns and streams rows in chunks from a
 * feed into a QSaveFile. List fields are written joined with "; ", which listFromCell splits again
 * on reading, so an exported list reads back as the same items.
 */
#include "interchange/csvformat.h"

#include "interchange/fieldforms.h"
#include "interchange/interchangefile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <utility>

namespace interchange {

namespace {

// Per-field and per-row bounds on what the parser accepts. The row bound also limits how far
// separator detection scans.
constexpr qsizetype kMostFieldBytes = 1024 * 1024;
constexpr qsizetype kMostRowBytes = 4 * 1024 * 1024;

// This catalogue's column names, in the order the export writes them.
constexpr std::array kOwnColumns{
    std::pair{CsvField::Title, "Title"},
    std::pair{CsvField::Year, "Year"},
    std::pair{CsvField::Rating, "Rating"},
    std::pair{CsvField::Runtime, "Runtime"},
    std::pair{CsvField::Ratio, "Aspect Ratio"},
    std::pair{CsvField::Cast, "Cast"},
    std::pair{CsvField::Directors, "Director"},
    std::pair{CsvField::Synopsis, "Synopsis"},
    std::pair{CsvField::Genres, "Genres"},
    std::pair{CsvField::Owner, "Owner"},
    std::pair{CsvField::Purchased, "Purchase Date"},
    std::pair{CsvField::Price, "Price"},
    std::pair{CsvField::Features, "Features"},
    std::pair{CsvField::Notes, "Notes"},
    std::pair{CsvField::LibraryId, "Library ID"},
    std::pair{CsvField::OutTo, "Out To"},
    std::pair{CsvField::OutSince, "Out Since"},
};

// Other names the usual catalogue programs and spreadsheets give the same columns.
constexpr std::array kOtherNames{
    std::pair{CsvField::Title, "name"},
    std::pair{CsvField::Title, "movie"},
    std::pair{CsvField::Year, "release year"},
    std::pair{CsvField::Year, "production year"},
    std::pair{CsvField::Rating, "certification"},
    std::pair{CsvField::Rating, "mpaa rating"},
    std::pair{CsvField::Runtime, "running time"},
    std::pair{CsvField::Runtime, "run time"},
    std::pair{CsvField::Runtime, "length"},
    std::pair{CsvField::Runtime, "duration"},
    std::pair{CsvField::Ratio, "ratio"},
    std::pair{CsvField::Cast, "actors"},
    std::pair{CsvField::Cast, "starring"},
    std::pair{CsvField::Directors, "directors"},
    std::pair{CsvField::Directors, "director(s)"},
    std::pair{CsvField::Synopsis, "plot"},
    std::pair{CsvField::Synopsis, "overview"},
    std::pair{CsvField::Synopsis, "description"},
    std::pair{CsvField::Genres, "genre"},
    std::pair{CsvField::Genres, "genre(s)"},
    std::pair{CsvField::Purchased, "purchased"},
    std::pair{CsvField::Purchased, "date purchased"},
    std::pair{CsvField::Price, "purchase price"},
    std::pair{CsvField::Price, "cost"},
    std::pair{CsvField::Features, "special features"},
    std::pair{CsvField::Notes, "comments"},
    std::pair{CsvField::Notes, "comment"},
    std::pair{CsvField::LibraryId, "libid"},
    std::pair{CsvField::LibraryId, "library id"},
    std::pair{CsvField::OutTo, "borrower"},
    std::pair{CsvField::OutTo, "loaned to"},
    std::pair{CsvField::OutSince, "loan date"},
};

// Splits the file's bytes into rows of fields: quoted fields may hold the separator, doubled
// quotes and line breaks. Works on bytes, so a field's UTF-8 is never cut.
class CsvParser {
public:
    // The parser keeps a reference to `bytes`, which must outlive it. The three leading bytes this
    // prefix matches are skipped, so the first header name starts clean and separator detection
    // begins after them.
    CsvParser(const QString& path, const QByteArray& bytes) : m_path(path), m_bytes(bytes) {
        if (m_bytes.startsWith("\xEF\xBB\xBF")) m_at = 3;
        m_separator = detectSeparator();
    }

    // The next row; an empty list at the end of the file.
    Result<QStringList> next();
    // The line the last row began on, for messages.
    int rowLine() const { return m_rowLine; }

private:
    char detectSeparator() const;
    Error problem(int line, const QString& what) const {
        return FileProblem(m_path, QStringLiteral("line %1: ").arg(line) + what);
    }

    QString m_path;
    const QByteArray& m_bytes;
    qsizetype m_at = 0;
    int m_line = 1;
    int m_rowLine = 1;
    char m_separator = ',';
};

char CsvParser::detectSeparator() const {
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    // Only the first row outside quotes is scanned. Example: `a;b;"x,y",c` has two semicolons
    // against one comma, because the comma inside quotes is not counted, so ';' is chosen. A tie,
    // including a line with neither sign, gives ','.
    for (qsizetype i = m_at; i < m_bytes.size() && i - m_at < kMostRowBytes; ++i) {
        const char c = m_bytes.at(i);
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\n' || c == '\r') break;
        if (c == ',') ++commas;
        if (c == ';') ++semicolons;
    }
    return semicolons > commas ? ';' : ',';
}

Result<QStringList> CsvParser::next() {
    // Lines with nothing on them separate no rows.
    while (m_at < m_bytes.size() && (m_bytes.at(m_at) == '\n' || m_bytes.at(m_at) == '\r')) {
        if (m_bytes.at(m_at) == '\n') ++m_line;
        ++m_at;
    }
    QStringList row;
    // An empty list is how the end is signalled. A row always holds at least one field, even an
    // empty one.
    if (m_at >= m_bytes.size()) return row;
    m_rowLine = m_line;
    const qsizetype rowStart = m_at;
    QByteArray field;
    for (;;) {
        field.clear();
        const int fieldLine = m_line;
        // A field is quoted only when its first byte is a quote. A quote later in an unquoted
        // field is kept as text.
        if (m_at < m_bytes.size() && m_bytes.at(m_at) == '"') {
            ++m_at;
            for (;;) {
                // The closing quote is found with indexOf rather than byte by byte, and the line
                // count advances by the line breaks the quoted part spans.
                const qsizetype quote = m_bytes.indexOf('"', m_at);
                if (quote < 0)
                    return problem(fieldLine, QStringLiteral("a quoted field is not closed."));
                QByteArray part = m_bytes.mid(m_at, quote - m_at);
                m_line += int(part.count('\n'));
                // A line break inside a field is one, whichever system wrote the file.
                field.append(part.replace("\r\n", "\n"));
                m_at = quote + 1;
                // A doubled quote stands for one quote character, and the search for the closing
                // quote goes on after it. Example: `"say ""hi"""` gives `say "hi"`.
                if (m_at < m_bytes.size() && m_bytes.at(m_at) == '"') {
                    field.append('"');
                    ++m_at;
                    continue;
                }
                break;
            }
            // Text after the closing quote belongs to the field, as spreadsheets read it.
            while (m_at < m_bytes.size() && m_bytes.at(m_at) != m_separator &&
                   m_bytes.at(m_at) != '\n' && m_bytes.at(m_at) != '\r')
                field.append(m_bytes.at(m_at++));
        } else {
            const qsizetype start = m_at;
            while (m_at < m_bytes.size() && m_bytes.at(m_at) != m_separator &&
                   m_bytes.at(m_at) != '\n' && m_bytes.at(m_at) != '\r')
                ++m_at;
            field = m_bytes.mid(start, m_at - start);
        }
        // Both bounds are checked after the field is read. The field's own starting line is
        // reported for a long field, and the row's starting line for a long row.
        if (field.size() > kMostFieldBytes)
            return problem(fieldLine, QStringLiteral("a field is longer than 1 MB."));
        if (m_at - rowStart > kMostRowBytes)
            return problem(m_rowLine, QStringLiteral("a row is longer than 4 MB."));
        row << QString::fromUtf8(field);
        // After a separator another field always follows, so `a,` at the end of a line gives the
        // row ["a", ""].
        if (m_at < m_bytes.size() && m_bytes.at(m_at) == m_separator) {
            ++m_at;
            continue;
        }
        // The row's end: CR LF, LF, CR or the file's end.
        if (m_at < m_bytes.size() && m_bytes.at(m_at) == '\r') ++m_at;
        if (m_at < m_bytes.size() && m_bytes.at(m_at) == '\n') {
            ++m_at;
            ++m_line;
        }
        return row;
    }
}

// A cell's list: "; " or "|" between the items, or for names "," when nothing else is there.
QStringList listFromCell(const QString& cell, bool names) {
    // A pipe takes precedence over a semicolon, and a comma splits only names. Example: the genres
    // "Action, Drama" stay one item, while the cast "Ann Lee, Bo Ray" becomes two. Items are
    // trimmed and empty ones dropped, so "A; ;B" gives ["A", "B"].
    QString separator;
    if (cell.contains(u'|'))
        separator = QStringLiteral("|");
    else if (cell.contains(u';'))
        separator = QStringLiteral(";");
    else if (names)
        separator = QStringLiteral(",");
    QStringList items;
    for (const QString& item : separator.isEmpty() ? QStringList{cell} : cell.split(separator)) {
        const QString trimmed = item.trimmed();
        if (!trimmed.isEmpty()) items << trimmed;
    }
    return items;
}

void putCell(Disc& disc, CsvField field, const QString& cell, int line, QStringList& warnings) {
    // An empty or blank cell leaves the field as it was.
    const QString text = cell.trimmed();
    if (text.isEmpty()) return;
    const auto warn = [&](const QString& what) {
        warnings << QStringLiteral("Line %1: the %2 \"%3\" was not understood.")
                        .arg(line)
                        .arg(what, text);
    };
    switch (field) {
        case CsvField::Ignored:
            break;
        case CsvField::Title:
            disc.title = text;
            break;
        case CsvField::Year:
            // A year, date or price that does not parse leaves the field empty and adds a warning
            // naming the line and the text. The row itself is still kept.
            if (!(disc.year = YearFromText(text))) warn(QStringLiteral("year"));
            break;
        case CsvField::Rating:
            disc.rating = text;
            break;
        case CsvField::Runtime:
            disc.runtime = RuntimeFromText(text);
            if (disc.runtime.isEmpty()) warn(QStringLiteral("run time"));
            break;
        case CsvField::Ratio:
            disc.ratio = text;
            break;
        case CsvField::Cast:
            disc.cast = listFromCell(text, true);
            break;
        case CsvField::Directors:
            disc.directors = listFromCell(text, true);
            break;
        case CsvField::Synopsis:
            disc.synopsis = text;
            break;
        case CsvField::Genres:
            disc.genres = listFromCell(text, false);
            break;
        case CsvField::Owner:
            disc.owner = text;
            break;
        case CsvField::Purchased:
            if (!(disc.purchased = DateFromText(text))) warn(QStringLiteral("purchase date"));
            break;
        case CsvField::Price:
            if (!(disc.price = PriceFromText(text))) warn(QStringLiteral("price"));
            break;
        case CsvField::Features:
            disc.features = listFromCell(text, false);
            break;
        case CsvField::Notes:
            disc.notes = text;
            break;
        case CsvField::LibraryId:
            disc.libraryId = text;
            break;
        case CsvField::OutTo:
            // Both loan columns write the first loan and create it if needed, so the order of the
            // two columns does not matter. A date without a borrower is dropped later by ReadCsv.
            if (disc.loans.empty()) disc.loans.push_back(Loan{});
            disc.loans.front().borrower = text;
            break;
        case CsvField::OutSince:
            if (const auto date = DateFromText(text)) {
                if (disc.loans.empty()) disc.loans.push_back(Loan{});
                disc.loans.front().out = *date;
            } else {
                warn(QStringLiteral("loan date"));
            }
            break;
    }
}

// The cell as RFC 4180 has it: quoted only when it holds a separator, a quote or a line break.
void appendCell(QString& row, const QString& text) {
    // A semicolon is quoted as well as a comma, so a reader that splits on ';', as this parser
    // does when a first row holds more semicolons than commas, still keeps each cell whole.
    const bool quote = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == u',' || c == u'"' || c == u'\n' || c == u'\r' || c == u';';
    });
    if (!quote) {
        row += text;
        return;
    }
    row += u'"';
    // Quotes are doubled; a text without any (most synopses) goes in whole.
    for (qsizetype from = 0;;) {
        const qsizetype quoteAt = text.indexOf(u'"', from);
        if (quoteAt < 0) {
            row += QStringView(text).mid(from);
            break;
        }
        row += QStringView(text).mid(from, quoteAt + 1 - from);
        row += u'"';
        from = quoteAt + 1;
    }
    row += u'"';
}

QString dateText(const std::optional<QDate>& date) {
    // An invalid date is written as an empty cell, not as an empty or garbled ISO text.
    return date && date->isValid() ? date->toString(Qt::ISODate) : QString();
}

QString cellOf(const Disc& disc, CsvField field) {
    const QString list = QStringLiteral("; ");
    // Only the current loan is exported. The two loan cells stay empty when there is none.
    const Loan* loan = disc.currentLoan();
    switch (field) {
        case CsvField::Ignored:
            return {};
        case CsvField::Title:
            return disc.title;
        case CsvField::Year:
            return disc.year ? QString::number(*disc.year) : QString();
        case CsvField::Rating:
            return disc.rating;
        case CsvField::Runtime:
            return disc.runtime;
        case CsvField::Ratio:
            return disc.ratio;
        case CsvField::Cast:
            return disc.cast.join(list);
        case CsvField::Directors:
            return disc.directors.join(list);
        case CsvField::Synopsis:
            return disc.synopsis;
        case CsvField::Genres:
            return disc.genres.join(list);
        case CsvField::Owner:
            return disc.owner;
        case CsvField::Purchased:
            return dateText(disc.purchased);
        case CsvField::Price:
            // The shortest text that reads back as the same number, e.g. 12.5 gives "12.5" rather
            // than "12.500000".
            return disc.price ? QString::number(*disc.price, 'g', QLocale::FloatingPointShortest)
                              : QString();
        case CsvField::Features:
            return disc.features.join(list);
        case CsvField::Notes:
            return disc.notes;
        case CsvField::LibraryId:
            return disc.libraryId;
        case CsvField::OutTo:
            return loan ? loan->borrower : QString();
        case CsvField::OutSince:
            return loan ? dateText(loan->out) : QString();
    }
    return {};
}

}  // namespace

QString CsvFieldCaption(CsvField field) {
    // Ignored has no entry in kOwnColumns, so it gets the caption "(not imported)".
    for (const auto& [own, name] : kOwnColumns)
        if (own == field) return QString::fromLatin1(name);
    return QStringLiteral("(not imported)");
}

std::vector<CsvField> CsvFieldChoices() {
    // Ignored comes first, followed by the fields in export column order.
    std::vector<CsvField> choices{CsvField::Ignored};
    for (const auto& column : kOwnColumns) choices.push_back(column.first);
    return choices;
}

CsvMapping GuessCsvMapping(const QStringList& header) {
    CsvMapping mapping;
    for (const QString& name : header) {
        // Names are compared trimmed and in lower case. An own name wins over another program's
        // name for the same column.
        const QString key = name.trimmed().toLower();
        CsvField field = CsvField::Ignored;
        for (const auto& [candidate, columnName] : kOwnColumns)
            if (key == QLatin1StringView(columnName).toString().toLower()) field = candidate;
        for (const auto& [candidate, otherName] : kOtherNames)
            if (field == CsvField::Ignored && key == QLatin1StringView(otherName))
                field = candidate;
        // One column per field: a second "Title" is left out rather than overwrite the first.
        for (const CsvField taken : mapping.columns)
            if (taken == field) field = CsvField::Ignored;
        mapping.columns.push_back(field);
    }
    return mapping;
}

Result<QStringList> ReadCsvHeader(const QString& path) {
    Result<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes) return bytes.error();
    CsvParser parser(path, *bytes);
    Result<QStringList> header = parser.next();
    // A file with no bytes, only blank lines or only the leading prefix yields no row, and is
    // reported as empty rather than as a header with no names.
    if (header && header->isEmpty()) return FileProblem(path, QStringLiteral("the file is empty."));
    return header;
}

Result<ReadOutcome> ReadCsv(const QString& path, const CsvMapping& mapping) {
    bool hasTitle = false;
    // The file is not read at all unless some column is mapped to the title, since every disc
    // without a title is dropped.
    for (const CsvField field : mapping.columns) hasTitle = hasTitle || field == CsvField::Title;
    if (!hasTitle) return FileProblem(path, QStringLiteral("no column holds the title."));
    Result<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes) return bytes.error();
    CsvParser parser(path, *bytes);
    Result<QStringList> header = parser.next();
    if (!header) return header.error();
    if (header->isEmpty()) return FileProblem(path, QStringLiteral("the file is empty."));
    ReadOutcome outcome;
    // Rows left out count too: the bound holds for the warnings as well.
    for (qsizetype rows = 0;; ++rows) {
        // The header row was read above and is not taken as a disc.
        Result<QStringList> row = parser.next();
        if (!row) return row.error();
        if (row->isEmpty()) break;
        if (rows >= kMostDiscs)
            return FileProblem(
                path, QStringLiteral("the file holds more than %1 discs.").arg(kMostDiscs));
        Disc disc;
        // Cells past the mapping's length are ignored. Mapped columns missing from a short row
        // leave their fields empty.
        for (qsizetype column = 0; column < row->size(); ++column)
            if (size_t(column) < mapping.columns.size())
                putCell(disc, mapping.columns[size_t(column)], row->at(column), parser.rowLine(),
                        outcome.warnings);
        if (disc.title.isEmpty()) {
            outcome.warnings
                << QStringLiteral("Line %1 has no title and was left out.").arg(parser.rowLine());
            continue;
        }
        // A loan date without a borrower is dropped with a warning, but the disc is still
        // imported.
        if (!disc.loans.empty() && disc.loans.front().borrower.isEmpty()) {
            outcome.warnings << QStringLiteral(
                                    "Line %1: the loan names no borrower and was left out.")
                                    .arg(parser.rowLine());
            disc.loans.clear();
        }
        outcome.discs.push_back(std::move(disc));
    }
    return outcome;
}

Status WriteCsv(const QString& path, const std::vector<Disc>& discs) {
    // Wraps a held list in a feed that stops at the first sink failure.
    return WriteCsv(path, [&discs](const DiscSink& sink) {
        for (const Disc& disc : discs)
            if (Status s = sink(disc); !s) return s;
        return Status();
    });
}

Status WriteCsv(const QString& path, const DiscFeed& feed) {
    // QSaveFile writes to a temporary file and replaces `path` only on commit. After
    // cancelWriting, a file already at `path` is left as it was.
    QSaveFile file(path);
    const auto failed = [&] { return WriteProblem(path, file.errorString()); };
    if (!file.open(QIODevice::WriteOnly)) return failed();
    // The rows go to the file a megabyte at a time, so that a long list is never held whole.
    constexpr qsizetype kChunkBytes = 1024 * 1024;
    // The file starts with the same three-byte prefix the parser skips.
    QByteArray chunk("\xEF\xBB\xBF");
    chunk.reserve(kChunkBytes + kMostRowBytes / 4);
    const auto written = [&] {
        if (file.write(chunk) != chunk.size()) return false;
        chunk.truncate(0);
        return true;
    };
    QString row;
    QStringEncoder utf8(QStringEncoder::Utf8);
    const auto endRow = [&] {
        row += QStringLiteral("\r\n");
        const qsizetype used = chunk.size();
        // Room for the worst-case encoding is made first, then the chunk is cut back to the bytes
        // actually written. The chunk goes to the file once it reaches 1 MB, and false means that
        // write failed.
        chunk.resize(used + utf8.requiredSpace(row.size()));
        chunk.truncate(utf8.appendToBuffer(chunk.data() + used, row) - chunk.constData());
        row.truncate(0);
        return chunk.size() < kChunkBytes || written();
    };
    for (size_t i = 0; i < kOwnColumns.size(); ++i) {
        if (i > 0) row += u',';
        appendCell(row, QString::fromLatin1(kOwnColumns[i].second));
    }
    // A row that cannot be written ends the feed, and the file's error is told; a disc that
    // cannot be read ends it with its own reason.
    bool fileFailed = !endRow();
    // The feed is not called when the header row already failed to write.
    const Status fed = fileFailed ? Status() : feed([&](const Disc& disc) -> Status {
        for (size_t i = 0; i < kOwnColumns.size(); ++i) {
            if (i > 0) row += u',';
            appendCell(row, cellOf(disc, kOwnColumns[i].first));
        }
        fileFailed = !endRow();
        return fileFailed ? Status(Error{}) : Status();
    });
    // The final call writes whatever is left in the chunk under 1 MB.
    if (fileFailed || !fed || !written()) {
        const Error problem =
            fileFailed || fed ? failed() : WriteProblem(path, fed.error().description);
        file.cancelWriting();
        return problem;
    }
    if (!file.commit()) return failed();
    return {};
}

}  // namespace interchange
