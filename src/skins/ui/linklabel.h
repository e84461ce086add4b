#pragma once

#include <QLabel>

#include <functional>

// A label that acts as a link: underlined, with the pointing hand, it runs `clicked` on a
// click, and on Enter or the space bar when it has the focus.
class LinkLabel final : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& name, const QString& text, QWidget* parent);

    std::function<void()> clicked;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
