#include "interchange/cataloguediscs.h"

#include "interchange/csvformat.h"
#include "interchange/tellico.h"

#include "editor/entryrules.h"
#include "store/database.h"
#include "store/discindex.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

namespace interchange {

namespace {

const QString kColumns = QStringLiteral(
    "SELECT id, title, year, rating, runtime, ratio, stars, director, synop, genre, owner, "
    "purch, price, special, notes, libid, out, outto FROM dvd");

std::optional<QDate> dateOf(const QVariant& value) {
    const QDate date = QDate::fromString(value.toString().trimmed().left(10), Qt::ISODate);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QStringList listOf(const QString& text, QStringView separator) {
    QStringList items;
    for (const QStringView item : QStringView(text).tokenize(separator, Qt::SkipEmptyParts))
        if (const QStringView trimmed = item.trimmed(); !trimmed.isEmpty())
            items << trimmed.toString();
    return items;
}

// Fills the disc, new as it is made, from its row.
void fillDisc(const Statement& row, Disc& disc) {
    const auto text = [&](int column) { return row.value(column, ColumnKind::Text).toString(); };
    disc.title = text(1);
    const QVariant year = row.value(2, ColumnKind::Integer);
    if (!year.isNull()) disc.year = year.toInt();
    disc.rating = entry::RatingForDisplay(text(3));
    disc.runtime = text(4).trimmed();
    disc.ratio = text(5).trimmed();
    disc.cast = listOf(text(6), u", ");
    disc.directors = listOf(text(7), u", ");
    disc.synopsis = text(8);
    disc.genres = entry::GenresOf(text(9));
    disc.owner = text(10).trimmed();
    disc.purchased = dateOf(row.value(11, ColumnKind::Text));
    const QVariant price = row.value(12, ColumnKind::Real);
    if (!price.isNull()) disc.price = price.toDouble();
    disc.features = listOf(text(13), u"\n");
    disc.notes = text(14);
    disc.libraryId = text(15).trimmed();
    // The current loan; its history record, when there is one, stands for it below.
    if (const std::optional<QDate> out = dateOf(row.value(16, ColumnKind::Text)))
        disc.loans.push_back({text(17).trimmed(), *out, std::nullopt});
}

// The lending history of the discs whose ids lie from `first` to `last`, read in one pass:
// each disc's loans by the day they went out, those without that day left out.
using LoansByDisc = QHash<qint64, std::vector<Loan>>;
Result<LoansByDisc> historyOf(Database& db, qint64 first, qint64 last) {
    Result<Statement> prepared =
        db.prepare(QStringLiteral("SELECT dvdid, chkname, chkout, chkin FROM history WHERE dvdid "
                                  "BETWEEN ? AND ? ORDER BY dvdid, chkout, id"));
    if (!prepared) return prepared.error();
    Statement history = std::move(prepared).value();
    history.bind(1, QVariant::fromValue<qlonglong>(first));
    history.bind(2, QVariant::fromValue<qlonglong>(last));
    LoansByDisc loans;
    for (;;) {
        const Result<Step> step = history.nextRow();
        if (!step) return step.error();
        if (*step == Step::End) return loans;
        const std::optional<QDate> out = dateOf(history.value(2, ColumnKind::Text));
        if (!out) continue;
        loans[history.value(0, ColumnKind::Integer).toLongLong()].push_back(
            {history.value(1, ColumnKind::Text).toString().trimmed(), *out,
             dateOf(history.value(3, ColumnKind::Text))});
    }
}

// Adds the disc's lending history: returned loans, and the check-out of the current one
// when the row's own out date did not give it.
void addLoans(const LoansByDisc& history, qint64 id, Disc& disc) {
    const auto loans = history.constFind(id);
    if (loans == history.cend()) return;
    for (const Loan& loan : *loans)
        if (loan.returned || !disc.currentLoan()) disc.loans.push_back(loan);
}

// The covers of the catalogue's discs, each read when the export writes it: a large
// catalogue's covers together are more than memory holds. Each disc names its cover by its
// id; the catalogue stays open while the discs are written.
class CatalogueCovers final : public CoverSource {
public:
    explicit CatalogueCovers(Database& db) : m_db(db) {}

    Result<QByteArray> read(const QString& name) const override {
        if (!m_statement) {
            Result<Statement> prepared =
                m_db.prepare(QStringLiteral("SELECT cover FROM dvd_cover WHERE id = ?"));
            if (!prepared) return prepared.error();
            m_statement = std::move(prepared).value();
        }
        m_statement->bind(1, QVariant::fromValue<qlonglong>(name.toLongLong()));
        const Result<Step> step = m_statement->nextRow();
        QByteArray cover;
        if (step && *step == Step::Row)
            cover = m_statement->value(0, ColumnKind::Blob).toByteArray();
        m_statement->reset();
        if (!step) return step.error();
        return cover;
    }

private:
    Database& m_db;
    mutable std::optional<Statement> m_statement;
};

// The ids from `first` to `last` of the discs that have a cover.
Result<QSet<qint64>> discsWithCovers(Database& db, qint64 first, qint64 last) {
    Result<Statement> prepared = db.prepare(
        QStringLiteral("SELECT id FROM dvd_cover WHERE id BETWEEN ? AND ? AND length(cover) > 0"));
    if (!prepared) return prepared.error();
    Statement covered = std::move(prepared).value();
    covered.bind(1, QVariant::fromValue<qlonglong>(first));
    covered.bind(2, QVariant::fromValue<qlonglong>(last));
    QSet<qint64> ids;
    for (;;) {
        const Result<Step> step = covered.nextRow();
        if (!step) return step.error();
        if (*step == Step::End) return ids;
        ids.insert(covered.value(0, ColumnKind::Integer).toLongLong());
    }
}

// Hands the discs of `ids`, in that order (every disc by title when `ids` is empty), to
// `take` one at a time, the same Disc filled anew for each: a long list is never held whole.
// An id no disc has is passed over; the first failure ends the reading.
Status forEachDisc(Database& db, const std::vector<qint64>& ids, WithCovers covers,
                   const DiscSink& take) {
    const QString order = HasTitleKey(db)
                              ? QStringLiteral(" ORDER BY titlekey, title COLLATE BINARY")
                              : QStringLiteral(" ORDER BY title");
    Result<Statement> rows =
        db.prepare(kColumns + (ids.empty() ? order : QStringLiteral(" WHERE id = ?")));
    if (!rows) return rows.error();
    const auto [first, last] = ids.empty() ? std::pair{std::numeric_limits<qint64>::min(),
                                                       std::numeric_limits<qint64>::max()}
                                           : std::pair{*std::min_element(ids.begin(), ids.end()),
                                                       *std::max_element(ids.begin(), ids.end())};
    const Result<LoansByDisc> history = historyOf(db, first, last);
    if (!history) return history.error();
    Result<QSet<qint64>> covered = QSet<qint64>();
    if (covers == WithCovers::Yes) covered = discsWithCovers(db, first, last);
    if (!covered) return covered.error();
    const auto coverSource =
        covers == WithCovers::Yes ? std::make_shared<const CatalogueCovers>(db) : nullptr;

    Disc disc;
    const auto handOn = [&](const Statement& row) {
        const qint64 id = row.value(0, ColumnKind::Integer).toLongLong();
        disc = Disc();
        fillDisc(row, disc);
        addLoans(*history, id, disc);
        if (covered->contains(id)) {
            disc.coverSource = coverSource;
            disc.coverName = QString::number(id);
        }
        return take(disc);
    };
    Statement& statement = rows.value();
    if (ids.empty()) {
        for (;;) {
            const Result<Step> step = statement.nextRow();
            if (!step) return step.error();
            if (*step == Step::End) return {};
            if (Status s = handOn(statement); !s) return s;
        }
    }
    for (const qint64 id : ids) {
        statement.bind(1, QVariant::fromValue<qlonglong>(id));
        const Result<Step> step = statement.nextRow();
        if (!step) return step.error();
        Status handed;
        if (*step == Step::Row) handed = handOn(statement);
        statement.reset();
        if (!handed) return handed;
    }
    return {};
}

// The discs of forEachDisc, held.
Result<std::vector<Disc>> discsOf(Database& db, const std::vector<qint64>& ids, WithCovers covers) {
    std::vector<Disc> discs;
    discs.reserve(ids.size());
    if (Status s = forEachDisc(db, ids, covers,
                               [&discs](const Disc& disc) -> Status {
                                   discs.push_back(disc);
                                   return {};
                               });
        !s)
        return s.error();
    return discs;
}

// One read of the catalogue: the export sees one state of it, and the engine takes the
// file's lock once instead of for each of the three statements of every disc.
template <typename Read>
auto inOneRead(Database& db, Read read) -> decltype(read()) {
    if (Status s = db.exec(QStringLiteral("SAVEPOINT shelvio_export")); !s) return s.error();
    auto result = read();
    db.exec(QStringLiteral("RELEASE shelvio_export")).ignore();
    return result;
}

}  // namespace

Result<std::vector<Disc>> DiscsOfCatalogue(Database& db, const std::vector<qint64>& ids,
                                           WithCovers covers) {
    return inOneRead(db, [&] { return discsOf(db, ids, covers); });
}

Result<qsizetype> ExportCatalogue(Database& db, const std::vector<qint64>& ids, ExportFormat format,
                                  const QString& path) {
    return inOneRead(db, [&]() -> Result<qsizetype> {
        // A Tellico file lists the covers after the discs: the discs are held, their covers
        // read from the catalogue as the archive is written. A CSV list is written as read.
        if (format == ExportFormat::Tellico) {
            const Result<std::vector<Disc>> discs = discsOf(db, ids, WithCovers::Yes);
            if (!discs) return discs.error();
            if (Status s = WriteTellico(path, *discs); !s) return s.error();
            return qsizetype(discs->size());
        }
        qsizetype written = 0;
        const Status s = WriteCsv(path, [&](const DiscSink& sink) {
            return forEachDisc(db, ids, WithCovers::No, [&](const Disc& disc) {
                ++written;
                return sink(disc);
            });
        });
        if (!s) return s.error();
        return written;
    });
}

}  // namespace interchange
