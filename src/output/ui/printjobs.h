#pragma once

#include "output/print/printlist.h"
#include "shell/result.h"

#include <functional>

class Connection;
class Selection;

// The prints the print dialog runs: the four lists through the output library and the
// picture of the current disc through the main window. The window code only starts them and
// reports how they ended; tests give jobs of their own here.
struct PrintJobs {
    // Lays out the list `request` asks for and writes Shelvio.pdf, telling `observer` of its
    // progress.
    using List = std::function<Result<output::PrintOutcome>(
        const output::ListPrintRequest& request, const Selection& selection,
        const Connection& connection, const output::PrintObserver& observer)>;
    // Prints the main window showing the current disc, opened (preview) or sent to the
    // printer; it reports its own failures.
    using SelectedDisc = std::function<void(bool preview)>;

    List list;
    SelectedDisc selectedDisc;
};

// The list job of the output library, which the main window runs unless told otherwise.
PrintJobs::List LibraryPrintListJob();
