// Moving a collection in and out. The imports bring a Tellico file of 10,000 discs, made once
// per process in a temporary folder, into a new catalogue made for each round; they need no
// catalogue of the benchmarks'. The CSV export takes 100,000 discs of the catalogue named by
// SHELVIO_BENCH_CATALOGUE (bench/run.sh makes one with generate_catalogue) and only reads it.
#include "benchsupport.h"

#include "cataloguebuilder.h"
#include "interchange/cataloguediscs.h"
#include "interchange/collectionfile.h"
#include "interchange/importwriter.h"
#include "interchange/tellico.h"
#include "mainwin/selection/selection.h"
#include "store/connection.h"
#include "store/database.h"
#include "store/recordset.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>

namespace {

using namespace bench;
using interchange::Disc;

constexpr qsizetype kImportedDiscs = 10000;

// A small generator whose sequence is fixed by its seed, so every run imports the same file.
class Sequence {
public:
    explicit Sequence(std::uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint64_t next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return m_state;
    }
    int below(int n) { return int(next() % std::uint64_t(n)); }
    template <typename List>
    QString pick(const List& list) {
        return QString::fromUtf8(list[size_t(below(int(std::size(list))))]);
    }

private:
    std::uint64_t m_state;
};

constexpr std::array kTitleWords = {
    "Night", "River",  "Silent", "Last",   "Summer", "Empire",   "Broken", "Glass",  "Winter",
    "City",  "Shadow", "Golden", "Return", "Stone",  "Midnight", "Harbor", "Secret", "Storm",
    "Lost",  "Garden", "Iron",   "Paper",  "Moon",   "Distant",  "Wild",   "Hunter", "Frozen"};
constexpr std::array kFirstNames = {"Anna",   "Marco", "Ingrid", "James", "Yuki",  "Omar",
                                    "Claire", "Pedro", "Helga",  "Ravi",  "Sofia", "Tom",
                                    "Élodie", "Kenji", "Lena",   "Victor"};
constexpr std::array kLastNames = {"Berg",   "Rossi",  "Okafor",    "Tanaka", "Müller",   "Dubois",
                                   "Novak",  "Larsen", "Haddad",    "Silva",  "Kowalski", "Byrne",
                                   "Castel", "Moreau", "Lindqvist", "Park"};
// Twenty genres: most of those a new catalogue offers, and a few it does not.
constexpr std::array kGenres = {"Action",  "Adventure", "Animation",       "Comedy",      "Crime",
                                "Drama",   "Family",    "Fantasy",         "Horror",      "Musical",
                                "Mystery", "Romance",   "Science Fiction", "Thriller",    "War",
                                "Western", "Film Noir", "Anime",           "Silent Film", "Opera"};
constexpr std::array kOwners = {"Family", "Dad", "Mum", "Grandma"};
constexpr std::array kRatings = {"G", "PG", "PG-13", "R", "NR"};
constexpr std::array kRatios = {"1.33:1", "1.85:1", "2.35:1", "1.78:1"};
constexpr std::array kSynopsisSentences = {
    "A retired detective is drawn back into the case that ended his career.",
    "Two sisters cross the mountains in winter to bring their father home.",
    "On the night of the harbour festival, a stranger arrives with a map nobody can read.",
    "The crew of a cargo ship find that their course was set by someone long dead.",
    "A young violinist takes a job in a house where the music never stops.",
    "When the river floods the valley, an old feud between two families surfaces again.",
    "A con artist and a schoolteacher plan the theft of a painting that may not exist.",
    "Years after the war, a letter reaches the wrong address and changes three lives."};

QString nameOf(Sequence& sequence) {
    return sequence.pick(kFirstNames) + u' ' + sequence.pick(kLastNames);
}

// A cover as a scan of a case's front: 400 × 570, a gradient and shapes in the disc's own
// colours under a grain whose strength varies from disc to disc, saved as a JPEG of quality
// 85; no two alike, some 30 to 60 KB each.
QByteArray coverOf(qsizetype number) {
    Sequence sequence{std::uint64_t(number) + 7};
    QImage picture(400, 570, QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        QLinearGradient background(0, 0, sequence.below(400), 570);
        background.setColorAt(0, QColor::fromHsv(sequence.below(360), 160, 200));
        background.setColorAt(1, QColor::fromHsv(sequence.below(360), 200, 60));
        painter.fillRect(picture.rect(), background);
        painter.setPen(Qt::NoPen);
        for (int shape = 0; shape < 12; ++shape) {
            painter.setBrush(QColor::fromHsv(sequence.below(360), 50 + sequence.below(200),
                                             50 + sequence.below(200), 160));
            const QRect area(sequence.below(400), sequence.below(570), 20 + sequence.below(200),
                             20 + sequence.below(200));
            if (shape % 2 == 0)
                painter.drawEllipse(area);
            else
                painter.drawRect(area);
        }
    }
    const int grain = 6 + int(number % 9);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const int shift = int(sequence.next() % std::uint64_t(2 * grain + 1)) - grain;
            const QRgb pixel = line[x];
            line[x] = qRgb(std::clamp(qRed(pixel) + shift, 0, 255),
                           std::clamp(qGreen(pixel) + shift, 0, 255),
                           std::clamp(qBlue(pixel) + shift, 0, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 85);
    return bytes;
}

// One disc of a household's collection with every field a Tellico file carries filled in:
// six of the cast, a synopsis of some 300 characters, two genres of twenty, and every tenth
// disc lent out.
Disc discOf(qsizetype number) {
    Sequence sequence{std::uint64_t(number)};
    Disc disc;
    disc.title = sequence.pick(kTitleWords) + u' ' + sequence.pick(kTitleWords) + u' ' +
                 QString::number(number + 1);
    disc.year = 1930 + sequence.below(95);
    disc.rating = sequence.pick(kRatings);
    disc.runtime = QStringLiteral("%1 min").arg(75 + sequence.below(110));
    disc.ratio = sequence.pick(kRatios);
    for (int actor = 0; actor < 6; ++actor) disc.cast << nameOf(sequence);
    disc.directors = {nameOf(sequence)};
    for (int sentence = 0; sentence < 4; ++sentence)
        disc.synopsis +=
            (sentence > 0 ? QStringLiteral(" ") : QString()) + sequence.pick(kSynopsisSentences);
    const int genre = sequence.below(int(kGenres.size()));
    disc.genres = {QString::fromUtf8(kGenres[size_t(genre)]),
                   QString::fromUtf8(kGenres[size_t(genre + 1 + sequence.below(19)) % 20])};
    disc.owner = sequence.pick(kOwners);
    disc.purchased = QDate(2000, 1, 1).addDays(sequence.below(9000));
    disc.price = (499 + sequence.below(3000)) / 100.0;
    disc.notes = number % 5 == 0 ? QStringLiteral("Bought at the market, sleeve worn.") : QString();
    if (number % 10 == 0)
        disc.loans.push_back(
            {nameOf(sequence), QDate(2026, 1, 1).addDays(sequence.below(300)), std::nullopt});
    return disc;
}

// A Tellico file of 10,000 discs, with or without their covers, written once per process.
struct ImportFile {
    QTemporaryDir folder;
    QString path;
    double coverKilobytes = 0;  // the covers' mean size
};

const ImportFile* importFile(benchmark::State& state, bool withCovers) {
    static std::map<bool, std::unique_ptr<ImportFile>> made;
    if (auto found = made.find(withCovers); found != made.end()) return found->second.get();
    auto file = std::make_unique<ImportFile>();
    file->path = file->folder.filePath(QStringLiteral("collection.tc"));
    {
        std::vector<Disc> discs;
        discs.reserve(size_t(kImportedDiscs));
        qint64 coverBytes = 0;
        for (qsizetype number = 0; number < kImportedDiscs; ++number) {
            discs.push_back(discOf(number));
            if (withCovers) {
                discs.back().cover = coverOf(number);
                coverBytes += discs.back().cover.size();
            }
        }
        file->coverKilobytes = double(coverBytes) / kImportedDiscs / 1024.0;
        if (Status s = interchange::WriteTellico(file->path, discs); !s) {
            fail(state, s.error().description);
            return nullptr;
        }
    }
    // What making the file took is given back, so that the import is measured on its own.
    malloc_trim(0);
    return made.emplace(withCovers, std::move(file)).first->second.get();
}

// A new catalogue as the program's first start makes it, in place of the last round's.
std::shared_ptr<Database> newCatalogue(benchmark::State& state, const QTemporaryDir& folder) {
    const QString path = folder.filePath(QStringLiteral("catalogue.mdb"));
    QFile::remove(path);
    if (Status s = CreateCatalogueFile(path); !s) {
        fail(state, s.error().description);
        return nullptr;
    }
    Result<std::shared_ptr<Database>> db = Database::open(path);
    if (!db) {
        fail(state, db.error().description);
        return nullptr;
    }
    return *db;
}

qint64 countOf(Database& db, const QString& sql) {
    Result<Statement> prepared = db.prepare(sql);
    if (!prepared) return -1;
    Statement count = std::move(prepared).value();
    const Result<Step> step = count.nextRow();
    return step && *step == Step::Row ? count.value(0, ColumnKind::Integer).toLongLong() : -1;
}

// The import the window and the command line make: the file read, the plan worked out
// against the catalogue, and the discs written in one transaction, duplicates skipped.
// False, after fail(), unless every disc came in without a warning.
bool importInto(benchmark::State& state, Database& db, const QString& path) {
    const Result<interchange::ReadOutcome> read = interchange::ReadCollectionFile(path);
    if (!read) {
        fail(state, read.error().description);
        return false;
    }
    const Result<interchange::ImportPlan> plan = interchange::PlanImport(read->discs, db);
    if (!plan) {
        fail(state, plan.error().description);
        return false;
    }
    const Result<interchange::ImportSummary> summary =
        interchange::ApplyImport(read->discs, *plan, interchange::DuplicatePolicy::Skip, db);
    if (!summary) {
        fail(state, summary.error().description);
        return false;
    }
    if (summary->added != kImportedDiscs || !read->warnings.isEmpty() ||
        !summary->warnings.isEmpty()) {
        fail(state, QStringLiteral("%1 discs added, %2 warnings")
                        .arg(summary->added)
                        .arg(read->warnings.size() + summary->warnings.size()));
        return false;
    }
    return true;
}

void tellicoImport(benchmark::State& state, bool withCovers) {
    using Clock = std::chrono::steady_clock;
    const ImportFile* file = importFile(state, withCovers);
    if (!file) return;
    QTemporaryDir folder;
    double peak = 0;
    for (auto _ : state) {
        std::shared_ptr<Database> db = newCatalogue(state, folder);
        if (!db) break;
        const bool reset = resetPeakResident();
        const Clock::time_point start = Clock::now();
        const bool imported = importInto(state, *db, file->path);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!imported) break;
        if (!reset) {
            fail(state, QStringLiteral("the peak resident memory cannot be reset"));
            break;
        }
        peak = std::max(peak, peakResidentMegabytes());
        const qint64 discs = countOf(*db, QStringLiteral("SELECT count(*) FROM dvd"));
        const qint64 covers = countOf(*db, QStringLiteral("SELECT count(*) FROM dvd_cover"));
        if (discs != kImportedDiscs || covers != (withCovers ? kImportedDiscs : 0)) {
            fail(state, QStringLiteral("the catalogue holds %1 discs and %2 covers")
                            .arg(discs)
                            .arg(covers));
            break;
        }
    }
    state.counters["peak_MB"] = peak;
    if (withCovers) state.counters["cover_KB"] = file->coverKilobytes;
}

// 10,000 discs with a cover each (target: at most 20 s), and the process's resident memory at
// its highest during the import (target: at most 400 MB).
void TellicoImport10000WithCovers(benchmark::State& state) {
    tellicoImport(state, true);
}

// The same 10,000 discs without covers (target: at most 3 s).
void TellicoImport10000WithoutCovers(benchmark::State& state) {
    tellicoImport(state, false);
}

// File > Export DVD List > Tellico on a catalogue of the 10,000 discs with covers the import
// brings in (target: the process's resident memory at most 400 MB at its highest, as for the
// import; the covers together are some 470 MB): every disc read and the archive written.
void TellicoExport10000WithCovers(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const ImportFile* file = importFile(state, true);
    if (!file) return;
    QTemporaryDir folder;
    const std::shared_ptr<Database> db = newCatalogue(state, folder);
    if (!db || !importInto(state, *db, file->path)) return;
    const QString target = folder.filePath(QStringLiteral("export.tc"));
    double peak = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const bool reset = resetPeakResident();
        const Clock::time_point start = Clock::now();
        const Result<qsizetype> exported =
            interchange::ExportCatalogue(*db, {}, interchange::ExportFormat::Tellico, target);
        if (!exported) {
            fail(state, exported.error().description);
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!reset) {
            fail(state, QStringLiteral("the peak resident memory cannot be reset"));
            break;
        }
        peak = std::max(peak, peakResidentMegabytes());
    }
    state.counters["peak_MB"] = peak;
    state.counters["file_MB"] = double(QFileInfo(target).size()) / (1024.0 * 1024.0);
    if (!state.error_occurred() && QFileInfo(target).size() < qint64(kImportedDiscs) * 1024)
        fail(state, QStringLiteral("the archive holds %1 bytes, too few for 10,000 covers")
                        .arg(QFileInfo(target).size()));
}

