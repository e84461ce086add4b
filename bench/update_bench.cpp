// The whole program's start on the same catalogue, with the update check against a vendor's
// site on 127.0.0.1 and without it. The site answers with the running version, so both starts
// end at the main window and differ only by the check.
#include "benchwindow.h"

#include "shell/settingnames.h"
#include "shell/settings.h"
#include "update/version.h"
#include "webfixture.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#ifndef SHELVIO_PROGRAM
#error "SHELVIO_PROGRAM names the program whose start-up is timed"
#endif

namespace {

using namespace bench;

constexpr int kStartTimeoutMs = 60000;

// One start to the first disc drawn. The event loop runs meanwhile, so that the site answers.
bool startOnce(benchmark::State& state) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SHELVIO_QUIT_AFTER_START"), QStringLiteral("1"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    QEventLoop loop;
    QObject::connect(&program, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&program, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(kStartTimeoutMs, &loop, &QEventLoop::quit);
    program.start(QStringLiteral(SHELVIO_PROGRAM), QStringList());
    loop.exec();
    const bool finished = program.state() == QProcess::NotRunning;
    if (finished && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0)
        return true;
    if (!finished) program.kill();
    program.waitForFinished();
    fail(state, QStringLiteral("%1 %2 (exit code %3): %4")
                    .arg(QStringLiteral(SHELVIO_PROGRAM),
                         finished ? QStringLiteral("failed") : QStringLiteral("never ended"))
                    .arg(program.exitCode())
                    .arg(QString::fromLocal8Bit(program.readAll()).left(500)));
    return false;
}

void timeStarts(benchmark::State& state) {
    // The first start after a build pays for reading the program from disc; not timed.
    if (!startOnce(state)) return;
    for (auto _ : state)
        if (!startOnce(state)) break;
}

void StartupWithoutUpdateCheck(benchmark::State& state) {
    if (!catalogueFileExists(state)) return;
    WriteSetting(setting::Update, QString(settingvalue::UpdateNever));
    timeStarts(state);
}
BENCHMARK(StartupWithoutUpdateCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

void StartupWithUpdateCheck(benchmark::State& state) {
    if (!catalogueFileExists(state)) return;
    WebFixture site;
    site.answer(u"/Shelvio.txt", {.body = VersionText().toUtf8() + "\r\nNothing new.\r\n",
                                  .contentType = "text/plain"});
    WriteSetting(setting::Update, QString(settingvalue::UpdateAtStartup));
    WriteSetting(setting::VendorSite, site.siteUrl());
    timeStarts(state);
    WriteSetting(setting::Update, QString(settingvalue::UpdateNever));
    if (state.error_occurred()) return;
    if (site.requests().isEmpty()) fail(state, QStringLiteral("the program never checked"));
    state.counters["checks"] = static_cast<double>(site.requests().size());
}
BENCHMARK(StartupWithUpdateCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWindowBenchmarks(argc, argv, "update_bench");
}
