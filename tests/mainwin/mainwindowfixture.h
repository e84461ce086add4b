#pragma once

#include "cataloguefixture.h"

#include "mainwin/ui/mainwindow.h"

#include <memory>

// A skin of the test's own: button pictures (normal and highlighted differ) for the
// dialogs' buttons, and three distinct colours.
void UseTestSkin();

// True when the test run gave the offscreen platform the two screens of data/screens.json:
// a 1920 x 1080 primary screen and a 1280 x 1024 one.
bool HasTheTwoTestScreens();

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
