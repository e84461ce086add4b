// Renaming a genre from the settings window on a catalogue of the size a large collection
// reaches. The file is named by SHELVIO_BENCH_CATALOGUE (bench/run.sh makes one with
// generate_catalogue); the benchmark writes, so it works on a copy made beside it and
// removed at the end, and the catalogue stays as it was generated.
#include "benchsupport.h"

#include "catalogue/referencelists.h"
#include "store/catalogue.h"
#include "store/connection.h"
#include "store/database.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace bench;

// A genre of the benchmark's own, carried by 20,000 discs spread over the catalogue (every
// fifth disc of 100,000, every fiftieth of a million).
const QString kGenre = QStringLiteral("Benchmark Genre");
const QString kRenamed = QStringLiteral("Benchmark Genres");
constexpr qint64 kCarriers = 20000;

// The working copy, opened as the program opens its catalogue, with the benchmark's genre
// added to the genre table and to the lists of 20,000 discs. Made once for all repetitions
// (copying takes a while), removed when the program ends.
class WorkingCopy {
public:
    static WorkingCopy* shared(benchmark::State& state) {
        static std::unique_ptr<WorkingCopy> copy;
        if (!copy) {
            copy = std::make_unique<WorkingCopy>();
            if (!copy->prepare(state)) {
                copy.reset();
                return nullptr;
            }
        }
        return copy.get();
    }

    ~WorkingCopy() { m_catalogue.close(); }

    bool prepare(benchmark::State& state) {
        const qint64 discs = catalogueDiscs(state);
        if (discs < kCarriers) {
            if (discs > 0)
                fail(state,
                     QStringLiteral("%1 discs are too few to give 20,000 a genre").arg(discs));
            return false;
        }
        const QString copy = catalogueCopy(state);
        if (copy.isEmpty()) return false;
        auto connection = std::make_unique<Connection>();
        connection->SetConnectionString(ConnectionStringFor(copy));
        if (Status s = connection->Open(); !s) return failed(state, s);
        m_catalogue.setConnection(std::move(connection));
        m_catalogue.renewWorkRecordset();

        if (Status s = AddGenre(m_catalogue, kGenre); !s) return failed(state, s);
        Result<std::shared_ptr<Database>> db = m_catalogue.connection().database();
        if (!db) return failed(state, db.status());
        if (Status s = (*db)->exec(QStringLiteral("UPDATE dvd SET genre = coalesce(genre, '') "
                                                  "|| '~%1' WHERE id IN (SELECT id FROM dvd "
                                                  "WHERE id % %2 = 0 ORDER BY id LIMIT %3)")
                                       .arg(kGenre)
                                       .arg(discs / kCarriers)
                                       .arg(kCarriers));
            !s)
            return failed(state, s);

        const Result<std::vector<ReferenceEntry>> genres = ReadGenres(m_catalogue);
        if (!genres) return failed(state, genres.status());
        for (const ReferenceEntry& genre : *genres)
            if (genre.name == kGenre) m_genreId = genre.id;
        return carriers(state, kGenre);
    }

    // False, and the benchmark failed, unless exactly kCarriers discs carry the genre.
    bool carriers(benchmark::State& state, const QString& genre) {
        Recordset count;
        if (Status s = count.Open(QStringLiteral("SELECT COUNT(*) FROM dvd WHERE genre LIKE "
                                                 "'%~%1' OR genre LIKE '%~%1~%'")
                                      .arg(genre),
                                  m_catalogue.connection());
            !s)
            return failed(state, s);
        const qint64 found = count.Value(0).toLongLong();
        if (found == kCarriers) return true;
        fail(state,
             QStringLiteral("%1 discs carry %2, expected %3").arg(found).arg(genre).arg(kCarriers));
        return false;
    }

    Catalogue& catalogue() { return m_catalogue; }
    qint64 genreId() const { return m_genreId; }

private:
    static bool failed(benchmark::State& state, const Status& status) {
        fail(state, status.error().description);
        return false;
    }

    Catalogue m_catalogue;
    qint64 m_genreId = 0;
};

// Renaming a genre carried by 20,000 discs (target: at most 1 s): the genre table, the
// carriers' lists read and the 20,000 changed lists written, committed to the disk.
// Only the rename is timed; each iteration then renames it back, untimed, so that every
// iteration does the same work.
void RenameGenreOf20000Discs(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    WorkingCopy* copy = WorkingCopy::shared(state);
    if (!copy) return;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const Status renamed = RenameGenre(copy->catalogue(), copy->genreId(), kRenamed, kGenre);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!renamed) {
            fail(state, renamed.error().description);
            break;
        }
        if (!copy->carriers(state, kRenamed)) break;
        if (const Status back = RenameGenre(copy->catalogue(), copy->genreId(), kGenre, kRenamed);
            !back) {
            fail(state, back.error().description);
            break;
        }
    }
}
BENCHMARK(RenameGenreOf20000Discs)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same rename of a genre no disc carries (target: at most 50 ms): the genre table
// written, no disc's list. What RenameGenreOf20000Discs takes beyond this is the carriers.
void RenameGenreOfNoDisc(benchmark::State& state) {
    WorkingCopy* copy = WorkingCopy::shared(state);
    if (!copy) return;
    // The row keeps its name; the discs are searched for a name none of them carries.
    const QString unused = QStringLiteral("Carried By No Disc");
    for (auto _ : state) {
        if (const Status s = RenameGenre(copy->catalogue(), copy->genreId(), kGenre, unused); !s) {
            fail(state, s.error().description);
            break;
        }
    }
}
BENCHMARK(RenameGenreOfNoDisc)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
