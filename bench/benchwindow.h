#pragma once

// The setting the window benchmarks share: an offscreen full HD screen, settings and
// program folder in a temporary folder, message boxes stood in for, and the main window
// shown on the generated catalogue.
#include "benchsupport.h"

#include "mainwin/ui/mainwindow.h"
#include "store/catalogue.h"

#include <memory>

namespace bench {

inline constexpr int kScreenWidth = 1920;
inline constexpr int kScreenHeight = 1080;

// False, with the box's text as the error, when the program has shown a box.
bool noMessageShown(benchmark::State& state);

// The catalogue open and the main window on it. The window goes before the catalogue it
// reads from.
struct ShownMainWindow {
    Catalogue catalogue;
    std::unique_ptr<MainWindow> window;
};

// Opens the catalogue, loads the skin for the screen and shows the main window on its
// first disc, as start-up leaves them; false, and the benchmark failed, when any of it
// goes wrong.
bool openMainWindow(benchmark::State& state, ShownMainWindow& shown);
// False, and the benchmark failed, when the window's selection is not the whole catalogue.
bool holdsEveryDisc(benchmark::State& state, ShownMainWindow& shown);

// Sets up the screen, folders, settings and application, then runs the benchmarks the
// command line selects; returns main's exit code. `program` names it in errors.
int RunWindowBenchmarks(int argc, char** argv, const char* program);

}  // namespace bench
