#pragma once

#include <QColor>
#include <QImage>
#include <QPushButton>

// The dialogs' command button in the skin's look: a rounded face showing its normal
// picture, or its highlighted picture while the pointer is over it, it has the focus or
// it is held down, stretched behind the caption. The face colours show where the
// pictures are missing and at the rounded edges. A "&" in the caption makes an access key,
// as on any push button. Enter presses it only when it has the focus: it never becomes a
// dialog's default button by itself.
class SkinnedButton : public QPushButton {
    Q_OBJECT

public:
    explicit SkinnedButton(QWidget* parent = nullptr);
    explicit SkinnedButton(const QString& text, QWidget* parent = nullptr);

    void setNormalPicture(const QImage& picture);
    void setHighlightPicture(const QImage& picture);
    const QImage& normalPicture() const { return m_normalPicture; }
    const QImage& highlightPicture() const { return m_highlightPicture; }

    // Face colours by state; setBackColor gives all states the same one.
    void setBackColors(const QColor& normal, const QColor& highlighted, const QColor& pressed,
                       const QColor& disabled);
    void setBackColor(const QColor& color);
    QColor backColor() const { return m_normalBack; }
    QColor highlightBackColor() const { return m_highlightBack; }
    QColor pressedBackColor() const { return m_pressedBack; }
    QColor disabledBackColor() const { return m_disabledBack; }

    void setCaptionColor(const QColor& color);
    QColor captionColor() const { return m_captionColor; }

    // Whether the highlighted look is shown now: pointer over it, focus, or held down.
    bool isHighlighted() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor currentBackColor() const;

    QImage m_normalPicture;
    QImage m_highlightPicture;
    QColor m_normalBack;
    QColor m_highlightBack;
    QColor m_pressedBack;
    QColor m_disabledBack;
    QColor m_captionColor;
};
