#pragma once

#include "mainwin/selection/selection.h"

#include <functional>
#include <memory>
#include <optional>

class Catalogue;
class Recordset;

// The main window's selection and the disc it shows, held in this one place. The window's
// hidden boxes only show what it holds: txtSQL the statement, id the disc. The thumbnail
// view pages through the same selection with a result set of its own.
class MainSelection {
public:
    explicit MainSelection(Catalogue& catalogue);

    const Selection& current() const { return m_current; }
    // Makes `selection` the current one, opened or not.
    void setCurrent(Selection selection);
    // Makes `selection` the current one and opens the main result set on it (closed first),
    // with a keyset cursor and optimistic locking so that its rows can be walked both ways
    // and changed in place. Rows the caller already opened so on `selection` are taken
    // as they are, without reading the selection again.
    Status openMain(Selection selection, std::unique_ptr<Recordset> opened = {});

    // The id of the disc shown last; none until a disc has been shown.
    std::optional<qint64> shownDisc() const { return m_shownDisc; }
    void setShownDisc(std::optional<qint64> id);

    // Told after every change of the selection, and of the disc shown.
    void setChangeHandlers(std::function<void()> selectionChanged,
                           std::function<void()> shownDiscChanged);

private:
    Catalogue& m_catalogue;
    Selection m_current;
    std::optional<qint64> m_shownDisc;
    std::function<void()> m_selectionChanged, m_shownDiscChanged;
};
