/*
 * Draws a push button from per-state face colours, two pictures and a caption colour; each setter
 * stores its value and repaints. paintEvent picks the face colour through currentBackColor and the
 * picture through isHighlighted. It then lays down, in order, the face, the clipped picture, the
 * pressed and disabled tints, the edge, the focus ring, the icon and the shadowed caption.
 * sizeHint measures the caption and icon the same way paintEvent lays them out. keyPressEvent
 * makes an unmodified Enter click the focused button.
 */
#include "skins/ui/skinnedbutton.h"

#include "skins/colorfile.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// sizeHint adds the padding on both sides of the caption. paintEvent insets the content by half of
// it and uses the other half as the gap between icon and caption.
constexpr int kPadding = 12;  // caption to edge, left and right
constexpr int kLeastHeight = 26;
// The corner radius is a quarter of the face's shorter side, capped at this value. For example, a
// button 17 pixels high has a 16-unit face and gets a radius of 4.
constexpr qreal kMostRadius = 6.0;

// Takes the colour by value, so the caller's colour is unchanged. Returns it with only the alpha
// replaced (0 clear to 255 opaque).
QColor withAlpha(QColor color, int alpha) {
    color.setAlpha(alpha);
    return color;
}

}  // namespace

SkinnedButton::SkinnedButton(QWidget* parent) : SkinnedButton(QString(), parent) {}

SkinnedButton::SkinnedButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    // Repaint on entering and leaving, for the highlighted picture.
    setAttribute(Qt::WA_Hover);
    // A dialog would otherwise make a button its default, pressed by Enter typed in any of
    // its text boxes or lists.
    setAutoDefault(false);
}

void SkinnedButton::setNormalPicture(const QImage& picture) {
    m_normalPicture = picture;
    update();
}

void SkinnedButton::setHighlightPicture(const QImage& picture) {
    m_highlightPicture = picture;
    update();
}

void SkinnedButton::setBackColors(const QColor& normal, const QColor& highlighted,
                                  const QColor& pressed, const QColor& disabled) {
    m_normalBack = normal;
    m_highlightBack = highlighted;
    m_pressedBack = pressed;
    m_disabledBack = disabled;
    update();
}

void SkinnedButton::setBackColor(const QColor& color) {
    // If the colour is invalid, every state falls back to the palette's Button colour through
    // currentBackColor.
    setBackColors(color, color, color, color);
}

void SkinnedButton::setCaptionColor(const QColor& color) {
    m_captionColor = color;
    update();
}

