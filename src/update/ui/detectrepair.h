#pragma once

#include <QString>

#include <functional>

class QWidget;

// Help > Detect and Repair: fetches the vendor's current installer, checks its signature and
// runs it to repair the installation, closing the program's windows. A copy the package
// manager installed is left to it: the user is told so and nothing is fetched.
struct DetectRepairHooks {
    QString programPath = {};               // the running executable; tests give their own
    std::function<void()> endProgram = {};  // after the installer started
};
void DetectAndRepair(QWidget& main, const DetectRepairHooks& hooks = {});
