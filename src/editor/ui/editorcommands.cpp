/*
 * Runs the main window's new, edit and delete commands on the catalogue's discs. Each one first
 * stops the slide show and leaves the thumbnail view. New and edit set the main window's edit mode
 * and open the modal entry form, which reads that mode when it is built. Delete asks first, then
 * moves the main recordset to the row before the deleted one.
 */
#include "editor/ui/editorcommands.h"

#include "editor/ui/entryform.h"
#include "mainwin/discview.h"
#include "mainwin/ui/mainwindow.h"
#include "shell/services.h"
#include "store/catalogue.h"

namespace {

// The edit mode is set before the form is built because EntryForm's constructor copies it from the
// main window; exec blocks until the form closes.
void openEntryForm(MainWindow& main, Catalogue& catalogue, bool edit) {
    main.stopSlideShow();
    if (main.isThumbView()) main.ShowNormalView();
    main.setEditMode(edit);
    EntryForm form(main, catalogue);
    form.exec();
}

}  // namespace

void NewDVD(MainWindow& main, Catalogue& catalogue) {
    openEntryForm(main, catalogue, false);
}

void EditDVD(MainWindow& main, Catalogue& catalogue) {
    openEntryForm(main, catalogue, true);
}

void DeleteDVD(MainWindow& main, Catalogue& catalogue) {
    main.stopSlideShow();
    if (main.isThumbView()) main.ShowNormalView();
    Recordset& rows = catalogue.mainRecordset();
    // Fewer than two rows means the delete would leave none, so the command stops with a message.
    if (rows.RecordCount() < 2) {
        ShowInfo(
            QStringLiteral("At least 1 DVD must remain in the database.\r"
                           "You must add another DVD first before deleting this one."));
        return;
    }
    const MessageBoxRequest question{MessageIcon::None, QStringLiteral("Confirm Delete"),
                                     QStringLiteral("Are you sure you want to delete the "
                                                    "current DVD?"),
                                     MessageButtons::YesNo};
    if (Services().showMessage(question) != MessageAnswer::Yes || !rows.IsOpen()) return;
    Status deleted = rows.Delete();
    if (deleted) deleted = rows.MovePrevious();
    if (!deleted) {
        ShowError(deleted.error().number, deleted.error().description);
        return;
    }
    // Past the first disc, the main window shows the new first one.
    main.ShowDVD();
}