// The records of an RFC 4180 file: its line breaks outside quoted cells.
qint64 recordsIn(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray bytes = file.readAll();
    qint64 records = 0;
    bool quoted = false;
    for (const char c : bytes) {
        if (c == '"') quoted = !quoted;
        if (c == '\n' && !quoted) ++records;
    }
    return records;
}

// File > Export DVD List > CSV on the complete list of 100,000 discs, the first 100,000 of a
// larger catalogue (target: at most 2 s): every disc's fields and loans read in the list's
// order, and the file written, from the ids of the shown list as the menu reads them.
void CsvExport100000(benchmark::State& state) {
    const qint64 discs = catalogueDiscs(state);
    Connection connection;
    if (discs == 0 || !openConnection(state, connection)) return;
    const Result<std::shared_ptr<Database>> db = connection.database();
    if (!db) {
        fail(state, db.error().description);
        return;
    }
    const Selection listed = hundredThousandDiscs(discs);
    const qint64 expected = std::min<qint64>(discs, 100000);
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("list.csv"));
    for (auto _ : state) {
        const Result<std::vector<qint64>> ids = listed.ids(connection);
        if (!ids) {
            fail(state, ids.error().description);
            break;
        }
        const Result<qsizetype> exported =
            interchange::ExportCatalogue(**db, *ids, interchange::ExportFormat::Csv, target);
        if (!exported) {
            fail(state, exported.error().description);
            break;
        }
    }
    if (const qint64 records = recordsIn(target);
        !state.error_occurred() && records != expected + 1)
        fail(state, QStringLiteral("the file holds %1 records, not %2 discs and the header")
                        .arg(records)
                        .arg(expected));
}

}  // namespace

// The imports bring their own file and catalogue: bench/run.sh runs them with its first
// catalogue only, and tells the runs with the others by SHELVIO_BENCH_ONCE_RAN.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The export first, so that it finds the process as it would without the imports.
    benchmark::RegisterBenchmark("CsvExport100000", CsvExport100000)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    if (!qEnvironmentVariableIsSet("SHELVIO_BENCH_ONCE_RAN")) {
        for (const auto& [name, run] :
             {std::pair{"TellicoImport10000WithCovers", &TellicoImport10000WithCovers},
              std::pair{"TellicoImport10000WithoutCovers", &TellicoImport10000WithoutCovers},
              std::pair{"TellicoExport10000WithCovers", &TellicoExport10000WithCovers}})
            benchmark::RegisterBenchmark(name, run)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
