/*
 * Builds the thumbnail frame's widgets, colours them from the skin, and places them from the
 * layout that thumbs::LayOutFrame computes. The pager holds which cells and which index are
 * current. m_geometry holds each picture's rectangle and reports which cells changed when the
 * highlight or the pointer moves, so only those pictures are re-placed. One event filter on every
 * child present at construction turns mouse moves into highlighting and button hover, and turns
 * releases on a picture into pictureClicked. layOut must run before pictures have useful
 * rectangles, and showCells refills the cells after a page change.
 */
#include "mainwin/ui/thumbframe.h"

#include "mainwin/ui/picturebutton.h"

#include "mainwin/thumbs/captioncolour.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>

namespace {

// Plain text keeps a title containing markup-like characters from being read as rich text. Mouse
// tracking sends moves without a button held, which the frame's event filter relies on.
QLabel* makeLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setMouseTracking(true);
    return label;
}

// Shows as much of the text as the label's width holds, cut in the middle so that titles
// that share a beginning or an end stay apart; the whole text is the tool tip when cut.
void ShowFitting(QLabel* label, const QString& text) {
    // The cut depends on the label's current width and font, so it has to run after geometry and
    // font are set; this is why layOut refits the captions at its end.
    const QString shown =
        QFontMetrics(label->font()).elidedText(text, Qt::ElideMiddle, label->width());
    label->setText(shown);
    // A text that fits comes back unchanged, which clears the tool tip, so a short title shows no
    // tip.
    label->setToolTip(shown == text ? QString() : text);
}

}  // namespace

ThumbFrame::ThumbFrame(Catalogue& catalogue, QWidget* parent)
    : QWidget(parent), m_pager(catalogue) {
    // fThumb is the name the style sheet in applySkin selects.
    setObjectName(QStringLiteral("fThumb"));
    setMouseTracking(true);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_StyledBackground);  // the skin colour covers the one-disc view
    m_titleSo = makeLabel(QStringLiteral("ttitleSo"), this);
    m_titleSb = makeLabel(QStringLiteral("ttitleSb"), this);
    m_title = makeLabel(QStringLiteral("ttitle"), this);
    for (QLabel* t : {m_titleSo, m_titleSb, m_title}) t->setAlignment(Qt::AlignCenter);
    for (int i = 0; i < thumbs::CellCount; ++i) {
        m_labels[static_cast<size_t>(i)] = makeLabel(QStringLiteral("lThumb%1").arg(i), this);
        m_labels[static_cast<size_t>(i)]->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        QLabel* picture = makeLabel(QStringLiteral("iThumb%1").arg(i), this);
        // The cover is stretched to whatever rectangle placePicture gives it, whatever the
        // picture's own proportions.
        picture->setScaledContents(true);
        picture->setCursor(Qt::PointingHandCursor);
        m_pictures[static_cast<size_t>(i)] = picture;
    }
    m_previous = new PictureButton(QStringLiteral("cmdPT"), this);
    m_next = new PictureButton(QStringLiteral("cmdNT"), this);
    connect(m_previous, &QAbstractButton::clicked, this, &ThumbFrame::previousPage);
    connect(m_next, &QAbstractButton::clicked, this, &ThumbFrame::nextPage);
    // Only children that exist now get the filter; a widget added later would see no highlighting
    // or hover.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    hide();
}

void ThumbFrame::applySkin(const QString& text, const QString& heading, const QString& back,
                           const QPixmap& previous, const QPixmap& previousHover,
                           const QPixmap& next, const QPixmap& nextHover) {
    setStyleSheet(QStringLiteral("QWidget#fThumb { background: %1; }").arg(back));
    m_title->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(text));
    m_titleSo->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(heading));
    m_titleSb->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(back));
    // Captions use one colour that ReadableCaptionColour picks from the three skin colours, not
    // the text colour directly.
    const QColor caption =
        thumbs::ReadableCaptionColour(QColor(heading), QColor(text), QColor(back));
    for (QLabel* label : m_labels)
        label->setStyleSheet(
            QStringLiteral("color: %1; background: transparent;").arg(caption.name()));
    m_previous->setPictures(previous, previousHover);
    m_next->setPictures(next, nextHover);
}

