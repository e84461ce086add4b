#include "output/ui/printjobs.h"

#include "output/print/printlist.h"

// The one place the print commands meet the output library's printed lists.
PrintJobs::List LibraryPrintListJob() {
    return &output::PrintList;
}
