#pragma once

#include "output/ui/exportprogressdialog.h"
#include "output/ui/printdialog.h"
#include "output/ui/printjobs.h"

#include <QDate>

#include <functional>

class Connection;
class QWidget;
class Selection;

// File > Print, the remote's print key and the DVD menu's Print button: the print dialog over
// the main window, then the print it chose. The main window holds one and gives it its
// selection at each command.
class PrintCommands {
public:
    using Today = std::function<QDate()>;
    // Runs the dialog modally and returns its result; tests answer it themselves.
    using DialogRunner = std::function<int(PrintDialog&)>;

    explicit PrintCommands(PrintJobs jobs = {LibraryPrintListJob(), {}},
                           ExportProgress::Clock clock = ExportProgress::SteadyClock());

    void setJobs(PrintJobs jobs) { m_jobs = std::move(jobs); }
    PrintJobs& jobs() { return m_jobs; }
    void setClock(ExportProgress::Clock clock) { m_clock = std::move(clock); }
    void setToday(Today today) { m_today = std::move(today); }
    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

    // Opens frmPrint over `window`; Print runs the chosen print, Cancel nothing. The focus
    // goes back to `window` either way.
    void openPrint(QWidget& window, const Selection& selection, const Connection& connection) const;

    // The chosen print: a list is laid out into Shelvio.pdf in the program folder (with the
    // progress dialog when it takes a while) and then opened or sent to the printer; the
    // current disc goes to the main window's own print. A failure is shown and nothing is
    // opened; a cancelled list opens nothing and says nothing.
    void print(QWidget& window, const PrintChoice& choice, const Selection& selection,
               const Connection& connection) const;

private:
    PrintJobs m_jobs;
    ExportProgress::Clock m_clock;
    Today m_today = [] { return QDate::currentDate(); };
    DialogRunner m_runDialog = [](PrintDialog& dialog) { return dialog.exec(); };
};

// The request of a list print, kind and page as chosen, over the window's caption.
output::ListPrintRequest ListRequest(const PrintChoice& choice, const QString& caption,
                                     const QString& programFolder, const QDate& today);

// What the progress dialog of a list print says.
ProgressTexts ListPrintProgressTexts(PrintWhat what);
