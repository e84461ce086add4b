/*
 * Runs the two collection commands from the main window. Each one stops the slide show first and
 * shows any error in a box, which ends the command. Import asks for a file and checks that the
 * catalogue has a database. It then begins and prepares an import session under a busy pointer and
 * hands the session to a modal import window. Export asks for a file name and adds the suffix when
 * none was typed. It then reads the ids of the current selection under a read snapshot, writes the
 * file and reports how many discs went out.
 */
#include "interchange/ui/interchangecommands.h"

#include "interchange/cataloguediscs.h"
#include "interchange/importsession.h"
#include "interchange/ui/importwindow.h"
#include "mainwin/ui/mainwindow.h"
#include "shell/services.h"
#include "store/catalogue.h"
#include "store/readsnapshot.h"
#include "store/recordset.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

using namespace interchange;

namespace {

// Each entry is a description, then '|', then its patterns separated by ';'. The first entry
// gathers every pattern so that all readable files show by default.
const QString kImportFilter = QStringLiteral(
    "Collection Files (*.tc *.xml *.gcs *.csv *.txt)|*.tc;*.xml;*.gcs;*.csv;*.txt|"
    "Tellico (*.tc *.xml)|*.tc;*.xml|DVD Profiler (*.xml)|*.xml|GCstar (*.gcs)|*.gcs|"
    "CSV (*.csv *.txt)|*.csv;*.txt|All Files (*)|*");

// Both file dialogs start in this folder.
QString documentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

Result<std::shared_ptr<Database>> catalogueDatabase(Catalogue& catalogue) {
    return catalogue.connection().database();
}

// For example, "list" becomes "list.csv", but "list.txt" and "my.list" stay as typed because each
// already has a suffix.
QString withSuffix(const QString& path, const QString& suffix) {
    return QFileInfo(path).suffix().isEmpty() ? path + QLatin1Char('.') + suffix : path;
}

}  // namespace

void ImportCollection(MainWindow& main, Catalogue& catalogue) {
    main.stopSlideShow();
    const QString path =
        ChooseOpenFile(QStringLiteral("Import a Collection"), kImportFilter, documentsFolder());
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) return;
    // The database is checked before the file is read, so a catalogue without one fails before any
    // parsing.
    const Result<std::shared_ptr<Database>> db = catalogueDatabase(catalogue);
    if (!db) return ShowError(db.error().number, db.error().description);
    Result<ImportSession> begun = ImportSession::Begin(path);
    if (!begun) return ShowError(begun.error().number, begun.error().description);
    ImportSession session = std::move(begun).value();
    // The lambda bounds the BusyPointer's life, so the pointer is back to normal before any error
    // box appears.
    const Status prepared = [&] {
        BusyPointer busy;
        return session.prepare(**db);
    }();
    if (!prepared) return ShowError(prepared.error().number, prepared.error().description);

    // The session moves into the window, and the window shares the same database pointer.
    ImportWindow window(&main, std::move(session), *db);
    window.exec();
    // Only a summary with discs added or updated reloads the complete list. No summary, or zero of
    // both, leaves the main window as it is.
    const std::optional<ImportSummary>& summary = window.summary();
    if (summary && (summary->added > 0 || summary->updated > 0))
        main.ShowDVD(Selection::CompleteList());
}

void ExportCollection(MainWindow& main, Catalogue& catalogue, ExportFormat format) {
    main.stopSlideShow();
    // Any format other than Tellico gets the csv suffix, title and filter.
    const bool tellico = format == ExportFormat::Tellico;
    const QString suffix = tellico ? QStringLiteral("tc") : QStringLiteral("csv");
    const QString chosen = ChooseSaveFile(tellico ? QStringLiteral("Export Shelvio List as Tellico")
                                                  : QStringLiteral("Export Shelvio List as CSV"),
                                          tellico ? QStringLiteral("Tellico File (*.tc)|*.tc")
                                                  : QStringLiteral("CSV File (*.csv)|*.csv"),
                                          documentsFolder());
    if (chosen.isEmpty()) return;
    const QString path = withSuffix(chosen, suffix);
    const Result<qsizetype> exported = [&]() -> Result<qsizetype> {
        BusyPointer busy;
        const Result<std::shared_ptr<Database>> db = catalogueDatabase(catalogue);
        if (!db) return db.error();
        // The snapshot lives until the lambda returns, so it covers both reading the selection's
        // ids and the export.
        const ReadSnapshot snapshot(catalogue.connection());
        const Result<std::vector<qint64>> ids =
            main.selection().current().ids(catalogue.connection());
        if (!ids) return ids.error();
        // An empty selection exports an empty list, not the whole catalogue.
        if (ids->empty()) {
            // The file is still written, and the count reported is 0.
            if (Status s = WriteCollectionFile(format, path, {}); !s) return s.error();
            return qsizetype(0);
        }
        return ExportCatalogue(**db, *ids, format, path);
    }();
    if (!exported) return ShowError(exported.error().number, exported.error().description);
    // The English locale groups digits, so 1234 shows as "1,234 discs" and 1 shows as "1 disc".
    // The path is shown with the platform's own separators.
    ShowInfo(QStringLiteral("Exported %1 %2 to %3.")
                 .arg(QLocale(QLocale::English).toString(*exported),
                      *exported == 1 ? QStringLiteral("disc") : QStringLiteral("discs"),
                      QDir::toNativeSeparators(path)));
}
