/*
 * Shows a single centred label naming the catalogue's data source and its disc count, and keeps
 * its placement under the main window's key. The text is built once, in the constructor. Closing
 * the window saves the placement and then closes the catalogue.
 */
#include "app/summarywindow.h"

#include "shell/placement.h"
#include "shell/services.h"
#include "shell/ui/windowplacement.h"
#include "store/catalogue.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Any failure becomes the label's text itself: an unopened catalogue or the query's error
// description.
QString summaryText(Catalogue& catalogue) {
    if (!catalogue.isAvailable()) return QStringLiteral("The catalogue could not be opened.");
    Recordset& work = catalogue.workRecordset();
    // The work result set is shared with other statements, so one left open is closed before it is
    // reused.
    if (work.IsOpen()) work.Close();
    if (Status s = work.Open(QStringLiteral("SELECT count(*) FROM dvd"), catalogue.connection());
        !s)
        return s.error().description;
    // The count is read before Close, which releases the row.
    const QString count = work.Text(0);
    work.Close();
    return QStringLiteral("%1 discs in %2")
        .arg(count, DataSourceOf(catalogue.connection().ConnectionString()));
}

}  // namespace

SummaryWindow::SummaryWindow(Catalogue& catalogue, QWidget* parent)
    : QWidget(parent), m_catalogue(catalogue) {
    setWindowTitle(QStringLiteral("Shelvio"));
    auto* layout = new QVBoxLayout(this);
    auto* summary = new QLabel(summaryText(catalogue), this);
    summary->setObjectName(QStringLiteral("lblSummary"));
    summary->setAlignment(Qt::AlignCenter);
    layout->addWidget(summary);
    resize(640, 360);
    // Starts maximised; a stored placement, when restored, replaces this. A failed restore is
    // shown but still leaves the window open.
    setWindowState(Qt::WindowMaximized);
    if (Status s =
            RestoreWindowPlacement(*this, placement::MainWindow, RestoreMode::StopAtFirstFailure);
        !s)
        ShowError(s.error().number, s.error().description);
}

void SummaryWindow::closeEvent(QCloseEvent* event) {
    // Saves the placement before the catalogue is closed.
    SaveWindowPlacement(*this, placement::MainWindow);
    m_catalogue.close();
    event->accept();
}
