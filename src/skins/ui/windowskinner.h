#pragma once

#include "shell/result.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>

class QWidget;

// Gives a window the skin's look. Across the top of its client area it draws a title band
// from the first skin picture, with the window's title in it; round the other three
// sides a thin border from the second picture. The window's contents margins make room
// for both, so laid-out controls move inside and keep working; the window's palette
// takes the skin colours.
//
// The look belongs to the window once skinned: it stays when this object goes (the
// program keeps one skinner per group of dialogs and replaces it as windows load), and
// skinning the window again only updates it.
class WindowSkinner : public QObject {
    Q_OBJECT

public:
    explicit WindowSkinner(QObject* parent = nullptr);

    // The caption of an active and of an inactive window, the text of labels and text
    // boxes, the selection, button captions, and every background.
    void setColors(const QColor& activeCaption, const QColor& inactiveCaption, const QColor& text,
                   const QColor& highlight, const QColor& buttonText, const QColor& back);
    // The caption's font while the window is active and while it is not.
    void setFonts(const QFont& activeCaption, const QFont& inactiveCaption);

    // The numbers say how the pictures are drawn, in this order: the band's least
    // height and the caption's indent in pixels (the band grows to fit the caption
    // font); the opacity (0-255) of the light that glosses the band's upper half, of the
    // caption's shadow, and of the pictures over the background colour; and the widest
    // the band's picture is stretched, in pixels, beyond which it fades into the
    // background colour so that a wide window never shows it smeared. Numbers out of
    // range fail with 5 and leave the window as it was.
    Status skin(QWidget& window, const QImage& skin, const QImage& skinB, int bandHeight,
                int captionIndent, int glossOpacity, int shadowOpacity, int pictureOpacity,
                int widestPicture);

    // Width of the border drawn from the second picture.
    static constexpr int kBorderWidth = 3;

private:
    QColor m_activeCaption;
    QColor m_inactiveCaption;
    QColor m_text;
    QColor m_highlight;
    QColor m_buttonText;
    QColor m_back;
    QFont m_activeFont;
    QFont m_inactiveFont;
    bool m_fontsSet = false;
};
