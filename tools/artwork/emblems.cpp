/*
 * Paints the pictures that are not buttons: the skin's title band, edge tile and award picture,
 * the filled and empty rating stars, and the logo with its splash variant. Each public painter
 * starts from an opaque or transparent image and layers gradients and paths on it with one
 * QPainter. The logo and the splash both use PaintEmblem, which draws in a unit square mapped onto
 * the box it is given. The logo adds the two-coloured name beneath it through PaintName. The gold
 * constants are shared by the award and the gold gradient.
 */
#include "artwork.h"
#include "paintkit.h"

#include <QConicalGradient>
#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <cmath>

namespace {

const QColor kWhite(255, 255, 255);
const QColor kOrange(255, 128, 0);
const QColor kGoldLight(255, 232, 150);
const QColor kGold(236, 176, 40);
const QColor kGoldDeep(150, 96, 12);

// Bold and unhinted, at a pixel size rounded to a whole number, with letters at 96% of normal
// spacing. PaintName calls this again after shrinking, so both measurements use the same settings.
QFont NameFont(double pixelSize) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(int(std::lround(pixelSize)));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setLetterSpacing(QFont::PercentageSpacing, 96);
    return font;
}

// A gold surface lit from the upper left, across the given span.
QLinearGradient GoldAcross(double left, double right) {
    // The gradient runs horizontally from left to right. It is deep gold at both ends with the
    // light stop 30% of the way in, which puts the highlight on the left.
    QLinearGradient gold(QPointF(left, 0), QPointF(right, 0));
    gold.setColorAt(0, kGoldDeep);
    gold.setColorAt(0.3, kGoldLight);
    gold.setColorAt(0.55, kGold);
    gold.setColorAt(1, kGoldDeep);
    return gold;
}

// Ten points are placed 36° apart, alternating between the outer and the inner radius. The first
// is an outer point straight up at −90°, so the five-pointed star stands upright.
QPainterPath StarPath(QPointF centre, double outer, double inner) {
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double radius = i % 2 == 0 ? outer : inner;
        const QPointF point = centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    return star;
}

// A small four-pointed glint.
void PaintGlint(QPainter& painter, QPointF centre, double size, const QColor& colour) {
    // Each side is a quadratic curve whose control point is the centre, so the four tips are
    // joined by concave sides rather than straight edges.
    QPainterPath glint;
    glint.moveTo(centre + QPointF(0, -size));
    glint.quadTo(centre, centre + QPointF(size, 0));
    glint.quadTo(centre, centre + QPointF(0, size));
    glint.quadTo(centre, centre + QPointF(-size, 0));
    glint.quadTo(centre, centre + QPointF(0, -size));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(glint);
}