void ThumbFrame::layOut(qreal outerWidth, qreal twipsPerPixel) {
    const QWidget* client = parentWidget();
    thumbs::FrameInput input;
    input.outerWidth = outerWidth;
    input.client = client->size();
    // The captions' line height for their font, measured large for precision.
    QFont probe = m_labels[0]->font();
    // The result is a ratio to the pixel size: a 100 px font measuring 116 px high gives 1.16.
    probe.setPixelSize(100);
    input.lineSpacing = QFontMetricsF(probe).height() / 100;
    input.twipsPerPixel = twipsPerPixel;
    input.minimised = window()->isMinimized();
    const std::optional<thumbs::FrameLayout> layout = thumbs::LayOutFrame(input);
    // With no layout nothing moves, and the frame keeps its previous geometry.
    if (!layout) return;
    setGeometry(layout->frame.toRect());
    QFont caption = m_labels[0]->font();
    caption.setPixelSize(qRound(layout->captionPixelSize));
    for (int i = 0; i < thumbs::CellCount; ++i) {
        QLabel* label = m_labels[static_cast<size_t>(i)];
        label->setFont(caption);
        label->setGeometry(layout->labels[static_cast<size_t>(i)].toRect());
    }
    // Reset before placePicture, which reads its rectangles from m_geometry.
    m_geometry.reset(*layout);
    for (int i = 0; i < thumbs::CellCount; ++i) placePicture(i);
    m_previous->setGeometry(layout->previous.toRect());
    m_next->setGeometry(layout->next.toRect());
    m_title->setGeometry(layout->title.toRect());
    m_titleSb->setGeometry(layout->titleSb.toRect());
    m_titleSo->setGeometry(layout->titleSo.toRect());
    QFont font = m_title->font();
    font.setBold(true);
    // Clamped to at least 1, because QFont ignores a point size of zero or less.
    font.setPointSizeF(std::max<qreal>(layout->titlePointSize, 1));
    for (QLabel* t : {m_title, m_titleSb, m_titleSo}) t->setFont(font);
    m_laidOut = true;
    // Refitted here because the elision depends on the widths and fonts just set.
    showCaptions();
    showTitle();
}

void ThumbFrame::showCaptions() {
    for (int i = 0; i < thumbs::CellCount; ++i)
        ShowFitting(m_labels[static_cast<size_t>(i)], m_pager.cell(i).caption);
}

void ThumbFrame::showTitle() {
    // The large title always follows the caption of the pager's current index.
    const QString caption = m_pager.cell(m_pager.index()).caption;
    for (QLabel* t : {m_title, m_titleSb, m_titleSo}) ShowFitting(t, caption);
}

void ThumbFrame::placePicture(int index) {
    // index must lie in 0..CellCount-1; the arrays are indexed unchecked.
    m_pictures[static_cast<size_t>(index)]->setGeometry(m_geometry.rect(index).toRect());
}

void ThumbFrame::showStep(const thumbs::ThumbStep& step) {
    // Cells are refilled only when the page changed, so a step within a page only moves the
    // highlight.
    if (step.pageChanged) showCells();
    if (step.highlight) highlight(m_pager.index());
}

void ThumbFrame::showCells() {
    for (int i = 0; i < thumbs::CellCount; ++i) {
        const thumbs::ThumbCell& cell = m_pager.cell(i);
        QLabel* label = m_labels[static_cast<size_t>(i)];
        QLabel* picture = m_pictures[static_cast<size_t>(i)];
        ShowFitting(label, cell.caption);
        picture->setToolTip(cell.toolTip);
        QPixmap cover;
        // An empty or undecodable cover clears the picture, so the previous page's cover is not
        // left behind.
        if (!cell.cover.isEmpty() && cover.loadFromData(cell.cover))
            picture->setPixmap(cover);
        else
            picture->clear();
        label->setVisible(cell.shown);
        picture->setVisible(cell.shown);
    }
}

void ThumbFrame::highlight(int index) {
    // The pager records the highlight first; m_geometry then returns only the cells whose
    // rectangles changed.
    m_pager.Highlight(index);
    for (int changed : m_geometry.highlight(index)) placePicture(changed);
    // Raised so that the highlighted picture draws above any neighbour it overlaps.
    m_pictures[static_cast<size_t>(index)]->raise();
    showTitle();
}

void ThumbFrame::ThumbMove() {
    // Puts the changed pictures back to their resting rectangles and clears both buttons' hover.
    for (int changed : m_geometry.thumbMove()) placePicture(changed);
    m_previous->setHover(false);
    m_next->setHover(false);
}

bool ThumbFrame::eventFilter(QObject* watched, QEvent* event) {
    // A move over a picture highlights it. A move over a caption only clears the button hover. A
    // move over a page button resets the pictures and lights that button. A move over a title
    // resets the pictures.
    if (event->type() == QEvent::MouseMove) {
        for (int i = 0; i < thumbs::CellCount; ++i) {
            if (watched == m_pictures[static_cast<size_t>(i)]) {
                highlight(i);
                return false;
            }
            if (watched == m_labels[static_cast<size_t>(i)]) {
                m_previous->setHover(false);
                m_next->setHover(false);
                return false;
            }
        }
        if (watched == m_previous || watched == m_next) {
            ThumbMove();
            // The cast holds because watched is one of the two PictureButtons.
            static_cast<PictureButton*>(watched)->setHover(true);
        } else if (watched == m_title || watched == m_titleSb || watched == m_titleSo) {
            ThumbMove();
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // A release on any picture emits the signal, whichever mouse button was used.
        for (QLabel* picture : m_pictures)
            if (watched == picture) Q_EMIT pictureClicked();
    }
    // Every path returns false or hands the event on, so no event is ever consumed here.
    return QWidget::eventFilter(watched, event);
}
