#include "mainwin/ui/slideshowwindow.h"

#include "mainwin/discview.h"
#include "mainwin/ui/mainwindow.h"
#include "shell/services.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "skins/ui/dialogcontrols.h"
#include "skins/ui/skinnedbutton.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <tuple>

namespace {

// The window is always this size, in twips.
constexpr int kWidthTwips = 3350;
constexpr int kHeightTwips = 3550;

const QString kTickName = QStringLiteral("slideShowTick");

}  // namespace

SlideShowWindow::SlideShowWindow(MainWindow& main)
    : SkinnedDialog(&main, QStringLiteral("frmTime"), std::nullopt, Frame::Standard), m_main(main) {
    setWindowTitle(QStringLiteral("Slide Show Settings"));
    MakeFixedSizeDialog(*this, kWidthTwips, kHeightTwips);
    createControls();
    applySkin();
    load();
}

void SlideShowWindow::createControls() {
    m_label1 = new QLabel(QStringLiteral("Seconds Before Next:"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_txtSec = new QLineEdit(this);
    m_txtSec->setObjectName(QStringLiteral("txtSec"));
    m_txtSec->setMaxLength(2);

    // The caption stands to the left of the box.
    m_ckLoop = new QCheckBox(QStringLiteral("Loop Continuously:"), this);
    m_ckLoop->setObjectName(QStringLiteral("ckLoop"));
    m_ckLoop->setLayoutDirection(Qt::RightToLeft);
    useRemoteKeys({m_txtSec, m_ckLoop});
    focusOnActivation(*m_txtSec, Qt::OtherFocusReason);

    m_fNext = new QGroupBox(QStringLiteral("Move Thumbnail to:"), this);
    m_fNext->setObjectName(QStringLiteral("fNext"));
    m_oDVD = new QRadioButton(QStringLiteral("Next DVD"), m_fNext);
    m_oDVD->setObjectName(QStringLiteral("oDVD"));
    m_oDVD->setChecked(true);
    m_oPg = new QRadioButton(QStringLiteral("Next Pg."), m_fNext);
    m_oPg->setObjectName(QStringLiteral("oPg"));

    std::tie(m_cmdOK, m_cmdCancel) = MakeOkCancel(*this, [this] { okClicked(); });

    setTabOrder(m_txtSec, m_ckLoop);
    setTabOrder(m_ckLoop, m_oDVD);
    setTabOrder(m_oDVD, m_oPg);
    setTabOrder(m_oPg, m_cmdOK);
    placeControls();
}

void SlideShowWindow::placeControls() {
    // Places in pixels inside the skinned frame.
    const QRect inner = contentsRect();
    const auto at = [&](QWidget* widget, int left, int top, int width, int height) {
        widget->setGeometry(QRect(left, top, width, height).translated(inner.topLeft()));
    };
    at(m_label1, 8, 10, 130, 20);
    at(m_txtSec, 140, 8, 36, 22);
    at(m_ckLoop, 8, 38, 168, 22);
    at(m_fNext, 8, 68, std::max(inner.width() - 16, 0), 74);
    m_oDVD->setGeometry(12, 22, 150, 20);
    m_oPg->setGeometry(12, 46, 150, 20);
    const int buttonTop = inner.height() - 40;
    at(m_cmdOK, inner.width() / 2 - 86, buttonTop, 81, 27);
    at(m_cmdCancel, inner.width() / 2 + 5, buttonTop, 81, 27);
}

void SlideShowWindow::applySkin() {
    const auto [heading, text, back] = skin({m_cmdOK, m_cmdCancel});
    SetPaletteRole(m_label1, QPalette::WindowText, heading);
    SetPaletteRole(m_ckLoop, QPalette::WindowText, heading);
    SetPaletteRole(m_fNext, QPalette::WindowText, heading);
    SetPaletteRole(m_oDVD, QPalette::WindowText, text);
    SetPaletteRole(m_oPg, QPalette::WindowText, text);
    for (QWidget* control : std::initializer_list<QWidget*>{m_ckLoop, m_fNext, m_oDVD, m_oPg}) {
        SetPaletteRole(control, QPalette::Window, back);
        control->setAutoFillBackground(true);
    }
    // The style draws the frame in a shade of the background, which on a light skin leaves a
    // blank box: the outline takes the heading colour, as the caption does.
    m_fNext->setStyleSheet(
        QStringLiteral("QGroupBox#fNext { background: %1; color: %2; border: 1px solid %2;"
                       " border-radius: 3px; margin-top: 8px; }"
                       "QGroupBox#fNext::title { subcontrol-origin: margin; left: 6px;"
                       " padding: 0 3px; }")
            .arg(back.name(), heading.name()));
}

void SlideShowWindow::load() {
    if (!setting::SlideSec.isSet()) {
        setting::SlideSec.writeDefault();
        setting::SlideLoop.writeDefault();
    }
    // With the remote the box starts empty, ready for the remote's digits.
    if (!setting::Remote.read()) m_txtSec->setText(setting::SlideSec.read());

    // The loop setting taken as a number, as the check box's state: a text that is no
    // number counts as 0, a number other than 0 or 1 is no state of the box.
    bool isNumber = false;
    const double loop = ReadSetting(setting::SlideLoop).trimmed().toDouble(&isNumber);
    if (isNumber && loop != 0 && loop != 1) {
        ShowError(380, QStringLiteral("Invalid property value"));
        return;  // the window opens with what was filled
    }
    m_ckLoop->setChecked(isNumber && loop == 1);

    if (setting::SlideThumb.read() == false)
        m_oPg->setChecked(true);
    else
        m_oDVD->setChecked(true);
}

void SlideShowWindow::okClicked() {
    const std::optional<int> interval = SlideIntervalMs(m_txtSec->text());
    if (!interval) {
        ShowInfo(kSlideSecondsMessage);
        m_txtSec->setFocus();
        return;
    }
    setting::SlideSec.write(m_txtSec->text());
    setting::SlideLoop.write(m_ckLoop->isChecked());
    setting::SlideThumb.write(m_oDVD->isChecked());
    accept();
    ShowInfoTitled(kSlideShortcutsTitle, SlideShowShortcutsText());
    StartSlideShow(m_main, *interval);
}

void SlideShowWindow::reject() {
    QDialog::reject();
    m_main.stopSlideShow();
    m_main.activateWindow();
}

void ShowSlideShowWindow(MainWindow& main) {
    SlideShowWindow window(main);
    window.exec();
}

QTimer* SlideShowTimer(MainWindow& main) {
    return main.findChild<QTimer*>(QStringLiteral("Timer1"), Qt::FindDirectChildrenOnly);
}

void ConnectSlideShowTick(MainWindow& main) {
    QTimer* timer = SlideShowTimer(main);
    if (!timer || timer->findChild<QObject*>(kTickName, Qt::FindDirectChildrenOnly)) return;
    // The connection lives with a marker object of the timer, so it is made only once.
    auto* tick = new QObject(timer);
    tick->setObjectName(kTickName);
    QObject::connect(timer, &QTimer::timeout, tick,
                     [&main] { main.NextDVD(SlideStepKey(setting::SlideThumb.read())); });
}

void StartSlideShow(MainWindow& main, int intervalMs) {
    ConnectSlideShowTick(main);
    if (QTimer* timer = SlideShowTimer(main)) {
        timer->setInterval(intervalMs);
        timer->start();
    }
}
