/*
 * Holds the main window's current selection and shown disc, and calls the registered handler after
 * each change. openMain makes the selection current first, so its handler runs before anything
 * opens. It then closes the catalogue's main result set and either adopts rows already opened or
 * opens the selection on that result set.
 */
#include "mainwin/selection/mainselection.h"

#include "store/catalogue.h"

MainSelection::MainSelection(Catalogue& catalogue) : m_catalogue(catalogue) {}

void MainSelection::setCurrent(Selection selection) {
    m_current = std::move(selection);
    // Handlers are optional: until setChangeHandlers runs, changes go untold.
    if (m_selectionChanged) m_selectionChanged();
}

Status MainSelection::openMain(Selection selection, std::unique_ptr<Recordset> opened) {
    setCurrent(std::move(selection));
    Recordset& main = m_catalogue.mainRecordset();
    if (main.IsOpen()) main.Close();
    if (opened) {
        m_catalogue.adoptMainRecordset(std::move(opened));
        return {};
    }
    return m_current.open(main, m_catalogue.connection(), CursorType::Keyset, LockType::Optimistic);
}

void MainSelection::setShownDisc(std::optional<qint64> id) {
    m_shownDisc = id;
    if (m_shownDiscChanged) m_shownDiscChanged();
}

void MainSelection::setChangeHandlers(std::function<void()> selectionChanged,
                                      std::function<void()> shownDiscChanged) {
    m_selectionChanged = std::move(selectionChanged);
    m_shownDiscChanged = std::move(shownDiscChanged);
}
