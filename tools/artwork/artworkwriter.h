#pragma once

#include "shell/result.h"

#include <QString>

// Writes the installation's artwork into folder: Skins/<skin>/ with every picture and
// colors.txt of the five default skins, stars/star0.png and stars/star1.png,
// Shelvio.jpg and splash.png. Existing files are replaced. Needs a QGuiApplication.
Status WriteArtwork(const QString& folder);
