/*
 * Turns the end of each export into what the user sees: an error box on failure, otherwise the
 * written file opened through the shell, with a note first when a web export was cancelled.
 */
#include "output/ui/exportoutcome.h"

#include <QFileInfo>
#include <QStandardPaths>

FileDialogRequest TextListSaveRequest() {
    return {QStringLiteral("Export Shelvio List"), QStringLiteral("Text File (*.txt)|*.txt"),
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)};
}

void FinishTextList(const QString& path, const Status& written) {
    if (!written) return ShowError(written.error().number, written.error().description);
    ShellOpen(path, QString(), QStringLiteral("Open"), 1);
}

void FinishWebExport(const Result<output::WebExportOutcome>& outcome) {
    if (!outcome) return ShowError(outcome.error().number, outcome.error().description);
    // A cancelled export still opens its shorter page, after the note.
    if (outcome->cancelled) ShowInfo(CancelledExportText(outcome->written));
    const QFileInfo page(outcome->page);
    ShellOpen(page.fileName(), page.absolutePath(), QStringLiteral("open"), 1);
}

QString CancelledExportText(qint64 written) {
    const QString lead = QStringLiteral("The export was cancelled: the page lists ");
    // Zero or a negative count gives "no discs", 1 gives "the first disc", and 12 gives "the first
    // 12 discs".
    if (written <= 0) return lead + QStringLiteral("no discs.");
    if (written == 1) return lead + QStringLiteral("the first disc.");
    return lead + QStringLiteral("the first %1 discs.").arg(written);
}
