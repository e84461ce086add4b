#pragma once

#include "skinpalette.h"

#include <QImage>
#include <QSize>

// The pictures of the installation's artwork. Every function draws one picture of the
// size asked for; the same arguments always give the same pixels. Pictures with text
// need a QGuiApplication for their fonts.

// The main window's backdrop: a calm surround with a title area at the top, a panel of
// the skin's background colour behind the text block (flush with the left and bottom
// edges), a plate for the picture buttons at the top right and a frame round the
// cover, all placed where the main window puts those controls. wide chooses the
// layout of screens wider than 1.5:1.
QImage PaintBackdrop(const SkinPalette& palette, QSize size, bool wide);

// skin.jpg: the band a skinned dialog shows across its top. Its right half is uniform,
// so it can be stretched, or cut into a left end and a repeated middle.
QImage PaintTitleBand(const SkinPalette& palette, QSize size);
// skinb.jpg: the colour of a dialog's thin edge, a smooth field of the dimmed accent
// with a faint sheen. It has no lines of its own, so it can be stretched over the whole
// window and seen only along the edges.
QImage PaintEdgeTile(const SkinPalette& palette, QSize size);

// btn.jpg / btno.jpg: a dialog's command button, stretched to any size under a caption
// in the skin's text colour; its centre stays plain.
QImage PaintCommandButton(const SkinPalette& palette, QSize size, bool lit);

enum class ButtonSymbol { Find, Insert, Paste, Previous, Next, Info, Trailer };
// The picture buttons that carry a symbol. lit gives the hover picture; for Trailer it
// is also the picture of a disc that has a trailer.
QImage PaintSymbolButton(const SkinPalette& palette, ButtonSymbol symbol, QSize size, bool lit);
// btnMenu.jpg / btnMenuo.jpg: the wide button with "DVD MENU" written on it.
QImage PaintMenuButton(const SkinPalette& palette, QSize size, bool lit);

// oscar.jpg: a golden statuette in a wreath on the skin's background colour. The lower
// third is left plain: the award list is written over it.
QImage PaintAward(const SkinPalette& palette, QSize size);

// The rating star, empty or golden, on a transparent background.
QImage PaintStar(bool filled, QSize size);

// The program's logo: Shelvio.jpg (opaque tile with the name) and the splash window's
// picture (the emblem alone on a transparent square; the splash writes the name beside it).
QImage PaintLogo(QSize size);
QImage PaintSplashLogo(QSize size);
