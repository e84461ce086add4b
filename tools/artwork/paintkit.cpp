/*
 * Helpers for the artwork pictures: colour blending, a blur for glows and shadows, grain, blank
 * canvases and file writers. PaintBlurred draws the shape into a shrunken premultiplied image,
 * runs BoxPass over it three times in each direction and scales the result back onto the caller's
 * painter. SaveJpeg and SavePng convert to a fixed format before the shared writer saves the
 * picture.
 */
#include "paintkit.h"

#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

QColor Mix(const QColor& a, const QColor& b, double t) {
    const auto blend = [t](double x, double y) { return x + (y - x) * t; };
    QColor colour;
    colour.setRgbF(float(blend(a.redF(), b.redF())), float(blend(a.greenF(), b.greenF())),
                   float(blend(a.blueF(), b.blueF())), float(blend(a.alphaF(), b.alphaF())));
    return colour;
}

// Opacity is clamped to 0 to 1 and multiplies the colour's own alpha: opacity 0.5 on a colour at
// alpha 0.5 gives 0.25.
QColor Fade(const QColor& colour, double opacity) {
    QColor faded = colour;
    faded.setAlphaF(float(std::clamp(opacity, 0.0, 1.0) * colour.alphaF()));
    return faded;
}

namespace {

// One pass of a running-sum box blur along rows (or columns) of a premultiplied picture.
void BoxPass(QImage& image, int radius, bool horizontal) {
    const int width = image.width();
    const int height = image.height();
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const int window = 2 * radius + 1;
    // Each line is copied first because pixels are overwritten as the window slides, and the old
    // values are still needed to subtract them.
    std::vector<QRgb> source(length);
    for (int line = 0; line < lines; ++line) {
        const auto pixel = [&](int i) -> QRgb& {
            return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(line))[i]
                              : reinterpret_cast<QRgb*>(image.scanLine(i))[line];
        };
        for (int i = 0; i < length; ++i) source[i] = pixel(i);
        int sum[4] = {0, 0, 0, 0};
        // Positions outside the line add nothing, but the sum is still divided by the full window,
        // so edges fade toward transparent: with radius 2 the first pixel averages three real
        // pixels over five.
        const auto add = [&](int i, int sign) {
            if (i < 0 || i >= length) return;
            const QRgb c = source[i];
            sum[0] += sign * qAlpha(c);
            sum[1] += sign * qRed(c);
            sum[2] += sign * qGreen(c);
            sum[3] += sign * qBlue(c);
        };
        for (int i = -radius; i <= radius; ++i) add(i, 1);
        for (int i = 0; i < length; ++i) {
            // sum[0] holds alpha and goes in qRgba's last argument. After pixel i is written the
            // window moves one place: i+radius+1 enters and i-radius leaves.
            pixel(i) = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
            add(i + radius + 1, 1);
            add(i - radius, -1);
        }
    }
}

}  // namespace

void PaintBlurred(QPainter& painter, const QPainterPath& path, const QBrush& brush, double radius,
                  const QPen& pen) {
    // Shrink so that the blur needs only a few pixels; three box passes approach a
    // Gaussian closely enough for light.
    const double factor = std::max(1.0, radius / 3.0);
    const int smallRadius = std::max(1, int(std::lround(radius / factor)));
    // The area is widened on each side by twice the radius plus the pen width, so the blurred
    // fringe is not cut off.
    const QRectF area =
        path.boundingRect().adjusted(-radius * 2 - pen.widthF(), -radius * 2 - pen.widthF(),
                                     radius * 2 + pen.widthF(), radius * 2 + pen.widthF());
    const QSize smallSize(int(std::ceil(area.width() / factor)) + 2,
                          int(std::ceil(area.height() / factor)) + 2);
    QImage small(smallSize, QImage::Format_ARGB32_Premultiplied);
    small.fill(Qt::transparent);
    {
        QPainter shape(&small);
        shape.setRenderHint(QPainter::Antialiasing);
        // The painter translates first and then scales, so the area's top-left corner lands at the
        // small picture's origin.
        shape.scale(1 / factor, 1 / factor);
        shape.translate(-area.topLeft());
        shape.setPen(pen);
        shape.setBrush(brush);
        shape.drawPath(path);
    }
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(small, smallRadius, true);
        BoxPass(small, smallRadius, false);
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Drawing at smallSize times factor undoes the shrink exactly, and the smooth transform hides
    // the enlarged pixels.
    painter.drawImage(QRectF(area.topLeft(), QSizeF(smallSize) * factor), small);
    painter.restore();
}

// Each pixel's offset is a hash of x, y and the seed, so no generator state is kept and the order
// of visits does not matter.
void AddGrain(QImage& image, int amplitude, std::uint32_t seed) {
    if (amplitude <= 0) return;
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            std::uint32_t h =
                std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
            h = (h ^ (h >> 13)) * 1274126177u;
            h ^= h >> 16;
            // Two uniform draws give a triangular spread: most pixels move little.
            const int n = (int(h & 0xff) + int((h >> 8) & 0xff) - 255) * amplitude / 255;
            const QRgb c = line[x];
            line[x] = qRgba(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                            std::clamp(qBlue(c) + n, 0, 255), qAlpha(c));
        }
    }
}

QImage TransparentImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage OpaqueImage(int width, int height, const QColor& fill) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

namespace {

// A negative quality leaves the writer's default. A failed write returns error number 75 with the
// path and Qt's reason.
Status Save(const QImage& image, const QString& path, const char* format, int quality) {
    QImageWriter writer(path, format);
    if (quality >= 0) writer.setQuality(quality);
    writer.setOptimizedWrite(true);
    if (!writer.write(image))
        return Error{75, QStringLiteral("Cannot write %1: %2").arg(path, writer.errorString())};
    return Status::ok();
}

}  // namespace

Status SaveJpeg(const QImage& image, const QString& path, int quality) {
    return Save(image.convertToFormat(QImage::Format_RGB32), path, "jpg", quality);
}

Status SavePng(const QImage& image, const QString& path) {
    // Straight ARGB32 keeps transparency in the PNG.
    return Save(image.convertToFormat(QImage::Format_ARGB32), path, "png", -1);
}
