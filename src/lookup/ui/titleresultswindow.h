#pragma once

#include "lookup/titlesearch.h"
#include "skins/ui/skinneddialog.h"

#include <QRect>

#include <functional>
#include <optional>

class QLabel;
class QTreeWidget;
class SkinnedButton;

namespace titleresults {

// Where the controls go in a window whose inner area has that size; none when the window
// is too small and snaps back to kSnapWidthTwips x kSnapHeightTwips.
struct Layout {
    QRect label, insert, cancel, list;
    // The "Title" column's width once the list has rows; none when the list is too narrow.
    std::optional<int> titleWidth;
};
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
class TitleResultsWindow final : public SkinnedDialog {
    Q_OBJECT
public:
    // Loads the window: skin, the results in their order, the first row selected.
    TitleResultsWindow(const QList<ResultEntry>& results, QWidget* parent);
    ~TitleResultsWindow() override;

    // The result inserted; none when the window was cancelled or closed otherwise.
    const std::optional<ResultEntry>& chosen() const { return m_chosen; }
    // Insert: takes the selected row and closes.
    void insertSelected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void placeControls() override;
    // Too small a window snaps back to kSnapWidthTwips x kSnapHeightTwips.
    std::optional<QSize> sizeRule(QSize outer) const override;

private:
    void createControls();
    void applySkin();
    void loadList(const QList<ResultEntry>& results);

    QLabel* m_lTitles = nullptr;
    QTreeWidget* m_lstTitles = nullptr;
    SkinnedButton* m_cmdInsert = nullptr;
    SkinnedButton* m_cmdCancel = nullptr;
    std::optional<ResultEntry> m_chosen;
};

// Shows the window modally and returns once it has closed. Tests put a runner of their
// own in place, which answers the window without waiting in a nested event loop.
using TitleResultsRunner = std::function<void(TitleResultsWindow&)>;
void RunTitleResultsWindow(TitleResultsWindow& window);
// Returns the runner that was in place; an empty runner puts the modal one back.
TitleResultsRunner SetTitleResultsRunner(TitleResultsRunner runner);
