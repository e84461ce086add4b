#pragma once

#include "skins/ui/skinneddialog.h"

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class SkinnedButton;

// frmExportProgress: how far a web export has come, with Cancel. Modal, so nothing else can
// be started while it is up.
class ExportProgressDialog final : public SkinnedDialog {
    Q_OBJECT
public:
    explicit ExportProgressDialog(QWidget* parent);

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
    ExportProgress(QWidget& window, const Clock& clock);
    ~ExportProgress();

    // After each disc; false once the user has cancelled.
    bool advance(qint64 done, qint64 total);

private:
    QWidget& m_window;
    Clock m_clock;
    qint64 m_start = 0;
    std::unique_ptr<ExportProgressDialog> m_dialog;
};
