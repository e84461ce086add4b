#pragma once

class Catalogue;
class MainWindow;

// The main window's commands that change the catalogue's discs.

// The entry form for a new disc, modal over the main window.
void NewDVD(MainWindow& main, Catalogue& catalogue);
// The entry form on the shown disc.
void EditDVD(MainWindow& main, Catalogue& catalogue);
// Deletes the shown disc after asking, and shows the disc before it. The last disc of a
// selection is never deleted.
void DeleteDVD(MainWindow& main, Catalogue& catalogue);
