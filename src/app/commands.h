#pragma once

class Catalogue;
class MainWindow;

// Gives the main window the commands whose windows live in other parts of the program:
// the entry form, deleting a disc, search, lending, the settings window.
void ConnectMainWindowCommands(MainWindow& main, Catalogue& catalogue);
