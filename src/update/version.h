#pragma once

#include <QString>

// A version as the program writes it: the major number, ".", then the minor and the
// revision numbers with nothing between them (2, 3, 1 give "2.31").
QString VersionText(int major, int minor, int revision);

// The running program's version, in the same form.
QString VersionText();
