// The DVD menu window on a catalogue of the size a large collection reaches, drawn
// offscreen on a 1920×1080 screen. The file is named by SHELVIO_BENCH_CATALOGUE (bench/run.sh
// makes one with generate_catalogue). Settings and program folder live in a temporary
// folder, so neither the user's settings nor the catalogue's owner matter.
#include "benchwindow.h"

#include "mainwin/ui/dvdmenuwindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTreeView>

#include <chrono>

namespace {

using namespace bench;

// The main window on the complete list, standing on its last disc, so that the menu has
// to find and show the last row.
bool showMainWindow(benchmark::State& state, ShownMainWindow& shown) {
    if (!openMainWindow(state, shown)) return false;
    shown.window->ShowLast();
    QCoreApplication::processEvents();
    return noMessageShown(state) && holdsEveryDisc(state, shown);
}

double milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Opening the menu on the complete list (target: at most 0.5 s): the window loaded (skin,
// list read, the main window's disc selected and scrolled to), shown and drawn.
void DvdMenuOpen(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    ShownMainWindow shown;
    if (!showMainWindow(state, shown)) return;
    const qint64 discs = catalogueDiscs(state);
    double loadMs = 0, drawMs = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        auto menu = std::make_unique<DvdMenuWindow>(*shown.window, shown.catalogue);
        const Clock::time_point loaded = Clock::now();
        menu->show();
        QCoreApplication::processEvents();
        menu->repaint();
        const Clock::time_point drawn = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(drawn - start).count());
        loadMs += milliseconds(loaded - start);
        drawMs += milliseconds(drawn - loaded);

        // Checked outside the timed part: every disc listed, the shown one selected and
        // in view.
        const auto* list = menu->findChild<QTreeView*>(QStringLiteral("lstTitles"));
        // Judged by the title, the one column that always has a width.
        const QModelIndex current =
            list ? list->currentIndex().siblingAtColumn(DvdMenuList::TitleColumn) : QModelIndex();
        if (!list || list->model()->rowCount() != discs || current.row() != discs - 1 ||
            !list->viewport()->rect().intersects(list->visualRect(current))) {
            fail(state, QStringLiteral("the menu did not list every disc with the last in view: "
                                       "%1 rows, current %2, shown at %3 of a view %4 high")
                            .arg(list ? list->model()->rowCount() : -1)
                            .arg(current.row())
                            .arg(list ? list->visualRect(current).top() : -1)
                            .arg(list ? list->viewport()->height() : -1));
            break;
        }
        menu->done(QDialog::Rejected);
        if (!noMessageShown(state)) break;
    }
    state.counters["load_ms"] = benchmark::Counter(loadMs, benchmark::Counter::kAvgIterations);
    state.counters["draw_ms"] = benchmark::Counter(drawMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(DvdMenuOpen)->Unit(benchmark::kMillisecond)->UseManualTime();

// One key typed into the list when no title begins with the text: the whole list is
// searched (the slowest a key can be).
void DvdMenuTypeAhead(benchmark::State& state) {
    ShownMainWindow shown;
    if (!showMainWindow(state, shown)) return;
    DvdMenuWindow menu(*shown.window, shown.catalogue);
    menu.show();
    QCoreApplication::processEvents();
    auto* list = menu.findChild<QTreeView*>(QStringLiteral("lstTitles"));
    if (!list) {
        fail(state, QStringLiteral("no list"));
        return;
    }
    const QModelIndex before = list->currentIndex();
    for (auto _ : state) {
        // Keys follow each other quickly, so the text only grows: "~~~…", which no title
        // begins with.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_AsciiTilde, Qt::NoModifier, QStringLiteral("~"));
        QCoreApplication::sendEvent(list, &key);
    }
    if (list->currentIndex() != before) fail(state, QStringLiteral("a title matched"));
    noMessageShown(state);
}
BENCHMARK(DvdMenuTypeAhead)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWindowBenchmarks(argc, argv, "dvdmenu_bench");
}
