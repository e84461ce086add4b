#pragma once

#include "shell/result.h"

#include <QImage>
#include <QString>

// The current disc on paper: a picture of the main window on one landscape page.
namespace output {

// The landscape page for a paper name: 11 x 8.5 inches for "Letter", 11.693 x 8.268 for
// anything else (A4).
QSizeF LandscapePageInches(const QString& paper);

// Writes a one-page PDF at `path` (through a temporary file, so an earlier file stays intact
// on failure): the picture fitted, its proportions kept, into the page less 0.25 inch left
// and right and 0.5 inch top and bottom. No print action is set on this document.
Status WritePicturePdf(const QImage& picture, const QString& paper, const QString& path);

}  // namespace output
