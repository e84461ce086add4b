#pragma once

#include "shell/result.h"

#include <QString>

class Connection;
class Selection;

// The text list of a selection: what a user prints or mails as a plain list of titles.
namespace output {

// One disc's line: "Heat  (2004)", or "2004  Heat" when the selection is sorted by year
// first. An empty year gives "Heat  ()" and "  Heat".
QString TextListLine(const QString& title, const QString& year, bool yearFirst);

// Writes the caption line, an empty line and one line per disc of `selection`, in its order,
// to `path` (replacing a file of that name): UTF-8, each line ended by CR LF. A file left
// half written by a failure stays behind; the failure is returned.
Status WriteTextList(const QString& path, const QString& caption, const Selection& selection,
                     const Connection& connection);

}  // namespace output
