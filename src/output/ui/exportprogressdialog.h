#pragma once

#include "skins/ui/skinneddialog.h"

#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class SkinnedButton;

// What the progress window says: its title and how far the work has come, a text with %1
// for the count done and %2 for the whole.
struct ProgressTexts {
    QString title = QStringLiteral("Exporting DVD List");
    QString count = QStringLiteral("%1 of %2 DVDs exported");
};

// frmExportProgress: how far a web export (or a printed list) has come, with Cancel. Modal,
// so nothing else can be started while it is up.
class ExportProgressDialog final : public SkinnedDialog {
    Q_OBJECT
public:
    explicit ExportProgressDialog(QWidget* parent, ProgressTexts texts = {});

    // Shows how far the export has come and lets the waiting events through (repaints,
    // Cancel). False once the user has cancelled.
    bool advance(qint64 done, qint64 total);
    bool isCancelled() const { return m_cancelled; }

    // Cancel, Esc and the close box: the export stops after the disc under way, and the
    // window stays until it has.
    void reject() override;

protected:
    void placeControls() override;

private:
    bool m_cancelled = false;
    ProgressTexts m_texts;
    QLabel* m_lblProgress = nullptr;
    QProgressBar* m_barProgress = nullptr;
    SkinnedButton* m_cmdCancel = nullptr;
};

// The progress of one web export. The dialog is made and comes up only once the export has
// lasted half a second, so a short one passes without a window flashing by.
class ExportProgress {
public:
    // Milliseconds on a clock that never goes back; tests set their own.
    using Clock = std::function<qint64()>;
    static Clock SteadyClock();
    static constexpr qint64 kShowAfterMs = 500;

    // The export is timed from here; the dialog would open over `window`.
    ExportProgress(QWidget& window, const Clock& clock, ProgressTexts texts = {});
    ~ExportProgress();

    // After each disc; false once the user has cancelled.
    bool advance(qint64 done, qint64 total);

private:
    QWidget& m_window;
    Clock m_clock;
    qint64 m_start = 0;
    ProgressTexts m_texts;
    std::unique_ptr<ExportProgressDialog> m_dialog;
};
