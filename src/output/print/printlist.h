#pragma once

#include "shell/result.h"

#include <QDate>
#include <QString>

#include <functional>

class Connection;
class Selection;

// The printed lists: the selection's titles (plain, with prices, with library IDs) or the
// whole lending history, laid out on PDF pages with a header and a footer on each, saved as
// Shelvio.pdf in the program folder.
namespace output {

enum class ListPrint { Titles, WithPrice, WithLibraryId, History };

// The paper ("Letter" or "A4", upright) and the margins, in inches.
struct PrintPage {
    QString paper = QStringLiteral("Letter");
    double top = 0.25, bottom = 0.25, left = 0.25, right = 0.25;
};

struct ListPrintRequest {
    ListPrint kind = ListPrint::Titles;
    QString caption;        // the main window's caption, count included
    PrintPage page;
    QString programFolder;  // www/index.htm and Shelvio.pdf are written here
    QDate today;            // the date in each page's header
};

// What the caller hears while the list is laid out, on the calling thread.
struct PrintObserver {
    // How many rows are done of how many; false cancels (no PDF is written then).
    std::function<bool(qint64 done, qint64 total)> progress;
};

struct PrintOutcome {
    QString pdf;            // the full path of Shelvio.pdf
    qint64 rows = 0;        // rows listed
    int pages = 0;
    bool cancelled = false;  // nothing was written; an earlier Shelvio.pdf is as it was
};

// Writes www/index.htm and Shelvio.pdf for `kind` over `selection` (the history ignores the
// selection). A failure is returned; an earlier Shelvio.pdf stays intact.
Result<PrintOutcome> PrintList(const ListPrintRequest& request, const Selection& selection,
                               const Connection& connection, const PrintObserver& observer = {});

}  // namespace output
