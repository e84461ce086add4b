// The DVD menu window on a catalogue of the size a large collection reaches, drawn
// offscreen on a 1920×1080 screen. The file is named by SHELVIO_BENCH_CATALOGUE (bench/run.sh
// makes one with generate_catalogue). Settings and program folder live in a temporary
// folder, so neither the user's settings nor the catalogue's owner matter.
#include "mainwin/ui/dvdmenuwindow.h"
#include "mainwin/ui/mainwindow.h"
#include "shell/programfolder.h"
#include "shell/services.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "skins/skinstate.h"
#include "store/catalogue.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr qint64 kExpectedDiscs = 100000;

// Stands in for the message boxes: a box during a benchmark means something went wrong,
// and a real one would wait for a click that never comes.
class BenchServices final : public UserInterfaceServices {
public:
    MessageAnswer showMessage(const MessageBoxRequest& request) override {
        messages.append(request.text);
        return request.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    }
    void shellOpen(const QString&, const QString&, const QString&, int) override {}
    void setBusyPointer(bool) override {}
    void resetPointer() override {}

    QStringList messages;
};

BenchServices* g_services = nullptr;

QString cataloguePath() {
    return qEnvironmentVariable("SHELVIO_BENCH_CATALOGUE");
}

void fail(benchmark::State& state, const QString& why) {
    state.SkipWithError(why.toUtf8().constData());
}

bool noMessageShown(benchmark::State& state) {
    if (g_services->messages.isEmpty()) return true;
    fail(state, QStringLiteral("a message box was shown: ") + g_services->messages.first());
    return false;
}

// The main window on the complete list, standing on its last disc, so that the menu has
// to find and show the last row. The window goes before the catalogue it reads from.
struct ShownMainWindow {
    Catalogue catalogue;
    std::unique_ptr<MainWindow> window;
};

bool showMainWindow(benchmark::State& state, ShownMainWindow& shown) {
    if (cataloguePath().isEmpty() || !QFile::exists(cataloguePath())) {
        fail(state, QStringLiteral("SHELVIO_BENCH_CATALOGUE does not name a catalogue file"));
        return false;
    }
    g_services->messages.clear();
    OpenCatalogue(shown.catalogue);
    if (!shown.catalogue.isAvailable() || !noMessageShown(state)) {
        fail(state, QStringLiteral("the catalogue could not be opened"));
        return false;
    }
    LoadSkin(CurrentSkin(), QGuiApplication::primaryScreen()->size(), {});
    shown.window = std::make_unique<MainWindow>(shown.catalogue);
    shown.window->Initialise();
    shown.window->show();
    shown.window->ShowLast();
    QCoreApplication::processEvents();
    if (!noMessageShown(state)) return false;
    if (shown.catalogue.mainRecordset().RecordCount() != kExpectedDiscs) {
        fail(state, QStringLiteral("expected %1 discs, the window's selection has %2")
                        .arg(kExpectedDiscs)
                        .arg(shown.catalogue.mainRecordset().RecordCount()));
        return false;
    }
    return true;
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
        const QModelIndex current = list ? list->currentIndex() : QModelIndex();
        if (!list || list->model()->rowCount() != kExpectedDiscs ||
            current.row() != kExpectedDiscs - 1 ||
            !list->viewport()->rect().intersects(list->visualRect(current))) {
            fail(state, QStringLiteral("the menu did not list every disc with the last in view"));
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

// A full HD screen for the offscreen platform, without window frames.
bool writeScreenConfiguration(const QString& path) {
    const QJsonObject screen{{QStringLiteral("name"), QStringLiteral("bench")},
                             {QStringLiteral("x"), 0},
                             {QStringLiteral("y"), 0},
                             {QStringLiteral("width"), 1920},
                             {QStringLiteral("height"), 1080},
                             {QStringLiteral("logicalDpi"), 96},
                             {QStringLiteral("logicalBaseDpi"), 96},
                             {QStringLiteral("dpr"), 1.0}};
    const QJsonObject configuration{{QStringLiteral("windowFrameMargins"), false},
                                    {QStringLiteral("screens"), QJsonArray{screen}}};
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(configuration).toJson()) > 0;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    const QTemporaryDir folder;
    const QString screenFile = folder.filePath(QStringLiteral("screen.json"));
    if (!folder.isValid() || !writeScreenConfiguration(screenFile)) {
        std::fprintf(stderr, "dvdmenu_bench: cannot write to a temporary folder\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screenFile));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder.filePath(QStringLiteral("data"))));
    qputenv("SHELVIO_HOME", QFile::encodeName(folder.filePath(QStringLiteral("home"))));

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Shelvio"));
    auto services = std::make_unique<BenchServices>();
    g_services = services.get();
    InstallServices(std::move(services));
    CreateSettingsKey();
    WriteSetting(setting::DBPath, cataloguePath());
    WriteSetting(setting::DBKPath, folder.filePath(QString::fromUtf16(kBackupFileName)));
    WriteSetting(setting::Update, QString(settingvalue::UpdateNever));
    WriteSetting(setting::UpdateDt, QDate::currentDate());
    PrepareProgramFolder();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