// The emblem of the logo in the unit square: cases standing on a shelf, a disc leaning
// against them.
void PaintEmblem(QPainter& painter, const QRectF& box) {
    // After this scale every coordinate below is a fraction of the box, pen widths included. A box
    // that is not square stretches the emblem, and the save/restore keeps the transform from
    // reaching the caller.
    painter.save();
    painter.translate(box.topLeft());
    painter.scale(box.width(), box.height());

    const double shelfTop = 0.80;
    // Each case stands on the shelf, with its top at shelfTop minus its height. Its gradient runs
    // left to right across the spine.
    struct Case {
        double left, width, height;
        QColor top, bottom;
    };
    // The cases cover x 0.10 to 0.52. The disc, centred at 0.73 with radius 0.255, starts at 0.475
    // and is drawn after them, so it overlaps the third case.
    const Case cases[] = {
        {0.10, 0.13, 0.60, QColor(255, 150, 40), QColor(200, 86, 0)},
        {0.245, 0.13, 0.70, QColor(250, 250, 250), QColor(170, 170, 175)},
        {0.39, 0.13, 0.54, QColor(255, 120, 20), QColor(170, 60, 0)},
    };
    for (const Case& c : cases) {
        const QRectF rect(c.left, shelfTop - c.height, c.width, c.height);
        QLinearGradient body(rect.topLeft(), rect.topRight());
        body.setColorAt(0, c.top);
        body.setColorAt(1, c.bottom);
        painter.setPen(QPen(QColor(0, 0, 0, 110), 0.008));
        painter.setBrush(body);
        painter.drawRoundedRect(rect, 0.018, 0.018);
        // Label bands on the spine.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 60));
        painter.drawRect(QRectF(rect.left() + 0.02, rect.top() + 0.07, rect.width() - 0.04, 0.035));
        painter.drawRect(
            QRectF(rect.left() + 0.02, rect.bottom() - 0.11, rect.width() - 0.04, 0.02));
    }

    // The disc leans on the last case.
    const QPointF centre(0.73, shelfTop - 0.255);
    // The centre is one radius above shelfTop, so the disc's bottom just meets the top of the
    // board.
    const double radius = 0.255;
    // The conical gradient starts at 30° and ends on the colour it began with, so no seam shows
    // where 1.0 meets 0.0.
    QConicalGradient sheen(centre, 30);
    sheen.setColorAt(0.0, QColor(235, 235, 240));
    sheen.setColorAt(0.12, QColor(160, 205, 255));
    sheen.setColorAt(0.25, QColor(250, 250, 250));
    sheen.setColorAt(0.38, QColor(255, 190, 120));
    sheen.setColorAt(0.5, QColor(200, 200, 210));
    sheen.setColorAt(0.62, QColor(170, 240, 200));
    sheen.setColorAt(0.75, QColor(250, 250, 250));
    sheen.setColorAt(0.88, QColor(230, 170, 255));
    sheen.setColorAt(1.0, QColor(235, 235, 240));
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    disc.addEllipse(centre, radius * 0.16, radius * 0.16);  // the hole, by the odd-even rule
    painter.setPen(QPen(QColor(90, 90, 100), 0.008));
    painter.setBrush(sheen);
    painter.drawPath(disc);
    painter.setPen(QPen(QColor(255, 255, 255, 150), 0.01));
    painter.setBrush(Qt::NoBrush);
    // A thin, translucent white ring at 36% of the radius is drawn round the hole.
    painter.drawEllipse(centre, radius * 0.36, radius * 0.36);

    // The shelf board.
    const QRectF board(0.02, shelfTop, 0.96, 0.075);
    // The board is painted last, so it lies over the bottom edges of the cases and the disc, which
    // all end at shelfTop.
    QLinearGradient wood(board.topLeft(), board.bottomLeft());
    wood.setColorAt(0, QColor(255, 160, 50));
    wood.setColorAt(1, QColor(190, 80, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(wood);
    painter.drawRoundedRect(board, 0.02, 0.02);
    painter.restore();
}

// "Shelvio", the last three letters in the accent colour, with its baseline at base, at
// most maxWidth wide.
void PaintName(QPainter& painter, QPointF base, double pixelSize, double maxWidth, bool centred) {
    // The word is built from two paths. The second starts at the first part's advance, so the two
    // colours join as a single word.
    const QString first = QStringLiteral("Shel");
    const QString second = QStringLiteral("vio");
    QFont font = NameFont(pixelSize);
    const double natural = QFontMetricsF(font).horizontalAdvance(first + second);
    // If the word is wider than maxWidth, the pixel size is scaled by the ratio. A 300-pixel word
    // with a maxWidth of 230 shrinks by 230/300. NameFont rounds to whole pixels, so the result
    // can still differ slightly from maxWidth.
    if (natural > maxWidth) {
        pixelSize *= maxWidth / natural;
        font = NameFont(pixelSize);
    }
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(first + second);
    // When centred, base's x marks the middle of the measured word rather than its left end.
    QPointF at = centred ? base - QPointF(width / 2, 0) : base;
    QPainterPath text;
    text.addText(at, font, first);
    QPainterPath accent;
    accent.addText(at + QPointF(metrics.horizontalAdvance(first), 0), font, second);
    // The shadow uses the union of both parts, moved down by 4% of the final size with a blur of
    // 6%. It is drawn before the letters so they sit on top of it.
    PaintBlurred(painter, text.united(accent).translated(0, pixelSize * 0.04), QColor(0, 0, 0, 160),
                 pixelSize * 0.06);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kWhite);
    painter.drawPath(text);
    painter.setBrush(kOrange);
    painter.drawPath(accent);
}

}  // namespace

