/*
 * Lays out and runs the title-search result window. LayOut turns the window's inner size into
 * control places, or none when it is too small; placeControls applies them, and sizeRule then
 * answers with the snap size. RunTitleResultsWindow shows the window through a replaceable runner,
 * modal by default.
 */
#include "lookup/ui/titleresultswindow.h"

#include "shell/placement.h"
#include "skins/ui/skinnedbutton.h"

#include <QLabel>
#include <QTreeWidget>

#include <utility>

namespace titleresults {

std::optional<Layout> LayOut(QSize inner) {
    const int width = inner.width();
    const int height = inner.height();
    // An inner side of 100 pixels or less gives no layout, which makes the window snap back.
    if (width <= kSmallestInner || height <= kSmallestInner) return std::nullopt;
    Layout layout;
    // An inner 420 x 300 gives Cancel at (326, 257), the go button at (230, 257), a heading of 405
    // x 17, a list at (7, 25) of 405 x 230, and a title column of 383.
    const int top = height - 43;
    layout.cancel = QRect(QPoint(width - 94, top), kButtonSize);
    layout.go = QRect(QPoint(width - 190, top), kButtonSize);
    layout.heading = QRect(7, 6, width - 15, 17);
    layout.list = QRect(7, 25, width - 15, height - 70);
    if (layout.list.width() > 21) layout.titleWidth = layout.list.width() - 22;
    return layout;
}

}  // namespace titleresults

using namespace titleresults;

namespace {

TitleResultsRunner& currentRunner() {
    static TitleResultsRunner runner;
    return runner;
}

}  // namespace

TitleResultsWindow::TitleResultsWindow(const QList<ResultEntry>& results, QWidget* parent)
    : ResultListWindow(parent, QStringLiteral("frmFndTitle2"), placement::TitleResults,
                       {QStringLiteral("Title Search"), QStringLiteral("Select DVD:"),
                        QStringLiteral("&Insert")}) {
    resize(pixelsOf(kFirstWidthTwips, kFirstHeightTwips));
    skinAndLoad(results, 24);
}

TitleResultsWindow::~TitleResultsWindow() = default;

void TitleResultsWindow::placeControls() {
    if (const std::optional<Layout> layout = LayOut(contentsRect().size())) placeAt(*layout);
}

std::optional<QSize> TitleResultsWindow::sizeRule(QSize) const {
    if (LayOut(contentsRect().size())) return std::nullopt;
    // The snap size is the outer size, frame included.
    return pixelsOf(kSnapWidthTwips, kSnapHeightTwips);
}

void RunTitleResultsWindow(TitleResultsWindow& window) {
    // An empty runner is false, so the window runs modally through exec.
    if (const TitleResultsRunner& runner = currentRunner())
        runner(window);
    else
        window.exec();
}

TitleResultsRunner SetTitleResultsRunner(TitleResultsRunner runner) {
    return std::exchange(currentRunner(), std::move(runner));
}
