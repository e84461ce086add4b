#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A picture button of the main window: a normal picture, and a hover picture shown in
// the same place while the pointer is over it (the window decides when).
class PictureButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit PictureButton(const QString& name, QWidget* parent = nullptr);

    void setPictures(const QPixmap& normal, const QPixmap& hover);
    // The normal picture alone can change (the trailer button lights up for a disc with a
    // stored trailer).
    void setNormalPicture(const QPixmap& normal);
    void setHover(bool hover);
    bool isHover() const { return m_hover; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_normal;
    QPixmap m_hoverPicture;
    bool m_hover = false;
};
