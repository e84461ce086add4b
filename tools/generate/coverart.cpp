/*
 * Draws the cover picture for one disc from a seed and encodes it as a JPEG. RenderCover owns a
 * single Rng that paintBackground, paintShapes and paintText draw from in that order, then takes
 * one more value as the seed for the grain. Because every draw comes from that one stream in a
 * fixed sequence, adding, removing or reordering a draw changes the rest of the cover, including
 * its grain. The grain amplitude is then adjusted over several encodings to bring the file size
 * into the target range.
 */
#include "coverart.h"

#include "rng.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>

namespace {

// The alpha bounds are the caller's, so glows, fills and outlines can each have their own
// translucency; hue, saturation and value come from the same ranges for all of them.
QColor randomColour(Rng& rng, int alphaLow, int alphaHigh) {
    return QColor::fromHsv(rng.range(0, 359), rng.range(40, 255), rng.range(40, 255),
                           rng.range(alphaLow, alphaHigh));
}

// Three stops run from a random x on the top edge to a random x on the bottom edge. The hue moves
// further round the wheel at each stop and wraps modulo 360. The last stop has the lowest value
// range, which tends to make the bottom of the cover darker.
void paintBackground(QPainter& painter, Rng& rng) {
    const int hue = rng.range(0, 359);
    QLinearGradient gradient(QPointF(rng.range(0, kCoverWidth), 0),
                             QPointF(rng.range(0, kCoverWidth), kCoverHeight));
    gradient.setColorAt(0, QColor::fromHsv(hue, rng.range(60, 255), rng.range(140, 255)));
    // The middle stop falls somewhere between 0.30 and 0.70 of the way along the gradient.
    gradient.setColorAt(
        rng.range(30, 70) / 100.0,
        QColor::fromHsv((hue + rng.range(20, 90)) % 360, rng.range(60, 255), rng.range(80, 200)));
    gradient.setColorAt(1, QColor::fromHsv((hue + rng.range(90, 270)) % 360, rng.range(60, 255),
                                           rng.range(10, 110)));
    painter.fillRect(QRect(0, 0, kCoverWidth, kCoverHeight), gradient);
}

// Centres may lie up to 40 pixels outside the cover, so some shapes are cut off at the edges.
// About 30% of shapes get an outline; the rest are drawn without one.
void paintShapes(QPainter& painter, Rng& rng) {
    const int count = rng.range(4, 10);
    for (int i = 0; i < count; ++i) {
        const QPointF centre(rng.range(-40, kCoverWidth + 40), rng.range(-40, kCoverHeight + 40));
        const double size = rng.range(30, 260);
        painter.setPen(rng.chance(0.3) ? QPen(randomColour(rng, 120, 255), rng.range(1, 6))
                                       : QPen(Qt::NoPen));
        switch (rng.below(4)) {
            case 0: {
                // A radial gradient that fades to full transparency at its edge gives a soft glow
                // rather than a hard disc.
                QRadialGradient glow(centre, size);
                glow.setColorAt(0, randomColour(rng, 120, 220));
                glow.setColorAt(1, QColor(0, 0, 0, 0));
                painter.setBrush(glow);
                painter.drawEllipse(centre, size, size);
                break;
            }
            case 1:
                painter.setBrush(randomColour(rng, 50, 170));
                painter.drawEllipse(centre, size, size * rng.range(40, 160) / 100.0);
                break;
            case 2: {
                // save and restore keep the translation and rotation from reaching the shapes
                // drawn after this one.
                painter.save();
                painter.translate(centre);
                painter.rotate(rng.range(0, 89));
                painter.setBrush(randomColour(rng, 50, 170));
                painter.drawRect(QRectF(-size / 2, -size / 4, size, size / 2));
                painter.restore();
                break;
            }
            default: {
                // Each corner is offset up to 130 pixels from the centre on each axis, so the
                // polygon can be irregular or self-crossing.
                QPolygonF polygon;
                const int corners = rng.range(3, 6);
                for (int c = 0; c < corners; ++c)
                    polygon << centre + QPointF(rng.range(-130, 130), rng.range(-130, 130));
                painter.setBrush(randomColour(rng, 50, 170));
                painter.drawPolygon(polygon);
                break;
            }
        }
    }
}

// The title is wrapped and centred in a box 44 pixels narrower than the cover, with its top at a
// random height. A translucent black copy offset by 2 pixels is drawn first as a shadow. The year
// sits centred near the bottom edge.
void paintText(QPainter& painter, const QString& title, int year, Rng& rng) {
    QFont font(rng.chance(0.5) ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans"));
    font.setPixelSize(rng.range(30, 44));
    font.setBold(rng.chance(0.6));
    painter.setFont(font);
    const QRect box(22, rng.range(24, 230), kCoverWidth - 44, 230);
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    painter.setPen(QColor(0, 0, 0, 170));
    painter.drawText(box.translated(2, 2), flags, title);
    // Low saturation and full value keep the title pale enough to read over the background.
    painter.setPen(QColor::fromHsv(rng.range(0, 359), rng.range(0, 60), 255));
    painter.drawText(box, flags, title);

    // The year reuses the title's family but at a fixed, smaller, non-bold size.
    font.setPixelSize(18);
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 220));
    painter.drawText(QRect(0, kCoverHeight - 44, kCoverWidth, 30), Qt::AlignCenter,
                     QString::number(year));
}