QImage PaintTitleBand(const SkinPalette& palette, QSize size) {
    const double w = size.width();
    const double h = size.height();
    QImage image = OpaqueImage(size.width(), size.height(), palette.back);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 0, h);
    // Light skins brighten the top toward white. Dark skins lift the top slightly toward the text
    // colour and pull the bottom toward the background.
    if (palette.light) {
        band.setColorAt(0, Mix(palette.surroundTop, kWhite, 0.5));
        band.setColorAt(1, palette.surroundBottom);
    } else {
        band.setColorAt(0, Mix(palette.surroundTop, palette.text, 0.10));
        band.setColorAt(1, Mix(palette.surroundBottom, palette.back, 0.3));
    }
    painter.fillRect(QRectF(0, 0, w, h), band);
    // The accent glows at the left end only; from the middle on the band is uniform.
    QRadialGradient glow(QPointF(0, h * 0.5), w * 0.45);
    glow.setColorAt(0, Fade(palette.heading, palette.light ? 0.22 : 0.35));
    glow.setColorAt(1, Fade(palette.heading, 0));
    // The round glow is squashed vertically about the band's middle. For an 800×40 band the scale
    // factor is 40/360 × 1.6, which turns the radius of 360 across into 64 downward. The fill
    // rectangle is 40 band heights tall in unscaled units, so it still covers the band after
    // scaling. Only the left half of the band is filled.
    painter.save();
    painter.translate(0, h * 0.5);
    painter.scale(1, h / (w * 0.45) * 1.6);
    painter.translate(0, -h * 0.5);
    painter.fillRect(QRectF(0, -h * 20, w * 0.5, h * 40), glow);
    painter.restore();
    // A highlight line along the top, at least 1 pixel thick, and an accent line along the bottom,
    // at least 2 pixels. For a 40-pixel band these come out at exactly 1 and 2.
    painter.fillRect(QRectF(0, 0, w, std::max(1.0, h / 40)),
                     Fade(kWhite, palette.light ? 0.8 : 0.12));
    painter.fillRect(QRectF(0, h - std::max(2.0, h / 20), w, std::max(2.0, h / 20)),
                     Mix(palette.heading, palette.back, 0.15));
    return image;
}

QImage PaintEdgeTile(const SkinPalette& palette, QSize size) {
    const double w = size.width();
    const double h = size.height();
    QImage image = OpaqueImage(size.width(), size.height(), palette.back);
    QPainter painter(&image);
    // No lines of its own: the picture may be stretched over a whole window with only a
    // few pixels of its rim showing, or cut and repeated along the edges.
    QLinearGradient field(0, 0, w, h);
    // The field runs diagonally from the top left to the bottom right. It fades from a strong
    // accent mix at the corner to a weak one, and light skins use the higher weights.
    field.setColorAt(0, Mix(palette.back, palette.heading, palette.light ? 0.62 : 0.58));
    field.setColorAt(0.5, Mix(palette.back, palette.heading, palette.light ? 0.42 : 0.36));
    field.setColorAt(1, Mix(palette.back, palette.heading, palette.light ? 0.30 : 0.22));
    painter.fillRect(QRectF(0, 0, w, h), field);
    // The sheen runs from the bottom left to the top right and is clear outside 35–65% of that
    // line, which leaves one soft diagonal band across the middle.
    QLinearGradient sheen(0, h, w, 0);
    sheen.setColorAt(0.35, Fade(kWhite, 0));
    sheen.setColorAt(0.5, Fade(kWhite, palette.light ? 0.25 : 0.10));
    sheen.setColorAt(0.65, Fade(kWhite, 0));
    painter.fillRect(QRectF(0, 0, w, h), sheen);
    return image;
}

