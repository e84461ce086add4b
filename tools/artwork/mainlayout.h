#pragma once

#include <QRectF>
#include <QSizeF>

#include "mainwin/layout/mainlayout.h"

// Where the main window puts its controls, for a client area: the
// backdrop is drawn around these places, and the preview puts the pictures there.
// The text block and the button plate are the artwork's own areas round them.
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

    // Taken from the main window's own layout, so the backdrop always matches it.
    static MainLayout forClient(QSizeF client, bool wide) {
        // Only the places of pictures and buttons are read, so text is measured roughly.
        class RoughMeasurer final : public mainlayout::TextMeasurer {
        public:
            QSizeF labelSize(const QString& text, qreal pointSize) const override {
                return {0.6 * pointSize * static_cast<qreal>(text.size() + 1), 1.4 * pointSize};
            }
            qreal wrappedHeight(const QString&, qreal, qreal pointSize) const override { return 1.4 * pointSize; }
        };
        mainlayout::LayoutInput input;
        input.clientWidth = client.width();
        input.clientHeight = client.height();
        input.wideScreen = wide;
        const mainlayout::OneDiscLayout layout = mainlayout::FrmResize(input, RoughMeasurer());
        const auto rect = [&layout](mainlayout::Control c) { return layout[c].rect.value_or(QRectF()); };
        using mainlayout::Control;
        const double w = client.width();
        const double h = client.height();
        MainLayout l;
        l.title = rect(Control::title);
        l.cover = rect(Control::cover);
        l.prev = rect(Control::cmdPrev);
        l.next = rect(Control::cmdNext);
        l.menu = rect(Control::cmdMenu);
        l.info = rect(Control::cmdInfo);
        l.trail = rect(Control::cmdTrail);
        l.oscar = rect(Control::oscar);
        l.stars = rect(Control::stars0).united(rect(Control::stars4));
        l.textBlock = QRectF(w / 50, h / 5, w * 0.575 - w / 50, h - h / 5);
        l.controls = QRectF(w * 0.757, h * 0.112, w * 0.243, h * 0.150);
        return l;
    }
};