// Film-like grain on the brightness: what a scanned cover has, and what gives its JPEG
// the usual size. amplitude is the largest change of a channel.
void addGrain(QImage& image, int amplitude, std::uint64_t seed) {
    Rng rng(seed);
    const int span = 2 * amplitude + 1;
    const int width = image.width(), height = image.height();
    for (int y = 0; y < height; ++y) {
        // The image is Format_RGB32, so each scan line can be read and written as QRgb values.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::uint64_t bits = 0;
        for (int x = 0; x < width; ++x) {
            // One 64-bit draw gives the bytes for eight pixels. A byte b becomes
            // (b*span>>8)-amplitude; with amplitude 7, span is 15, so b=0 gives -7 and b=255 gives
            // 14-7=7.
            if ((x & 7) == 0) bits = rng.next();
            const int delta = static_cast<int>(((bits & 0xFF) * span) >> 8) - amplitude;
            bits >>= 8;
            const QRgb p = line[x];
            // The same delta is added to all three channels, so the grain changes brightness but
            // not hue. Each channel is clamped to 0..255.
            line[x] =
                qRgb(std::clamp(qRed(p) + delta, 0, 255), std::clamp(qGreen(p) + delta, 0, 255),
                     std::clamp(qBlue(p) + delta, 0, 255));
        }
    }
}

QByteArray encode(const QImage& image, int quality) {
    QByteArray bytes;
    // Reserving a little more than the largest target size lets most encodings fit without the
    // array growing.
    bytes.reserve(kCoverMaxBytes + 8 * 1024);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

}  // namespace

QByteArray RenderCover(const QString& title, int year, std::uint64_t seed) {
    Rng rng(seed);
    QImage artwork(kCoverWidth, kCoverHeight, QImage::Format_RGB32);
    {
        // The painter lives only inside this block, so painting has ended before the artwork is
        // copied and its pixels are changed.
        QPainter painter(&artwork);
        painter.setRenderHint(QPainter::Antialiasing);
        paintBackground(painter, rng);
        paintShapes(painter, rng);
        paintText(painter, title, year, rng);
    }
    // The grain seed is taken once, so every attempt below lays the same noise pattern at a
    // different strength and the result stays a function of the arguments.
    const std::uint64_t grainSeed = rng.next();
    // The grain decides most of the size; correct it when the artwork alone is unusually
    // plain or busy. Each step is as deterministic as the first.
    int amplitude = 7;
    QByteArray bytes;
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Each attempt starts from a clean copy so grain from earlier attempts does not build up.
        QImage image = artwork.copy();
        addGrain(image, amplitude, grainSeed);
        bytes = encode(image, 80);
        // Starting at 7: a file that is too small raises the amplitude to 10, then 14. A file that
        // is too large lowers it to 4, never below 0.
        if (bytes.size() < kCoverMinBytes)
            amplitude += 2 + amplitude / 4;
        else if (bytes.size() > kCoverMaxBytes)
            amplitude = std::max(0, amplitude - 2 - amplitude / 4);
        else
            break;
    }
    // The loop stops after eight encodings at most; the bytes returned are those of the last
    // encoding made.
    return bytes;
}
