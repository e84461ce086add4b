#pragma once

#include "interchange/collectionfile.h"

class Catalogue;
class MainWindow;

// File > Import...: asks for a collection file, reads it and shows what importing it will do
// in the import window; once discs came in, the main window shows the complete list again.
void ImportCollection(MainWindow& main, Catalogue& catalogue);

// File > Export DVD List > CSV... and Tellico...: the discs of the main window's selection, in
// its order, to a file the user names (the extension added when none is typed).
void ExportCollection(MainWindow& main, Catalogue& catalogue, interchange::ExportFormat format);
