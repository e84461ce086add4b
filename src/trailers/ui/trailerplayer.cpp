/*
 * Sends a trailer address to the runner that is set, or with none to the desktop's handler for
 * URLs. The runner is a swappable function-local static.
 */
#include "trailers/ui/trailerplayer.h"

#include <QDesktopServices>

#include <utility>

namespace {

TrailerPlayerRunner& currentRunner() {
    static TrailerPlayerRunner runner;
    return runner;
}

}  // namespace

void PlayTrailer(const QUrl& address, TrailerDisc& disc, QWidget* owner) {
    if (const TrailerPlayerRunner& runner = currentRunner())
        runner(address, disc, owner);
    else
        QDesktopServices::openUrl(address);
}

TrailerPlayerRunner SetTrailerPlayerRunner(TrailerPlayerRunner runner) {
    return std::exchange(currentRunner(), std::move(runner));
}
