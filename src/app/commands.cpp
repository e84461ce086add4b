/*
 * Fills the main window's dialog hooks with lambdas that call windows from other modules. The
 * lambdas capture the main window and the catalogue by reference, so both must outlive every use
 * of the hooks. The settings window is reached in two ways: modally from the menu, or not modal
 * when a disc is shown without a catalogue. Both ways first check shownSettingsWindow so that a
 * second copy is never opened. settingsLink hands the settings window callbacks into the main
 * window.
 */
#include "app/commands.h"

#include "about/aboutwindow.h"
#include "app/trailercommands.h"
#include "catalogue/ui/settingswindow.h"
#include "editor/ui/editorcommands.h"
#include "interchange/ui/interchangecommands.h"
#include "lending/ui/checkoutdialog.h"
#include "lending/ui/historywindow.h"
#include "mainwin/discview.h"
#include "mainwin/ui/mainwindow.h"
#include "search/ui/searchwindow.h"
#include "update/ui/detectrepair.h"
#include "update/ui/updatewindow.h"

#include <QLineEdit>

namespace {

// The settings window acts on the main window only through these callbacks, each bound to this
// main window by reference.
SettingsWindow::MainWindowLink settingsLink(MainWindow& main) {
    SettingsWindow::MainWindowLink link;
    link.showCompleteList = [&main] { main.ShowDVD(Selection::CompleteList()); };
    link.frmResize = [&main] { main.FrmResize(); };
    // The selection shown before a backup, from the repaired file.
    link.showSameSelection = [&main] {
        // The current selection is shown again, with its caption taken from the main window's
        // present title.
        main.ShowDVD(main.selection().current().withCaption(CaptionText(main.windowTitle())));
    };
    link.skinMenuNames = [&main] { return main.skinMenuNames(); };
    link.chooseInstalledSkin = [&main](const QString& name) { main.ChooseInstalledSkin(name); };
    return link;
}

// The settings window on screen over the main window, if any; one that has closed is gone.
SettingsWindow* shownSettingsWindow(MainWindow& main) {
    // Only direct, visible children count, so a window that has been closed but not yet deleted is
    // skipped.
    for (SettingsWindow* window : main.findChildren<SettingsWindow*>(Qt::FindDirectChildrenOnly))
        if (window->isVisible()) return window;
    return nullptr;
}

}  // namespace

void OpenSettingsOnDatabasePath(MainWindow& main, Catalogue& catalogue) {
    // Does nothing until the main window is on screen.
    if (!main.isVisible()) return;
    SettingsWindow* window = shownSettingsWindow(main);
    if (!window) {
        // The window is parented to the main window so that shownSettingsWindow finds it among its
        // direct children on a later call.
        window = new SettingsWindow(catalogue, settingsLink(main), &main);
        // Dialogs are made modal; this one leaves the main window usable behind it.
        window->setModal(false);
        // The window frees itself when closed, so the next call builds a fresh one.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->focusDatabasePathWhenShown();
        window->show();
    } else if (auto* path = window->findChild<QLineEdit*>(QStringLiteral("txtDBPath"))) {
        path->setFocus(Qt::OtherFocusReason);
    }
    // Brought forward in both cases, whether the window is new or was already open.
    window->raise();
    window->activateWindow();
}

void ConnectMainWindowCommands(MainWindow& main, Catalogue& catalogue) {
    // This is a reference into the main window, so each assignment below replaces the hook the
    // main window calls.
    MainWindow::Dialogs& dialogs = main.dialogs();
    dialogs.newDisc = [&main, &catalogue] { NewDVD(main, catalogue); };
    dialogs.editDisc = [&main, &catalogue] { EditDVD(main, catalogue); };
    dialogs.deleteDisc = [&main, &catalogue] { DeleteDVD(main, catalogue); };
    dialogs.search = [&main, &catalogue] { ShowSearchWindow(main, catalogue); };
    dialogs.checkOutIn = [&main, &catalogue] { CheckOutIn(main, catalogue); };
    dialogs.history = [&main, &catalogue] { ShowHistoryWindow(main, catalogue); };
    dialogs.importCollection = [&main, &catalogue] { ImportCollection(main, catalogue); };
    dialogs.exportCsv = [&main, &catalogue] {
        ExportCollection(main, catalogue, interchange::ExportFormat::Csv);
    };
    dialogs.exportTellico = [&main, &catalogue] {
        ExportCollection(main, catalogue, interchange::ExportFormat::Tellico);
    };
    dialogs.trailers = [&main, &catalogue] { FindTrailersForShownDisc(main, catalogue); };
    dialogs.about = [&main] { ShowAbout(&main); };
    dialogs.update = [&main] { ShowUpdateWindow(main); };
    dialogs.detectRepair = [&main] { DetectAndRepair(main); };
    // The menu path opens the modal window through ShowSettingsWindow unless a visible one already
    // exists.
    dialogs.settings = [&main, &catalogue] {
        // Already open without a catalogue: that window comes forward, not a second one.
        if (SettingsWindow* open = shownSettingsWindow(main)) {
            open->raise();
            open->activateWindow();
            return;
        }
        ShowSettingsWindow(&main, catalogue, settingsLink(main));
    };
    // This is the handler the main window calls when a disc is shown without a catalogue.
    main.setOpenSettingsHandler(
        [&main, &catalogue] { OpenSettingsOnDatabasePath(main, catalogue); });
}
