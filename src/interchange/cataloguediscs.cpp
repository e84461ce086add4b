#include "interchange/cataloguediscs.h"

#include "editor/entryrules.h"
#include "store/database.h"
#include "store/discindex.h"

namespace interchange {

namespace {

const QString kColumns = QStringLiteral(
    "SELECT id, title, year, rating, runtime, ratio, stars, director, synop, genre, owner, "
    "purch, price, special, notes, libid, out, outto FROM dvd");

std::optional<QDate> dateOf(const QVariant& value) {
    const QDate date = QDate::fromString(value.toString().trimmed().left(10), Qt::ISODate);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QStringList listOf(const QString& text, const QString& separator) {
    QStringList items;
    for (const QString& item : text.split(separator, Qt::SkipEmptyParts))
        if (!item.trimmed().isEmpty()) items << item.trimmed();
    return items;
}

Disc discOf(const Statement& row) {
    const auto text = [&](int column) { return row.value(column, ColumnKind::Text).toString(); };
    Disc disc;
    disc.title = text(1);
    const QVariant year = row.value(2, ColumnKind::Integer);
    if (!year.isNull()) disc.year = year.toInt();
    disc.rating = entry::RatingForDisplay(text(3));
    disc.runtime = text(4).trimmed();
    disc.ratio = text(5).trimmed();
    disc.cast = listOf(text(6), QStringLiteral(", "));
    disc.directors = listOf(text(7), QStringLiteral(", "));
    disc.synopsis = text(8);
    disc.genres = entry::GenresOf(text(9));
    disc.owner = text(10).trimmed();
    disc.purchased = dateOf(row.value(11, ColumnKind::Text));
    const QVariant price = row.value(12, ColumnKind::Real);
    if (!price.isNull()) disc.price = price.toDouble();
    disc.features = listOf(text(13), QStringLiteral("\n"));
    disc.notes = text(14);
    disc.libraryId = text(15).trimmed();
    // The current loan; its history record, when there is one, stands for it below.
    if (const std::optional<QDate> out = dateOf(row.value(16, ColumnKind::Text)))
        disc.loans.push_back({text(17).trimmed(), *out, std::nullopt});
    return disc;
}

// Adds the disc's lending history: returned loans, and the check-out of the current one
// when the row's own out date did not give it.
Status addLoans(Statement& history, qint64 id, Disc& disc) {
    history.bind(1, QVariant::fromValue<qlonglong>(id));
    for (;;) {
        const Result<Step> step = history.nextRow();
        if (!step) return step.error();
        if (*step == Step::End) break;
        const std::optional<QDate> out = dateOf(history.value(1, ColumnKind::Text));
        if (!out) continue;
        const std::optional<QDate> in = dateOf(history.value(2, ColumnKind::Text));
        if (!in) {
            if (!disc.currentLoan())
                disc.loans.push_back(
                    {history.value(0, ColumnKind::Text).toString().trimmed(), *out, std::nullopt});
            continue;
        }
        disc.loans.push_back({history.value(0, ColumnKind::Text).toString().trimmed(), *out, in});
    }
    history.reset();
    return {};
}

Status addCover(Statement& cover, qint64 id, Disc& disc) {
    cover.bind(1, QVariant::fromValue<qlonglong>(id));
    const Result<Step> step = cover.nextRow();
    if (!step) return step.error();
    if (*step == Step::Row) disc.cover = cover.value(0, ColumnKind::Blob).toByteArray();
    cover.reset();
    return {};
}

}  // namespace

Result<std::vector<Disc>> DiscsOfCatalogue(Database& db, const std::vector<qint64>& ids,
                                           WithCovers covers) {
    const QString order = HasTitleKey(db)
                              ? QStringLiteral(" ORDER BY titlekey, title COLLATE BINARY")
                              : QStringLiteral(" ORDER BY title");
    Result<Statement> rows =
        db.prepare(kColumns + (ids.empty() ? order : QStringLiteral(" WHERE id = ?")));
    if (!rows) return rows.error();
    Result<Statement> history = db.prepare(QStringLiteral(
        "SELECT chkname, chkout, chkin FROM history WHERE dvdid = ? ORDER BY chkout, id"));
    if (!history) return history.error();
    Result<Statement> cover =
        db.prepare(QStringLiteral("SELECT cover FROM dvd_cover WHERE id = ?"));
    if (!cover) return cover.error();

    std::vector<Disc> discs;
    const auto takeRow = [&](Statement& row) -> Status {
        const qint64 id = row.value(0, ColumnKind::Integer).toLongLong();
        Disc disc = discOf(row);
        if (Status s = addLoans(history.value(), id, disc); !s) return s;
        if (covers == WithCovers::Yes)
            if (Status s = addCover(cover.value(), id, disc); !s) return s;
        discs.push_back(std::move(disc));
        return {};
    };
    Statement& statement = rows.value();
    if (ids.empty()) {
        for (;;) {
            const Result<Step> step = statement.nextRow();
            if (!step) return step.error();
            if (*step == Step::End) return discs;
            if (Status s = takeRow(statement); !s) return s.error();
        }
    }
    discs.reserve(ids.size());
    for (const qint64 id : ids) {
        statement.bind(1, QVariant::fromValue<qlonglong>(id));
        const Result<Step> step = statement.nextRow();
        if (!step) return step.error();
        if (*step == Step::Row)
            if (Status s = takeRow(statement); !s) return s.error();
        statement.reset();
    }
    return discs;
}

}  // namespace interchange
