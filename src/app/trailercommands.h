#pragma once

class Catalogue;
class MainWindow;

// Ctrl+T, the film-strip button and the remote's key: the trailer search for the shown disc,
// whose player saves its default trailer into the main selection's current row.
void FindTrailersForShownDisc(MainWindow& main, Catalogue& catalogue);
