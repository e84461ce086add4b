// The lending history window on a catalogue of the size a large collection reaches, drawn
// offscreen on a 1920×1080 screen. The file is named by SHELVIO_BENCH_CATALOGUE (bench/run.sh
// makes one with generate_catalogue).
//
// The window is measured on 20,000 loans. When the catalogue holds fewer, the missing ones
// are added (when more, the newest are deleted) inside a transaction on the benchmark's own
// connection, the one the window reads through, and that transaction is rolled back at the
// end: the file never keeps the change, not even when the benchmark is interrupted (an
// unfinished transaction is undone when the file is next opened).
#include "benchwindow.h"

#include "lending/historylist.h"
#include "lending/ui/historywindow.h"
#include "store/recordset.h"

#include <QApplication>
#include <QTreeView>

#include <chrono>

namespace {

using namespace bench;

constexpr qint64 kLoans = 20000;

double milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Opening the lending history on 20,000 loans (target: at most 0.5 s): the window loaded
// (skin, every loan read and sorted), shown and drawn.
void HistoryWindowOpen(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    ShownMainWindow shown;
    if (!openMainWindow(state, shown) || !holdsEveryDisc(state, shown)) return;
    QCoreApplication::processEvents();
    Connection& connection = shown.catalogue.connection();
    const Result<qint64> stored = loanCount(connection);
    if (!stored) {
        fail(state,
             QStringLiteral("the loans could not be counted: ") + stored.error().description);
        return;
    }
    const bool adjusted = *stored != kLoans;
    if (adjusted) {
        if (Status s = connection.BeginTrans(); !s) {
            fail(state, s.error().description);
            return;
        }
        if (Status s = setLoanCount(connection, *stored, kLoans); !s) {
            connection.RollbackTrans().ignore();
            fail(state,
                 QStringLiteral("the loans could not be made 20,000: ") + s.error().description);
            return;
        }
    }
    const qint64 listed = kLoans;

    double loadMs = 0, drawMs = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        auto window = std::make_unique<HistoryWindow>(*shown.window, shown.catalogue);
        const Clock::time_point loaded = Clock::now();
        window->show();
        QCoreApplication::processEvents();
        window->repaint();
        const Clock::time_point drawn = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(drawn - start).count());
        loadMs += milliseconds(loaded - start);
        drawMs += milliseconds(drawn - loaded);

        // Checked outside the timed part: every loan listed, the newest first.
        const auto* list = window->findChild<QTreeView*>(QStringLiteral("lv"));
        const QAbstractItemModel* model = list ? list->model() : nullptr;
        if (!model || model->rowCount() != listed ||
            model->index(0, history::OutKeyColumn).data().toString() <
                model->index(static_cast<int>(listed) - 1, history::OutKeyColumn)
                    .data()
                    .toString()) {
            fail(state, QStringLiteral("the window did not list every loan newest first"));
            break;
        }
        window->done(QDialog::Rejected);
        if (!noMessageShown(state)) break;
    }
    if (adjusted) {
        if (Status s = connection.RollbackTrans(); !s)
            fail(state, QStringLiteral("the change of the loans could not be taken back: ") +
                            s.error().description);
    }
    state.counters["loans"] = static_cast<double>(listed);
    state.counters["load_ms"] = benchmark::Counter(loadMs, benchmark::Counter::kAvgIterations);
    state.counters["draw_ms"] = benchmark::Counter(drawMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(HistoryWindowOpen)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWindowBenchmarks(argc, argv, "lending_bench");
}
