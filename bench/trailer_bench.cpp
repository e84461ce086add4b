// The trailer player against a trailer page on 127.0.0.1, drawn offscreen on a 1920×1080
// screen: from opening the window to "Now Playing..." with the window sized to the page's
// player.
#include "benchwindow.h"

#include "shell/programfolder.h"
#include "skins/skinstate.h"
#include "trailers/player/trailerplayerwindow.h"
#include "trailers/ui/trailerplayer.h"
#include "webfixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>

#include <unistd.h>

namespace {

using namespace bench;

// Far beyond any target: a page that has not played by then is a failure.
constexpr int kLoadLimitMs = 30000;

// A trailer page whose player gives the window its size (the longest way to "Now Playing...":
// the page loads, then the window reads the player element in the page).
const QByteArray kPlayerPage = R"(<!DOCTYPE html><html><body style="margin:0">
<p>Blade Runner (1982) - theatrical trailer</p>
<div style="height:1200px">Further trailers</div>
<div id="player" style="width:480px;height:270px;background:#c03030">Trailer</div>
<div style="height:1200px">End of page</div></body></html>)";

class BenchDisc final : public TrailerDisc {
public:
    QString title() const override { return QStringLiteral("Blade Runner"); }
    QString savedSize() const override { return {}; }
    Status saveDefault(const QString&, const QString&) override { return {}; }
    void playerClosed(bool) override {}
};

// Opens the player on the page and waits for it to play; false when it did not.
bool playOnce(const QUrl& page, BenchDisc& disc, QWidget& owner) {
    TrailerPlayerWindow window(page, disc, TrailerSites{}, &owner);
    QEventLoop loop;
    QObject::connect(&window, &TrailerPlayerWindow::nowPlaying, &loop, &QEventLoop::quit);
    QTimer::singleShot(kLoadLimitMs, &loop, &QEventLoop::quit);
    window.show();
    if (window.isActivating()) loop.exec();
    const bool playing =
        !window.isActivating() && window.windowTitle() == QStringLiteral("Now Playing...");
    window.close();
    return playing;
}

// Opening the player on the loopback player page until it says "Now Playing..." (target: at
// most 1,500 ms). The first window of the process starts the browser engine; its time is the
// counter first_open_ms, and the timed rounds open windows after it.
void PlayerNowPlaying(benchmark::State& state) {
    WebFixture site;
    site.answer("/trailer", {.body = kPlayerPage});
    const QUrl page = site.url(u"/trailer");
    LoadSkin(CurrentSkin(), QGuiApplication::primaryScreen()->size(), {});
    QWidget owner;
    owner.resize(1200, 900);
    owner.show();
    BenchDisc disc;

    QElapsedTimer first;
    first.start();
    if (!playOnce(page, disc, owner)) {
        fail(state, QStringLiteral("the player did not play the page"));
        return;
    }
    state.counters["first_open_ms"] = double(first.elapsed());
    if (!noMessageShown(state)) return;

    for (auto _ : state) {
        if (!playOnce(page, disc, owner)) {
            fail(state, QStringLiteral("the player did not play the page"));
            break;
        }
    }
    noMessageShown(state);
}
BENCHMARK(PlayerNowPlaying)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The engine's sandbox cannot start for root; only then does the benchmark do without it.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    return bench::RunWindowBenchmarks(argc, argv, "trailer_bench");
}
