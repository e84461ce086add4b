#pragma once

#include <QColor>
#include <QString>

#include <vector>

// The colours of one default skin. text, heading and back are the three colours the
// program reads from colors.txt; the others only shape the pictures.
struct SkinPalette {
    QString name;
    QColor text;
    QColor heading;
    QColor back;
    // Light skins draw dark symbols on light faces, and their shadows are soft greys.
    bool light = false;
    // The textured surround of the main window's backdrop, top and bottom.
    QColor surroundTop;
    QColor surroundBottom;
};

// The five skins that come with the installation, "Default - Orange" first.
const std::vector<SkinPalette>& DefaultSkins();

// The text of the skin's colors.txt: three lines "Text=RGB(r,g,b)", "Heading=RGB(r,g,b)"
// and "Bckgrnd=RGB(r,g,b)", each ended by LF.
QByteArray ColorsFileText(const SkinPalette& palette);
