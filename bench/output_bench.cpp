// The exports on a catalogue of the size a large collection reaches. The file is named by
// SHELVIO_BENCH_CATALOGUE (bench/run.sh makes one with generate_catalogue); the exports only
// read it, and write into a temporary folder. The web pages need every disc with a cover and
// are skipped on a catalogue without covers.
#include "benchsupport.h"

#include "mainwin/selection/selection.h"
#include "output/textlist.h"
#include "output/webexport.h"
#include "store/connection.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using namespace bench;

// A program folder with the two files the web export copies; kept for the whole run, so
// that the warm exports find the thumbnails an earlier export made.
class ProgramFolder {
public:
    static ProgramFolder& instance() {
        static ProgramFolder folder;
        return folder;
    }
    QString path() const { return m_dir.path(); }
    void removeExport() { QDir(m_dir.filePath(QStringLiteral("www"))).removeRecursively(); }

private:
    ProgramFolder() {
        QFile script(m_dir.filePath(QStringLiteral("dropdowncontent.js")));
        if (script.open(QIODevice::WriteOnly)) script.write("var dropdowncontent = {};\n");
        QImage logo(100, 60, QImage::Format_RGB32);
        logo.fill(Qt::darkYellow);
        logo.save(m_dir.filePath(QStringLiteral("Shelvio.jpg")), "JPEG");
    }
    QTemporaryDir m_dir;
};

bool exportPage(benchmark::State& state, const Connection& connection, qint64 discs,
                output::PageLayout layout = output::PageLayout::Html) {
    output::WebExportRequest request;
    request.layout = layout;
    request.caption = QStringLiteral("Shelvio:   First %1   (%1)").arg(discs);
    request.programFolder = ProgramFolder::instance().path();
    qint64 coverErrors = 0;
    output::WebExportObserver observer;
    observer.progress = [](qint64, qint64) { return true; };
    observer.coverFailed = [&coverErrors](const Error&) { ++coverErrors; };
    const auto outcome = output::ExportWebPage(request, firstDiscs(discs), connection, observer);
    if (!outcome) {
        fail(state, outcome.error().description);
        return false;
    }
    if (outcome->written != discs || coverErrors > 0) {
        fail(state, QStringLiteral("%1 discs written, %2 covers failed")
                        .arg(outcome->written)
                        .arg(coverErrors));
        return false;
    }
    return true;
}

// The plain page of 10,000 discs with no thumbnails yet: every cover converted (target:
// at most 8 s).
void WebExportCold10000(benchmark::State& state) {
    if (skippedWithoutCovers(state)) return;
    Connection connection;
    if (!openConnection(state, connection)) return;
    for (auto _ : state) {
        state.PauseTiming();
        ProgramFolder::instance().removeExport();
        state.ResumeTiming();
        if (!exportPage(state, connection, 10000)) break;
    }
    state.counters["peak_MB"] = peakResidentMegabytes();
}
BENCHMARK(WebExportCold10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same again with the thumbnails made: the page alone is written (target: at most 1 s).
void WebExportWarm10000(benchmark::State& state) {
    if (skippedWithoutCovers(state)) return;
    Connection connection;
    if (!openConnection(state, connection) || !exportPage(state, connection, 10000)) return;
    for (auto _ : state)
        if (!exportPage(state, connection, 10000)) break;
    state.counters["peak_MB"] = peakResidentMegabytes();
}
BENCHMARK(WebExportWarm10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The drop-down page of every disc of 100,000, thumbnails made (target: at most 8 s). The
// thumbnails of the discs not yet exported are made once, before the timing.
void WebExportWarm100000(benchmark::State& state) {
    if (skippedWithoutCovers(state)) return;
    const qint64 discs = std::min<qint64>(catalogueDiscs(state), 100000);
    Connection connection;
    if (discs == 0 || !openConnection(state, connection) ||
        !exportPage(state, connection, discs, output::PageLayout::Dhtml))
        return;
    for (auto _ : state)
        if (!exportPage(state, connection, discs, output::PageLayout::Dhtml)) break;
    state.counters["peak_MB"] = peakResidentMegabytes();
}
BENCHMARK(WebExportWarm100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The text list of 100,000 discs, every disc of a catalogue that size (target: at most 1 s).
void TextList100000(benchmark::State& state) {
    const qint64 discs = catalogueDiscs(state);
    Connection connection;
    if (discs == 0 || !openConnection(state, connection)) return;
    const QString target = ProgramFolder::instance().path() + QStringLiteral("/list.txt");
    const Selection listed = hundredThousandDiscs(discs);
    for (auto _ : state) {
        if (Status s = output::WriteTextList(target, listed.caption(), listed, connection); !s) {
            fail(state, s.error().description);
            break;
        }
    }
    state.counters["peak_MB"] = peakResidentMegabytes();
}
BENCHMARK(TextList100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
