// The search window on a catalogue of the size a large collection reaches, drawn offscreen on
// a 1920×1080 screen. The file is named by SHELVIO_BENCH_CATALOGUE (bench/run.sh makes one
// with generate_catalogue).
#include "benchwindow.h"

#include "search/ui/searchwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <chrono>

namespace {

using namespace bench;

QCheckBox* box(SearchWindow& window, const char* name) {
    return window.findChild<QCheckBox*>(QString::fromLatin1(name));
}

// Five criteria, as a user narrows a large collection down: an owner, a span of years, two
// ratings, a genre and a common word of the title.
bool fillCriteria(SearchWindow& window) {
    auto* owner = window.findChild<QComboBox*>(QStringLiteral("cbOwner"));
    auto* from = window.findChild<QLineEdit*>(QStringLiteral("txtFrom"));
    auto* to = window.findChild<QLineEdit*>(QStringLiteral("txtTo"));
    auto* genres = window.findChild<QListWidget*>(QStringLiteral("lGenre"));
    auto* field = window.findChild<QComboBox*>(QStringLiteral("cbText"));
    auto* text = window.findChild<QLineEdit*>(QStringLiteral("txtSrch"));
    if (!owner || !from || !to || !genres || !field || !text) return false;
    const QList<QListWidgetItem*> drama =
        genres->findItems(QStringLiteral("Drama"), Qt::MatchExactly);
    if (drama.isEmpty()) return false;
    owner->setCurrentText(QStringLiteral("Family"));
    from->setText(QStringLiteral("1990"));
    to->setText(QStringLiteral("2026"));
    box(window, "kPG")->setChecked(true);
    box(window, "kPG13")->setChecked(true);
    drama.first()->setCheckState(Qt::Checked);
    field->setCurrentText(QStringLiteral("Title"));
    text->setText(QStringLiteral("the"));
    for (const char* criterion : {"oOwner", "oYear", "oRate", "oGenre", "oString"})
        box(window, criterion)->setChecked(true);
    box(window, "oAll")->setChecked(false);
    return true;
}

double milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// A search with five criteria (target: at most 150 ms on 100,000 discs, 400 ms on a
// million), from the click on OK: the statement composed, the discs counted, the selection
// opened in the main window on its first disc and drawn. The DVD menu that follows is a window of
// its own and not part of it.
void SearchFiveCriteria(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    ShownMainWindow shown;
    if (!openMainWindow(state, shown) || !holdsEveryDisc(state, shown)) return;
    const qint64 discs = catalogueDiscs(state);
    int menus = 0;
    shown.window->dialogs().dvdMenu = [&menus] { ++menus; };
    double clickMs = 0, drawMs = 0;
    qint64 found = 0;
    for (auto _ : state) {
        SearchWindow window(*shown.window, shown.catalogue);
        window.show();
        QCoreApplication::processEvents();
        auto* ok = window.findChild<QPushButton*>(QStringLiteral("cmdOK"));
        if (!ok || !fillCriteria(window)) {
            fail(state, QStringLiteral("the search window is missing a control"));
            break;
        }
        const int menusBefore = menus;

        const Clock::time_point start = Clock::now();
        ok->click();
        const Clock::time_point clicked = Clock::now();
        shown.window->repaint();
        const Clock::time_point drawn = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(drawn - start).count());
        clickMs += milliseconds(clicked - start);
        drawMs += milliseconds(drawn - clicked);

        found = shown.catalogue.mainRecordset().RecordCount();
        if (!noMessageShown(state)) break;
        if (window.isVisible() || menus != menusBefore + 1 || found < 1 || found >= discs ||
            !shown.window->windowTitle().startsWith(
                QStringLiteral("Shelvio:   Multiple Criteria"))) {
            fail(state, QStringLiteral("the search did not open its selection"));
            break;
        }
    }
    state.counters["click_ms"] = benchmark::Counter(clickMs, benchmark::Counter::kAvgIterations);
    state.counters["draw_ms"] = benchmark::Counter(drawMs, benchmark::Counter::kAvgIterations);
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(SearchFiveCriteria)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWindowBenchmarks(argc, argv, "search_bench");
}
