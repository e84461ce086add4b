#pragma once

#include "mainwin/thumbs/thumblayout.h"
#include "mainwin/thumbs/thumbpager.h"

#include <QWidget>

#include <array>

class Catalogue;
class PictureButton;
class QLabel;

// The thumbnail view: ten covers a page in the frame fThumb, which covers the main
// window's client area while it is shown. The paging rules are the pager's; this frame
// shows the cells, the highlight and the page buttons.
class ThumbFrame final : public QWidget {
    Q_OBJECT
public:
    ThumbFrame(Catalogue& catalogue, QWidget* parent);

    thumbs::ThumbPager& pager() { return m_pager; }
    // Shows what a paging step asked for: the cells again, and the highlight.
    void showStep(const thumbs::ThumbStep& step);
    void showCells();
    void highlight(int index);
    void ThumbMove();
    void layOut(qreal outerWidth, qreal twipsPerPixel);
    void applySkin(const QString& text, const QString& heading, const QString& back,
                   const QPixmap& previous, const QPixmap& previousHover, const QPixmap& next,
                   const QPixmap& nextHover);

Q_SIGNALS:
    void pictureClicked();  // a click on a cover: back to the one-disc view
    void previousPage();    // cmdPT
    void nextPage();        // cmdNT

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placePicture(int index);
    // The cells' captions and the large caption of the highlighted cell, fitted to their
    // labels' widths.
    void showCaptions();
    void showTitle();

    thumbs::ThumbPager m_pager;
    thumbs::PictureGeometry m_geometry;
    std::array<QLabel*, thumbs::CellCount> m_labels{};
    std::array<QLabel*, thumbs::CellCount> m_pictures{};
    PictureButton* m_previous = nullptr;
    PictureButton* m_next = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_titleSb = nullptr;
    QLabel* m_titleSo = nullptr;
    bool m_laidOut = false;
};
