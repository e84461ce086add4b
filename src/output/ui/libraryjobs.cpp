#include "output/ui/exportjobs.h"

#include "output/textlist.h"
#include "output/webexport.h"

// The one place the export commands meet the output library.
ExportJobs LibraryExportJobs() {
    return {&output::WriteTextList, &output::ExportWebPage};
}
