#pragma once

#include "lookup/ui/resultlistwindow.h"

#include <QRect>

#include <functional>
#include <optional>

namespace titleresults {

// Where the controls go in a window whose inner area has that size; none when the window
// is too small and snaps back to kSnapWidthTwips x kSnapHeightTwips.
// The "Title" column's width is none when the list is too narrow for one.
using Layout = ResultListWindow::Places;
inline constexpr int kSmallestInner = 100;  // pixels; this or less snaps
inline constexpr int kSnapWidthTwips = 3315;
inline constexpr int kSnapHeightTwips = 2550;
inline constexpr int kFirstWidthTwips = 6300;
inline constexpr int kFirstHeightTwips = 4500;
inline constexpr QSize kButtonSize{90, 33};
std::optional<Layout> LayOut(QSize inner);

}  // namespace titleresults

// frmFndTitle2: the catalogue items a title search found, to pick the one whose page
// fills the entry form. The window only reports the pick; the lookup acts on it.
class TitleResultsWindow final : public ResultListWindow {
    Q_OBJECT
public:
    // Loads the window: skin, the results in their order, the first row selected.
    TitleResultsWindow(const QList<ResultEntry>& results, QWidget* parent);
    ~TitleResultsWindow() override;

    // Insert: takes the selected row and closes.
    void insertSelected() { goSelected(); }

protected:
    void placeControls() override;
    // Too small a window snaps back to kSnapWidthTwips x kSnapHeightTwips.
    std::optional<QSize> sizeRule(QSize outer) const override;
};

// Shows the window modally and returns once it has closed. Tests put a runner of their
// own in place, which answers the window without waiting in a nested event loop.
using TitleResultsRunner = std::function<void(TitleResultsWindow&)>;
void RunTitleResultsWindow(TitleResultsWindow& window);
// Returns the runner that was in place; an empty runner puts the modal one back.
TitleResultsRunner SetTitleResultsRunner(TitleResultsRunner runner);