QImage PaintAward(const SkinPalette& palette, QSize size) {
    const double w = size.width();
    const double h = size.height();
    QImage image = OpaqueImage(size.width(), size.height(), palette.back);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const double cx = w * 0.5;
    const double s = h * 0.56;  // height of the statuette with its base
    const double top = h * 0.075;
    // at maps statuette coordinates to pixels: x is measured from the centre line, and both axes
    // are in units of s. On the 206×490 picture, s = 274.4 and top = 36.75, so at(0, 0.5) is (103,
    // 173.95).
    const auto at = [&](double x, double y) { return QPointF(cx + x * s, top + y * s); };

    QRadialGradient glow(at(0, 0.42), w * 0.62);
    glow.setColorAt(0, Fade(kGold, palette.light ? 0.30 : 0.32));
    glow.setColorAt(0.5, Fade(kGold, palette.light ? 0.10 : 0.10));
    glow.setColorAt(1, Fade(kGold, 0));
    painter.fillRect(QRectF(0, 0, w, h), glow);

    // The wreath: two branches of leaves from the base up to the shoulders.
    const QPointF wreathCentre = at(0, 0.46);
    // The wreath follows an ellipse round a point just below the statuette's middle, with a
    // horizontal radius of 0.40 of the width and a vertical radius of 0.46 s.
    const double rx = w * 0.40;
    const double ry = s * 0.46;
    for (int side = -1; side <= 1; side += 2) {
        // Leaves sit from 28° to 149.5° measured from straight down, 13.5° apart, so they climb
        // from below the ellipse centre to above it. The sine sets the side and the cosine sets
        // the height.
        for (int leaf = 0; leaf < 10; ++leaf) {
            // Angles measured from straight down, going up the side.
            const double a = qDegreesToRadians(28.0 + leaf * 13.5);
            const QPointF p(wreathCentre.x() + side * std::sin(a) * rx,
                            wreathCentre.y() + std::cos(a) * ry);
            // tangent is the ellipse's direction at the leaf, in degrees. Each leaf of a pair is
            // then turned 34° to one side of it, and the turn is mirrored between the two
            // branches.
            const double tangent =
                qRadiansToDegrees(std::atan2(-std::sin(a) * ry, side * std::cos(a) * rx));
            // Leaves shorten by 0.003 of the width at each step, from 0.085w at the bottom to
            // 0.058w at the top.
            const double leafLength = w * (0.085 - leaf * 0.003);
            for (int pair = -1; pair <= 1; pair += 2) {
                painter.save();
                painter.translate(p);
                painter.rotate(tangent + pair * 34 * side);
                QLinearGradient leafGold(QPointF(0, -leafLength * 0.2),
                                         QPointF(0, leafLength * 0.2));
                leafGold.setColorAt(0, kGoldLight);
                leafGold.setColorAt(1, kGoldDeep);
                painter.setPen(palette.light ? QPen(kGoldDeep, 0.8) : QPen(Qt::NoPen));
                painter.setBrush(leafGold);
                // Each ellipse starts at the rotated origin, so every leaf grows outward from its
                // point on the branch.
                painter.drawEllipse(QPointF(leafLength * 0.5, 0), leafLength * 0.5,
                                    leafLength * 0.17);
                painter.restore();
            }
        }
        // The stem of the branch.
        QPainterPath stem;
        // The stem spans 22° to 162° in 7° steps, reaching a little past the lowest and highest
        // leaves.
        for (int i = 0; i <= 20; ++i) {
            const double a = qDegreesToRadians(22.0 + i * 7.0);
            const QPointF p(wreathCentre.x() + side * std::sin(a) * rx,
                            wreathCentre.y() + std::cos(a) * ry);
            if (i == 0)
                stem.moveTo(p);
            else
                stem.lineTo(p);
        }
        painter.setPen(QPen(kGoldDeep, std::max(1.5, w * 0.012), Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(stem);
    }

    // The statuette: a figure with its arms folded over a sword, on a stepped base.
    QPainterPath figure;
    // The body is a single closed outline: down the left side, then up the right through mirrored
    // control points. The head is a separate ellipse in the same path.
    figure.moveTo(at(-0.028, 0.085));
    figure.cubicTo(at(-0.04, 0.10), at(-0.085, 0.105), at(-0.098, 0.13));
    figure.cubicTo(at(-0.108, 0.16), at(-0.10, 0.22), at(-0.088, 0.30));
    figure.cubicTo(at(-0.08, 0.36), at(-0.062, 0.42), at(-0.058, 0.50));
    figure.cubicTo(at(-0.055, 0.57), at(-0.05, 0.63), at(-0.058, 0.685));
    figure.lineTo(at(0.058, 0.685));
    figure.cubicTo(at(0.05, 0.63), at(0.055, 0.57), at(0.058, 0.50));
    figure.cubicTo(at(0.062, 0.42), at(0.08, 0.36), at(0.088, 0.30));
    figure.cubicTo(at(0.10, 0.22), at(0.108, 0.16), at(0.098, 0.13));
    figure.cubicTo(at(0.085, 0.105), at(0.04, 0.10), at(0.028, 0.085));
    figure.closeSubpath();
    figure.addEllipse(at(0, 0.048), s * 0.036, s * 0.043);

    QPainterPath base;
    base.addRoundedRect(QRectF(at(-0.085, 0.685), at(0.085, 0.725)), s * 0.01, s * 0.01);
    base.addRoundedRect(QRectF(at(-0.065, 0.725), at(0.065, 0.86)), s * 0.008, s * 0.008);
    base.addRoundedRect(QRectF(at(-0.12, 0.86), at(0.12, 0.93)), s * 0.012, s * 0.012);
    // The union gives the shadow, the fill, the rim and the clip a single outline with no inner
    // edges between the figure and the base.
    const QPainterPath statuette = figure.united(base);

    // The shadow is moved right and down by about 1% of s and passed to PaintBlurred before the
    // statuette is filled.
    PaintBlurred(painter, statuette.translated(s * 0.01, s * 0.012),
                 palette.light ? QColor(80, 50, 10, 90) : QColor(0, 0, 0, 200), s * 0.02);
    painter.setPen(
        QPen(palette.light ? kGoldDeep.darker(140) : kGoldDeep, std::max(1.0, w * 0.008)));
    // The gold spans ±0.12 s about the centre line, the width of the base's widest step, so the
    // whole statuette lies within one sweep of the gradient.
    painter.setBrush(GoldAcross(cx - s * 0.12, cx + s * 0.12));
    painter.drawPath(statuette);

    // Folded arms, the sword and the bands of the base, in a deeper gold.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(
        QPen(Fade(kGoldDeep, 0.9), std::max(1.0, s * 0.008), Qt::SolidLine, Qt::RoundCap));
    QPainterPath arms;
    arms.moveTo(at(-0.09, 0.20));
    arms.quadTo(at(-0.03, 0.245), at(0.0, 0.235));
    arms.moveTo(at(0.09, 0.20));
    arms.quadTo(at(0.03, 0.245), at(0.0, 0.235));
    painter.drawPath(arms);
    painter.drawLine(at(0, 0.245), at(0, 0.66));
    painter.drawLine(at(-0.052, 0.44), at(0.052, 0.44));
    painter.drawLine(at(-0.065, 0.76), at(0.065, 0.76));
    painter.drawLine(at(-0.065, 0.825), at(0.065, 0.825));

    // The gloss on the figure's lit side.
    painter.save();
    // The shine is clipped to the statuette and covers only its left half. It peaks 55% of the way
    // from x −0.12 s to 0.02 s.
    painter.setClipPath(statuette);
    QLinearGradient shine(at(-0.12, 0), at(0.02, 0));
    shine.setColorAt(0, Fade(kWhite, 0));
    shine.setColorAt(0.55, Fade(kWhite, 0.35));
    shine.setColorAt(1, Fade(kWhite, 0));
    painter.fillRect(QRectF(at(-0.12, 0), at(0.0, 0.95)), shine);
    painter.restore();

    // The glints are drawn last, over everything else, at three sizes that get smaller and fainter
    // down the picture.
    PaintGlint(painter, at(0.075, 0.02), s * 0.035, Fade(kGoldLight, 0.95));
    PaintGlint(painter, at(-0.13, 0.30), s * 0.022, Fade(kGoldLight, 0.75));
    PaintGlint(painter, at(0.12, 0.58), s * 0.018, Fade(kGoldLight, 0.6));
    return image;
}

QImage PaintStar(bool filled, QSize size) {
    QImage image = TransparentImage(size.width(), size.height());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(size.width(), size.height());
    // The centre is moved down by 3.5% of the side, because the star reaches a full radius upward
    // but only about 0.81 of it downward. On a 64-pixel picture the radii are 29.44 and about
    // 13.84.
    const QPointF centre(size.width() / 2.0, size.height() / 2.0 + side * 0.035);
    const double outer = side * 0.46;
    const QPainterPath star = StarPath(centre, outer, outer * 0.47);
    // The outline is 3.5% of the side but at least 1.5 pixels, which is 2.24 on a 64-pixel star.
    const double line = std::max(1.5, side * 0.035);
    if (filled) {
        // The body's bright centre is moved up and to the left of the star's centre, so the star
        // looks lit from the upper left.
        QRadialGradient body(centre - QPointF(outer * 0.25, outer * 0.35), outer * 1.15);
        body.setColorAt(0, QColor(255, 245, 180));
        body.setColorAt(0.45, QColor(252, 200, 50));
        body.setColorAt(1, QColor(215, 130, 10));
        QPen pen(QColor(130, 78, 0), line);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(body);
        painter.drawPath(star);
        painter.save();
        painter.setClipPath(star);
        QLinearGradient gloss(QPointF(0, centre.y() - outer), QPointF(0, centre.y()));
        gloss.setColorAt(0, QColor(255, 255, 255, 120));
        gloss.setColorAt(1, QColor(255, 255, 255, 0));
        // The gloss fades from the top tip down to the centre, and the clip keeps it inside the
        // star.
        painter.fillRect(QRectF(0, 0, size.width(), centre.y() - outer * 0.05), gloss);
        painter.restore();
    } else {
        // Mid grey reads on the dark skins and on the light one alike.
        QPen pen(QColor(118, 118, 118), line);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        // The empty star gets a faint translucent fill, so its inside still shows a little on the
        // transparent image.
        painter.setBrush(QColor(128, 128, 128, 70));
        painter.drawPath(star);
    }
    return image;
}

QImage PaintLogo(QSize size) {
    const double w = size.width();
    const double h = size.height();
    // The base colour is covered straight away by the tile gradient. The orange glow then
    // brightens the area behind the emblem.
    QImage image = OpaqueImage(size.width(), size.height(), QColor(10, 8, 7));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient tile(0, 0, 0, h);
    tile.setColorAt(0, QColor(46, 36, 30));
    tile.setColorAt(1, QColor(8, 6, 5));
    painter.fillRect(QRectF(0, 0, w, h), tile);
    QRadialGradient light(QPointF(w * 0.5, h * 0.42), w * 0.55);
    light.setColorAt(0, Fade(kOrange, 0.30));
    light.setColorAt(1, Fade(kOrange, 0));
    painter.fillRect(QRectF(0, 0, w, h), light);
    // The emblem takes a 68% × 62% box in the upper part of the picture. The name's baseline sits
    // at 89% of the height, centred, and the name is at most 90% of the width.
    PaintEmblem(painter, QRectF(w * 0.16, h * 0.07, w * 0.68, h * 0.62));
    PaintName(painter, QPointF(w * 0.5, h * 0.89), h * 0.20, w * 0.9, true);
    return image;
}

QImage PaintSplashLogo(QSize size) {
    const double w = size.width();
    const double h = size.height();
    QImage image = TransparentImage(size.width(), size.height());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The splash shows the emblem alone, on a transparent background with a 4% margin on every
    // side.
    PaintEmblem(painter, QRectF(w * 0.04, h * 0.04, w * 0.92, h * 0.92));
    return image;
}
