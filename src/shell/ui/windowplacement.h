#pragma once

#include "shell/placement.h"

class QWidget;

// Window placement for real windows: the frame's position (pos/move) and the client
// size (size/resize), converted between pixels and twips at the window's screen DPI.

WindowGeometry WindowGeometryOf(const QWidget& window);
void SaveWindowPlacement(const QWidget& window, const PlacementFamily& family);
Status RestoreWindowPlacement(QWidget& window, const PlacementFamily& family, RestoreMode mode);
// A dialog's saved placement: it passes over the values it cannot use, silently.
void RestoreDialogPlacement(QWidget& dialog, const PlacementFamily& family);

// 1440 twips make an inch.
int PixelsToTwips(int pixels, int dpi);
int TwipsToPixels(int twips, int dpi);
