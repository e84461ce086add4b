#pragma once

#include "output/webpage.h"
#include "shell/result.h"

#include <QString>

#include <functional>

class Connection;
class Selection;

// The web export: www/index.htm with a small cover per disc in www/images, the drop-down
// script and the logo beside it, all in a folder (the program folder).
namespace output {

struct WebExportRequest {
    PageLayout layout = PageLayout::Html;
    QString caption;  // the main window's caption, count included
    QString programFolder;  // www/ is made here; dropdowncontent.js and Shelvio.jpg come from here
};

// What the caller hears while the export runs, always on the calling thread.
struct WebExportObserver {
    // After each disc: how many are done of how many; false cancels the export.
    std::function<bool(qint64 done, qint64 total)> progress;
    // One disc's cover could not be made; the export goes on without that picture.
    std::function<void(const Error& error)> coverFailed;
};

struct WebExportOutcome {
    QString page;          // the full path of index.htm
    qint64 written = 0;    // discs on the page
    bool cancelled = false;  // the page holds the discs written so far and its closing line
};

// Writes the page of `selection` (its rows in its order). A cover thumbnail (100 x 142) is
// made only when missing or when the disc's stored cover changed since it was made. A
// failure other than a cover's ends the export and is returned; a page half written stays.
Result<WebExportOutcome> ExportWebPage(const WebExportRequest& request, const Selection& selection,
                                       const Connection& connection,
                                       const WebExportObserver& observer = {});

}  // namespace output
