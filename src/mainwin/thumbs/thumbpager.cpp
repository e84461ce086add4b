/*
 * Pages a selection into ten thumbnail cells through one keyset result set the pager owns and
 * every move shares. EnterView and the FillThumbPage overloads open or replace that result set,
 * and each refill runs through fill, which places the cursor, renews the caption's count and reads
 * the cells through fillCells. fillCells leaves the cursor on the row after the page. Key moves
 * change m_index first and refill only when the highlight leaves the page; highlighted then
 * records that cell's disc as ThumbID. Selections of ten rows or fewer never wrap, while larger
 * ones wrap from the last row to the first.
 */
#include "mainwin/thumbs/thumbpager.h"

#include "mainwin/keys/typeahead.h"

#include "mainwin/discview.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "store/catalogue.h"
#include "store/recordset.h"

#include <algorithm>

namespace thumbs {

namespace {

// A selection this small fits on one page: it never wraps, and paging forward stops.
constexpr qint64 OnePage = CellCount;

// True when the cursor stands before the first row or after the last, where no field can be read.
bool OffTheRows(const Recordset& rs) {
    return rs.IsBOF() || rs.IsEOF();
}

}  // namespace

ThumbPager::ThumbPager(Catalogue& catalogue)
    : m_catalogue(catalogue), m_recordset(std::make_unique<Recordset>()) {}

ThumbPager::~ThumbPager() = default;

const ThumbCell& ThumbPager::cell(int index) const {
    // An index outside 0 to 9 gets a shared empty cell instead of an element of the array.
    static const ThumbCell none;
    return index >= 0 && index < CellCount ? m_cells[static_cast<size_t>(index)] : none;
}

void ThumbPager::setIndex(int index) {
    // Out-of-range values are pulled to the nearest cell: 12 becomes 9 and -1 becomes 0.
    m_index = std::clamp(index, 0, CellCount - 1);
}

void ThumbPager::Highlight(int index) {
    if (index < 0 || index >= CellCount) return;
    m_index = index;
    // ThumbID takes the cell's id as text, which is empty for a cell left unfilled.
    m_thumbId = m_cells[static_cast<size_t>(index)].id;
}

QString ThumbPager::ResolveThumbId(const QString& shownId) {
    // Until Highlight has run, ThumbID still holds NoThumbPicked, so cell 0's disc is taken.
    if (m_thumbId == NoThumbPicked) m_thumbId = m_cells[0].id;
    // An empty highlighted cell (or a page never filled) leaves the shown disc in place.
    if (m_thumbId.isEmpty()) m_thumbId = shownId;
    return m_thumbId;
}

ThumbStep ThumbPager::highlighted(ThumbStep step) {
    // A failed step keeps its status and asks for no highlight, so ThumbID is not renewed.
    if (!step.status.isOk()) return step;
    // Highlighting m_index again renews ThumbID from the cell now at that place, whose disc
    // changes after a refill.
    Highlight(m_index);
    step.highlight = true;
    return step;
}

ThumbStep ThumbPager::EnterView(const QString& shownId, ShownSelection& shown) {
    // The page still held shows the disc: keep it, without reading it again.
    if (m_index >= 0 && m_index < CellCount && cell(m_index).id == shownId) return highlighted({});

    // A fresh result set replaces the old one, which the unique_ptr destroys; later moves go on
    // with this read-only keyset.
    m_recordset = std::make_unique<Recordset>();
    Recordset& rs = *m_recordset;
    if (Status s = shown.selection.open(rs, m_catalogue.connection(), CursorType::Keyset,
                                        LockType::ReadOnly);
        !s)
        return {s};
    // Only a selection longer than a page starts at the shown disc; a shorter one, or a
    // non-numeric id, fills from where opening left the cursor.
    if (rs.RecordCount() > OnePage) {
        bool isNumber = false;
        const qint64 id = shownId.trimmed().toLongLong(&isNumber);
        if (isNumber) {
            // When Find leaves the cursor past the end, the page starts at the first row instead.
            if (Status s = rs.Find(QStringLiteral("id = %1").arg(id)); !s) return {s};
            if (rs.IsEOF()) {
                if (Status s = rs.MoveFirst(); !s) return {s};
            }
        }
    }
    // Cell 0 is highlighted because the page was filled starting at the shown disc.
    ThumbStep step = FillThumbPage(true, shown);
    if (!step.status.isOk()) return step;
    m_index = 0;
    return highlighted(step);
}

ThumbStep ThumbPager::FillThumbPage(bool forward, ShownSelection& shown) {
    return fill(forward, nullptr, shown);
}

ThumbStep ThumbPager::FillThumbPage(bool forward, const Selection& selection, ShownSelection& shown,
                                    std::unique_ptr<Recordset> opened) {
    return fill(forward, &selection, shown, std::move(opened));
}

ThumbStep ThumbPager::fill(bool forward, const Selection* opening, ShownSelection& shown,
                           std::unique_ptr<Recordset> opened) {
    // An already opened result set replaces the pager's own, which is closed first, and it is not
    // opened again below.
    const bool tookOpened = opened != nullptr;
    if (tookOpened) {
        if (m_recordset->IsOpen()) m_recordset->Close();
        m_recordset = std::move(opened);
    }
    Recordset& rs = *m_recordset;
    if (opening) {
        // shown.selection takes the new selection before it is opened.
        shown.selection = *opening;
        if (!tookOpened) {
            if (rs.IsOpen()) rs.Close();
            if (Status s = shown.selection.open(rs, m_catalogue.connection(), CursorType::Keyset,
                                                LockType::Optimistic);
                !s)
                return {s};
        }
        // An empty selection changes nothing on screen.
        if (rs.IsBOF() && rs.IsEOF()) return {};
    }

    // RecordCount decides the paging: ten rows or fewer make one page.
    const qint64 count = rs.RecordCount();
    // Going forward on a one-page selection with the cursor past the end returns an empty step, so
    // nothing is refilled or highlighted.
    if (forward && count <= OnePage && rs.IsEOF()) return {};  // there is no further page
    if (rs.IsBOF()) {
        if (Status s = rs.MoveFirst(); !s) return {s};
    }
    // A new selection brings its own caption; otherwise only the count in the shown caption
    // changes.
    shown.caption = opening ? CaptionWithCount(opening->caption(), count)
                            : CaptionWithNewCount(shown.caption, count);

    if (!forward) {
        Status back;
        if (count > OnePage) {
            // The page before the one shown starts twenty rows back from the row after
            // it; counted back from the last row instead when that would pass the first,
            // so the page wraps round the end of the selection.
            const qint64 steps = OffTheRows(rs) ? -19 : rs.AbsolutePosition() - 20;
            // For example, AbsolutePosition 25 gives 5, so Move(-20); AbsolutePosition 8 gives
            // -12, so MoveLast then Move(-12). Off the rows the step is -19 from the last row.
            if (steps < 0) {
                back = rs.MoveLast();
                if (back.isOk()) back = rs.Move(steps);
            } else {
                back = rs.Move(-20);  // may stop before the first row; the fill starts there
            }
        } else {
            // A one-page selection always goes back to its first row.
            back = rs.MoveFirst();
        }
        if (!back.isOk()) return {back};
    }

    ThumbStep step;
    // pageChanged is set before filling, so a failure partway still tells the window that cells
    // changed.
    step.pageChanged = true;
    step.status = fillCells(count, shown.selection.isYearFirst());
    if (!step.status.isOk()) return step;

    // With the Remote setting on, every fill also highlights m_index and renews ThumbID.
    if (setting::Remote.read()) return highlighted(step);
    return step;
}

// Reads up to ten rows into the cells and moves the cursor one row forward for each cell filled.
Status ThumbPager::fillCells(qint64 count, bool ordersByYear) {
    Recordset& rs = *m_recordset;
    const QString tipField = TipField(setting::Tip.read());
    // Each cell is first marked not shown; it is marked shown only after its row is read and the
    // cursor has moved on.
    for (ThumbCell& cell : m_cells) {
        cell.shown = false;
        // On a one-page selection, cells past the last row are emptied instead of wrapping.
        if (count <= OnePage && OffTheRows(rs)) {
            cell = ThumbCell{};
            continue;
        }
        if (OffTheRows(rs)) {
            // The page wraps round from the last row to the first.
            if (Status s = rs.MoveFirst(); !s) return s;
        }
        cell.caption = rs.Text(QStringLiteral("title")).trimmed();
        // The year is read by column position 2, so it depends on the column order of the opened
        // statement.
        if (ordersByYear)
            cell.caption += QStringLiteral(" - ") + rs.Text(2).trimmed();  // the release year
        // The '~' separators in the tip field read as ", " in the tool tip.
        cell.toolTip = rs.Text(tipField).trimmed().replace(QLatin1Char('~'), QStringLiteral(", "));
        // Column 0 is taken as the disc's id.
        cell.id = rs.Text(0);
        cell.cover = rs.Bytes(QStringLiteral("cover"));
        if (Status s = rs.MoveNext(); !s) return s;
        cell.shown = true;
    }
    return {};
}

ThumbStep ThumbPager::NextDVD(int keyCode, ShownSelection& shown) {
    ThumbStep step;
    // Page Down restarts the highlight at cell 0 and refills only when there is more than one
    // page.
    if (keyCode == KeyPageDown) {
        m_index = 0;
        if (m_recordset->RecordCount() <= OnePage) return step;  // one page: nothing moves
        step = FillThumbPage(true, shown);
    } else if (keyCode == KeyDown) {
        // Down from the bottom row refills the next page and keeps the column, so cell 7 becomes
        // cell 2.
        if (m_index >= RowLength) {
            step = FillThumbPage(true, shown);
            if (!step.status.isOk()) return step;
            m_index -= RowLength;
        } else {
            m_index += RowLength;
        }
    } else if (m_index == CellCount - 1) {
        m_index = 0;
        step = FillThumbPage(true, shown);
    } else {
        ++m_index;
    }
    return highlighted(step);
}

ThumbStep ThumbPager::PrevDVD(int keyCode, ShownSelection& shown) {
    ThumbStep step;
    // Page Up highlights cell 9 of the page before.
    if (keyCode == KeyPageUp) {
        m_index = CellCount - 1;
        step = FillThumbPage(false, shown);
    } else if (keyCode == KeyUp) {
        // Up from the top row refills the page before and keeps the column, so cell 3 becomes cell
        // 8.
        if (m_index >= RowLength) {
            m_index -= RowLength;
        } else {
            step = FillThumbPage(false, shown);
            if (!step.status.isOk()) return step;
            m_index += RowLength;
        }
    } else if (m_index == 0) {
        m_index = CellCount - 1;
        step = FillThumbPage(false, shown);
    } else {
        --m_index;
    }
    return highlighted(step);
}

ThumbStep ThumbPager::ShowFirst(ShownSelection& shown) {
    // On a closed result set the fill goes on without moving the cursor.
    if (m_recordset->IsOpen()) {
        if (Status s = m_recordset->MoveFirst(); !s) return {s};
    }
    return highlighted(FillThumbPage(true, shown));
}

ThumbStep ThumbPager::ShowLast(ShownSelection& shown) {
    Recordset& rs = *m_recordset;
    if (rs.IsOpen()) {
        Status s = rs.MoveLast();
        // From the last row nine back: with 25 rows the cursor lands on row 16 and the page shows
        // rows 16 to 25.
        if (s.isOk()) s = rs.Move(-(CellCount - 1));
        if (!s.isOk()) return {s};
    }
    return highlighted(FillThumbPage(true, shown));
}

ThumbStep ThumbPager::TypeAhead(const QString& text, ShownSelection& shown) {
    // TypeAheadFind moves the pager's own result set; a found title sends the highlight to cell 0,
    // and otherwise the highlight stays where it was.
    const Result<bool> found = TypeAheadFind(*m_recordset, shown.selection,
                                             m_catalogue.connection(), text, MainView::Thumbnail);
    if (!found) return {found.status()};
    if (*found) m_index = 0;
    return highlighted(FillThumbPage(true, shown));
}

}  // namespace thumbs
