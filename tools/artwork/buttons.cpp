/*
 * Paints the skin's button pictures: the wide command button, the symbol buttons and the menu
 * button, each in a plain state and a lit state. Every public painter starts from an opaque image
 * in the skin background and builds a face path. It then takes a FaceStyle from Style, or from
 * BeaconStyle for the lit trailer button, and hands both to PaintFace, which draws the glow or
 * shadow, the body, the gloss and the rim in that order. Symbol buttons then draw their mark with
 * DrawSymbol in a unit coordinate system scaled to the face. The menu button draws a disc and a
 * caption instead.
 */
#include "artwork.h"
#include "paintkit.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {

// How a button's face is coloured, normal or lit.
struct FaceStyle {
    // top and bottom are the two ends of the body gradient, which runs from the face's top edge to
    // its bottom edge.
    QColor top;
    QColor bottom;
    // rim colours the outline stroke. symbol colours the mark, the menu disc and the menu caption.
    QColor rim;
    QColor symbol;
    QColor glow;  // transparent when the face does not glow
};

const QColor kWhite(255, 255, 255);

// Four cases, chosen by the light flag and the lit flag. Lit faces get a non-transparent glow, so
// PaintFace draws a halo for them. Unlit faces get a transparent glow: on light skins that leads
// to a drop shadow, and on dark skins to neither. On dark skins the lit top mixes the accent in at
// weight 0.40, against 0.06 when unlit.
FaceStyle Style(const SkinPalette& p, bool lit) {
    if (p.light) {
        if (!lit)
            return {Mix(p.back, p.text, 0.01), Mix(p.back, p.text, 0.13), Fade(p.heading, 0.55),
                    Mix(p.text, p.back, 0.2), QColor(Qt::transparent)};
        return {Mix(p.back, p.heading, 0.05), Mix(p.back, p.heading, 0.24), p.heading,
                Mix(p.heading, p.text, 0.1), Fade(p.heading, 0.55)};
    }
    if (!lit)
        return {Mix(Mix(p.back, p.text, 0.20), p.heading, 0.06), Mix(p.back, p.text, 0.05),
                Fade(p.heading, 0.50), Mix(p.text, p.back, 0.18), QColor(Qt::transparent)};
    return {Mix(Mix(p.back, p.text, 0.22), p.heading, 0.40),
            Mix(Mix(p.back, p.text, 0.05), p.heading, 0.16), Mix(p.heading, kWhite, 0.2),
            Mix(p.heading, kWhite, 0.45), Fade(p.heading, 0.8)};
}

// The trailer button's lit face is filled with the accent colour, so that a disc with a
// trailer shows it from across the room.
FaceStyle BeaconStyle(const SkinPalette& p) {
    // Both branches return white for the symbol and a glow that is not transparent, so PaintFace
    // always draws the halo behind the lit trailer button.
    if (p.light)
        return {Mix(p.heading, kWhite, 0.25), Mix(p.heading, p.text, 0.15),
                Mix(p.heading, p.text, 0.3), kWhite, Fade(p.heading, 0.6)};
    return {Mix(p.heading, kWhite, 0.25), Mix(p.heading, p.back, 0.35), Mix(p.heading, kWhite, 0.5),
            kWhite, Fade(p.heading, 0.9)};
}

