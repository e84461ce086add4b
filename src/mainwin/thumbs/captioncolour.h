#pragma once

#include "skins/contrast.h"

#include <QColor>

// The colour of small text on a skin's background. Some skins' heading colours are
// saturated reds and blues that are hard to read small on black, so small captions keep
// the heading colour only where it stands out well enough.

namespace thumbs {

// Small text is read easily from this contrast on.
inline constexpr qreal ReadableContrast = 7;

// The heading colour when it reads well on the background; else the text colour when that
// reads better; else black or white, whichever reads better.
QColor ReadableCaptionColour(const QColor& heading, const QColor& text, const QColor& back);

}  // namespace thumbs
