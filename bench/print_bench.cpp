// The printed lists on a catalogue of the size a large collection reaches. The file is named
// by SHELVIO_BENCH_CATALOGUE (bench/run.sh makes one with generate_catalogue); the prints
// read it and write into a temporary program folder.
//
// The history is printed with 20,000 loans. When the catalogue holds fewer, the missing ones
// are added (when more, the newest are deleted) inside a transaction on the benchmark's own
// connection and rolled back at the end: the file never keeps the change.
#include "benchsupport.h"

#include "mainwin/selection/selection.h"
#include "output/print/printlist.h"
#include "store/connection.h"
#include "store/recordset.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

using namespace bench;

constexpr qint64 kLoans = 20000;

// A program folder with the logo, kept for the whole run.
const QString& programFolder() {
    static QTemporaryDir folder;
    static const bool logo = [] {
        QImage picture(100, 60, QImage::Format_RGB32);
        picture.fill(Qt::darkYellow);
        return picture.save(folder.filePath(QStringLiteral("Shelvio.jpg")), "JPEG");
    }();
    static const QString path = logo ? folder.path() : QString();
    return path;
}

bool printList(benchmark::State& state, const Connection& connection, output::ListPrint kind,
               const Selection& selection, qint64 expectedRows) {
    output::ListPrintRequest request;
    request.kind = kind;
    request.caption = selection.caption() + QStringLiteral("   (%1)").arg(expectedRows);
    request.programFolder = programFolder();
    request.today = QDate(2026, 12, 13);
    output::PrintObserver observer;
    observer.progress = [](qint64, qint64) { return true; };
    const auto outcome = output::PrintList(request, selection, connection, observer);
    if (!outcome) {
        fail(state, outcome.error().description);
        return false;
    }
    if (outcome->rows != expectedRows) {
        fail(state, QStringLiteral("%1 rows printed").arg(outcome->rows));
        return false;
    }
    state.counters["pages"] = outcome->pages;
    return true;
}

// The DVD list of 10,000 discs, about a hundred two-column pages (target: at most 3 s).
void PrintList10000(benchmark::State& state) {
    Connection connection;
    if (!openConnection(state, connection)) return;
    for (auto _ : state)
        if (!printList(state, connection, output::ListPrint::Titles, firstDiscs(10000), 10000))
            break;
    state.counters["peak_MB"] = peakResidentMegabytes();
}
BENCHMARK(PrintList10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The DVD list of 100,000 discs, every disc of a catalogue that size (target: at most 30 s,
// resident memory at most 300 MB).
void PrintList100000(benchmark::State& state) {
    const qint64 discs = catalogueDiscs(state);
    Connection connection;
    if (discs == 0 || !openConnection(state, connection)) return;
    for (auto _ : state)
        if (!printList(state, connection, output::ListPrint::Titles, hundredThousandDiscs(discs),
                       std::min<qint64>(discs, 100000)))
            break;
    state.counters["peak_MB"] = peakResidentMegabytes();
}
BENCHMARK(PrintList100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The lending history of 20,000 loans, one column (target: at most 5 s).
void PrintHistory20000(benchmark::State& state) {
    Connection connection;
    if (!openConnection(state, connection)) return;
    const Result<qint64> stored = loanCount(connection);
    if (!stored) {
        fail(state, stored.error().description);
        return;
    }
    if (Status s = connection.BeginTrans(); !s) {
        fail(state, s.error().description);
        return;
    }
    if (Status s = setLoanCount(connection, *stored, kLoans); !s) {
        connection.RollbackTrans().ignore();
        fail(state, s.error().description);
        return;
    }
    const qint64 loans = kLoans;
    for (auto _ : state)
        if (!printList(state, connection, output::ListPrint::History, Selection(), loans)) break;
    connection.RollbackTrans().ignore();
    state.counters["loans"] = static_cast<double>(loans);
    state.counters["peak_MB"] = peakResidentMegabytes();
}
BENCHMARK(PrintHistory20000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The pages are drawn without a screen; the fonts come from fontconfig.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
