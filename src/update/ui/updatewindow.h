#pragma once

#include "skins/ui/skinneddialog.h"
#include "update/schedule.h"
#include "update/updatedownload.h"

#include <QDateTime>
#include <QPointer>
#include <QString>

#include <functional>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class SkinnedButton;

struct UpdateWindowHooks {
    // The running program's executable; tests give one of their own.
    QString programPath = {};
    // The present moment, for the schedule.
    std::function<QDateTime()> now = {};
    // Ends the program once the installer has started.
    std::function<void()> endProgram = {};
    // Shows the main window when the window closes without an update, if it was hidden.
    std::function<void()> showMain = {};
};

// The updater window, "Shelvio Updater": the installed version, the latest one on the
// vendor's site with its date and description, the check schedule, and the download of the
// installer with its progress. Modal from the Help menu; modeless at start-up, when a newer
// version was found, in place of the main window until the user cancels.
class UpdateWindow : public SkinnedDialog {
    Q_OBJECT
public:
    using Hooks = UpdateWindowHooks;

    UpdateWindow(QWidget* main, UpdateFlags& flags, Hooks hooks = {});

    // Enables or disables the latest version's and the download's frames and labels; off, it
    // empties what they show. Records whether a newer version is offered.
    void EnableLatest(bool enable);
    // Checks the site and shows what it offers; an unusable answer sets the flags.
    void FetchLatestVersion();

    bool isOffering() const { return m_offering; }
    UpdateDownload& download() { return m_download; }

    // The bar's width in a trough `troughWidth` wide for `curBytes` of `maxBytes`.
    static int ProgressBarWidth(qint64 curBytes, qint64 maxBytes, int troughWidth);
    // "1,048,576 of 5,242,880".
    static QString ProgressText(qint64 curBytes, qint64 maxBytes);

protected:
    void placeControls() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void applySkin();
    void load();
    void showMode();
    void storeSchedule();
    void updateClicked();
    void cancelClicked();
    void downloadProgress(qint64 curBytes, qint64 maxBytes);
    void downloadComplete(const QString& saveFile);
    void downloadError();
    void showMainWindow();

    QPointer<QWidget> m_main;
    UpdateFlags& m_flags;
    Hooks m_hooks;
    UpdateDownload m_download;
    bool m_offering = false;
    bool m_cancelling = false;

    QLabel* m_lCheck = nullptr;
    QComboBox* m_cbCheck = nullptr;
    QGroupBox* m_fraCurr = nullptr;
    QLabel* m_lCVer = nullptr;
    QLabel* m_lblCver = nullptr;
    QLabel* m_lCDate = nullptr;
    QLabel* m_lblCDate = nullptr;
    QGroupBox* m_fraLate = nullptr;
    QLabel* m_lLVer = nullptr;
    QLabel* m_lblLVer = nullptr;
    QLabel* m_lLDate = nullptr;
    QLabel* m_lblLDate = nullptr;
    QPlainTextEdit* m_txtDesc = nullptr;
    QGroupBox* m_fraDL = nullptr;
    QLabel* m_lBytes = nullptr;
    QLabel* m_lblBytes = nullptr;
    QFrame* m_Shape1 = nullptr;
    QFrame* m_pBar = nullptr;
    QLabel* m_VerHistory = nullptr;
    SkinnedButton* m_cmdUpdt = nullptr;
    SkinnedButton* m_cmdCancel = nullptr;
};

// Help > Auto Update: the updater window, modal over the main window.
void ShowUpdateWindow(QWidget& main);
// Start-up with a newer version found: the updater window on its own; the main window (not
// yet shown) appears when the user cancels.
void OpenUpdaterAtStartup(QWidget& main, const std::function<void()>& showMain);
