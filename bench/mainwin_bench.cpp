// The main window on a catalogue of the size a large collection reaches, drawn offscreen on
// a 1920×1080 screen. The file is named by SHELVIO_BENCH_CATALOGUE (bench/run.sh makes one
// with generate_catalogue). Settings, program folder and the offscreen screen are set up
// in a temporary folder, so neither the user's settings nor the catalogue's owner matter.
#include "benchwindow.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QStringList>
#include <QTest>

#include <malloc.h>

#include <chrono>

#ifndef SHELVIO_PROGRAM
#error "SHELVIO_PROGRAM names the program whose start-up is timed"
#endif

namespace {

using namespace bench;

// The catalogue open and the main window shown on its first disc, skin loaded, as start-up
// leaves them, and drawn full screen with its cover and stars.
bool showMainWindow(benchmark::State& state, ShownMainWindow& shown) {
    if (!openMainWindow(state, shown)) return false;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!QTest::qWaitForWindowExposed(shown.window.get())) {
        fail(state, QStringLiteral("the main window was never exposed"));
        return false;
    }
    QCoreApplication::processEvents();
    if (!noMessageShown(state)) return false;

    if (!holdsEveryDisc(state, shown)) return false;
    MainWindow& window = *shown.window;
    // The offscreen screen must really be full HD, or the figures are of a smaller window.
    if (window.width() < kScreenWidth * 9 / 10 || window.height() < kScreenHeight * 9 / 10) {
        fail(state, QStringLiteral("the window is %1×%2 on a %3×%4 screen, not full screen")
                        .arg(window.width())
                        .arg(window.height())
                        .arg(screen->size().width())
                        .arg(screen->size().height()));
        return false;
    }
    const auto* cover = window.findChild<QLabel*>(QStringLiteral("cover"));
    const auto* star = window.findChild<QLabel*>(QStringLiteral("stars0"));
    if (!cover || cover->pixmap().isNull() || !star || star->pixmap().isNull()) {
        fail(state, QStringLiteral("the first disc was drawn without its cover or stars"));
        return false;
    }
    state.counters["window_width"] = window.width();
    state.counters["window_height"] = window.height();
    return true;
}

// One press of the Next button as the user sees it: the next disc read, its cover decoded,
// the controls laid out, and the window drawn.
void showNextDisc(MainWindow& window) {
    window.NextDVD(39);
    QCoreApplication::processEvents();
    window.repaint();
}

// Resident memory with the catalogue open, and after browsing it (target: at most 200 MB,
// and no growth with the number of discs seen). First, so that no earlier benchmark has
// left freed memory behind.
void Memory(benchmark::State& state) {
    constexpr int kSteps = 1000;
    for (auto _ : state) {
        malloc_trim(0);
        ShownMainWindow shown;
        if (!showMainWindow(state, shown)) break;
        const double opened = residentMegabytes();
        for (int i = 0; i < kSteps; ++i) showNextDisc(*shown.window);
        const double afterFirst = residentMegabytes();
        for (int i = 0; i < kSteps; ++i) showNextDisc(*shown.window);
        const double afterSecond = residentMegabytes();
        if (!noMessageShown(state)) break;
        state.counters["opened_MB"] = opened;
        state.counters["after_1000_MB"] = afterFirst;
        state.counters["after_2000_MB"] = afterSecond;
        state.counters["growth_last_1000_MB"] = afterSecond - afterFirst;
    }
}
BENCHMARK(Memory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Showing the next disc (target: 8 ms). The counters split each step into its parts: the
// window's own work (disc read, cover decoded, layout), the pending events (which draw
// what changed), and drawing the whole window once more.
void NextDVD(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    ShownMainWindow shown;
    if (!showMainWindow(state, shown)) return;
    MainWindow& window = *shown.window;
    QString shownId = window.shownId();
    Clock::duration next{}, events{}, repaint{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        window.NextDVD(39);
        const Clock::time_point moved = Clock::now();
        QCoreApplication::processEvents();
        const Clock::time_point processed = Clock::now();
        window.repaint();
        const Clock::time_point drawn = Clock::now();
        next += moved - start;
        events += processed - moved;
        repaint += drawn - processed;
        // Comparing two short texts costs nothing beside a drawn window.
        if (window.shownId() == shownId) {
            fail(state, QStringLiteral("Next stayed on disc %1").arg(shownId));
            break;
        }
        shownId = window.shownId();
    }
    noMessageShown(state);
    const auto perStep = [](Clock::duration total) {
        return benchmark::Counter(std::chrono::duration<double, std::milli>(total).count(),
                                  benchmark::Counter::kAvgIterations);
    };
    state.counters["NextDVD_ms"] = perStep(next);
    state.counters["events_ms"] = perStep(events);
    state.counters["repaint_ms"] = perStep(repaint);
}
BENCHMARK(NextDVD)->Unit(benchmark::kMillisecond)->UseRealTime();

// A page turn of the thumbnail view: ten rows read, ten covers decoded and scaled, the
// frame drawn (target: 30 ms).
void ThumbnailPageTurn(benchmark::State& state) {
    ShownMainWindow shown;
    if (!showMainWindow(state, shown)) return;
    MainWindow& window = *shown.window;
    window.ShowThumbView();
    QCoreApplication::processEvents();
    if (!window.isThumbView()) {
        fail(state, QStringLiteral("the thumbnail view did not open"));
        return;
    }
    for (auto _ : state) {
        window.NextDVD(34);
        QCoreApplication::processEvents();
        window.repaint();
    }
    noMessageShown(state);
}
BENCHMARK(ThumbnailPageTurn)->Unit(benchmark::kMillisecond)->UseRealTime();

// One key of the type-ahead title search on the complete list, the disc found and shown
// (target: 50 ms a key). The keys alternate so that each search finds another title.
void TypeAheadKey(benchmark::State& state) {
    ShownMainWindow shown;
    if (!showMainWindow(state, shown)) return;
    MainWindow& window = *shown.window;
    int i = 0;
    for (auto _ : state) {
        QTest::keyClick(&window, (i++ % 2) ? Qt::Key_T : Qt::Key_M);
        QCoreApplication::processEvents();
    }
    noMessageShown(state);
}
BENCHMARK(TypeAheadKey)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole program, from its start to the first disc drawn (target: 1 s). The update
// check is off, so no network wait is included.
void StartupToFirstDisc(benchmark::State& state) {
    if (!catalogueFileExists(state)) return;
    const auto runOnce = [&state] {
        return startProgramOnce(state, QStringLiteral(SHELVIO_PROGRAM));
    };
    // The first start after a build pays for reading the program from disc; not timed.
    if (!runOnce()) return;
    for (auto _ : state)
        if (!runOnce()) break;
}
BENCHMARK(StartupToFirstDisc)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWindowBenchmarks(argc, argv, "mainwin_bench");
}
