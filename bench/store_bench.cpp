// The catalogue store on a catalogue of the size a large collection reaches. The file is
// named by SHELVIO_BENCH_CATALOGUE (bench/run.sh makes one with generate_catalogue).
#include "benchsupport.h"

#include "mainwin/keys/typeahead.h"
#include "mainwin/selection/selection.h"
#include "store/connection.h"
#include "store/database.h"
#include "store/recordset.h"

#include <QString>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <array>
#include <string>

namespace {

using namespace bench;

// The whole catalogue in title order, as the main window opens it.
bool openAllDiscs(benchmark::State& state, const Connection& connection, Recordset& discs) {
    const qint64 expected = catalogueDiscs(state);
    if (expected == 0) return false;
    if (Status s = Selection::CompleteList().open(discs, connection, CursorType::Keyset,
                                                  LockType::Optimistic);
        !s) {
        fail(state, s.error().description);
        return false;
    }
    if (discs.RecordCount() != expected) {
        fail(state, QStringLiteral("expected %1 discs, the keyset has %2")
                        .arg(expected)
                        .arg(discs.RecordCount()));
        return false;
    }
    return true;
}

// The next disc, back to the first after the last.
bool moveOn(benchmark::State& state, Recordset& discs) {
    Status s = discs.MoveNext();
    if (s && discs.IsEOF()) s = discs.MoveFirst();
    if (!s) fail(state, s.error().description);
    return s.isOk();
}

// Memory that opening the complete list adds (target: at most 40 MB). First, so that no
// earlier benchmark has left freed memory the open could reuse unseen.
void KeysetMemory(benchmark::State& state) {
    Connection connection;
    if (!openConnection(state, connection)) return;
    for (auto _ : state) {
        malloc_trim(0);
        const double before = residentMegabytes();
        Recordset discs;
        if (!openAllDiscs(state, connection, discs)) break;
        const double after = residentMegabytes();
        state.counters["added_MB"] = after - before;
        state.counters["resident_MB"] = after;
    }
}
BENCHMARK(KeysetMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening the complete list in title order: the keys, and the count.
void KeysetOpen(benchmark::State& state) {
    Connection connection;
    if (!openConnection(state, connection)) return;
    for (auto _ : state) {
        Recordset discs;
        if (!openAllDiscs(state, connection, discs)) break;
    }
}
BENCHMARK(KeysetOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

// "PRAGMA cache_size=…" with the size the store's own connection uses; empty on failure.
QByteArray pageCachePragmaOfTheStore(benchmark::State& state) {
    Connection connection;
    if (!openConnection(state, connection)) return {};
    Result<std::shared_ptr<Database>> store = connection.database();
    Result<Statement> cacheSize =
        store ? store.value()->prepare(QStringLiteral("PRAGMA cache_size")) : store.error();
    if (!cacheSize || sqlite3_step(cacheSize->handle()) != SQLITE_ROW) {
        fail(state, QStringLiteral("cannot read the page cache size of the store"));
        return {};
    }
    return "PRAGMA cache_size=" + QByteArray::number(sqlite3_column_int64(cacheSize->handle(), 0));
}

// The statement that steps the ids in title order through the stock index: the folded title
// key with the title breaking ties where the catalogue has the key, else the title's own
// index (a catalogue made before the key existed).
QByteArray idsInTitleOrder(sqlite3* db) {
    sqlite3_stmt* probe = nullptr;
    const bool hasKey = sqlite3_prepare_v2(db, "SELECT titlekey FROM dvd LIMIT 0", -1, &probe,
                                           nullptr) == SQLITE_OK;
    sqlite3_finalize(probe);
    return hasKey ? "SELECT id FROM dvd ORDER BY titlekey, title COLLATE BINARY"
                  : "SELECT id FROM dvd ORDER BY title COLLATE BINARY";
}

// The engine alone stepping the same ids in title order from the stock index: what
// KeysetOpen is measured against (target: the keyset open takes at most twice as long).
// Its page cache is made as large as the store's own connection has it, so that both read
// from memory alike. The counter stock_titlekey says which index was read (1: the title
// key's).
void RawIdsInTitleOrder(benchmark::State& state) {
    const qint64 expected = catalogueDiscs(state);
    const QByteArray samePageCache = expected > 0 ? pageCachePragmaOfTheStore(state) : QByteArray();
    if (samePageCache.isEmpty()) return;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(cataloguePath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(db, samePageCache.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail(state, QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_close(db);
        return;
    }
    RegisterCatalogueText(db);
    const QByteArray statement = idsInTitleOrder(db);
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, statement.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            fail(state, QString::fromUtf8(sqlite3_errmsg(db)));
            break;
        }
        qint64 rows = 0, sum = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            sum += sqlite3_column_int64(stmt, 0);
            ++rows;
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(sum);
        if (rows != expected) {
            fail(state, QStringLiteral("expected %1 discs, read %2").arg(expected).arg(rows));
            break;
        }
    }
    sqlite3_close(db);
    state.counters["stock_titlekey"] = statement.contains("titlekey") ? 1 : 0;
}
BENCHMARK(RawIdsInTitleOrder)->Unit(benchmark::kMillisecond)->UseRealTime();

// Stepping to the next disc and reading every value the main window shows (target:
// 50 µs).
void MoveNextReadText(benchmark::State& state) {
    static const std::array<QString, 20> kColumns = {
        QStringLiteral("title"),     QStringLiteral("rating"), QStringLiteral("runtime"),
        QStringLiteral("ratio"),     QStringLiteral("stars"),  QStringLiteral("director"),
        QStringLiteral("synop"),     QStringLiteral("libid"),  QStringLiteral("trailer"),
        QStringLiteral("trailerHW"), QStringLiteral("genre"),  QStringLiteral("owner"),
        QStringLiteral("special"),   QStringLiteral("notes"),  QStringLiteral("outto"),
        QStringLiteral("purch"),     QStringLiteral("out"),    QStringLiteral("price"),
        QStringLiteral("year"),      QStringLiteral("star5")};
    Connection connection;
    Recordset discs;
    if (!openConnection(state, connection) || !openAllDiscs(state, connection, discs)) return;
    for (const QString& column : kColumns) {
        if (discs.FieldIndex(column) < 0) {
            fail(state, QStringLiteral("no column ") + column);
            return;
        }
    }
    if (discs.Text(QStringLiteral("title")).isEmpty()) {
        fail(state, QStringLiteral("the first disc reads without a title"));
        return;
    }
    qint64 characters = 0;
    for (auto _ : state) {
        if (!moveOn(state, discs)) break;
        for (const QString& column : kColumns) {
            const QString text = discs.Text(column);
            characters += text.size();
            benchmark::DoNotOptimize(text.constData());
        }
    }
    state.counters["chars_per_disc"] =
        benchmark::Counter(static_cast<double>(characters), benchmark::Counter::kAvgIterations);
}
BENCHMARK(MoveNextReadText)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Reading the cover of each disc in turn (target: 200 µs).
void ReadCover(benchmark::State& state) {
    if (skippedWithoutCovers(state)) return;
    Connection connection;
    Recordset discs;
    if (!openConnection(state, connection) || !openAllDiscs(state, connection, discs)) return;
    qint64 bytes = 0;
    for (auto _ : state) {
        if (!moveOn(state, discs)) break;
        const QByteArray cover = discs.Bytes(QStringLiteral("cover"));
        if (cover.isEmpty()) {
            fail(state, QStringLiteral("disc %1 has no cover").arg(discs.AbsolutePosition()));
            break;
        }
        bytes += cover.size();
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(ReadCover)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Type-ahead in the store: the complete list moved to the first disc whose title starts with
// what was typed, as the main window's type-ahead finds it (target: 50 ms).
void FindTitlePrefix(benchmark::State& state) {
    Connection connection;
    Recordset discs;
    if (!openConnection(state, connection) || !openAllDiscs(state, connection, discs)) return;
    const Selection everyDisc = Selection::CompleteList();
    for (auto _ : state) {
        Status s = discs.MoveFirst();
        if (s)
            s = TypeAheadFind(discs, everyDisc, connection, QStringLiteral("ter"), MainView::Normal)
                    .status();
        if (!s) {
            fail(state, s.error().description);
            break;
        }
        if (discs.IsEOF() || !discs.Text(QStringLiteral("title"))
                                  .startsWith(QLatin1StringView("ter"), Qt::CaseInsensitive)) {
            fail(state, QStringLiteral("Find stopped on no title starting with \"ter\""));
            break;
        }
    }
}
BENCHMARK(FindTitlePrefix)->Unit(benchmark::kMillisecond)->UseRealTime();

// The value of the whole collection (target: 50 ms).
void SumPrice(benchmark::State& state) {
    Connection connection;
    if (!openConnection(state, connection)) return;
    for (auto _ : state) {
        Recordset sum;
        if (Status s = sum.Open(QStringLiteral("SELECT SUM(price) FROM dvd"), connection); !s) {
            fail(state, s.error().description);
            break;
        }
        const QVariant total = sum.Value(0);
        if (total.isNull()) {
            fail(state, QStringLiteral("the sum of the prices reads as NULL"));
            break;
        }
        benchmark::DoNotOptimize(total.toDouble());
    }
}
BENCHMARK(SumPrice)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
