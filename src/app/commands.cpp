#include "app/commands.h"

#include "editor/ui/editorcommands.h"
#include "lending/ui/checkoutdialog.h"
#include "lending/ui/historywindow.h"
#include "mainwin/discview.h"
#include "mainwin/ui/mainwindow.h"
#include "search/ui/searchwindow.h"
#include "skins/ui/settingswindow.h"

namespace {

SettingsWindow::MainWindowLink settingsLink(MainWindow& main) {
    SettingsWindow::MainWindowLink link;
    link.showDVD = [&main](const QString& caption, const QString& sql) {
        main.ShowDVD(caption, sql);
    };
    link.frmResize = [&main] { main.FrmResize(); };
    // The selection shown before a backup, from the repaired file.
    link.showSameSelection = [&main] {
        main.ShowDVD(CaptionText(main.windowTitle()), main.selectionSql());
    };
    return link;
}

}  // namespace

void ConnectMainWindowCommands(MainWindow& main, Catalogue& catalogue) {
    MainWindow::Dialogs& dialogs = main.dialogs();
    dialogs.newDisc = [&main, &catalogue] { NewDVD(main, catalogue); };
    dialogs.editDisc = [&main, &catalogue] { EditDVD(main, catalogue); };
    dialogs.deleteDisc = [&main, &catalogue] { DeleteDVD(main, catalogue); };
    dialogs.search = [&main, &catalogue] { ShowSearchWindow(main, catalogue); };
    dialogs.checkOutIn = [&main, &catalogue] { CheckOutIn(main, catalogue); };
    dialogs.history = [&main, &catalogue] { ShowHistoryWindow(main, catalogue); };
    dialogs.settings = [&main, &catalogue] {
        ShowSettingsWindow(&main, catalogue, settingsLink(main));
    };
    // Without a catalogue the settings window opens on the database path.
    main.setOpenSettingsHandler(
        [&main, &catalogue] { ShowSettingsWindow(&main, catalogue, settingsLink(main), true); });
}
