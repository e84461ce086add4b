#pragma once

class Catalogue;
class MainWindow;

// Gives the main window the commands whose windows live in other parts of the program:
// the entry form, deleting a disc, search, lending, the settings window.
void ConnectMainWindowCommands(MainWindow& main, Catalogue& catalogue);

// What showing a disc does without a catalogue: the settings window opens, not modal, with
// the focus on the database path; one already open comes forward instead. Nothing happens
// while the main window is not yet on screen: start-up calls this again once it is.
void OpenSettingsOnDatabasePath(MainWindow& main, Catalogue& catalogue);
