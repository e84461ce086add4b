// The main window on a catalogue of the size a large collection reaches, drawn offscreen on
// a 1920×1080 screen. The file is named by SHELVIO_BENCH_CATALOGUE (bench/run.sh makes one
// with generate_catalogue). Settings, program folder and the offscreen screen are set up
// in a temporary folder, so neither the user's settings nor the catalogue's owner matter.
// The whole program's start and its memory are measured on the X display named by DISPLAY
// (bench/run.sh starts one when there is none), as a user who has never run it starts it.
#include "benchwindow.h"

#include "store/recordset.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>

#ifndef SHELVIO_PROGRAM
#error "SHELVIO_PROGRAM names the program whose start-up is timed"
#endif

namespace {

using namespace bench;

// The catalogue open and the main window shown on its first disc, skin loaded, as start-up
// leaves them, and drawn full screen with its stars and its cover (when the catalogue has
// covers).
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
    // A catalogue without covers draws its discs without them.
    if (!cover || (catalogueHasCovers() && cover->pixmap().isNull()) || !star ||
        star->pixmap().isNull()) {
        fail(state, QStringLiteral("the first disc was drawn without its cover or stars"));
        return false;
    }
    state.counters["window_width"] = window.width();
    state.counters["window_height"] = window.height();
    return true;
}

// A user who has never run the program: an empty home folder, so that settings, caches and
// program folder start empty where the program looks for them, and the program drawing on
// the X display. Its settings hold one value, the catalogue, which a first start would
// otherwise take from the program's small sample.
class FreshUser {
public:
    FreshUser() {
        if (!m_home.isValid()) return;
        QSettings settings(m_home.filePath(QStringLiteral(".config/Shelvio/Shelvio.ini")),
                           QSettings::IniFormat);
        settings.setValue(QStringLiteral("DBPath"), cataloguePath());
        settings.sync();
        m_ready = settings.status() == QSettings::NoError;
    }

    // False, and the benchmark failed, when there is no X display or no home to give.
    bool ready(benchmark::State& state) const {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) {
            fail(state,
                 QStringLiteral("no X display: DISPLAY is not set (bench/run.sh starts one)"));
            return false;
        }
        if (!m_ready) fail(state, QStringLiteral("cannot make a home folder for a new user"));
        return m_ready;
    }

    // The benchmark's environment without what it set up for itself: the program finds
    // every folder from the home folder, as it does for a user.
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"QT_QPA_PLATFORM", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
              "SHELVIO_HOME", "SHELVIO_QUIT_AFTER_START", "SHELVIO_BENCH_BROWSE"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), m_home.path());
        return environment;
    }

private:
    QTemporaryDir m_home;
    bool m_ready = false;
};

