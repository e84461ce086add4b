#pragma once

#include <memory>

class MainWindow;

// The start-up sequence, run in the splash window: opens the catalogue, loads the skin,
// applies the update schedule (and checks the vendor's site when due), then opens the
// main window on the complete list. Returns the main window.
std::unique_ptr<MainWindow> RunStartup();
