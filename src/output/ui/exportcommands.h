#pragma once

#include "output/ui/exportjobs.h"
#include "output/ui/exportprogressdialog.h"

class Connection;
class QWidget;
class Selection;

// File > Export DVD List: the main window's selection as a text list or as a web page, in the
// plain or the drop-down layout. The main window holds one and gives it its caption and
// selection at each command.
class ExportCommands {
public:
    explicit ExportCommands(ExportJobs jobs = LibraryExportJobs(),
                            ExportProgress::Clock clock = ExportProgress::SteadyClock());

    // Tests run jobs and a clock of their own.
    void setJobs(ExportJobs jobs) { m_jobs = std::move(jobs); }
    void setClock(ExportProgress::Clock clock) { m_clock = std::move(clock); }

    // Asks for the file, writes the list headed by the window's caption, and opens it.
    // Cancelling the dialog writes nothing and says nothing.
    void exportTextList(QWidget& window, const Selection& selection,
                        const Connection& connection) const;
    // Writes www/index.htm in the program folder, with the progress dialog when it takes a
    // while, and opens it in the browser.
    void exportWebPage(QWidget& window, bool dhtml, const Selection& selection,
                       const Connection& connection) const;

private:
    ExportJobs m_jobs;
    ExportProgress::Clock m_clock;
};