// The program's resident memory after browsing 2,000 discs with Next (target: at most
// 120 MB): started on the X display as a new user, it browses and prints its own VmRSS
// (the SHELVIO_BENCH_BROWSE rule). The counters anon_MB and file_MB split it into the
// program's own data and the pages of the libraries it maps. First, so that the machine is
// as calm as it gets.
void ProgramMemory(benchmark::State& state) {
    constexpr int kBrowsed = 2000;
    if (!catalogueFileExists(state)) return;
    const auto megabytes = [](const QString& output, QLatin1StringView name) {
        const QRegularExpression line(name + QStringLiteral(":\\s*(\\d+)\\s*kB"));
        const QRegularExpressionMatch match = line.match(output);
        return match.hasMatch() ? match.captured(1).toDouble() / 1024.0 : -1.0;
    };
    for (auto _ : state) {
        const FreshUser user;
        if (!user.ready(state)) break;
        QProcessEnvironment environment = user.environment();
        environment.insert(QStringLiteral("SHELVIO_BENCH_BROWSE"), QString::number(kBrowsed));
        const std::optional<QByteArray> output =
            runProgram(state, QStringLiteral(SHELVIO_PROGRAM), environment);
        if (!output) break;
        const QString printed = QString::fromLocal8Bit(*output);
        const double resident = megabytes(printed, QLatin1StringView("VmRSS"));
        if (resident < 0) {
            fail(state,
                 QStringLiteral("the program printed no resident memory: ") + printed.left(300));
            break;
        }
        state.counters["resident_MB"] = resident;
        state.counters["anon_MB"] = megabytes(printed, QLatin1StringView("RssAnon"));
        state.counters["file_MB"] = megabytes(printed, QLatin1StringView("RssFile"));
    }
}
BENCHMARK(ProgramMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// Keys typed one after the other make one search text while they follow within this time;
// after a longer pause the next key starts a new text.
constexpr int kTypeAheadPauseMs = 2700;

// What a user types to find a disc: the first four characters of a real title, in lower
// case: the title of the disc in the middle of the catalogue by id, or of the first after it
// that begins with four letters or spaces (the keys typed are plain ones). Empty, and the
// benchmark failed, when there is no such title.
QString prefixToType(benchmark::State& state, ShownMainWindow& shown) {
    constexpr int kTitlesTried = 1000;
    static const QRegularExpression typeable(QStringLiteral("^[A-Za-z ]{4}"));
    Recordset titles;
    const qint64 middle = catalogueDiscs(state) / 2;
    if (Status s =
            titles.Open(QStringLiteral("SELECT title FROM dvd WHERE id >= %1 ORDER BY id LIMIT %2")
                            .arg(middle)
                            .arg(kTitlesTried),
                        shown.catalogue.connection());
        !s) {
        fail(state, s.error().description);
        return {};
    }
    for (; !titles.IsEOF(); titles.MoveNext().ignore()) {
        const QString title = titles.Text(QStringLiteral("title"));
        if (typeable.match(title).hasMatch()) return title.left(4).toLower();
    }
    fail(state, QStringLiteral("no title begins with four letters"));
    return {};
}

// One key of a typed title prefix in the main window, on the complete list, the disc found
// and shown (target: 5 ms a key). Each iteration is one key of the four, typed within the
// type-ahead's time, so the text grows as the user types it; after the fourth key a pause
// (not timed) starts the next search afresh. After every key the disc shown must begin with
// what has been typed.
void TypeAheadKey(benchmark::State& state) {
    ShownMainWindow shown;
    if (!showMainWindow(state, shown)) return;
    MainWindow& window = *shown.window;
    const QString prefix = prefixToType(state, shown);
    if (prefix.isEmpty()) return;
    const auto* shownTitle = window.findChild<QLabel*>(QStringLiteral("title"));
    QTest::qWait(kTypeAheadPauseMs);
    qsizetype typed = 0;
    for (auto _ : state) {
        QTest::keyClick(&window, prefix.at(typed).toLatin1());
        QCoreApplication::processEvents();
        ++typed;

        state.PauseTiming();
        const QString title = shownTitle ? shownTitle->text() : QString();
        if (!title.startsWith(prefix.left(typed), Qt::CaseInsensitive)) {
            fail(state,
                 QStringLiteral("typing \"%1\" showed \"%2\"").arg(prefix.left(typed), title));
            break;
        }
        if (typed == prefix.size()) {
            QTest::qWait(kTypeAheadPauseMs);
            typed = 0;
        }
        state.ResumeTiming();
    }
    state.SetLabel(prefix.toStdString());
    noMessageShown(state);
}
BENCHMARK(TypeAheadKey)->Iterations(12)->Unit(benchmark::kMillisecond)->UseRealTime();

// One key of a typed text that no title begins with (target: 50 ms a key): the search finds
// nothing and the window goes back to the disc it showed. "~" begins no generated title.
void TypeAheadMiss(benchmark::State& state) {
    ShownMainWindow shown;
    if (!showMainWindow(state, shown)) return;
    MainWindow& window = *shown.window;
    const QString before = window.shownId();
    for (auto _ : state) {
        QTest::keyClick(&window, '~');
        QCoreApplication::processEvents();
    }
    if (window.shownId() != before)
        fail(state, QStringLiteral("a title matched, or the window left its disc"));
    noMessageShown(state);
}
BENCHMARK(TypeAheadMiss)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole program as a user starts it (target: 1 s): on the X display, as a user who has
// never run it, from the start to the first disc drawn (the SHELVIO_QUIT_AFTER_START rule).
// A new home folder each time, so every start finds settings, caches and program folder
// empty; the update check is not due on a first start, so no network wait is included.
void StartupOnX(benchmark::State& state) {
    if (!catalogueFileExists(state)) return;
    const auto startOnce = [&state](bool timed) {
        const FreshUser user;
        if (!user.ready(state)) return false;
        QProcessEnvironment environment = user.environment();
        environment.insert(QStringLiteral("SHELVIO_QUIT_AFTER_START"), QStringLiteral("1"));
        QElapsedTimer timer;
        timer.start();
        if (!runProgram(state, QStringLiteral(SHELVIO_PROGRAM), environment)) return false;
        if (timed) state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        return true;
    };
    // The first start after a build pays for reading the program from disc; not timed.
    if (!startOnce(false)) return;
    for (auto _ : state)
        if (!startOnce(true)) break;
}
BENCHMARK(StartupOnX)->Unit(benchmark::kMillisecond)->UseManualTime();

// The whole program offscreen, from its start to the first disc drawn (target: 1 s), with
// the benchmark's prepared settings and program folder. The update check is off, so no
// network wait is included.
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
