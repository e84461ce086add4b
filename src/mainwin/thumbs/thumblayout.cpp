#include "mainwin/thumbs/thumblayout.h"

#include <algorithm>
#include <cmath>

namespace thumbs {

namespace {

// The cell captions' font follows the height, within sizes that stay readable and leave
// the pictures most of the room.
constexpr qreal CaptionHeightShare = 0.017;
constexpr qreal SmallestCaption = 12;
constexpr qreal LargestCaption = 24;
// Narrower pictures than this are not worth drawing; a window that small overlaps.
constexpr qreal SmallestPicture = 8;

}  // namespace

QMarginsF HighlightGrowth(qreal thumbGrow) {
    const qreal across = thumbGrow / 2;
    const qreal down = thumbGrow * CoverAspect / 2;
    return {across, down, across, down};
}

std::optional<FrameLayout> LayOutFrame(const FrameInput& input) {
    if (input.minimised || input.outerWidth <= 0 || input.twipsPerPixel <= 0) return std::nullopt;

    FrameLayout layout;
    const qreal w = input.outerWidth;
    const qreal clientWidth = input.client.width();
    const qreal clientHeight = input.client.height();
    const qreal g = 0.03 * w;
    const qreal twip = 1 / input.twipsPerPixel;  // one twip in pixels
    layout.thumbGrow = g;
    layout.frame = QRectF(QPointF(0, 0), input.client);

    layout.captionPixelSize =
        std::clamp(clientHeight * CaptionHeightShare, SmallestCaption, LargestCaption);
    const qreal labelHeight = std::ceil(layout.captionPixelSize * input.lineSpacing) + 2;

    // Above, between and below the rows each picture keeps the room its highlight grows
    // into, plus a pixel so that rounding cannot make the two touch.
    const qreal band = g;                           // the page buttons and the large caption
    const qreal bandBottom = band + 31 * twip + 1;  // under the caption's lower shadow
    const qreal room = HighlightGrowth(g).top() + 1;
    const qreal heightForPictures = clientHeight - bandBottom - 2 * labelHeight - 4 * room;
    const qreal widthForPictures = clientWidth - 5 * g;  // four gaps and half a gap each side
    qreal t = std::min({0.16 * w, heightForPictures / (2 * CoverAspect), widthForPictures / 5});
    t = std::max(t, SmallestPicture);
    const qreal pictureHeight = t * CoverAspect;
    layout.thumbWidth = t;

    // Spare height is shared between the gap under the band, the gap between the rows and
    // the margin under the second row; the columns stand in the middle of the width.
    const qreal spare = std::max<qreal>(0, heightForPictures - 2 * pictureHeight) / 3;
    const qreal left = std::max<qreal>(g / 2, (clientWidth - (5 * t + 4 * g)) / 2);
    const qreal rowTops[2] = {
        bandBottom + spare, bandBottom + spare + labelHeight + room + pictureHeight + room + spare};
    for (int i = 0; i < CellCount; ++i) {
        const qreal x = left + (i % RowLength) * (t + g);
        const QRectF label(x, rowTops[i / RowLength], t, labelHeight);
        layout.labels[static_cast<size_t>(i)] = label;
        layout.pictures[static_cast<size_t>(i)] =
            QRectF(x, label.bottom() + room, t, pictureHeight);
    }

    // The page buttons stand in the band above the first row, at the ends of the rows.
    const qreal buttonWidth = t / 3;
    layout.previous = QRectF(left, 0, buttonWidth, band);
    layout.next =
        QRectF(layout.pictures[RowLength - 1].right() - buttonWidth, 0, buttonWidth, band);

    // The caption fills the band between the buttons, with its shadows behind it.
    layout.title = QRectF(layout.previous.right(), layout.previous.top() + twip,
                          layout.next.left() - layout.previous.right(), band);
    layout.titleSb = layout.title.translated(20 * twip, 20 * twip);
    layout.titleSo = layout.title.translated(30 * twip, 30 * twip);
    layout.titlePointSize = band * input.twipsPerPixel / 30;
    return layout;
}

void PictureGeometry::reset(const FrameLayout& layout) {
    m_grow = layout.thumbGrow;
    m_rects = layout.pictures;
    m_enlarged.fill(false);
}

void PictureGeometry::shrink(int index) {
    QRectF& r = m_rects[static_cast<size_t>(index)];
    r = r.marginsRemoved(HighlightGrowth(m_grow));
    m_enlarged[static_cast<size_t>(index)] = false;
}

std::vector<int> PictureGeometry::highlight(int index) {
    std::vector<int> changed;
    if (index < 0 || index >= CellCount) return changed;
    for (int i = 0; i < CellCount; ++i) {
        if (i == index || !isEnlarged(i)) continue;
        shrink(i);
        changed.push_back(i);
    }
    if (!isEnlarged(index)) {
        QRectF& r = m_rects[static_cast<size_t>(index)];
        r = r.marginsAdded(HighlightGrowth(m_grow));
        m_enlarged[static_cast<size_t>(index)] = true;
        changed.push_back(index);
    }
    return changed;
}

std::vector<int> PictureGeometry::thumbMove() {
    std::vector<int> changed;
    for (int i = 0; i < CellCount; ++i) {
        if (!isEnlarged(i)) continue;
        shrink(i);
        changed.push_back(i);
    }
    return changed;
}

}  // namespace thumbs
