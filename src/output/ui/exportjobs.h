#pragma once

#include "output/webexport.h"
#include "shell/result.h"

#include <QString>

#include <functional>

class Connection;
class Selection;

// The two exports the File > Export DVD List items run: the text list of a selection and its
// web page. The window code only starts them and reports how they ended; tests give jobs of
// their own here.
struct ExportJobs {
    // Writes the caption line and the selection's titles to `path`.
    using TextList =
        std::function<Status(const QString& path, const QString& caption,
                             const Selection& selection, const Connection& connection)>;
    // Writes www/index.htm of the selection, telling `observer` of its progress.
    using WebPage = std::function<Result<output::WebExportOutcome>(
        const output::WebExportRequest& request, const Selection& selection,
        const Connection& connection, const output::WebExportObserver& observer)>;

    TextList textList;
    WebPage webPage;
};

// The jobs of the output library, which the main window runs unless told otherwise.
ExportJobs LibraryExportJobs();
