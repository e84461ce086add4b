/*
 * A QLabel that draws its text cut to fit its contents rectangle. shownText picks right-hand
 * elision on one line or ElideWrapped for a wrapping label, and paintEvent draws that result in
 * place of QLabel's own text. refreshToolTip compares the shown text with the full text to decide
 * whether the full text becomes the tip.
 */
#include "skins/ui/elidedlabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

ElidedLabel::ElidedLabel(const QString& name, QWidget* parent) : QLabel(parent) {
    setObjectName(name);
    setTextFormat(Qt::PlainText);  // "&" shows as itself
    setMouseTracking(true);
}

QString ElidedLabel::shownText() const {
    const QRect area = contentsRect();
    if (wordWrap()) return ElideWrapped(text(), font(), area.size());
    return fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
}

void ElidedLabel::refreshToolTip() {
    const QString tip = isElided() ? text() : QString();
    // setToolTip is called only when the tip actually changes.
    if (toolTip() != tip) setToolTip(tip);
}

void ElidedLabel::paintEvent(QPaintEvent* event) {
    // QFrame's paintEvent draws only the frame, so QLabel's full-text drawing is skipped.
    QFrame::paintEvent(event);
    QPainter painter(this);
    const int flags = QStyle::visualAlignment(layoutDirection(), alignment()) |
                      (wordWrap() ? Qt::TextWordWrap : 0);
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), shownText(),
                          foregroundRole());
}

QString ElideWrapped(const QString& text, const QFont& font, const QSize& size) {
    const QFontMetricsF metrics(font);
    const qreal width = std::max(size.width(), 0);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal bottom = 0;
    int lastStart = 0;  // where the last line that fits begins
    bool fits = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (bottom + metrics.height() > size.height() && line.textStart() > 0) {
            fits = false;
            break;
        }
        lastStart = line.textStart();
        bottom += metrics.lineSpacing();
    }
    layout.endLayout();
    if (fits) return text;
    // The remaining text is simplified, turning breaks and runs of spaces into single spaces, then
    // elided to one line's width.
    return text.left(lastStart) +
           metrics.elidedText(text.mid(lastStart).simplified(), Qt::ElideRight, width);
}
