/*
 * Keeps a disc's outside references as one row of dvd_ref, keyed by the disc's id. Both calls
 * first check that the catalogue has that table. If it does not, a read gives empty references and
 * a write succeeds without writing anything. A write either replaces the whole row or, for empty
 * references, deletes it, so a row never mixes fields from two writes.
 */
#include "store/discrefs.h"

#include "store/database.h"

namespace {

bool keepsReferences(Database& db) {
    return db.table(QStringLiteral("dvd_ref")) != nullptr;
}

// Prepares the statement, binds values to the marks ?1, ?2, … in order and steps once; any row it
// might return is not read.
Status run(Database& db, const QString& sql, const QVariantList& values) {
    Result<Statement> prepared = db.prepare(sql);
    if (!prepared) return prepared.error();
    Statement statement = std::move(prepared).value();
    for (int i = 0; i < values.size(); ++i) statement.bind(i + 1, values[i]);
    const Result<Step> step = statement.nextRow();
    return step ? Status() : Status(step.error());
}

// Empty text is stored as NULL rather than as an empty string; a tmdb id of 0 or less is stored as
// NULL the same way.
QVariant textOrNull(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

}  // namespace

Result<DiscRefs> ReadDiscRefs(Database& db, qint64 discId) {
    if (!keepsReferences(db)) return DiscRefs{};
    Result<Statement> prepared = db.prepare(
        QStringLiteral("SELECT barcode, tmdbid, imdbid, media FROM dvd_ref WHERE id = ?1"));
    if (!prepared) return prepared.error();
    Statement statement = std::move(prepared).value();
    statement.bind(1, discId);
    const Result<Step> step = statement.nextRow();
    if (!step) return step.error();
    // A disc with no row is not a failure; it reads as empty references.
    if (*step == Step::End) return DiscRefs{};
    return DiscRefs{statement.value(0, ColumnKind::Text).toString(),
                    statement.value(1, ColumnKind::Integer).toLongLong(),
                    statement.value(2, ColumnKind::Text).toString(),
                    statement.value(3, ColumnKind::Text).toString()};
}

Status WriteDiscRefs(Database& db, qint64 discId, const DiscRefs& refs) {
    if (!keepsReferences(db)) return {};
    if (refs.isEmpty())
        return run(db, QStringLiteral("DELETE FROM dvd_ref WHERE id = ?1"), {discId});
    return run(
        db,
        QStringLiteral("INSERT OR REPLACE INTO dvd_ref (id, barcode, tmdbid, imdbid, media) "
                       "VALUES (?1, ?2, ?3, ?4, ?5)"),
        {discId, textOrNull(refs.barcode), refs.tmdbId > 0 ? QVariant(refs.tmdbId) : QVariant(),
         textOrNull(refs.imdbId), textOrNull(refs.media)});
}
