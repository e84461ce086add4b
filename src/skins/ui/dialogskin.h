#pragma once

#include <QList>
#include <QPalette>

class QColor;
class QWidget;
class SkinnedButton;

// Skins one of the program's dialogs: its frame, drawn by a skinner that goes with
// the dialog, and its command buttons with the skin's button pictures.
void SkinDialog(QWidget& dialog, const QList<SkinnedButton*>& buttons);

// The main window's style sheet reaches its dialogs, and under a style sheet controls do
// not take their window's palette: each is given the skinned palette itself.
void GiveControlsWindowPalette(QWidget& window);

// Sets one colour of a widget's palette, keeping the others.
void SetPaletteRole(QWidget* widget, QPalette::ColorRole role, const QColor& color);
