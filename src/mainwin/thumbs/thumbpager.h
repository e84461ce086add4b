#pragma once

#include "mainwin/selection/selection.h"
#include "shell/result.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>

#include <array>
#include <memory>

class Catalogue;
class Recordset;

// The thumbnail view's pages: ten cells filled from a result set of its own over the main
// window's selection, the highlighted cell, and the moves of the keys and page buttons.
// Nothing here touches a widget; the window shows the cells and the highlight it is told to.

namespace thumbs {

inline constexpr int CellCount = 10;
inline constexpr int RowLength = 5;  // cells 0-4 are the top row, 5-9 the bottom row

// Key codes that change the step; every other code moves the highlight by one cell.
inline constexpr int KeyPageUp = 33;
inline constexpr int KeyPageDown = 34;
inline constexpr int KeyLeft = 37;
inline constexpr int KeyUp = 38;
inline constexpr int KeyRight = 39;
inline constexpr int KeyDown = 40;

// What ThumbID holds until a cell has been highlighted.
inline constexpr QLatin1StringView NoThumbPicked{"ThumbID"};

// One cell: the label above the picture and the picture.
struct ThumbCell {
    QString caption;   // the title as shown (a plain-text label: "&" shows as itself)
    QString id;        // the disc's id, as text (the label's tag)
    QString toolTip;   // the picture's tool tip
    QByteArray cover;  // the stored JPEG bytes; empty when the disc has no cover
    bool shown = false;
};

// What the main window shows, as paging reads and renews it.
struct ShownSelection {
    Selection selection;  // the selection paged through
    QString caption;      // the window caption, with its count
};

// What a step asks of the window afterwards.
struct [[nodiscard]] ThumbStep {
    Status status;             // the failure that ended the step early, if any
    bool pageChanged = false;  // cells were filled again (some of them, after a failure)
    bool highlight = false;    // draw the highlight on cell index(); thumbId() is renewed
};

class ThumbPager {
public:
    explicit ThumbPager(Catalogue& catalogue);
    ~ThumbPager();
    ThumbPager(const ThumbPager&) = delete;
    ThumbPager& operator=(const ThumbPager&) = delete;

    // Entering the view on the disc the one-disc view shows (the text of its id box). The
    // page still held is kept when its highlighted cell shows that disc; otherwise a new
    // result set is opened on shown.selection, the page starts at that disc (at the first
    // disc when the selection has ten or fewer) and cell 0 is highlighted.
    ThumbStep EnterView(const QString& shownId, ShownSelection& shown);

    // Fills the ten cells, going on with the open result set; forward false steps back one
    // page first. The caption keeps its text and renews its count. Between calls the
    // cursor stands on the row after the page, or past the end.
    ThumbStep FillThumbPage(bool forward, ShownSelection& shown);
    // Opens `selection` (shown.selection takes it) and fills the cells from its first disc,
    // under the selection's caption with its count.
    // Rows already opened on it (as the pager opens them) are taken as they are.
    ThumbStep FillThumbPage(bool forward, const Selection& selection, ShownSelection& shown,
                            std::unique_ptr<Recordset> opened = {});

    // The moves of the keys and page buttons while the view is shown: one cell, one row
    // (KeyUp/KeyDown) or one page (KeyPageUp/KeyPageDown), refilling where needed.
    ThumbStep NextDVD(int keyCode, ShownSelection& shown);
    ThumbStep PrevDVD(int keyCode, ShownSelection& shown);
    // The first page, or the last ten discs; the highlighted cell stays and names the disc
    // the new page shows there.
    ThumbStep ShowFirst(ShownSelection& shown);
    ThumbStep ShowLast(ShownSelection& shown);
    // The title typed into the view: the page starts at the first disc whose title starts
    // with `text`, and that disc (cell 0) is highlighted; with no such title the page goes
    // back ten discs and the highlight stays where it was.
    ThumbStep TypeAhead(const QString& text, ShownSelection& shown);

    // The pointer or a key highlights a cell: it becomes ThumbIndex and its disc ThumbID.
    void Highlight(int index);
    // The disc the one-disc view shows on leaving: ThumbID; cell 0's disc while no cell
    // has been highlighted; the shown disc when the highlighted cell was an empty one.
    // ThumbID keeps the answer.
    QString ResolveThumbId(const QString& shownId);

    const std::array<ThumbCell, CellCount>& cells() const { return m_cells; }
    const ThumbCell& cell(int index) const;
    // ThumbIndex: the highlighted cell, 0 to 9.
    int index() const { return m_index; }
    void setIndex(int index);
    // ThumbID: the disc of the cell last highlighted.
    QString thumbId() const { return m_thumbId; }
    void setThumbId(const QString& id) { m_thumbId = id; }
    // ThumbRecordset, for the type-ahead search.
    Recordset& recordset() { return *m_recordset; }

private:
    ThumbStep fill(bool forward, const Selection* opening, ShownSelection& shown,
                   std::unique_ptr<Recordset> opened = {});
    Status fillCells(qint64 count, bool ordersByYear);
    ThumbStep highlighted(ThumbStep step);

    Catalogue& m_catalogue;
    std::unique_ptr<Recordset> m_recordset;
    std::array<ThumbCell, CellCount> m_cells;
    int m_index = 0;
    QString m_thumbId{NoThumbPicked};
};

}  // namespace thumbs
