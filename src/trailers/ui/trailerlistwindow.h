#pragma once

#include "lookup/titlesearch.h"
#include "lookup/ui/resultlistwindow.h"

#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Which list the trailer list window shows.
enum class TrailerListLevel {
    Titles,   // the index's trailer pages for the searched title ("DVD Titles found:")
    Players,  // the players of one trailer page ("Trailers for " + the chosen title)
};

// What the trailer list window (frmFndTitle, "Trailer Search") is opened with.
struct TrailerListRequest {
    QList<ResultEntry> results;
    TrailerListLevel level = TrailerListLevel::Titles;
    bool fromEntryForm = false;  // the entry form searched (its modes end in "new")
    QString chosenTitle;         // the first-level row chosen, for the second level's heading
};

namespace trailerlist {

// Where the controls go in a window whose inner area has that size, in pixels. The buttons
// always follow the bottom right corner; the heading and the list only while the window is
// large enough, else they stay where they were.
struct ListPlace {
    QRect heading, list;
    int titleWidth = 0;  // the "Title" column's, once the list has rows
};
struct Layout {
    QRect insert, cancel;
    std::optional<ListPlace> list;
};
inline constexpr QSize kButtonSize{90, 33};
inline constexpr int kFirstWidthTwips = 6300;
inline constexpr int kFirstHeightTwips = 4500;
Layout LayOut(QSize inner);

}  // namespace trailerlist

// frmFndTitle, "Trailer Search": the trailer pages the index found for a title, or the
// players of the page chosen. The window only reports the row gone to; the search acts on
// it.
class TrailerListWindow final : public ResultListWindow {
    Q_OBJECT
public:
    // Loads the window: skin, heading for the level, the rows in their order, the first
    // selected.
    TrailerListWindow(const TrailerListRequest& request, QWidget* owner);
    ~TrailerListWindow() override;

protected:
    void placeControls() override;
};

// Shows the trailer list modally over `owner` and returns the row the user went to (Go,
// Enter, a double click), or none when the list was cancelled or closed.
//
// A list whose first row has no address is not shown: a message (information icon, title
// "Shelvio Trailer Search") says "Trailer is no longer available." for a second-level list
// of the main window and "Trailer could not be found." otherwise, and the window's place is
// not saved.
std::optional<ResultEntry> ChooseTrailer(const TrailerListRequest& request, QWidget* owner);

// Tests answer the window without a nested event loop: the runner gets the window, loaded
// and about to be shown, and may press its buttons. Returns the runner that was in place;
// an empty runner puts the modal one back.
using TrailerListRunner = std::function<void(TrailerListWindow&)>;
TrailerListRunner SetTrailerListRunner(TrailerListRunner runner);
