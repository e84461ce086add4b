#pragma once

#include <QLabel>

// A label that never draws outside its own area: a text too long for
// it ends in "…" (on its last whole line when it wraps) and the full text becomes its tool
// tip. text() keeps the full text, so the quick filters still read the whole value.
class ElidedLabel final : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& name, QWidget* parent = nullptr);

    // What the label draws for its present text, font and size.
    QString shownText() const;
    bool isElided() const { return shownText() != text(); }
    // The tool tip follows the text: the full text while it is cut, none otherwise. Called
    // after the text or the place changes.
    void refreshToolTip();

protected:
    void paintEvent(QPaintEvent* event) override;
};

// `text` cut to the lines that fit in `size` when wrapped at word boundaries, the last
// line ending in "…"; the text itself when it fits.
QString ElideWrapped(const QString& text, const QFont& font, const QSize& size);
