#include "artwork.h"
#include "mainlayout.h"
#include "paintkit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

// The colour a shadow takes on this skin: black on dark skins, a warm grey on light ones.
QColor ShadowColour(const SkinPalette& palette) {
    return palette.light ? QColor(70, 55, 40) : QColor(0, 0, 0);
}

void PaintSurround(QPainter& painter, const SkinPalette& palette, QSizeF size,
                   const MainLayout& layout) {
    const double w = size.width();
    const double h = size.height();
    QLinearGradient base(0, 0, 0, h);
    base.setColorAt(0, palette.surroundTop);
    base.setColorAt(0.45, Mix(palette.surroundTop, palette.surroundBottom, 0.55));
    base.setColorAt(1, palette.surroundBottom);
    painter.fillRect(QRectF(0, 0, w, h), base);

    // Faint light of the accent colour: behind the title and round the cover.
    const double accentStrength = palette.light ? 0.10 : 0.17;
    QRadialGradient titleLight(QPointF(w * 0.16, -h * 0.06), w * 0.62);
    titleLight.setColorAt(0, Fade(palette.heading, accentStrength));
    titleLight.setColorAt(0.55, Fade(palette.heading, accentStrength * 0.35));
    titleLight.setColorAt(1, Fade(palette.heading, 0));
    painter.fillRect(QRectF(0, 0, w, h), titleLight);

    const QPointF coverCentre = layout.cover.center();
    QRadialGradient coverLight(coverCentre, std::max(layout.cover.width(), layout.cover.height()));
    coverLight.setColorAt(0, Fade(palette.heading, accentStrength * 0.8));
    coverLight.setColorAt(0.6, Fade(palette.heading, accentStrength * 0.25));
    coverLight.setColorAt(1, Fade(palette.heading, 0));
    painter.fillRect(QRectF(0, 0, w, h), coverLight);

    // Rings of a disc, very faint, turning round behind the lower right.
    painter.save();
    const QPointF discCentre(w * 0.80, h * 0.80);
    for (int ring = 0; ring < 14; ++ring) {
        const double radius = h * (0.18 + ring * 0.045);
        QPen pen(Fade(palette.light ? palette.text : palette.heading,
                      (ring % 3 == 0 ? 0.05 : 0.025) * (palette.light ? 0.8 : 1.0)));
        pen.setWidthF(std::max(1.0, h / 700));
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(discCentre, radius, radius);
    }
    painter.restore();

    // Vignette towards the skin's background colour at the corners.
    QRadialGradient vignette(QPointF(w * 0.5, h * 0.42), std::hypot(w, h) * 0.62);
    const QColor edge =
        palette.light ? Mix(palette.surroundBottom, palette.text, 0.12) : palette.back;
    vignette.setColorAt(0, Fade(edge, 0));
    vignette.setColorAt(0.55, Fade(edge, 0));
    vignette.setColorAt(1, Fade(edge, palette.light ? 0.45 : 0.75));
    painter.fillRect(QRectF(0, 0, w, h), vignette);
}

// A panel of the skin's background colour with a soft shadow and a fine rim whose
// light comes from the top left.
void PaintPanel(QPainter& painter, const SkinPalette& palette, const QPainterPath& path, double h,
                double rimStrength) {
    const QRectF bounds = path.boundingRect();
    PaintBlurred(painter, path.translated(0, h * 0.004), Fade(ShadowColour(palette), 0.55),
                 h * 0.012);
    PaintBlurred(painter, path, Fade(palette.heading, palette.light ? 0.10 : 0.16), h * 0.02);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.back);
    painter.drawPath(path);

    QLinearGradient rim(bounds.topLeft(),
                        bounds.topLeft() + QPointF(bounds.width() * 0.7, bounds.height() * 0.9));
    rim.setColorAt(0, Fade(palette.heading, 0.85 * rimStrength));
    rim.setColorAt(0.45, Fade(palette.heading, 0.35 * rimStrength));
    rim.setColorAt(1, Fade(palette.text, 0.10));
    QPen pen(QBrush(rim), std::max(1.0, h / 560));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

}  // namespace

QImage PaintBackdrop(const SkinPalette& palette, QSize size, bool wide) {
    const double w = size.width();
    const double h = size.height();
    const MainLayout layout = MainLayout::forClient(QSizeF(size), wide);
    QImage image = OpaqueImage(size.width(), size.height(), palette.surroundBottom);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintSurround(painter, palette, QSizeF(size), layout);

    const double corner = h * 0.016;

    // The cover stands in a frame, lit from below where the stars sit.
    QRadialGradient stage(QPointF(layout.cover.center().x(), layout.stars.center().y()),
                          layout.cover.width() * 0.7);
    stage.setColorAt(0, Fade(palette.heading, palette.light ? 0.12 : 0.20));
    stage.setColorAt(1, Fade(palette.heading, 0));
    painter.save();
    painter.translate(0, layout.stars.center().y());
    painter.scale(1, 0.22);
    painter.translate(0, -layout.stars.center().y());
    painter.fillRect(QRectF(0, 0, w, h * 6), stage);
    painter.restore();

    const double margin = h * 0.009;
    QPainterPath coverFrame;
    coverFrame.addRoundedRect(layout.cover.adjusted(-margin, -margin, margin, margin), margin * 0.9,
                              margin * 0.9);
    PaintPanel(painter, palette, coverFrame, h, 0.9);

    // The text block's panel is flush with the left and bottom edges; its right side fades
    // out before the cover, so a long first line of values never runs over an edge.
    const double fadeEnd = layout.cover.left() - margin - w * 0.008;
    const double fadeStart = fadeEnd - w * 0.045;
    QPainterPath textPanel;
    textPanel.addRoundedRect(QRectF(-corner, h * 0.19, fadeEnd + corner * 2, h * 0.81 + corner * 2),
                             corner, corner);
    QImage layer = TransparentImage(size.width(), size.height());
    {
        QPainter panel(&layer);
        panel.setRenderHint(QPainter::Antialiasing);
        PaintPanel(panel, palette, textPanel, h, 1.0);
        panel.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient fade(fadeStart, 0, fadeEnd, 0);
        fade.setColorAt(0, QColor(0, 0, 0, 255));
        fade.setColorAt(1, QColor(0, 0, 0, 0));
        panel.fillRect(QRectF(0, 0, w, h), fade);
    }
    painter.drawImage(0, 0, layer);

    // The picture buttons' plate is flush with the right edge: a strip for the row of
    // buttons and a tab below it for the information and trailer buttons.
    const QRectF& c = layout.controls;
    const double r = corner;
    const double rowBottom = h * 0.19;
    const double tabRight = w * 0.875;
    QPainterPath plate;
    plate.moveTo(c.left(), c.top() + r);
    plate.quadTo(c.left(), c.top(), c.left() + r, c.top());
    plate.lineTo(w + r, c.top());
    plate.lineTo(w + r, rowBottom);
    plate.lineTo(tabRight + r, rowBottom);
    plate.quadTo(tabRight, rowBottom, tabRight, rowBottom + r);
    plate.lineTo(tabRight, c.bottom() - r);
    plate.quadTo(tabRight, c.bottom(), tabRight - r, c.bottom());
    plate.lineTo(c.left() + r, c.bottom());
    plate.quadTo(c.left(), c.bottom(), c.left(), c.bottom() - r);
    plate.closeSubpath();
    PaintPanel(painter, palette, plate, h, 0.8);
    painter.end();

    AddGrain(image, 2, palette.heading.rgb() ^ (wide ? 0x9e37u : 0u));
    return image;
}
