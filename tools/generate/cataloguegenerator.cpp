/*
 * Fills a newly created catalogue with generated discs, covers and loan history. GenerateCatalogue
 * creates the file from the schema and opens it, and fill then adds owners, reads the genres and
 * plans which discs are lent. Discs are made in batches of kBatchSize; while Writer stores one
 * batch, CoverDrawing draws the covers of the next on Qt's global pool. The loans collected along
 * the way are written last, sorted by checkout. Any failure removes the file.
 */
#include "cataloguegenerator.h"

#include "cataloguebuilder.h"
#include "coverart.h"
#include "discmaker.h"
#include "rng.h"
#include "store/database.h"

#include <QFile>
#include <QGuiApplication>
#include <QSemaphore>
#include <QThreadPool>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace {

// Discs drawn and written together; one transaction each.
constexpr qint64 kBatchSize = 2000;

Error failure(const QString& text) {
    return {kEngineErrorNumber, text};
}

// An empty optional becomes a null QVariant, which is stored as NULL.
QVariant optionalValue(const auto& value) {
    return value ? QVariant(*value) : QVariant();
}

// An invalid date is stored as NULL; a valid one as ISO text.
QVariant dateValue(QDate date) {
    return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant();
}

// Which discs have been lent: about 3% are out now, about 8% were lent before. Small
// catalogues get at least one of each.
struct LoanPlan {
    // Both vectors hold one flag per disc, indexed by disc number; a disc can be in both.
    std::vector<bool> out;
    std::vector<bool> before;
};

// Marks round(discCount × share) distinct discs, clamped to between 1 and discCount: 10 discs at
// 0.03 round to 0 and are raised to 1, while 1000 discs at 0.08 give 80. Zero discs return an
// empty vector.
std::vector<bool> chooseDiscs(Rng& rng, qint64 discCount, double share) {
    std::vector<bool> chosen(static_cast<size_t>(discCount), false);
    if (discCount == 0) return chosen;
    const qint64 wanted =
        std::clamp<qint64>(std::llround(static_cast<double>(discCount) * share), 1, discCount);
    std::vector<qint64> order(static_cast<size_t>(discCount));
    for (qint64 i = 0; i < discCount; ++i) order[static_cast<size_t>(i)] = i;
    // Because j is never below i, entries already placed are not swapped again, so each step marks
    // a disc not yet chosen.
    for (qint64 i = 0; i < wanted; ++i) {  // the first steps of a shuffle
        const auto j = static_cast<size_t>(i) +
                       static_cast<size_t>(rng.below(static_cast<std::uint64_t>(discCount - i)));
        std::swap(order[static_cast<size_t>(i)], order[j]);
        chosen[static_cast<size_t>(order[static_cast<size_t>(i)])] = true;
    }
    return chosen;
}

LoanPlan planLoans(std::uint64_t seed, qint64 discCount) {
    // The loan draws have their own stream derived from the seed. Choosing out before before is
    // part of the result; swapping the two calls changes which discs are picked.
    Rng rng(Rng::derive({seed, 0x10A45}));
    LoanPlan plan;
    plan.out = chooseDiscs(rng, discCount, 0.03);
    plan.before = chooseDiscs(rng, discCount, 0.08);
    return plan;
}

// Draws the covers of a batch on every core while the caller goes on. The work runs on
// Qt's global pool on purpose: Qt then converts images in the drawing thread instead of
// splitting each picture into tasks of its own, which would make the threads wait on
// each other.
class CoverDrawing {
public:
    // Draws nothing when the catalogue gets no covers.
    CoverDrawing(std::vector<DiscRecord>& discs, GeneratedCovers covers) : m_discs(discs) {
        // m_tasks stays 0, so wait returns at once.
        if (covers == GeneratedCovers::None) return;
        QThreadPool* pool = QThreadPool::globalInstance();
        // There is one task per pool thread. Each claims the next index with fetch_add, so every
        // disc is drawn exactly once and a task ends when the index passes the end.
        m_tasks = std::max(1, pool->maxThreadCount());
        for (int i = 0; i < m_tasks; ++i) {
            pool->start([this] {
                for (size_t n; (n = m_next.fetch_add(1)) < m_discs.size();) {
                    DiscRecord& disc = m_discs[n];
                    disc.cover = RenderCover(disc.title, disc.year, disc.coverSeed);
                }
                // Every task releases once; wait acquires m_tasks permits, so it returns only when
                // all tasks are done.
                m_finished.release();
            });
        }
    }
    // Waiting here keeps tasks from touching this object or the caller's vector after they are
    // gone.
    ~CoverDrawing() { wait(); }
    CoverDrawing(const CoverDrawing&) = delete;
    CoverDrawing& operator=(const CoverDrawing&) = delete;

