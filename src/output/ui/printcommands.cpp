/*
 * Runs the print commands. frmPrint is shown through a replaceable runner, and its choice becomes
 * either the main window's print of the current disc or a list request. The list job lays out
 * Shelvio.pdf under the busy pointer with delayed progress, and the file is then opened or
 * printed. Jobs, clock, date and dialog runner can all be set, so tests can supply their own.
 */
#include "output/ui/printcommands.h"

#include "shell/programfolder.h"
#include "shell/services.h"

#include <QWidget>

namespace {

output::ListPrint listKind(PrintWhat what) {
    switch (what) {
        case PrintWhat::ListWithPrice:
            return output::ListPrint::WithPrice;
        case PrintWhat::ListWithLibraryId:
            return output::ListPrint::WithLibraryId;
        case PrintWhat::History:
            return output::ListPrint::History;
        case PrintWhat::List:
        case PrintWhat::SelectedDisc:
            break;
    }
    // List and SelectedDisc both fall through to Titles; SelectedDisc never reaches a list
    // request, because print handles it first.
    return output::ListPrint::Titles;
}

}  // namespace

output::ListPrintRequest ListRequest(const PrintChoice& choice, const QString& caption,
                                     const QString& programFolder, const QDate& today) {
    return {listKind(choice.what), caption, choice.page, programFolder, today};
}

ProgressTexts ListPrintProgressTexts(PrintWhat what) {
    if (what == PrintWhat::History)
        return {QStringLiteral("Printing Check Out History"),
                QStringLiteral("%1 of %2 loans listed")};
    return {QStringLiteral("Printing DVD List"), QStringLiteral("%1 of %2 DVDs listed")};
}

PrintCommands::PrintCommands(PrintJobs jobs, ExportProgress::Clock clock)
    : m_jobs(std::move(jobs)), m_clock(std::move(clock)) {}

void PrintCommands::openPrint(QWidget& window, const Selection& selection,
                              const Connection& connection) const {
    PrintChoice choice;
    {
        PrintDialog dialog(&window);
        if (m_runDialog(dialog) != QDialog::Accepted) {
            window.activateWindow();
            return;
        }
        choice = dialog.choice();
    }
    window.activateWindow();
    print(window, choice, selection, connection);
}

void PrintCommands::print(QWidget& window, const PrintChoice& choice, const Selection& selection,
                          const Connection& connection) const {
    if (choice.what == PrintWhat::SelectedDisc) {
        // Without a disc job the command does nothing.
        if (m_jobs.selectedDisc) m_jobs.selectedDisc(choice.preview);
        return;
    }
    if (!m_jobs.list) return;
    const output::ListPrintRequest request =
        ListRequest(choice, window.windowTitle(), ProgramFolder(), m_today());
    const Result<output::PrintOutcome> outcome = [&] {
        BusyPointer busy;
        // The progress is made inside the lambda, so its dialog closes before any error box below.
        ExportProgress progress(window, m_clock, ListPrintProgressTexts(choice.what));
        output::PrintObserver observer;
        observer.progress = [&progress](qint64 done, qint64 total) {
            return progress.advance(done, total);
        };
        return m_jobs.list(request, selection, connection, observer);
    }();
    if (!outcome) return ShowError(outcome.error().number, outcome.error().description);
    // The user stopped it: the earlier PDF is as it was, and there is nothing to open.
    if (outcome->cancelled) return;
    // A preview opens the PDF; otherwise it is passed to the shell with the Print verb.
    if (choice.preview)
        ShellOpen(QStringLiteral("Shelvio.pdf"), ProgramFolder(), QStringLiteral("Open"), 1);
    else
        ShellOpen(QStringLiteral("Shelvio.pdf"), ProgramFolder(), QStringLiteral("Print"), 0);
}
