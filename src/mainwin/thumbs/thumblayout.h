#pragma once

#include "mainwin/thumbs/thumbpager.h"

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <optional>
#include <vector>

// Where the thumbnail frame's controls go for a window size, and how the highlighted
// picture grows. Widths and gaps follow the window's outer width; the pictures shrink when
// two rows would not fit the height, and spare height goes between the rows and the
// edges. Each cell keeps room around its picture for the highlight to grow into, so the
// enlarged picture never covers a caption or a page button. Rectangles are in pixels
// with their fractions kept, for the window to round and apply.

namespace thumbs {

// A cover picture is 1.416 times as high as it is wide.
inline constexpr qreal CoverAspect = 1.416;

struct FrameInput {
    qreal outerWidth = 0;      // W: the window's outer width, pixels
    QSizeF client;             // the client area, pixels
    qreal lineSpacing = 1.25;  // a line of the captions' font, as a multiple of its pixel size
    qreal twipsPerPixel = 15;  // 1440 / the screen's logical dots per inch
    bool minimised = false;
};

struct FrameLayout {
    qreal thumbWidth = 0;  // a picture's width: ThumbWidth (0.16 W), less when the height is short
    qreal thumbGrow = 0;   // ThumbGrow: the gap between cells and the highlight's growth, 0.03 W
    QRectF frame;          // fThumb: the whole client area
    std::array<QRectF, CellCount> labels;    // lThumb(i)
    std::array<QRectF, CellCount> pictures;  // iThumb(i) at normal size
    QRectF previous;                         // cmdPT(0), and cmdPT(1) at the same place
    QRectF next;                             // cmdNT(0), and cmdNT(1) at the same place
    QRectF title;                            // ttitle
    QRectF titleSb;                          // ttitleSb, the first shadow
    QRectF titleSo;                          // ttitleSo, the second shadow
    qreal titlePointSize = 0;                // the three captions' font size, points
    qreal captionPixelSize = 0;              // the cell labels' font size, pixels
};

// The frame for a window size; empty when the window is minimised or has no width.
std::optional<FrameLayout> LayOutFrame(const FrameInput& input);

// How far the highlighted picture reaches past its normal rectangle on each side.
QMarginsF HighlightGrowth(qreal thumbGrow);

// The pictures' rectangles while the highlight grows one of them about its centre.
class PictureGeometry {
public:
    // Every picture at its normal place and size (after a layout pass).
    void reset(const FrameLayout& layout);

    // The pointer is over picture `index`: every other enlarged picture goes back, and
    // this one grows unless it already has. Returns the pictures whose rectangle changed.
    std::vector<int> highlight(int index);
    // ThumbMove: every enlarged picture goes back. Returns those that changed.
    std::vector<int> thumbMove();

    const QRectF& rect(int index) const { return m_rects[static_cast<size_t>(index)]; }
    bool isEnlarged(int index) const { return m_enlarged[static_cast<size_t>(index)]; }

private:
    void shrink(int index);

    qreal m_grow = 0;  // G
    std::array<QRectF, CellCount> m_rects;
    std::array<bool, CellCount> m_enlarged{};
};

}  // namespace thumbs