    void wait() {
        m_finished.acquire(m_tasks);
        // The count is reset so that a later wait, such as the destructor's, does not block.
        m_tasks = 0;
    }

private:
    // This refers to the caller's vector, which must neither be resized nor moved while tasks run.
    std::vector<DiscRecord>& m_discs;
    std::atomic<size_t> m_next{0};
    QSemaphore m_finished;
    int m_tasks = 0;
};

struct HistoryRow {
    QString title;
    Loan loan;
    qint64 discId;
};

class Writer {
public:
    explicit Writer(std::shared_ptr<Database> db) : m_db(std::move(db)) {}

    // This must succeed before writeDiscs, which reuses both statements for every row.
    Status prepare() {
        Result<Statement> disc = m_db->prepare(QStringLiteral(
            "INSERT INTO dvd (title, year, rating, runtime, ratio, stars, star5, director, "
            "synop, libid, trailer, trailerHW, genre, owner, purch, price, special, notes, out, "
            "outto) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        if (!disc) return disc.error();
        m_disc = std::move(disc).value();
        Result<Statement> cover =
            m_db->prepare(QStringLiteral("INSERT INTO dvd_cover (id, cover) VALUES (?, ?)"));
        if (!cover) return cover.error();
        m_cover = std::move(cover).value();
        return {};
    }

    // The batch's discs go in first and their covers after them, so that the discs' pages
    // lie together in the file rather than between pictures.
    Status writeDiscs(const std::vector<DiscRecord>& discs) {
        if (Status s = m_db->exec(QStringLiteral("BEGIN")); !s) return s;
        std::vector<qint64> ids;
        Status status;
        for (const DiscRecord& disc : discs) {
            if (!(status = writeDisc(disc))) break;
            ids.push_back(m_db->lastInsertId());
        }
        // ids[i] belongs to discs[i], because the first loop stops at the first failure and this
        // loop runs only when every disc was written.
        for (size_t i = 0; status && i < ids.size(); ++i) {
            // A disc without a cover gets no dvd_cover row.
            if (discs[i].cover.isEmpty()) continue;
            m_cover.bind(1, QVariant::fromValue(ids[i]));
            m_cover.bind(2, discs[i].cover);
            status = m_db->run(m_cover);
        }
        if (!status) {
            // Rolling back drops the whole batch. The rollback's own result is ignored so that the
            // first error is returned.
            m_db->exec(QStringLiteral("ROLLBACK")).ignore();
            return status;
        }
        return m_db->exec(QStringLiteral("COMMIT"));
    }

    // The loans go in last, in the order they happened, as a catalogue in use has them.
    Status writeHistory() {
        // The sort is stable, so loans with the same checkout keep the order in which they were
        // collected: by disc, then by loan within the disc.
        std::stable_sort(m_history.begin(), m_history.end(),
                         [](const HistoryRow& a, const HistoryRow& b) {
                             return a.loan.checkedOut < b.loan.checkedOut;
                         });
        Result<Statement> insert = m_db->prepare(
            QStringLiteral("INSERT INTO history (title, chkname, chkout, chkin, dvdid) "
                           "VALUES (?, ?, ?, ?, ?)"));
        if (!insert) return insert.error();
        if (Status s = m_db->exec(QStringLiteral("BEGIN")); !s) return s;
        for (const HistoryRow& row : m_history) {
            Statement& s = insert.value();
            s.bind(1, row.title);
            s.bind(2, row.loan.borrower);
            s.bind(3, dateValue(row.loan.checkedOut));
            s.bind(4, dateValue(row.loan.checkedIn));
            s.bind(5, QVariant::fromValue(row.discId));
            if (Status status = m_db->run(s); !status) {
                m_db->exec(QStringLiteral("ROLLBACK")).ignore();
                return status;
            }
        }
        return m_db->exec(QStringLiteral("COMMIT"));
    }

private:
    Status writeDisc(const DiscRecord& disc) {
        Statement& s = m_disc;
        const bool out = disc.isLentOut();
        // These follow the order of the 20 placeholders and are bound from index 1. The out and
        // outto columns come from the last loan only when the disc is lent out, and are NULL
        // otherwise.
        const QVariant values[] = {
            disc.title,
            disc.year,
            disc.rating,
            disc.runtime,
            disc.ratio,
            disc.stars,
            optionalValue(disc.star5),
            disc.director,
            disc.synopsis,
            disc.libid,
            disc.trailer,
            disc.trailerHW,
            disc.genre,
            disc.owner,
            disc.purchased ? dateValue(*disc.purchased) : QVariant(),
            optionalValue(disc.price),
            optionalValue(disc.special),
            optionalValue(disc.notes),
            out ? dateValue(disc.loans.back().checkedOut) : QVariant(),
            out ? QVariant(disc.loans.back().borrower) : QVariant(),
        };
        for (int i = 0; i < static_cast<int>(std::size(values)); ++i) s.bind(i + 1, values[i]);
        if (Status status = m_db->run(s); !status) return status;
        const qint64 id = m_db->lastInsertId();
        // Each history row names the disc as its title followed by the year in parentheses.
        const QString loanTitle =
            disc.title + QStringLiteral(" (") + QString::number(disc.year) + QLatin1Char(')');
        // History rows stay in memory, tagged with the new disc id, until writeHistory.
        for (const Loan& loan : disc.loans) m_history.push_back({loanTitle, loan, id});
        return {};
    }

    std::shared_ptr<Database> m_db;
    Statement m_disc;
    Statement m_cover;
    std::vector<HistoryRow> m_history;
};

Result<QStringList> genreList(Database& db) {
    Result<Statement> query = db.prepare(QStringLiteral("SELECT genre FROM genre ORDER BY genre"));
    if (!query) return query.error();
    QStringList genres;
    while (sqlite3_step(query->handle()) == SQLITE_ROW)
        genres << query->value(0, ColumnKind::Text).toString();
    return genres;
}

Status addOwners(Database& db) {
    Result<Statement> insert =
        db.prepare(QStringLiteral("INSERT INTO owner (owner) SELECT ?1 WHERE NOT EXISTS "
                                  "(SELECT 1 FROM owner WHERE owner = ?1)"));
    if (!insert) return insert.error();
    for (const QString& owner : GeneratedOwners()) {
        insert.value().bind(1, owner);
        if (Status s = db.run(insert.value()); !s) return s;
    }
    return {};
}

Status fill(const std::shared_ptr<Database>& db, qint64 discCount, std::uint64_t seed,
            GeneratedCovers covers, const GenerateProgress& progress) {
    // A file that is being made needs no journal: a failure removes it.
    if (Status s = db->exec(QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF")); !s)
        return s;
    if (Status s = addOwners(*db); !s) return s;
    Result<QStringList> genres = genreList(*db);
    if (!genres) return genres.error();

    // Discs are made from the seed and from the genres in alphabetical order.
    const DiscMaker maker(seed, *genres);
    const LoanPlan plan = planLoans(seed, discCount);
    // A batch holds discs first to min(discCount, first + kBatchSize) - 1, and a start past the
    // end gives an empty batch: with 4500 discs the batches start at 0, 2000 and 4000, and
    // makeBatch(6000) is empty.
    const auto makeBatch = [&](qint64 first) {
        std::vector<DiscRecord> discs;
        const qint64 end = std::min(discCount, first + kBatchSize);
        for (qint64 n = first; n < end; ++n)
            discs.push_back(maker.make(n, plan.out[static_cast<size_t>(n)],
                                       plan.before[static_cast<size_t>(n)]));
        return discs;
    };

    Writer writer(db);
    if (Status s = writer.prepare(); !s) return s;
    // While one batch is written the next one's covers are drawn.
    std::vector<DiscRecord> current = makeBatch(0);
    // The first batch's covers have nothing to overlap with, so they are drawn and awaited before
    // the loop.
    CoverDrawing(current, covers).wait();
    for (qint64 first = 0; first < discCount; first += kBatchSize) {
        std::vector<DiscRecord> next = makeBatch(first + kBatchSize);
        CoverDrawing drawing(next, covers);
        const Status written = writer.writeDiscs(current);
        // The wait must come before next is moved into current, since the tasks still refer to
        // next. It also comes before the error check, so no task outlives the batch.
        drawing.wait();
        if (!written) return written;
        // The progress reports discs written so far, capped at the total: 4500 discs report 2000,
        // 4000 and 4500.
        if (progress) progress(std::min(discCount, first + kBatchSize), discCount);
        current = std::move(next);
    }
    if (Status s = writer.writeHistory(); !s) return s;
    // The rollback journal is switched back on for later users of the file.
    return db->exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
}

}  // namespace

Status GenerateCatalogue(const QString& path, qint64 discCount, std::uint64_t seed,
                         GeneratedCovers covers, const GenerateProgress& progress) {
    // The check is made even when no covers are wanted. A count of zero is allowed and leaves only
    // what the schema, the seed and the owners give.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return failure(QStringLiteral("Drawing covers needs a QGuiApplication."));
    if (discCount < 0) return failure(QStringLiteral("The number of discs cannot be negative."));
    if (Status s = CreateCatalogueFile(path); !s) return s;
    Result<std::shared_ptr<Database>> db = Database::open(path);
    Status status = db ? fill(*db, discCount, seed, covers, progress) : db.status();
    // The database is closed before any removal, so the file is not held open while it is deleted.
    if (db) db.value()->close();
    if (!status) QFile::remove(path);
    return status;
}
