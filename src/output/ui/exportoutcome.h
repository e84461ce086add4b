#pragma once

#include "output/webexport.h"
#include "shell/result.h"
#include "shell/services.h"

#include <QString>

// What the export commands ask of the user and tell them, apart from any window.

// The save dialog of the text list: "Export Shelvio List", text files, starting in the
// user's documents folder.
FileDialogRequest TextListSaveRequest();

// After the text list was written to `path`: the file opens in the desktop's program for it;
// after a failure the error box shows and nothing opens.
void FinishTextList(const QString& path, const Status& written);

// After the web export: the page opens in the browser. A cancelled export says first how
// much its page holds (the page is whole, only shorter); a failure shows the error box and
// opens nothing.
void FinishWebExport(const Result<output::WebExportOutcome>& outcome);

// "The export was cancelled: the page lists the first 12 discs."
QString CancelledExportText(qint64 written);
