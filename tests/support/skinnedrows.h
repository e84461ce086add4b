#pragma once

#include <QPalette>

#include <functional>

// For each of the five skins that come with the program (the program folder prepared on
// the build's resources), chooses the skin, asks `listPaletteInSkin` for the palette of a
// list opened in it, and expects its selected row to read: highlighted text against the
// highlight at a contrast of 4.5:1 or more.
void ExpectSelectedRowsReadInEverySkin(const std::function<QPalette()>& listPaletteInSkin);
