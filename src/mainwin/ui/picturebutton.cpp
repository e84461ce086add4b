/*
 * Draws a button from two pixmaps, scaled smoothly to the button's rectangle: the hover picture
 * while hover is set and one exists, otherwise the normal picture. Each setter asks for a repaint.
 */
#include "mainwin/ui/picturebutton.h"

#include <QPainter>

PictureButton::PictureButton(const QString& name, QWidget* parent) : QAbstractButton(parent) {
    setObjectName(name);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    // The button never takes keyboard focus.
    setFocusPolicy(Qt::NoFocus);
}

void PictureButton::setPictures(const QPixmap& normal, const QPixmap& hover) {
    m_normal = normal;
    m_hoverPicture = hover;
    update();
}

void PictureButton::setNormalPicture(const QPixmap& normal) {
    m_normal = normal;
    update();
}

void PictureButton::setHover(bool hover) {
    // A call with an unchanged state skips the repaint.
    if (m_hover == hover) return;
    m_hover = hover;
    update();
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap& picture = m_hover && !m_hoverPicture.isNull() ? m_hoverPicture : m_normal;
    if (!picture.isNull()) painter.drawPixmap(rect(), picture);
}
