#pragma once

#include <QColor>
#include <QList>
#include <QPalette>

class QDateEdit;
class QMessageBox;
class QWidget;
class SkinnedButton;

// Skins one of the program's dialogs: its frame, drawn by a skinner that goes with
// the dialog, and its command buttons with the skin's button pictures.
void SkinDialog(QWidget& dialog, const QList<SkinnedButton*>& buttons);

// A message box in the skin's look, as the dialogs around it: the skinned frame and colours
// on the box and its buttons, and no narrower than the smallest dialog. Before start-up has
// loaded a skin the box keeps the toolkit's look.
void SkinMessageBox(QMessageBox& box);

// The main window's style sheet reaches its dialogs, and under a style sheet controls do
// not take their window's palette: each is given the skinned palette itself.
void GiveControlsWindowPalette(QWidget& window);

// The skin's three colours as the dialogs paint with them.
struct SkinColors {
    QColor heading, text, back;
};
SkinColors CurrentSkinColors();

// A date picker's drop-down calendar in the skin's colours: the background colour behind,
// the heading colour for the chosen day, its text in `textColor`.
void SkinCalendar(QDateEdit& picker, const QColor& textColor);

// Sets one colour of a widget's palette, keeping the others.
void SetPaletteRole(QWidget* widget, QPalette::ColorRole role, const QColor& color);
