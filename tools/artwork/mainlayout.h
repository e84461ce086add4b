#pragma once

#include <QRectF>
#include <QSizeF>

// Where the main window puts its controls, as fractions of its client area: the
// backdrop is drawn around these places, and the preview puts the pictures there.
// The one-disc view was designed on a client area of 788 × 569 pixels.
struct MainLayout {
    QRectF title;
    QRectF cover;
    QRectF prev;
    QRectF next;
    QRectF menu;
    QRectF info;
    QRectF trail;
    QRectF oscar;
    QRectF stars;  // the row of five stars under the cover
    // The area the field labels, values and the synopsis take.
    QRectF textBlock;
    // The group of picture buttons at the top right, with a margin round them.
    QRectF controls;

    // A screen is wide when its width divided by its height is greater than 1.5.
    static MainLayout forClient(QSizeF client, bool wide) {
        const double w = client.width();
        const double h = client.height();
        MainLayout l;
        l.title = QRectF(w * 8 / 788, h * 8 / 569, w * 643 / 788, h * 89 / 569);
        l.cover = wide ? QRectF(w / 1.508, h * 169 / 569, w / 3.36, h * 367 / 569)
                       : QRectF(w * 479 / 788, h * 169 / 569, w * 278 / 788, h * 367 / 569);
        l.prev = QRectF(w * 621 / 788, h * 77 / 569, w * 31 / 788, h * 23 / 569);
        l.next = QRectF(w * 756 / 788, h * 77 / 569, w * 31 / 788, h * 23 / 569);
        l.menu = QRectF(w * 650 / 788, h * 74 / 569, w * 109 / 788, h * 22 / 569);
        l.info = QRectF(w / 1.3, h / 5.2, h / 22, h / 22);
        l.trail = QRectF(w / 1.23, h / 5.3, h / 20, h / 20);
        l.oscar = QRectF(0, h * 340 / 569, w * 103 / 788, h * 245 / 569);
        const double star = l.cover.width() / 10;
        l.stars = QRectF(l.cover.left() + l.cover.width() / 4, l.cover.bottom(), star * 5, star);
        l.textBlock = QRectF(w / 50, h / 5, w * 0.575 - w / 50, h - h / 5);
        l.controls = QRectF(w * 0.757, h * 0.112, w * 0.243, h * 0.150);
        return l;
    }
};
