#include "benchwindow.h"

#include "shell/programfolder.h"
#include "shell/services.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "skins/skinstate.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>

namespace bench {
namespace {

// Stands in for the message boxes: a box during a benchmark means something went wrong,
// and a real one would wait for a click that never comes.
class BenchServices final : public UserInterfaceServices {
public:
    MessageAnswer showMessage(const MessageBoxRequest& request) override {
        messages.append(request.text);
        return request.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    }
    QString chooseOpenFile(const FileDialogRequest&) override { return {}; }
    QString chooseSaveFile(const FileDialogRequest&) override { return {}; }
    void shellOpen(const QString&, const QString&, const QString&, int) override {}
    void setBusyPointer(bool) override {}
    void resetPointer() override {}

    QStringList messages;
};

BenchServices* g_services = nullptr;

// A full HD screen for the offscreen platform, without window frames, so a maximised
// window is exactly the screen.
bool writeScreenConfiguration(const QString& path) {
    const QJsonObject screen{{QStringLiteral("name"), QStringLiteral("bench")},
                             {QStringLiteral("x"), 0},
                             {QStringLiteral("y"), 0},
                             {QStringLiteral("width"), kScreenWidth},
                             {QStringLiteral("height"), kScreenHeight},
                             {QStringLiteral("logicalDpi"), 96},
                             {QStringLiteral("logicalBaseDpi"), 96},
                             {QStringLiteral("dpr"), 1.0}};
    const QJsonObject configuration{{QStringLiteral("windowFrameMargins"), false},
                                    {QStringLiteral("screens"), QJsonArray{screen}}};
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(configuration).toJson()) > 0;
}

// Settings of a user who has started the program before: the big catalogue, the update
// check off and done today.
void writeSettings(const QString& folder) {
    CreateSettingsKey();
    WriteSetting(setting::DBPath, cataloguePath());
    WriteSetting(setting::DBKPath, folder + QLatin1Char('/') + QString::fromUtf16(kBackupFileName));
    WriteSetting(setting::Update, QString(settingvalue::UpdateNever));
    WriteSetting(setting::UpdateDt, QDate::currentDate());
}

}  // namespace

bool noMessageShown(benchmark::State& state) {
    if (g_services->messages.isEmpty()) return true;
    fail(state, QStringLiteral("a message box was shown: ") + g_services->messages.first());
    return false;
}

bool openMainWindow(benchmark::State& state, ShownMainWindow& shown) {
    if (!catalogueFileExists(state)) return false;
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
    return true;
}

bool holdsEveryDisc(benchmark::State& state, ShownMainWindow& shown) {
    const qint64 expected = catalogueDiscs(state);
    if (expected == 0) return false;
    const qint64 count = shown.catalogue.mainRecordset().RecordCount();
    if (count == expected) return true;
    fail(state, QStringLiteral("expected %1 discs, the window's selection has %2")
                    .arg(expected)
                    .arg(count));
    return false;
}

int RunWindowBenchmarks(int argc, char** argv, const char* program) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    // Everything the program reads or writes lives here, for this process and the
    // programs it starts alike.
    const QTemporaryDir folder;
    const QString screenFile = folder.filePath(QStringLiteral("screen.json"));
    if (!folder.isValid() || !writeScreenConfiguration(screenFile)) {
        std::fprintf(stderr, "%s: cannot write to a temporary folder\n", program);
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
    writeSettings(folder.path());
    // Prepared once: the skins are in place before the first timed start.
    PrepareProgramFolder();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
