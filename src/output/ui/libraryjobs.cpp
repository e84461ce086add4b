#include "output/ui/exportjobs.h"

// The one place the export commands meet the output library: output::WriteTextList and
// output::ExportWebPage. Until that library is part of the build the jobs are not given,
// and a command without its job does nothing.
ExportJobs LibraryExportJobs() {
    return {};
}
