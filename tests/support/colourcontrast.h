#pragma once

class QColor;

// How well one colour reads on the other: 1 (alike) to 21 (black on white), by their
// relative luminance; text reads well from 4.5 up.
double ContrastRatio(const QColor& a, const QColor& b);
