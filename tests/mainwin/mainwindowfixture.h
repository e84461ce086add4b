#pragma once

#include "cataloguefixture.h"

#include "mainwin/ui/mainwindow.h"

#include <memory>

// A skin of the test's own: button pictures (normal and highlighted differ) for the
// dialogs' buttons, and three distinct colours.
void UseTestSkin();

// The main window on the fixture's catalogue, shown at a fixed size, with stand-ins for
// the modal windows it would open.
class MainWindowFixture : public CatalogueFixture {
protected:
    void TearDown() override;

    // Opens the catalogue and shows the window on it; call with ASSERT_NO_FATAL_FAILURE.
    void showMainWindow(MainWindow::Dialogs dialogs = StandInDialogs());
    // Dialogs that open nothing.
    static MainWindow::Dialogs StandInDialogs();

    std::unique_ptr<MainWindow> m_main;
};
