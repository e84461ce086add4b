#include "mainwin/thumbs/thumblayout.h"

namespace thumbs {

std::optional<FrameLayout> LayOutFrame(const FrameInput& input) {
    if (input.minimised || input.outerWidth <= 0 || input.twipsPerPixel <= 0) return std::nullopt;

    FrameLayout layout;
    const qreal w = input.outerWidth;
    const qreal t = 0.16 * w;
    const qreal g = 0.03 * w;
    const qreal twip = 1 / input.twipsPerPixel;  // one twip in pixels
    layout.thumbWidth = t;
    layout.thumbGrow = g;
    layout.frame = QRectF(QPointF(0, 0), input.client);

    // Each row starts one gap in; each label follows the one before it after a gap. The
    // bottom row starts half a gap below the first picture.
    for (int i = 0; i < CellCount; ++i) {
        QRectF& label = layout.labels[static_cast<size_t>(i)];
        if (i == 0) {
            label = QRectF(g, g, t, input.labelHeight);
        } else if (i == RowLength) {
            label = QRectF(g, layout.pictures[0].bottom() + g / 2, t, input.labelHeight);
        } else {
            const QRectF& before = layout.labels[static_cast<size_t>(i - 1)];
            label = QRectF(before.right() + g, before.top(), t, input.labelHeight);
        }
        layout.pictures[static_cast<size_t>(i)] =
            QRectF(label.left(), label.bottom(), t, t * CoverAspect);
    }

    // The page buttons stand in the band above the first row, at the ends of the rows.
    const qreal buttonWidth = layout.pictures[0].width() / 3;
    const qreal buttonHeight = layout.labels[0].top();
    layout.previous = QRectF(g, 0, buttonWidth, buttonHeight);
    layout.next =
        QRectF(layout.labels[RowLength - 1].left() + layout.pictures[0].width() - buttonWidth, 0,
               buttonWidth, buttonHeight);

    // The caption fills the band between the buttons, with its shadows behind it.
    const qreal edge = layout.previous.right();
    layout.title = QRectF(edge, layout.previous.top() + twip, w - 2 * edge, buttonHeight);
    layout.titleSb = layout.title.translated(20 * twip, 20 * twip);
    layout.titleSo = layout.title.translated(30 * twip, 30 * twip);
    layout.titlePointSize = buttonHeight * input.twipsPerPixel / 30;
    return layout;
}

void PictureGeometry::reset(const FrameLayout& layout) {
    m_width = layout.thumbWidth;
    m_grow = layout.thumbGrow;
    m_rects = layout.pictures;
    m_enlarged.fill(false);
}

void PictureGeometry::shrink(int index) {
    QRectF& r = m_rects[static_cast<size_t>(index)];
    r = QRectF(r.left() + m_grow / 2, r.top() + m_grow / 2, m_width, m_width * CoverAspect);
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
        const qreal grown = m_width + m_grow;
        r = QRectF(r.left() - m_grow / 2, r.top() - m_grow / 2, grown, grown * CoverAspect);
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