void SkinnedButton::keyPressEvent(QKeyEvent* event) {
    // Enter presses the button that has the focus, as the space bar does.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, which the mask drops, so both Enter keys click.
    // Ctrl+Enter and other modified presses go on to QPushButton.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

bool SkinnedButton::isHighlighted() const {
    return underMouse() || hasFocus() || isDown();
}

QSize SkinnedButton::sizeHint() const {
    const QSize caption = fontMetrics().size(Qt::TextShowMnemonic, text());
    int width = caption.width() + 2 * kPadding;
    // An icon adds its width plus a half-padding gap, matching the row that paintEvent centres.
    if (!icon().isNull()) width += iconSize().width() + kPadding / 2;
    // Height is the taller of caption and icon plus 10, but at least 26; width is at least 75. For
    // example, a 60x16 caption with no icon gives width 84, raised to 75 only if smaller, and
    // height 26.
    const int height = qMax(kLeastHeight, qMax(caption.height(), iconSize().height()) + 10);
    return QSize(qMax(width, 75), height);
}

QSize SkinnedButton::minimumSizeHint() const {
    const QSize caption = fontMetrics().size(Qt::TextShowMnemonic, text());
    // Ignores the icon. Allows the caption plus half-padding on each side and 2 pixels above and
    // below.
    return QSize(caption.width() + kPadding, caption.height() + 4);
}

QColor SkinnedButton::currentBackColor() const {
    QColor color;
    // Disabled wins over pressed, and pressed wins over highlighted. An unset colour for the
    // chosen state falls back to the palette's Button colour, not to another state's colour.
    if (!isEnabled())
        color = m_disabledBack;
    else if (isDown())
        color = m_pressedBack;
    else if (isHighlighted())
        color = m_highlightBack;
    else
        color = m_normalBack;
    return color.isValid() ? color : palette().color(QPalette::Button);
}

void SkinnedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    const QColor back = currentBackColor();
    const QColor caption =
        m_captionColor.isValid() ? m_captionColor : palette().color(QPalette::ButtonText);

    // The half-pixel inset puts the 1-pixel edge on pixel centres, so antialiasing keeps it sharp.
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = qMin(kMostRadius, qMin(face.width(), face.height()) / 4.0);
    QPainterPath outline;
    outline.addRoundedRect(face, radius, radius);

    painter.fillPath(outline, back);
    const bool highlighted = isEnabled() && isHighlighted();
    // The highlighted picture is used only when the button is enabled and highlighted and that
    // picture is loaded. Otherwise the normal picture is used; if it is null too, only the face
    // colour shows.
    const QImage& picture =
        highlighted && !m_highlightPicture.isNull() ? m_highlightPicture : m_normalPicture;
    if (!picture.isNull()) {
        painter.save();
        // Clipping to the rounded outline stops the picture's square corners from showing past the
        // face.
        painter.setClipPath(outline);
        painter.drawImage(face, picture);
        painter.restore();
    }
    // Held down or switched off must show even when both pictures look alike.
    if (isDown()) painter.fillPath(outline, QColor(0, 0, 0, 50));
    // Covers the face again with its own colour at alpha 140, fading the picture and the pressed
    // tint.
    if (!isEnabled()) painter.fillPath(outline, withAlpha(back, 140));

    const int edgeAlpha = highlighted ? 150 : 80;
    // The default button gets a 2-pixel edge. Edge alpha is 150 while highlighted and 80
    // otherwise.
    painter.setPen(QPen(withAlpha(caption, edgeAlpha), isDefault() ? 2.0 : 1.0));
    painter.drawPath(outline);

    if (hasFocus()) {
        const QRectF ring = face.adjusted(3, 3, -3, -3);
        QPen pen(withAlpha(caption, 170), 1.0, Qt::DotLine);
        painter.setPen(pen);
        // The ring sits 3 units inside the face. Its radius is 2 less than the face's, floored at
        // 0 so tiny faces get square corners.
        painter.drawRoundedRect(ring, qMax(0.0, radius - 2), qMax(0.0, radius - 2));
    }

    QRect content = rect().adjusted(kPadding / 2, 2, -kPadding / 2, -2);
    // The content moves 1 pixel down and right while held, so the caption and icon seem pushed in.
    if (isDown()) content.translate(1, 1);

    if (!icon().isNull()) {
        const QSize size = iconSize();
        const int captionWidth = fontMetrics().size(Qt::TextShowMnemonic, text()).width();
        const int gap = text().isEmpty() ? 0 : kPadding / 2;
        // Centres icon, gap and caption as one row. For example, with content centre x 50, icon
        // 16, gap 6 and caption 40, left is 50 - 31 = 19. The caption box then starts at 19 + 16 +
        // 6 = 41 and is 40 wide.
        const int left = content.center().x() - (size.width() + gap + captionWidth) / 2;
        const QRect iconRect(left, content.center().y() - size.height() / 2, size.width(),
                             size.height());
        icon().paint(&painter, iconRect, Qt::AlignCenter,
                     isEnabled() ? QIcon::Normal : QIcon::Disabled);
        content.setLeft(iconRect.right() + 1 + gap);
        content.setWidth(captionWidth);
    }

    QStyleOptionButton option;
    initStyleOption(&option);
    int flags = Qt::AlignCenter | Qt::TextSingleLine;
    // The style's hint decides whether the access key is underlined. Either way the "&" itself is
    // not drawn.
    flags |= style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this) ? Qt::TextShowMnemonic
                                                                             : Qt::TextHideMnemonic;

    // A disabled caption is blended halfway toward the face colour.
    const QColor text = isEnabled() ? caption : MixColors(caption, back, 0.5);
    // A faint shadow in the face colour keeps the caption readable on any picture.
    painter.setPen(withAlpha(back, 110));
    // The shadow, offset by 1 pixel, is drawn first so the caption lands on top of it.
    painter.drawText(content.translated(1, 1), flags, this->text());
    painter.setPen(text);
    painter.drawText(content, flags, this->text());
}
