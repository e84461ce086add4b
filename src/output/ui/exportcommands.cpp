/*
 * Runs the two File > Export DVD List commands. Each returns at once when its job is unset, runs
 * the job under the busy pointer and hands the result to the outcome functions, which show an
 * error or open the file. The web export also gets an ExportProgress, plus an observer that
 * forwards progress and shows each failed cover while the export goes on.
 */
#include "output/ui/exportcommands.h"

#include "output/ui/exportoutcome.h"
#include "shell/programfolder.h"
#include "shell/services.h"

#include <QWidget>

ExportCommands::ExportCommands(ExportJobs jobs, ExportProgress::Clock clock)
    : m_jobs(std::move(jobs)), m_clock(std::move(clock)) {}

void ExportCommands::exportTextList(QWidget& window, const Selection& selection,
                                    const Connection& connection) const {
    // With no text-list job the command does nothing, not even the save dialog.
    if (!m_jobs.textList) return;
    // The hourglass waits until the file is chosen: over the dialog it would only mislead.
    const FileDialogRequest ask = TextListSaveRequest();
    const QString path = ChooseSaveFile(ask.title, ask.filter, ask.startFolder);
    if (path.isEmpty()) return;
    // The busy pointer lives only inside this lambda, so it is gone before FinishTextList shows an
    // error box or opens the file.
    const Status written = [&] {
        BusyPointer busy;
        return m_jobs.textList(path, window.windowTitle(), selection, connection);
    }();
    FinishTextList(path, written);
}

void ExportCommands::exportWebPage(QWidget& window, bool dhtml, const Selection& selection,
                                   const Connection& connection) const {
    if (!m_jobs.webPage) return;
    const output::WebExportRequest request{
        dhtml ? output::PageLayout::Dhtml : output::PageLayout::Html, window.windowTitle(),
        ProgramFolder()};
    const Result<output::WebExportOutcome> outcome = [&] {
        BusyPointer busy;
        ExportProgress progress(window, m_clock);
        output::WebExportObserver observer;
        // Captures progress by reference, which holds because the job runs to its end inside this
        // lambda while progress still exists.
        observer.progress = [&progress](qint64 done, qint64 total) {
            return progress.advance(done, total);
        };
        observer.coverFailed = [](const Error& error) {
            ShowError(error.number, error.description);
            // The error box put the pointer back; the export goes on.
            Services().setBusyPointer(true);
        };
        return m_jobs.webPage(request, selection, connection, observer);
    }();
    FinishWebExport(outcome);
}
