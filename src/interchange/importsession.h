#pragma once

#include "interchange/collectionfile.h"
#include "interchange/csvformat.h"
#include "interchange/importplan.h"
#include "interchange/importwriter.h"
#include "interchange/readoutcome.h"
#include "shell/result.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class Database;

namespace interchange {

// What an import does with one disc of the file.
enum class DiscFate { Added, Skipped, Updated };

// One disc of the file as the catalogue will keep it, in the texts the import window shows.
struct PreviewRow {
    QString title;  // under the entry form's article rule
    QString year;
    QString rating;
    QString runtime;
    QString genres;  // "Action, Drama"
    QString owner;
    QString onLoanTo;
    bool hasCover = false;
    DiscFate fate = DiscFate::Added;
};

// What the import window says of a plan: "1,234 discs will be added.", "12 discs are already
// in the catalogue (same title and year)."; the names a list will gain, a long list cut short
// ("Action, Drama and 14 more").
QString AddedCountText(const ImportPlan& plan);
QString MatchedCountText(const ImportPlan& plan);
QString NamesText(const QStringList& names, qsizetype mostShown = 12);
QString FateText(DiscFate fate);

// An import being prepared: the file, its kind, the choices its kind asks of the user (the
// columns of a CSV file, the images folder of a DVD Profiler file), and what reading the file
// with them gave, planned against the catalogue.
class ImportSession {
public:
    // Tells the file's kind; reads a CSV file's header and guesses its columns; takes a folder
    // named "images" beside a DVD Profiler file as its covers' folder. Fails, naming the file,
    // for a file that is none of the kinds brought in.
    static Result<ImportSession> Begin(const QString& path);

    const QString& path() const { return m_path; }
    CollectionKind kind() const { return m_kind; }
    const QStringList& csvHeader() const { return m_csvHeader; }
    const CsvMapping& csvMapping() const { return m_csvMapping; }
    void setCsvMapping(CsvMapping mapping) { m_csvMapping = std::move(mapping); }
    const QString& imagesFolder() const { return m_imagesFolder; }
    void setImagesFolder(QString folder) { m_imagesFolder = std::move(folder); }

    // Reads the file with the current choices and plans the import against `db`. On failure
    // the session holds nothing to import.
    Status prepare(Database& db);
    bool isPrepared() const { return m_plan.has_value(); }
    const ReadOutcome& outcome() const { return m_outcome; }
    // Only once prepared.
    const ImportPlan& plan() const { return *m_plan; }

    // The first `count` discs of the file as they will be kept, and what becomes of each when
    // duplicates are handled by `policy`.
    std::vector<PreviewRow> previewRows(qsizetype count, DuplicatePolicy policy) const;

    // Writes the prepared import (see ApplyImport).
    Result<ImportSummary> apply(DuplicatePolicy policy, Database& db,
                                const ImportProgress& progress = {}) const;

private:
    ImportSession(QString path, CollectionKind kind) : m_path(std::move(path)), m_kind(kind) {}
    Result<ReadOutcome> read() const;

    QString m_path;
    CollectionKind m_kind;
    QStringList m_csvHeader;
    CsvMapping m_csvMapping;
    QString m_imagesFolder;
    ReadOutcome m_outcome;
    std::optional<ImportPlan> m_plan;
};

}  // namespace interchange
