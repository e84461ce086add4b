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

bool startOnce(benchmark::State& state) {
    return startProgramOnce(state, QStringLiteral(SHELVIO_PROGRAM));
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
