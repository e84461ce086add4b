#include "app/commands.h"

#include "editor/ui/editorcommands.h"
#include "mainwin/ui/mainwindow.h"

void ConnectMainWindowCommands(MainWindow& main, Catalogue& catalogue) {
    MainWindow::Dialogs& dialogs = main.dialogs();
    dialogs.newDisc = [&main, &catalogue] { NewDVD(main, catalogue); };
    dialogs.editDisc = [&main, &catalogue] { EditDVD(main, catalogue); };
    dialogs.deleteDisc = [&main, &catalogue] { DeleteDVD(main, catalogue); };
}
