/*
 * Lays out and runs the trailer list window. LayOut is a pure function of the inner size: it puts
 * the buttons at the bottom right and sizes the heading and list only when there is room.
 * placeControls applies that layout, offset by the contents rect. ChooseTrailer shows a message
 * instead of a window when the first row has no address. Otherwise it loads a window and hands it
 * to the runner if one is set, or runs it modally, and returns its chosen row. The runner lives in
 * a function-local static, which SetTrailerListRunner swaps.
 */
#include "trailers/ui/trailerlistwindow.h"

#include "shell/placement.h"
#include "shell/services.h"
#include "skins/ui/skinnedbutton.h"

#include <QLabel>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

namespace trailerlist {

namespace {

// The "Title" column is the list's width less this.
constexpr int kTitleMargin = 20;

}  // namespace

Layout LayOut(QSize inner) {
    const int width = inner.width();
    const int height = inner.height();
    Layout layout;
    // For an inner size of 420 x 300, top is 257: Cancel goes at (326, 257), Go at (230, 257), the
    // list at (7, 25) sized 405 x 230, the heading at (7, 6) sized 405 x 17, and the Title column
    // gets 385.
    const int top = height - 43;
    layout.cancel = QRect(QPoint(width - 94, top), kButtonSize);
    layout.insert = QRect(QPoint(width - 190, top), kButtonSize);
    // An inner area under 112 wide or 37 high leaves list unset, so placeControls moves only the
    // buttons.
    if (width - 110 > 1 && height - 35 > 1) {
        // A window a little higher than the buttons leaves the list no height, not less.
        const QRect list(7, 25, width - 15, std::max(height - 70, 0));
        layout.list = ListPlace{QRect(7, 6, width - 15, 17), list, list.width() - kTitleMargin};
    }
    return layout;
}

}  // namespace trailerlist

using namespace trailerlist;

namespace {

TrailerListRunner& currentRunner() {
    // This starts empty, so until a runner is set ChooseTrailer runs the window modally.
    static TrailerListRunner runner;
    return runner;
}

QString HeadingFor(const TrailerListRequest& request) {
    if (request.level == TrailerListLevel::Players)
        return QStringLiteral("Trailers for ") + request.chosenTitle;
    return QStringLiteral("DVD Titles found:");
}

// Why a list with nothing to go to is not shown. A second-level list of the main window is
// one the search kept from before, whose page has since lost its trailers.
QString NothingToListMessage(const TrailerListRequest& request) {
    if (request.level == TrailerListLevel::Players && !request.fromEntryForm)
        return QStringLiteral("Trailer is no longer available.");
    return QStringLiteral("Trailer could not be found.");
}

}  // namespace

TrailerListWindow::TrailerListWindow(const TrailerListRequest& request, QWidget* owner)
    : ResultListWindow(
          owner, QStringLiteral("frmFndTitle"), placement::TrailerResults,
          {QStringLiteral("Trailer Search"), HeadingFor(request), QStringLiteral("&Go")}) {
    resize(pixelsOf(kFirstWidthTwips, kFirstHeightTwips));
    skinAndLoad(request.results, kTitleMargin);
}

TrailerListWindow::~TrailerListWindow() = default;

void TrailerListWindow::placeControls() {
    const QRect inner = contentsRect();
    const Layout layout = LayOut(inner.size());
    cancelButton()->setGeometry(layout.cancel.translated(inner.topLeft()));
    goButton()->setGeometry(layout.insert.translated(inner.topLeft()));
    // With no list place, the heading, the list and the column keep their last geometry.
    if (!layout.list) return;
    heading()->setGeometry(layout.list->heading.translated(inner.topLeft()));
    list()->setGeometry(layout.list->list.translated(inner.topLeft()));
    widenTitleColumn(layout.list->titleWidth);
}

std::optional<ResultEntry> ChooseTrailer(const TrailerListRequest& request, QWidget* owner) {
    // Only the first row's address is tested, so blank rows further down still appear in the list.
    if (request.results.isEmpty() || request.results.first().address.trimmed().isEmpty()) {
        ShowInfoTitled(QStringLiteral(" Trailer Search"), NothingToListMessage(request));
        return std::nullopt;
    }
    TrailerListWindow window(request, owner);
    // A set runner replaces exec. Either way chosen() is read once the window has finished, before
    // it is destroyed at return.
    if (const TrailerListRunner& runner = currentRunner())
        runner(window);
    else
        window.exec();
    return window.chosen();
}

TrailerListRunner SetTrailerListRunner(TrailerListRunner runner) {
    // std::exchange installs the new runner and hands back the previous one, so a caller can
    // restore it.
    return std::exchange(currentRunner(), std::move(runner));
}
