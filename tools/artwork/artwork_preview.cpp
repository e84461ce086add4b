// Composes look-at pictures from the artwork make_artwork wrote: the main window at a few
// client sizes with every picture in its place, a dialog and a sheet of all buttons.
// For judging the artwork by eye; not part of the installation.
// Usage: artwork_preview ARTDIR PREVIEWDIR
#include "coverart.h"
#include "mainlayout.h"
#include "skinpalette.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRegion>
#include <QTextOption>

#include <cstdio>

namespace {

// Returns a copy with the given alpha; used for a transparent gradient end and for half-strength
// pens.
QColor Faded(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

// The pixel size is truncated and raised to at least 1, because QFont takes only positive pixel
// sizes.
QFont UiFont(double pixels, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(1, int(pixels)));
    font.setBold(bold);
    return font;
}

// Pairs a palette with its skin folder; picture loads a file from that folder, and QImage gives a
// null image when it cannot.
struct Skin {
    SkinPalette palette;
    QDir dir;
    QImage picture(const QString& name) const { return QImage(dir.filePath(name)); }
};

// The 2000-wide box keeps a label on one line and never clips it; the box is 1.6 times the pixel
// size tall.
void DrawLabel(QPainter& p, QPointF at, const QString& text, const QColor& colour, double px) {
    p.setFont(UiFont(px));
    p.setPen(colour);
    p.drawText(QRectF(at, QSizeF(2000, px * 1.6)), Qt::AlignLeft | Qt::AlignTop, text);
}

// Backdrop first, since every later step paints over it; the rectangles for title, cover, stars,
// buttons and award come from MainLayout::forClient, so the preview shows the same places the main
// window uses.
QImage MainWindow(const Skin& skin, const QDir& art, QSize client, bool wide) {
    const double sw = client.width();
    const double sh = client.height();
    const SkinPalette& c = skin.palette;
    const MainLayout l = MainLayout::forClient(QSizeF(client), wide);
    QImage image(client, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    // The backdrop is stretched over the whole client; wide picks bkgrndw.jpg.
    p.drawImage(QRectF(0, 0, sw, sh),
                skin.picture(wide ? QStringLiteral("bkgrndw.jpg") : QStringLiteral("bkgrnd.jpg")));

    // Title with its two shadow copies.
    const double titlePt = sh / 21.8846153846154;
    const QString title = QStringLiteral("The Lighthouse Keeper's Daughter");
    p.setFont(UiFont(titlePt * 4 / 3, true));
    // Drawn three times, the heading colour shifted most, then the background colour, then the
    // text colour unshifted on top, so two offset copies show as shadows; at 26 pt the shifts are
    // 2 px and 1 px.
    const QColor titleColours[] = {c.heading, c.back, c.text};
    const double shifts[] = {titlePt / 13, titlePt / 26, 0};
    for (int i = 0; i < 3; ++i) {
        p.setPen(titleColours[i]);
        p.drawText(l.title.translated(shifts[i], shifts[i]),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, title);
    }

    // The text block.
    const double s = std::round(sh / 47.4166666666667 * 10) / 10;
    const double px = s * 4 / 3;
    // The first row of the text block sits at a fifth of the height, 113.8 at 569.
    const double row = sh / 5;
    DrawLabel(p, {sw / 50, row}, QStringLiteral("Year:"), c.heading, px);
    DrawLabel(p, {sw / 12, row}, QStringLiteral("2004"), c.text, px);
    DrawLabel(p, {sw / 6.8, row}, QStringLiteral("Rating:"), c.heading, px);
    // The rating value is drawn s/5 lower than the other labels in its row.
    DrawLabel(p, {sw / 4.3, row + s / 5}, QStringLiteral("PG-13"), c.text, px);
    DrawLabel(p, {sw / 3.3, row}, QStringLiteral("Run:"), c.heading, px);
    DrawLabel(p, {sw / 2.8, row}, QStringLiteral("118 min"), c.text, px);
    DrawLabel(p, {sw / 2.15, row}, QStringLiteral("Ratio:"), c.heading, px);
    DrawLabel(p, {sw / 1.88, row}, QStringLiteral("2.35:1"), c.text, px);
    // With px = 16 a line is 20 pixels; y steps by whole lines plus the gap s.
    const double lineH = px * 1.25;
    double y = row + lineH + s;
    const double valueLeft = sw / 7.7;
    const double valueWidth = sw / 2.4;
    DrawLabel(p, {sw / 50, y}, QStringLiteral("Starring:"), c.heading, px);
    // A panel of the background colour two lines tall sits behind the cast, and the text wraps
    // inside it.
    p.fillRect(QRectF(valueLeft, y, valueWidth, lineH * 2), c.back);
    p.setFont(UiFont(px));
    p.setPen(c.text);
    p.drawText(QRectF(valueLeft, y, valueWidth, lineH * 2), Qt::TextWordWrap,
               QStringLiteral("Marianne Okafor, Tomás Lindqvist, Harriet Vane, Olu Bankole, Grace "
                              "Pemberton"));
    y += lineH * 2 + s;
    DrawLabel(p, {sw / 50, y}, QStringLiteral("Director:"), c.heading, px);
    DrawLabel(p, {valueLeft, y}, QStringLiteral("Ines Carvalho"), c.text, px);
    y += lineH + s;
    DrawLabel(p, {sw / 50, y}, QStringLiteral("Synopsis:"), c.heading, px);
    // The synopsis panel runs from its label down to s above the bottom edge.
    const QRectF synop(valueLeft, y, valueWidth, sh - (y + s));
    p.fillRect(synop, c.back);
    p.setPen(c.text);
    p.drawText(synop, Qt::TextWordWrap,
               QStringLiteral("On a storm-bound island off the northern coast, the keeper's "
                              "daughter finds a logbook that should not exist. Its last entry "
                              "is dated tomorrow.\n\nA quiet, patient mystery about memory, "
                              "weather and the people who keep the lights burning."));

    // tLib at the top right.
    p.setFont(UiFont((s - 1) * 4 / 3));
    const QString lib = QStringLiteral("A-0427");
    // The library code is right-aligned by measuring its width: x = width − text width − (s −
    // 1)/2.
    const double libWidth = p.fontMetrics().horizontalAdvance(lib);
    p.setPen(c.heading);
    p.drawText(QPointF(sw - libWidth - (s - 1) / 2, (s - 1) / 3 + p.fontMetrics().ascent()), lib);

    // Cover, stars, buttons, award.
    p.drawImage(l.cover, QImage::fromData(RenderCover(title, 2004, 42)));
    const QImage star0(art.filePath(QStringLiteral("stars/star0.png")));
    const QImage star1(art.filePath(QStringLiteral("stars/star1.png")));
    // Each star is a tenth of the cover's width; five in a row, the first three filled.
    const double starSide = l.cover.width() / 10;
    for (int i = 0; i < 5; ++i)
        p.drawImage(QRectF(l.stars.left() + i * starSide, l.stars.top(), starSide, starSide),
                    i < 3 ? star1 : star0);
    // Plain and lit pictures (the "o" suffix) are mixed so that both states can be judged at once.
    p.drawImage(l.prev, skin.picture(QStringLiteral("btnPrev.jpg")));
    p.drawImage(l.next, skin.picture(QStringLiteral("btnNexto.jpg")));
    p.drawImage(l.menu, skin.picture(QStringLiteral("btnMenu.jpg")));
    p.drawImage(l.info, skin.picture(QStringLiteral("btnInf.jpg")));
    p.drawImage(l.trail, skin.picture(QStringLiteral("btnTrailo.jpg")));
    p.drawImage(l.oscar, skin.picture(QStringLiteral("oscar.jpg")));
    const double oscarLines = 2;
    // A strip two lines tall of the background colour along the bottom of the award column, for
    // the award list.
    const QRectF awards(0, sh - lineH * oscarLines, l.oscar.width(), lineH * oscarLines);
    p.fillRect(awards, c.back);
    p.setFont(UiFont(px));
    p.setPen(c.text);
    p.drawText(awards, Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("Best Picture\nBest Director"));
    return image;
}

// A fixed 520×300 window inset by 20 pixels on a grey 560×340 canvas.
QImage Dialog(const Skin& skin) {
    const SkinPalette& c = skin.palette;
    QImage image(560, 340, QImage::Format_RGB32);
    image.fill(QColor(90, 90, 90));
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF window(20, 20, 520, 300);
    // As the window skinner draws it: the edge picture stretched over the window and seen
    // only in a 3-pixel rim, the band picture at most 400 pixels wide, fading out.
    const int rim = 3;
    const double bandHeight = 24;
    p.fillRect(window, c.back);
    p.save();
    // The clip keeps only the window minus its inset interior: a 3-pixel rim at the sides and
    // bottom and the full band height at the top, so the stretched edge picture shows only there.
    p.setClipRegion(QRegion(window.toRect()) -
                    QRegion(window.toRect().adjusted(rim, int(bandHeight), -rim, -rim)));
    p.drawImage(window, skin.picture(QStringLiteral("skinb.jpg")));
    p.restore();
    const QRectF band(window.left(), window.top(), window.width(), bandHeight);
    // The band is cleared to the background colour first, so the band picture at 240/255 opacity
    // blends with that and not with the edge picture.
    p.fillRect(band, c.back);
    p.setOpacity(240 / 255.0);
    p.drawImage(QRectF(band.topLeft(), QSizeF(400, bandHeight)),
                skin.picture(QStringLiteral("skin.jpg")));
    p.setOpacity(1);
    // Over the last 133 of the picture's 400 pixels, a gradient from transparent to solid
    // background colour hides its right end.
    QLinearGradient end(band.left() + 400 - 133, 0, band.left() + 400, 0);
    end.setColorAt(0, Faded(c.back, 0));
    end.setColorAt(1, c.back);
    p.fillRect(QRectF(band.left() + 400 - 133, band.top(), 133, bandHeight), end);
    p.setPen(Faded(c.heading, 170));
    // Moved half a pixel up so a one-pixel pen covers a single pixel row.
    p.drawLine(QPointF(window.left() + rim, band.bottom() - 0.5),
               QPointF(window.right() - rim, band.bottom() - 0.5));
    p.setPen(QColor(0, 0, 0, 110));
    p.setBrush(Qt::NoBrush);
    // Inset by half a pixel so the outline lands on whole pixels at the edge.
    p.drawRect(window.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setFont(UiFont(13, true));
    p.setPen(c.text);
    p.drawText(band.adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Settings"));

    p.setFont(UiFont(12));
    // Draws at a baseline point, unlike DrawLabel, which takes a box's top left.
    const auto label = [&](double x, double y, const QString& t) {
        p.setPen(c.heading);
        p.drawText(QPointF(x, y), t);
    };
    // A field: filled, outlined in the half-strength text colour, its text inset 4 pixels and
    // centred vertically.
    const auto box = [&](const QRectF& r, const QString& t) {
        p.fillRect(r, c.back);
        p.setPen(Faded(c.text, 120));
        p.drawRect(r);
        p.setPen(c.text);
        p.drawText(r.adjusted(4, 0, 0, 0), Qt::AlignVCenter, t);
    };
    label(44, 78, QStringLiteral("Catalogue:"));
    box(QRectF(130, 62, 300, 22), QStringLiteral("/home/ann/.local/share/Shelvio/Shelvio.mdb"));
    p.drawImage(QRectF(436, 60, 26, 26), skin.picture(QStringLiteral("btnFnd.jpg")));
    p.drawImage(QRectF(466, 60, 26, 26), skin.picture(QStringLiteral("btnFndo.jpg")));
    label(44, 116, QStringLiteral("Cover:"));
    box(QRectF(130, 100, 300, 22), QStringLiteral("front.jpg"));
    p.drawImage(QRectF(436, 98, 26, 26), skin.picture(QStringLiteral("btnIns.jpg")));
    p.drawImage(QRectF(466, 98, 26, 26), skin.picture(QStringLiteral("btnInso.jpg")));
    p.drawImage(QRectF(496, 98, 26, 26), skin.picture(QStringLiteral("btnPaste.jpg")));
    label(44, 154, QStringLiteral("Paste:"));
    p.drawImage(QRectF(130, 136, 26, 26), skin.picture(QStringLiteral("btnPasteo.jpg")));

    // Captions and rectangles go by index; index 1, Cancel, uses the lit picture.
    const QString captions[] = {QStringLiteral("OK"), QStringLiteral("Cancel"),
                                QStringLiteral("Apply settings")};
    const QRectF buttons[] = {QRectF(220, 270, 90, 28), QRectF(320, 270, 90, 28),
                              QRectF(60, 270, 140, 28)};
    // A button much taller than the others, to show how the picture stretches.
    const QRectF tall(420, 180, 100, 60);
    for (int i = 0; i < 3; ++i) {
        p.drawImage(buttons[i],
                    skin.picture(i == 1 ? QStringLiteral("btno.jpg") : QStringLiteral("btn.jpg")));
        p.setPen(c.text);
        p.setFont(UiFont(12));
        p.drawText(buttons[i], Qt::AlignCenter, captions[i]);
    }
    p.drawImage(tall, skin.picture(QStringLiteral("btn.jpg")));
    p.setPen(c.text);
    p.drawText(tall, Qt::AlignCenter, QStringLiteral("Tall"));
    return image;
}

// Each name's plain picture goes on the upper row and its lit one below, so every pair lines up in
// a column.
QImage ButtonSheet(const Skin& skin, const QDir& art) {
    const SkinPalette& c = skin.palette;
    QImage image(960, 420, QImage::Format_RGB32);
    image.fill(c.back);
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QString names[] = {
        QStringLiteral("btnPrev"), QStringLiteral("btnNext"),  QStringLiteral("btnMenu"),
        QStringLiteral("btnInf"),  QStringLiteral("btnTrail"), QStringLiteral("btnFnd"),
        QStringLiteral("btnIns"),  QStringLiteral("btnPaste"), QStringLiteral("btn")};
    double x = 10;
    double rowY[] = {10, 120};
    for (const QString& name : names) {
        const QImage normal = skin.picture(name + QStringLiteral(".jpg"));
        const QImage lit = skin.picture(name + QStringLiteral("o.jpg"));
        p.drawImage(QPointF(x, rowY[0]), normal);
        p.drawImage(QPointF(x, rowY[1]), lit);
        x += normal.width() + 10;
        // Checked after advancing, so a picture starting just short of 700 still goes on the same
        // row; a wrap moves both rows 220 down.
        if (x > 700) {
            x = 10;
            rowY[0] += 220;
            rowY[1] += 220;
        }
    }
    // The stars and the award go where the buttons stopped along x, at fixed heights.
    p.drawImage(QPointF(x, 10), QImage(art.filePath(QStringLiteral("stars/star0.png"))));
    p.drawImage(QPointF(x, 80), QImage(art.filePath(QStringLiteral("stars/star1.png"))));
    p.drawImage(QPointF(x + 80, 10), skin.picture(QStringLiteral("oscar.jpg")));
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before QGuiApplication is built; offscreen lets it run with no display, and a
    // platform the caller already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    // The list includes the program's name, so exactly two folders must follow; anything else
    // exits with code 2.
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: artwork_preview ARTDIR PREVIEWDIR\n");
        return 2;
    }
    const QDir art(arguments.at(1));
    // The folder is created before out is built on it.
    QDir().mkpath(arguments.at(2));
    const QDir out(arguments.at(2));
    struct Client {
        QSize size;
        bool wide;
    };
    // Two client sizes with the narrow layout and two with the wide one.
    const Client clients[] = {
        {{788, 569}, false}, {{1280, 990}, false}, {{1920, 1030}, true}, {{1280, 720}, true}};
    for (const SkinPalette& palette : DefaultSkins()) {
        // Each palette's pictures are read from Skins/ followed by the palette's name.
        const Skin skin{palette, QDir(art.filePath(QStringLiteral("Skins/") + palette.name))};
        // The file tag is the last word of the name in lower case, so "Deep Sea" gives "sea".
        QString tag = palette.name.section(QLatin1Char(' '), -1).toLower();
        for (const Client& client : clients)
            MainWindow(skin, art, client.size, client.wide)
                .save(out.filePath(QStringLiteral("main-%1-%2x%3.png")
                                       .arg(tag)
                                       .arg(client.size.width())
                                       .arg(client.size.height())));
        Dialog(skin).save(out.filePath(QStringLiteral("dialog-%1.png").arg(tag)));
        ButtonSheet(skin, art).save(out.filePath(QStringLiteral("buttons-%1.png").arg(tag)));
    }
    QImage logos(700, 300, QImage::Format_RGB32);
    logos.fill(QColor(20, 20, 20));
    {
        QPainter p(&logos);
        p.drawImage(QPointF(10, 10), QImage(art.filePath(QStringLiteral("Shelvio.jpg"))));
        // The splash as its window lays it out: the picture in a square at the left, the
        // name and the description beside it.
        const QRectF splash(290, 10, 353, 200);
        // The splash background darkens from top to bottom.
        QLinearGradient back(splash.topLeft(), splash.bottomLeft());
        back.setColorAt(0, QColor(0x26, 0x27, 0x2d));
        back.setColorAt(1, QColor(0x15, 0x16, 0x1a));
        p.fillRect(splash, back);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The emblem is scaled into a 72-pixel square at the splash's left, with the name and
        // description 104 pixels in.
        p.drawImage(QRectF(splash.left() + 16, splash.top() + 20, 72, 72),
                    QImage(art.filePath(QStringLiteral("splash.png"))));
        p.setPen(QColor(0xff, 0x8c, 0x1a));
        p.setFont(UiFont(32, true));
        p.drawText(QRectF(splash.left() + 104, splash.top() + 20, 232, 41),
                   Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Shelvio"));
        p.setPen(Qt::white);
        p.setFont(UiFont(12));
        p.drawText(QRectF(splash.left() + 104, splash.top() + 64, 232, 32), Qt::TextWordWrap,
                   QStringLiteral("Your DVD, HD DVD and Blu-ray collection, one disc at a time"));
        // A white one-pixel rule, with a three-pixel orange bar over its first 200 pixels starting
        // one row higher, so the bar is centred on the rule.
        p.fillRect(QRectF(splash.left() + 8, splash.top() + 152, 336, 1), Qt::white);
        p.fillRect(QRectF(splash.left() + 8, splash.top() + 151, 200, 3), QColor(0xff, 0x8c, 0x1a));
        p.drawImage(QRectF(10, 275, 100, 100), QImage(art.filePath(QStringLiteral("Shelvio.jpg"))));
    }
    logos.save(out.filePath(QStringLiteral("logos.png")));
    return 0;
}
