// Pointer handling of the main window: hover pictures, star preview and rating,
// quick filters on double-click.
#include "mainwin/discview.h"
#include "mainwin/ui/mainwindow.h"
#include "mainwin/ui/picturebutton.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>

// After its own handling, every event is handed on to QMainWindow::eventFilter, whose result
// decides whether the watched widget still gets it; nothing here consumes an event.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseMove: {
            applyHoverFor(watched);
            if (watched == m_tSynop->viewport()) {
                // Moving down the synopsis scrolls it to its end, moving up to its start.
                const int y = static_cast<QMouseEvent*>(event)->globalPosition().toPoint().y();
                QScrollBar* bar = m_tSynop->verticalScrollBar();
                // The pointer's previous screen y is kept in m_synopsisPointerY. For example,
                // moving from y 390 to y 400 jumps the bar to its maximum, and moving back to 390
                // jumps it to its minimum. A move with no vertical change leaves the bar where it
                // is.
                if (y > m_synopsisPointerY) bar->setValue(bar->maximum());
                if (y < m_synopsisPointerY) bar->setValue(bar->minimum());
                m_synopsisPointerY = y;
            }
            break;
        }
        case QEvent::MouseButtonPress:
            // The stars are indices 0 to 4, and the pressed star's index goes to starClicked.
            for (int i = 0; i < 5; ++i)
                if (watched == m_stars[static_cast<size_t>(i)]) starClicked(i);
            // A zero-delay timer runs ShowThumbView once control is back in the event loop, after
            // this press has finished being delivered.
            if (watched == m_cover) QTimer::singleShot(0, this, [this] { ShowThumbView(); });
            break;
        case QEvent::MouseButtonDblClick:
            if (watched == m_tYear) {
                // YearFilter may give no filter for the year text; in that case the double-click
                // does nothing.
                if (const auto filter = YearFilter(m_tYear->text())) runQuickFilter(*filter);
            } else if (watched == m_tRating) {
                runQuickFilter(RatingFilter(m_tRating->text()));
            } else if (watched == m_tRatio) {
                runQuickFilter(RatioFilter(m_tRatio->text()));
            } else if (watched == m_tDir) {
                runQuickFilter(DirectorFilter(m_tDir->text()));
            } else if (watched == m_oscar) {
                runQuickFilter(AwardFilter());
            } else if (watched == m_tStar2->viewport()) {
                // The box selects the word first; the whole name is taken from there.
                QTimer::singleShot(0, this, [this] { filterOnCastName(); });
            }
            break;
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Over one of the five picture buttons, only that button is lit. Over a star, the stars preview up
// to that star's index. Over one of the resting widgets listed below, all buttons go dark and the
// star preview is turned off. Any other widget leaves the hover state unchanged.
void MainWindow::applyHoverFor(QObject* watched) {
    const std::array<PictureButton*, 5> buttons = {m_cmdPrev, m_cmdMenu, m_cmdNext, m_cmdInfo,
                                                   m_cmdTrail};
    for (PictureButton* button : buttons) {
        if (watched == button) {
            for (PictureButton* other : buttons) other->setHover(other == button);
            return;
        }
    }
    for (int i = 0; i < 5; ++i) {
        if (watched == m_stars[static_cast<size_t>(i)]) {
            ShowStars(true, i);
            return;
        }
    }
    const QList<QObject*> resting = {m_bkgrnd, m_title,  m_titleSb, m_titleSo,
                                     m_cover,  m_tRatio, m_tSynop,  m_tSynop->viewport(),
                                     m_client};
    if (resting.contains(watched)) {
        for (PictureButton* button : buttons) button->setHover(false);
        ShowStars(false, 0);
    }
}
