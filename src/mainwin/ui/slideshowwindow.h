#pragma once

#include "skins/ui/skinneddialog.h"

class MainWindow;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;
class SkinnedButton;

// frmTime: asks for the seconds between slides, whether to loop and how the thumbnail view
// moves, and starts the show on the main window's timer.
class SlideShowWindow final : public SkinnedDialog {
    Q_OBJECT
public:
    // Loads the window: skin, colours, then the settings of the last show.
    explicit SlideShowWindow(MainWindow& main);

    // Cancel (also Esc and closing the window): stops the show, even one that was running
    // before the window opened.
    void reject() override;

protected:
    void placeControls() override;

private:
    void createControls();
    void applySkin();
    void load();
    void okClicked();

    MainWindow& m_main;
    QLabel* m_label1 = nullptr;
    QLineEdit* m_txtSec = nullptr;
    QCheckBox* m_ckLoop = nullptr;
    QGroupBox* m_fNext = nullptr;
    QRadioButton *m_oDVD = nullptr, *m_oPg = nullptr;
    SkinnedButton *m_cmdOK = nullptr, *m_cmdCancel = nullptr;
};

// Opens frmTime modally over the main window.
void ShowSlideShowWindow(MainWindow& main);

// The main window's slide show timer, Timer1.
QTimer* SlideShowTimer(MainWindow& main);
// Makes every tick of Timer1 one step of the show: NextDVD with the key code the SlideThumb
// setting asks for, which the main window turns into a disc, a cell or a page. Wired once,
// however often it is called.
void ConnectSlideShowTick(MainWindow& main);
// Starts the show: Timer1 gets the interval and runs.
void StartSlideShow(MainWindow& main, int intervalMs);
