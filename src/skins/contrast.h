#pragma once

#include <QColor>

// How well one colour reads on another: from 1 (the same lightness) to 21 (black on white),
// by their relative luminance as screens show them. Text reads well from 4.5 up.
qreal ContrastRatio(const QColor& a, const QColor& b);
