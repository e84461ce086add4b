/*
 * Shows how far a long export or list print has come. ExportProgress times the work on a supplied
 * millisecond clock and, once kShowAfterMs has passed, creates the skinned dialog over the window
 * and passes each advance to it; before that it only lets repaints through. The dialog updates its
 * label and bar, lets events through so Cancel can be clicked, and reports a cancel through the
 * return value of advance.
 */
#include "output/ui/exportprogressdialog.h"

#include "skins/ui/dialogcontrols.h"
#include "skins/ui/skinnedbutton.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>

#include <algorithm>

namespace {

// The dialog is always this size, in twips.
constexpr int kWidthTwips = 4775;
constexpr int kHeightTwips = 1950;

// Places inside the skinned frame, in pixels.
constexpr int kMargin = 12;
constexpr QSize kButton(81, 27);

}  // namespace

ExportProgressDialog::ExportProgressDialog(QWidget* parent, ProgressTexts texts)
    : SkinnedDialog(parent, QStringLiteral("frmExportProgress"), std::nullopt, Frame::Standard),
      m_texts(std::move(texts)) {
    setWindowTitle(m_texts.title);
    MakeFixedSizeDialog(*this, kWidthTwips, kHeightTwips);
    m_lblProgress = MakeLabel(QStringLiteral("lblProgress"), QString(), this);
    m_barProgress = new QProgressBar(this);
    m_barProgress->setObjectName(QStringLiteral("barProgress"));
    m_barProgress->setRange(0, 100);
    m_barProgress->setValue(0);
    m_barProgress->setTextVisible(false);  // the label above says how far, in discs
    m_cmdCancel = MakeButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), this);
    connect(m_cmdCancel, &QAbstractButton::clicked, this, &ExportProgressDialog::reject);
    focusOnActivation(*m_cmdCancel, Qt::OtherFocusReason);
    placeControls();
    const SkinColors colors = skin({m_cmdCancel});
    SetPaletteRole(m_lblProgress, QPalette::WindowText, colors.text);
    // The bar in the skin's colours: the platform's groove vanishes on a dark skin.
    m_barProgress->setStyleSheet(
        QStringLiteral("QProgressBar { border: 1px solid %1; border-radius: 3px; background: %2; }"
                       "QProgressBar::chunk { background: %1; }")
            .arg(colors.heading.name(), colors.back.name()));
    if (parent) move(parent->frameGeometry().center() - QPoint(width() / 2, height() / 2));
}

void ExportProgressDialog::placeControls() {
    const QRect inner = contentsRect();
    const auto at = [&](QWidget* widget, int left, int top, int width, int height) {
        widget->setGeometry(QRect(left, top, width, height).translated(inner.topLeft()));
    };
    const int width = std::max(inner.width() - 2 * kMargin, 0);
    at(m_lblProgress, kMargin, 12, width, 20);
    at(m_barProgress, kMargin, 38, width, 20);
    // The floor of 66 keeps Cancel below the bar, which ends at 58, when the dialog's inner height
    // is small.
    const int buttonTop = std::max(inner.height() - kButton.height() - kMargin, 66);
    at(m_cmdCancel, (inner.width() - kButton.width()) / 2, buttonTop, kButton.width(),
       kButton.height());
}

bool ExportProgressDialog::advance(qint64 done, qint64 total) {
    if (m_cancelled) return false;
    total = std::max<qint64>(total, 0);
    // A negative total counts as zero, and done is held within 0..total, so 15 of 12 shows "12 of
    // 12" and a full bar.
    done = std::clamp<qint64>(done, 0, total);
    const QLocale locale;
    m_lblProgress->setText(m_texts.count.arg(locale.toString(done), locale.toString(total)));
    // The percentage is rounded down, so 5 of 12 gives 41; a zero total leaves the bar empty
    // instead of dividing by zero.
    m_barProgress->setValue(total > 0 ? static_cast<int>(100.0 * done / total) : 0);
    // A Cancel click is handled during this call, so the return below already sees it.
    QCoreApplication::processEvents();
    return !m_cancelled;
}

void ExportProgressDialog::reject() {
    // The window stays open; the next advance returns false and the export stops there, and the
    // disabled button ignores further clicks.
    m_cancelled = true;
    m_cmdCancel->setEnabled(false);
    m_lblProgress->setText(QStringLiteral("Cancelling..."));
}

ExportProgress::Clock ExportProgress::SteadyClock() {
    // The timer is held by shared_ptr, so every copy of the returned clock reads the same timer,
    // started when the clock is made; ExportProgress measures from its own first reading.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return timer->elapsed(); };
}

// m_start reads m_clock, which is declared, and so initialised, before it.
ExportProgress::ExportProgress(QWidget& window, const Clock& clock, ProgressTexts texts)
    : m_window(window), m_clock(clock), m_start(m_clock()), m_texts(std::move(texts)) {}

ExportProgress::~ExportProgress() = default;

bool ExportProgress::advance(qint64 done, qint64 total) {
    // With a start at 1000 ms, a call at 1499 still has no dialog and a call at 1500 creates it;
    // the dialog is made once and kept until this object goes.
    if (!m_dialog && m_clock() - m_start >= kShowAfterMs) {
        m_dialog = std::make_unique<ExportProgressDialog>(&m_window, m_texts);
        m_dialog->show();
    }
    if (m_dialog) return m_dialog->advance(done, total);
    // Until the dialog is up, clicks and keys wait: they would reach the main window and
    // could start a second export inside this one. Repaints go through.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}