// Face of a button: glow when lit, body gradient, a gloss over its upper half and a rim.
void PaintFace(QPainter& painter, const SkinPalette& palette, const QPainterPath& face,
               const FaceStyle& style, double rimWidth, double glowRadius) {
    const QRectF bounds = face.boundingRect();
    // The glow is the face outline stroked at 1.5 rim widths and passed to PaintBlurred. The
    // light-skin shadow is the face moved down by 0.6 rim widths and filled with a translucent
    // warm brown.
    if (style.glow.alpha() > 0) {
        PaintBlurred(painter, face, Qt::NoBrush, glowRadius, QPen(style.glow, rimWidth * 1.5));
    } else if (palette.light) {
        PaintBlurred(painter, face.translated(0, rimWidth * 0.6), QColor(60, 45, 30, 60), rimWidth);
    }
    QLinearGradient body(bounds.topLeft(), bounds.bottomLeft());
    body.setColorAt(0, style.top);
    body.setColorAt(1, style.bottom);
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawPath(face);

    // The save/restore pair limits the clip to the face, so the gloss and the inner glow stay
    // inside it. The rim below is drawn after the restore and is not clipped.
    painter.save();
    painter.setClipPath(face);
    QLinearGradient gloss(bounds.topLeft(), QPointF(bounds.left(), bounds.center().y()));
    gloss.setColorAt(0, Fade(kWhite, palette.light ? 0.6 : 0.14));
    gloss.setColorAt(1, Fade(kWhite, 0));
    // The gloss covers only the top half of the bounds and fades to clear at the vertical centre.
    // Its Fade strength is 0.6 on light skins and 0.14 on dark ones.
    painter.fillRect(QRectF(bounds.topLeft(), QSizeF(bounds.width(), bounds.height() / 2)), gloss);
    if (style.glow.alpha() > 0) {
        // Light from inside the rim.
        PaintBlurred(painter, face, Qt::NoBrush, glowRadius * 0.7,
                     QPen(Fade(style.glow, 0.6), rimWidth * 2));
    }
    painter.restore();

    // The rim is stroked last, so it lies over the body, the gloss and the inner glow.
    painter.setPen(QPen(style.rim, rimWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(face);
}

QPainterPath RoundedFace(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPen SymbolPen(const QColor& colour, double width) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Symbols are drawn in a square of side 1 round the origin's centre, scaled by the caller.
void DrawSymbol(QPainter& painter, ButtonSymbol symbol, const QColor& colour, bool lit) {
    // All lengths here are in the caller's unit. On a 64×64 symbol button the inset is 7.04 and
    // the face is 49.92 pixels across, so a stroke of 0.09 becomes about 4.5 pixels.
    const double stroke = 0.09;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(SymbolPen(colour, stroke));
    switch (symbol) {
        case ButtonSymbol::Find: {
            painter.drawEllipse(QPointF(-0.08, -0.08), 0.22, 0.22);
            painter.setPen(SymbolPen(colour, stroke * 1.6));
            painter.drawLine(QPointF(0.09, 0.09), QPointF(0.28, 0.28));
            painter.setPen(SymbolPen(Fade(colour, 0.5), stroke * 0.5));
            // drawArc takes angles in sixteenths of a degree. This draws a half-faded highlight
            // from 100° through 70° on a circle of radius 0.14 inside the lens.
            painter.drawArc(QRectF(-0.22, -0.22, 0.28, 0.28), 100 * 16, 70 * 16);
            break;
        }
        case ButtonSymbol::Insert: {
            // An arrow going down into a tray.
            QPainterPath tray;
            tray.moveTo(-0.32, 0.06);
            tray.lineTo(-0.32, 0.30);
            tray.lineTo(0.32, 0.30);
            tray.lineTo(0.32, 0.06);
            painter.drawPath(tray);
            painter.drawLine(QPointF(0, -0.34), QPointF(0, 0.12));
            QPainterPath head;
            head.moveTo(-0.15, -0.03);
            head.lineTo(0, 0.13);
            head.lineTo(0.15, -0.03);
            painter.drawPath(head);
            break;
        }
        case ButtonSymbol::Paste: {
            // A clipboard with a written sheet on it.
            painter.drawRoundedRect(QRectF(-0.27, -0.28, 0.54, 0.62), 0.06, 0.06);
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            // The clip is a filled block straddling the board's top edge at −0.28, so it overlaps
            // the outline there.
            painter.drawRoundedRect(QRectF(-0.13, -0.36, 0.26, 0.14), 0.04, 0.04);
            painter.setPen(SymbolPen(Fade(colour, 0.75), stroke * 0.6));
            for (int line = 0; line < 3; ++line) {
                const double y = -0.07 + line * 0.11;
                // The third line stops at 0.04 instead of 0.14, so it reads as a short last line
                // of text.
                painter.drawLine(QPointF(-0.14, y), QPointF(line == 2 ? 0.04 : 0.14, y));
            }
            break;
        }
        case ButtonSymbol::Previous:
        case ButtonSymbol::Next: {
            // dir mirrors the chevron. Next puts its tip at +0.14 on the right, and Previous puts
            // it at −0.14 on the left.
            const double dir = symbol == ButtonSymbol::Next ? 1 : -1;
            painter.setPen(SymbolPen(colour, stroke * 1.5));
            QPainterPath chevron;
            chevron.moveTo(-0.10 * dir, -0.26);
            chevron.lineTo(0.14 * dir, 0);
            chevron.lineTo(-0.10 * dir, 0.26);
            painter.drawPath(chevron);
            break;
        }
        // Drawn filled with no pen: a dot above a stem that has a flag at the top left and a foot
        // at the bottom.
        case ButtonSymbol::Info: {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(QPointF(0, -0.22), 0.075, 0.075);
            QPainterPath stem;
            stem.moveTo(-0.12, -0.07);
            stem.lineTo(0.055, -0.07);
            stem.lineTo(0.055, 0.21);
            stem.lineTo(0.12, 0.21);
            stem.lineTo(0.12, 0.29);
            stem.lineTo(-0.12, 0.29);
            stem.lineTo(-0.12, 0.21);
            stem.lineTo(-0.055, 0.21);
            stem.lineTo(-0.055, 0.01);
            stem.lineTo(-0.12, 0.01);
            stem.closeSubpath();
            painter.drawPath(stem);
            break;
        }
        case ButtonSymbol::Trailer: {
            // A strip of film with a play mark on it.
            const QRectF film(-0.36, -0.28, 0.72, 0.56);
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            // The picture window and the perforations are holes by the odd-even rule.
            QPainterPath strip;
            strip.addRoundedRect(film, 0.05, 0.05);
            strip.addRect(QRectF(-0.27, -0.15, 0.54, 0.30));
            // Five holes per row, 0.135 apart starting at x = −0.29. The last hole runs from 0.25
            // to 0.32, inside the film's right edge at 0.36.
            for (int hole = 0; hole < 5; ++hole) {
                const double x = -0.29 + hole * 0.135;
                strip.addRect(QRectF(x, -0.245, 0.07, 0.055));
                strip.addRect(QRectF(x, 0.19, 0.07, 0.055));
            }
            painter.drawPath(strip);
            QPainterPath play;
            play.moveTo(-0.07, -0.11);
            play.lineTo(0.12, 0);
            play.lineTo(-0.07, 0.11);
            play.closeSubpath();
            // The play mark sits inside the cut-out window. When unlit, both its fill and its thin
            // outline use the colour faded by 0.9.
            painter.setBrush(lit ? colour : Fade(colour, 0.9));
            painter.setPen(SymbolPen(lit ? colour : Fade(colour, 0.9), 0.03));
            painter.drawPath(play);
            break;
        }
    }
}

}  // namespace

// The face is inset by 6% of the height on every side, and the same inset is passed as the glow
// radius. For the 240×64 picture that gives a 3.84-pixel inset, a rim of max(2, 2.88) = 2.88 and a
// corner radius of 10.24.
QImage PaintCommandButton(const SkinPalette& palette, QSize size, bool lit) {
    QImage image = OpaqueImage(size.width(), size.height(), palette.back);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double h = size.height();
    const double inset = h * 0.06;
    const QRectF faceRect =
        QRectF(QPointF(0, 0), QSizeF(size)).adjusted(inset, inset, -inset, -inset);
    const QPainterPath face = RoundedFace(faceRect, h * 0.16);
    FaceStyle style = Style(palette, lit);
    if (lit && !palette.light) {
        // The caption is drawn in the text colour: keep the lit face dark enough for it.
        style.top = Mix(Mix(palette.back, palette.text, 0.16), palette.heading, 0.36);
        style.bottom = Mix(Mix(palette.back, palette.text, 0.04), palette.heading, 0.14);
    }
    PaintFace(painter, palette, face, style, std::max(2.0, h * 0.045), inset);
    return image;
}

QImage PaintSymbolButton(const SkinPalette& palette, ButtonSymbol symbol, QSize size, bool lit) {
    QImage image = OpaqueImage(size.width(), size.height(), palette.back);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = size.width();
    const double h = size.height();
    // The inset and the symbol scale follow the shorter side. A 124×92 picture gets an inset of
    // 10.12 and a 103.76×71.76 face, and 71.76 becomes the symbol unit.
    const double inset = std::min(w, h) * 0.11;
    const QRectF faceRect(inset, inset, w - 2 * inset, h - 2 * inset);
    // Only the information button has an elliptical face. The others are rounded rectangles whose
    // radius is 24% of the face's shorter side.
    const bool round = symbol == ButtonSymbol::Info;
    QPainterPath face;
    if (round)
        face.addEllipse(faceRect);
    else
        face = RoundedFace(faceRect, std::min(faceRect.width(), faceRect.height()) * 0.24);
    const FaceStyle style =
        symbol == ButtonSymbol::Trailer && lit ? BeaconStyle(palette) : Style(palette, lit);
    PaintFace(painter, palette, face, style, std::max(2.0, std::min(w, h) * 0.035), inset * 0.45);

    QColor symbolColour = style.symbol;
    // Only the unlit trailer symbol is mixed 30% toward the background, so it looks dimmer than
    // the other unlit symbols.
    if (symbol == ButtonSymbol::Trailer && !lit)
        symbolColour = Mix(style.symbol, palette.back, 0.3);
    painter.save();
    painter.translate(faceRect.center());
    const double scale = std::min(faceRect.width(), faceRect.height());
    // Chevrons are scaled 5% larger than the other symbols. Every symbol is centred on the face.
    if (symbol == ButtonSymbol::Previous || symbol == ButtonSymbol::Next)
        painter.scale(scale * 1.05, scale * 1.05);
    else
        painter.scale(scale, scale);
    DrawSymbol(painter, symbol, symbolColour, lit);
    painter.restore();
    return image;
}

QImage PaintMenuButton(const SkinPalette& palette, QSize size, bool lit) {
    QImage image = OpaqueImage(size.width(), size.height(), palette.back);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double w = size.width();
    const double h = size.height();
    const double inset = h * 0.11;
    const QRectF faceRect(inset, inset, w - 2 * inset, h - 2 * inset);
    // A corner radius of half the face height gives the face fully round ends.
    const QPainterPath face = RoundedFace(faceRect, faceRect.height() / 2);
    const FaceStyle style = Style(palette, lit);
    PaintFace(painter, palette, face, style, std::max(2.0, h * 0.04), inset * 0.45);

    // A small disc before the words.
    const double discRadius = faceRect.height() * 0.28;
    // On the 436×88 picture the face is 68.64 high, so the disc centre sits 42.56 pixels in from
    // the face's left edge and the disc radius is 19.22.
    const QPointF discCentre(faceRect.left() + faceRect.height() * 0.62, faceRect.center().y());
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.symbol);
    // QPainterPath fills by the odd-even rule by default, so the inner circle added below becomes
    // a hole that shows the face.
    QPainterPath disc;
    disc.addEllipse(discCentre, discRadius, discRadius);
    disc.addEllipse(discCentre, discRadius * 0.26, discRadius * 0.26);  // the hole
    painter.drawPath(disc);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // The caption is half the face height, rounded to whole pixels. For the 436×88 picture that is
    // lround(34.32) = 34.
    font.setPixelSize(int(std::lround(faceRect.height() * 0.5)));
    font.setLetterSpacing(QFont::PercentageSpacing, 104);
    font.setHintingPreference(QFont::PreferNoHinting);
    painter.setFont(font);
    painter.setPen(style.symbol);
    // The caption box runs from the disc's right edge to 0.3 face heights before the face's right
    // edge. The text is centred in that box and is not shrunk to fit it.
    const QRectF textRect(discCentre.x() + discRadius, faceRect.top(),
                          faceRect.right() - faceRect.height() * 0.3 - discCentre.x() - discRadius,
                          faceRect.height());
    painter.drawText(textRect, Qt::AlignCenter, QStringLiteral("DVD MENU"));
    return image;
}
