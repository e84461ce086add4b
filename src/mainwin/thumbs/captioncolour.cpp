/*
 * Picks the colour for small captions on a background, preferring the heading colour, then the
 * text colour, then black or white, by contrast ratio against ReadableContrast.
 */
#include "mainwin/thumbs/captioncolour.h"

namespace thumbs {

QColor ReadableCaptionColour(const QColor& heading, const QColor& text, const QColor& back) {
    if (ContrastRatio(heading, back) >= ReadableContrast) return heading;
    const QColor better = ContrastRatio(text, back) > ContrastRatio(heading, back) ? text : heading;
    if (ContrastRatio(better, back) >= ReadableContrast) return better;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return ContrastRatio(black, back) >= ContrastRatio(white, back) ? black : white;
}

}  // namespace thumbs
