#include "app/identity.h"
#include "app/interchangecommand.h"
#include "app/startup.h"
#include "mainwin/keys/keymap.h"
#include "mainwin/ui/mainwindow.h"
#include "shell/programfolder.h"
#include "shell/ui/widgetservices.h"
#include "skins/ui/dialogskin.h"
#include "trailers/ui/trailerplayermodule.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// The memory benchmark measures the program itself after browsing: it shows the next disc
// `discs` times, as the Next button does, then prints its resident memory as the kernel
// reports it ("VmRSS: 71234 kB"), and what of it is the program's own data (RssAnon) and
// what is mapped files (RssFile: the libraries' pages).
void browseAndPrintMemory(MainWindow& main, int discs) {
    for (int i = 0; i < discs; ++i) {
        main.NextDVD(keycode::Right);
        QCoreApplication::processEvents();
        main.repaint();
    }
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:") || line.startsWith("RssAnon:") || line.startsWith("RssFile:"))
            std::printf("%s\n", line.simplified().constData());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    // The commands for scripts run without windows, and so without a display.
    if (IsInterchangeCommand(arguments)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Shelvio"));
        return *RunInterchangeCommand(QCoreApplication::arguments());
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Shelvio"));
    SetApplicationIdentity();
    InstallServices(std::make_unique<WidgetServices>(SkinMessageBox));
    UseTrailerPlayerModule();
    // The tests check that the built or installed program finds and loads its trailer player.
    if (qEnvironmentVariableIsSet("SHELVIO_CHECK_PLAYER_MODULE")) {
        const Result<PlayTrailerEntry> entry = LoadTrailerPlayerModule();
        if (!entry) std::fprintf(stderr, "%s\n", qPrintable(entry.error().description));
        return entry ? 0 : 1;
    }
    PrepareProgramFolder();
    const std::unique_ptr<MainWindow> main = RunStartup();
    // Benchmarks and smoke tests time a whole start: the program ends as soon as the first
    // disc has been drawn.
    if (qEnvironmentVariableIsSet("SHELVIO_QUIT_AFTER_START"))
        QTimer::singleShot(0, &app, [&main] {
            main->repaint();
            QApplication::quit();
        });
    constexpr int kMostBrowsed = 1000000;
    if (const int discs =
            std::clamp(qEnvironmentVariableIntValue("SHELVIO_BENCH_BROWSE"), 0, kMostBrowsed);
        discs > 0)
        QTimer::singleShot(0, &app, [&main, discs] {
            browseAndPrintMemory(*main, discs);
            QApplication::quit();
        });
    return QApplication::exec();
}
