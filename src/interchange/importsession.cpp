/*
 * Drives one import from a chosen file. Begin tells the file's kind and fills the choices that
 * kind needs, and the caller may change them. Then prepare reads the file with them and plans
 * against the database, the count texts and previewRows describe the plan, and apply writes it.
 * prepare clears the outcome and plan first and sets both only when reading and planning both
 * succeed, so apply refuses a session never prepared or whose last prepare failed. The free
 * functions make the texts the import window shows for counts, name lists and fates.
 */
#include "interchange/importsession.h"

#include "editor/entryrules.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

namespace interchange {

namespace {

QString counted(qsizetype n) {
    // A fixed US English locale gives "1,234" whatever the system's locale.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(n);
}

QString discs(qsizetype n) {
    return counted(n) + (n == 1 ? QStringLiteral(" disc") : QStringLiteral(" discs"));
}

// DVD Profiler exports its covers into a folder named IMAGES beside the collection file.
QString imagesFolderBeside(const QString& path) {
    // Any letter case matches ("IMAGES", "Images"); the first such folder listed is taken, and
    // none gives an empty string.
    const QDir folder = QFileInfo(path).absoluteDir();
    for (const QString& entry : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (entry.compare(QLatin1StringView("images"), Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    return {};
}

}  // namespace

QString AddedCountText(const ImportPlan& plan) {
    return discs(qsizetype(plan.added.size())) + QStringLiteral(" will be added.");
}

QString MatchedCountText(const ImportPlan& plan) {
    const qsizetype matched = qsizetype(plan.matches.size());
    return discs(matched) +
           (matched == 1 ? QStringLiteral(" is already in the catalogue (same title and year).")
                         : QStringLiteral(" are already in the catalogue (same title and year)."));
}

QString NamesText(const QStringList& names, qsizetype mostShown) {
    if (names.isEmpty()) return QStringLiteral("none");
    if (names.size() <= mostShown) return names.join(QStringLiteral(", "));
    // With 14 names and mostShown 12, the first 12 are joined and " and 2 more" follows.
    return names.first(mostShown).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           counted(names.size() - mostShown) + QStringLiteral(" more");
}

QString FateText(DiscFate fate) {
    switch (fate) {
        case DiscFate::Added:
            return QStringLiteral("New");
        case DiscFate::Skipped:
            return QStringLiteral("Skipped");
        case DiscFate::Updated:
            return QStringLiteral("Updated");
    }
    // Reached only for a value outside the enum's three.
    return {};
}

Result<ImportSession> ImportSession::Begin(const QString& path) {
    const CollectionKind kind = KindOfCollectionFile(path);
    // The error names the file; no session is made.
    if (kind == CollectionKind::Unknown) return NotACollectionProblem(path);
    ImportSession session(path, kind);
    if (kind == CollectionKind::Csv) {
        Result<QStringList> header = ReadCsvHeader(path);
        if (!header) return header.error();
        session.m_csvHeader = std::move(header).value();
        // Only a guess from the header; setCsvMapping may replace it before prepare reads the
        // file.
        session.m_csvMapping = GuessCsvMapping(session.m_csvHeader);
    } else if (kind == CollectionKind::DvdProfiler) {
        session.m_imagesFolder = imagesFolderBeside(path);
    }
    return session;
}

Result<ReadOutcome> ImportSession::read() const {
    ReadChoices choices;
    // The mapping is passed only for a CSV file; the images folder is passed whatever the kind,
    // trimmed of outer spaces.
    if (m_kind == CollectionKind::Csv) choices.csvMapping = m_csvMapping;
    choices.imagesFolder = m_imagesFolder.trimmed();
    return ReadCollectionFile(m_path, choices);
}

Status ImportSession::prepare(Database& db) {
    // Cleared before reading, so a failure below leaves isPrepared false and an empty outcome.
    m_plan.reset();
    m_outcome = {};
    Result<ReadOutcome> read = this->read();
    if (!read) return read.error();
    Result<ImportPlan> plan = PlanImport(read->discs, db);
    if (!plan) return plan.error();
    // Both are set together, only after reading and planning have succeeded.
    m_outcome = std::move(read).value();
    m_plan = std::move(plan).value();
    return {};
}

std::vector<PreviewRow> ImportSession::previewRows(qsizetype count, DuplicatePolicy policy) const {
    std::vector<PreviewRow> rows;
    if (!m_plan) return rows;
    // Capped at the number of discs read; a count of zero or less gives no rows.
    const qsizetype shown = std::min(count, qsizetype(m_outcome.discs.size()));
    QSet<size_t> matched;
    // Only matches inside the shown range matter, so the lookup stays as small as the preview.
    for (const ImportPlan::Match& match : m_plan->matches)
        if (qsizetype(match.incoming) < shown) matched.insert(match.incoming);
    const DiscFate ofMatch =
        policy == DuplicatePolicy::Update ? DiscFate::Updated : DiscFate::Skipped;
    for (qsizetype i = 0; i < shown; ++i) {
        const Disc& disc = m_outcome.discs[size_t(i)];
        PreviewRow row;
        row.title = entry::ApplyArticleRule(disc.title);
        row.year = disc.year ? QString::number(*disc.year) : QString();
        row.rating = disc.rating;
        row.runtime = disc.runtime;
        row.genres = disc.genres.join(QStringLiteral(", "));
        row.owner = disc.owner;
        if (const Loan* loan = disc.currentLoan()) row.onLoanTo = loan->borrower;
        row.hasCover = disc.hasCover();
        // Every match shows the same fate, chosen by the policy; every other disc shows as new.
        row.fate = matched.contains(size_t(i)) ? ofMatch : DiscFate::Added;
        rows.push_back(std::move(row));
    }
    return rows;
}

Result<ImportSummary> ImportSession::apply(DuplicatePolicy policy, Database& db,
                                           const ImportProgress& progress) const {
    // Error number 0, since the session holds no plan to apply.
    if (!m_plan) return Error{0, QStringLiteral("There is nothing to import.")};
    return ApplyImport(m_outcome.discs, *m_plan, policy, db, progress);
}

}  // namespace interchange
