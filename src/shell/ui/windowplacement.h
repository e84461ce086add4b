#pragma once

#include "shell/placement.h"

#include <QRect>

class QWidget;

// Window placement for real windows: the frame's position (pos/move) and the client
// size (size/resize), converted between pixels and twips at the window's screen DPI.

WindowGeometry WindowGeometryOf(const QWidget& window);
void SaveWindowPlacement(const QWidget& window, const PlacementFamily& family);
Status RestoreWindowPlacement(QWidget& window, const PlacementFamily& family, RestoreMode mode);
// A dialog's saved placement: it passes over the values it cannot use, silently.
void RestoreDialogPlacement(QWidget& dialog, const PlacementFamily& family);

// The free area of the screen a window's frame lands on (the primary screen's when it lands
// on none).
QRect AvailableScreenArea(const QRect& frame);
// Brings a window in the normal state wholly onto that area: no larger than it, moved in.
void FitWindowOnScreen(QWidget& window);

// 1440 twips make an inch.
int PixelsToTwips(int pixels, int dpi);
int TwipsToPixels(int twips, int dpi);
