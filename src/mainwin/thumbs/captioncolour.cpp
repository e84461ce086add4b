#include "mainwin/thumbs/captioncolour.h"

#include <algorithm>
#include <cmath>

namespace thumbs {

namespace {

// The relative luminance of a colour, as for screen text: each channel made linear.
qreal Luminance(const QColor& colour) {
    const auto linear = [](qreal channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

}  // namespace

qreal ContrastRatio(const QColor& a, const QColor& b) {
    const qreal la = Luminance(a);
    const qreal lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableCaptionColour(const QColor& heading, const QColor& text, const QColor& back) {
    if (ContrastRatio(heading, back) >= ReadableContrast) return heading;
    const QColor better = ContrastRatio(text, back) > ContrastRatio(heading, back) ? text : heading;
    if (ContrastRatio(better, back) >= ReadableContrast) return better;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return ContrastRatio(black, back) >= ContrastRatio(white, back) ? black : white;
}

}  // namespace thumbs
