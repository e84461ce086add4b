/*
 * Builds and drives the updater dialog: the schedule combo, the installed version with the program
 * file's date, the latest version found on the vendor's site, and download progress. load()
 * settles the schedule and fetches the latest version when a check is due; EnableLatest sets
 * m_offering, and showMode turns the main button from Check into Update. Update downloads the
 * installer through UpdateDownload, whose signals feed the progress bar, and completion verifies
 * and starts it and ends the program. Every way out stores the schedule and today's date, and the
 * close box is routed through Cancel.
 */
#include "update/ui/updatewindow.h"

#include "shell/services.h"
#include "shell/settingnames.h"
#include "skins/ui/dialogcontrols.h"
#include "skins/ui/skinnedbutton.h"
#include "update/installer.h"
#include "update/latestversion.h"
#include "update/vendorsite.h"
#include "update/version.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>

#include <algorithm>

namespace {

constexpr int kWidthTwips = 6680;
constexpr int kHeightTwips = 6400;

// A fixed English locale keeps month order, AM/PM and digit grouping the same whatever the system
// locale is.
const QLocale& english() {
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QGroupBox* makeFrame(const QString& name, const QString& caption, QWidget* parent) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    return frame;
}

}  // namespace

UpdateWindow::UpdateWindow(QWidget* main, UpdateFlags& flags, Hooks hooks)
    : SkinnedDialog(main, QStringLiteral("frmUpdate"), std::nullopt, Frame::Standard),
      m_main(main),
      m_flags(flags),
      m_hooks(std::move(hooks)),
      m_download(this) {
    // Missing hooks fall back to the real program path, clock and quit, so only tests need to
    // supply them.
    if (m_hooks.programPath.isEmpty()) m_hooks.programPath = QApplication::applicationFilePath();
    if (!m_hooks.now) m_hooks.now = [] { return QDateTime::currentDateTime(); };
    if (!m_hooks.endProgram) m_hooks.endProgram = [] { QApplication::quit(); };
    m_download.setObjectName(QStringLiteral("FNTUpdt"));
    setWindowTitle(QStringLiteral("Shelvio Updater"));
    MakeFixedSizeDialog(*this, kWidthTwips, kHeightTwips);
    createControls();
    applySkin();
    // Only the byte counts and the saved file's name are passed on; the name carried by a progress
    // signal is dropped.
    connect(&m_download, &UpdateDownload::DownloadProgress, this,
            [this](qint64 cur, qint64 max, const QString&) { downloadProgress(cur, max); });
    connect(&m_download, &UpdateDownload::DownloadComplete, this,
            [this](qint64, const QString& file) { downloadComplete(file); });
    connect(&m_download, &UpdateDownload::DownloadError, this, [this] { downloadError(); });
    load();
}

void UpdateWindow::createControls() {
    m_lCheck = MakeLabel(QStringLiteral("lCheck"),
                         QStringLiteral("Allow Auto Update to Check For Updates:"), this);
    m_cbCheck = new QComboBox(this);
    m_cbCheck->setObjectName(QStringLiteral("cbCheck"));
    // The items are the setting's own values, so load() finds the stored schedule by its text and
    // storeSchedule writes the shown text back.
    m_cbCheck->addItems(
        {QString(settingvalue::UpdateAtStartup), QString(settingvalue::UpdateEvery2Weeks),
         QString(settingvalue::UpdateEveryMonth), QString(settingvalue::UpdateNever)});

    m_fraCurr =
        makeFrame(QStringLiteral("fraCurr"), QStringLiteral("Current Version:  (Installed)"), this);
    m_lCVer = MakeLabel(QStringLiteral("lCVer"), QStringLiteral("Version:"), m_fraCurr);
    m_lblCver = MakeLabel(QStringLiteral("lblCver"), QString(), m_fraCurr);
    m_lCDate = MakeLabel(QStringLiteral("lCDate"), QStringLiteral("Date:"), m_fraCurr);
    m_lblCDate = MakeLabel(QStringLiteral("lblCDate"), QString(), m_fraCurr);

    m_fraLate =
        makeFrame(QStringLiteral("fraLate"), QStringLiteral("Latest Version:  (Available)"), this);
    m_lLVer = MakeLabel(QStringLiteral("lLVer"), QStringLiteral("Version:"), m_fraLate);
    m_lblLVer = MakeLabel(QStringLiteral("lblLVer"), QString(), m_fraLate);
    m_lLDate = MakeLabel(QStringLiteral("lLDate"), QStringLiteral("Date:"), m_fraLate);
    m_lblLDate = MakeLabel(QStringLiteral("lblLDate"), QString(), m_fraLate);
    m_txtDesc = new QPlainTextEdit(m_fraLate);
    m_txtDesc->setObjectName(QStringLiteral("txtDesc"));
    m_txtDesc->setReadOnly(true);

    m_fraDL = makeFrame(QStringLiteral("fraDL"), QStringLiteral("Download Progress:"), this);
    m_lBytes = MakeLabel(QStringLiteral("lBytes"), QStringLiteral("Bytes read:"), m_fraDL);
    m_lblBytes = MakeLabel(QStringLiteral("lblBytes"), QString(), m_fraDL);
    m_lblBytes->setWordWrap(true);
    m_lblBytes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_Shape1 = new QFrame(m_fraDL);
    m_Shape1->setObjectName(QStringLiteral("Shape1"));
    m_Shape1->setFrameShape(QFrame::Box);
    m_Shape1->setAutoFillBackground(true);
    // The bar is a child of the trough and starts empty; its width carries the progress.
    m_pBar = new QFrame(m_Shape1);
    m_pBar->setObjectName(QStringLiteral("pBar"));
    m_pBar->setAutoFillBackground(true);
    m_pBar->resize(0, 0);

    m_VerHistory = new QLabel(this);
    m_VerHistory->setObjectName(QStringLiteral("VerHistory"));
    m_VerHistory->setTextFormat(Qt::RichText);
    m_VerHistory->setText(QStringLiteral("<a href=\"history.htm\">Version History</a>"));
    m_VerHistory->setCursor(Qt::PointingHandCursor);
    connect(m_VerHistory, &QLabel::linkActivated, this, [] {
        ShellOpen(VendorFileUrl(QStringLiteral("history.htm")).toString(), QString(),
                  QStringLiteral("Open"), 1);
    });

    m_cmdUpdt = MakeButton(QStringLiteral("cmdUpdt"), QStringLiteral("Chec&k"), this);
    m_cmdCancel = MakeButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), this);
    connect(m_cmdUpdt, &QAbstractButton::clicked, this, [this] { updateClicked(); });
    connect(m_cmdCancel, &QAbstractButton::clicked, this, [this] { cancelClicked(); });
    placeControls();
}

void UpdateWindow::placeControls() {
    const QRect inner = contentsRect();
    // Places in twips: inside the skinned frame for the window's own controls, inside their
    // frame for the others.
    const auto at = [this, &inner](QWidget* widget, int left, int top, int width, int height) {
        // The origin is contentsRect's top-left for the dialog's own children and zero for
        // children of a group box, whose coordinates already start inside it.
        const QPoint origin = widget->parentWidget() == this ? inner.topLeft() : QPoint();
        widget->setGeometry(
            QRect(pixelsWide(left), pixelsHigh(top), pixelsWide(width), pixelsHigh(height))
                .translated(origin));
    };
    const int frameWidth = 6260;
    at(m_lCheck, 120, 120, 3900, 285);
    at(m_cbCheck, 4060, 60, 2320, 330);

    at(m_fraCurr, 120, 480, frameWidth, 780);
    at(m_lCVer, 200, 330, 900, 250);
    at(m_lblCver, 1100, 330, 1400, 250);
    at(m_lCDate, 2600, 330, 700, 250);
    at(m_lblCDate, 3300, 330, 2800, 250);

    at(m_fraLate, 120, 1340, frameWidth, 2380);
    at(m_lLVer, 200, 330, 900, 250);
    at(m_lblLVer, 1100, 330, 1400, 250);
    at(m_lLDate, 2600, 330, 700, 250);
    at(m_lblLDate, 3300, 330, 2800, 250);
    at(m_txtDesc, 200, 680, frameWidth - 400, 1580);

    at(m_fraDL, 120, 3800, frameWidth, 1160);
    at(m_lBytes, 200, 330, 1100, 250);
    // With the trough hidden, the label spans from the left margin with 760 twips of height;
    // otherwise it starts at 1300 beside the Bytes read caption.
    if (m_Shape1->isHidden())  // the package manager's note in place of the progress
        at(m_lblBytes, 200, 330, frameWidth - 400, 760);
    else
        at(m_lblBytes, 1300, 330, frameWidth - 1500, 400);
    at(m_Shape1, 200, 760, frameWidth - 400, 280);

    const QSize button(86, 27);
    // The buttons and the history link are placed in pixels, anchored to the bottom right of the
    // contents, not in twips.
    const int buttonTop = inner.bottom() - button.height() - 8;
    m_VerHistory->setGeometry(inner.left() + pixelsWide(120), buttonTop + 5, pixelsWide(2000),
                              pixelsHigh(300));
    m_cmdUpdt->setGeometry(inner.right() - 2 * button.width() - 16, buttonTop, button.width(),
                           button.height());
    m_cmdCancel->setGeometry(inner.right() - button.width() - 8, buttonTop, button.width(),
                             button.height());
    // A relayout keeps the bar's width but refits its height to the trough, one pixel inside its
    // border on each side, and never below 0.
    if (m_pBar->height() != m_Shape1->height() - 2)
        m_pBar->setGeometry(1, 1, m_pBar->width(), std::max(m_Shape1->height() - 2, 0));
}

void UpdateWindow::applySkin() {
    const SkinColors colors = skin({m_cmdUpdt, m_cmdCancel});
    for (QGroupBox* frame : {m_fraCurr, m_fraLate, m_fraDL}) {
        SetPaletteRole(frame, QPalette::WindowText, colors.heading);
        SetPaletteRole(frame, QPalette::Window, colors.back);
    }
    // The labels: every control whose name begins with a lower-case "l".
    for (QLabel* label : findChildren<QLabel*>()) {
        if (!label->objectName().startsWith(QLatin1Char('l'))) continue;
        SetPaletteRole(label, QPalette::WindowText, colors.text);
        SetPaletteRole(label, QPalette::Window, colors.back);
    }
    SetPaletteRole(m_txtDesc, QPalette::Text, colors.text);
    SetPaletteRole(m_txtDesc, QPalette::Base, colors.back);
    SetPaletteRole(m_Shape1, QPalette::Window, colors.back);
    SetPaletteRole(m_Shape1, QPalette::WindowText, colors.back);
    SetPaletteRole(m_pBar, QPalette::Window, colors.heading);
    SetPaletteRole(m_VerHistory, QPalette::Link, colors.heading);
    SetPaletteRole(m_VerHistory, QPalette::Window, colors.back);
}

void UpdateWindow::load() {
    m_lblCver->setText(VersionText());
    const QFileInfo program(m_hooks.programPath);
    m_lblCDate->setText(
        english().toString(program.lastModified(), QStringLiteral("MM/dd/yyyy  hh:mm AP")));
    const QDateTime now = m_hooks.now();
    const QString schedule = EnsureUpdateSchedule(now.date());
    // A stored schedule that is none of the four items falls back to the first, At Startup. The
    // due test then uses the shown item, not the stored text.
    m_cbCheck->setCurrentIndex(std::max(m_cbCheck->findText(schedule), 0));
    m_flags.NoUpdate = !UpdateIsDue(m_cbCheck->currentText(), setting::UpdateDt.read(), now);
    // The fetch may set NoUpdate or SiteUnreachable, so the offer is judged only after it.
    if (!m_flags.NoUpdate) FetchLatestVersion();
    EnableLatest(!m_flags.NoUpdate && !m_flags.SiteUnreachable);
    showMode();
}

void UpdateWindow::showMode() {
    m_cmdUpdt->setText(m_offering ? QStringLiteral("&Update") : QStringLiteral("Chec&k"));
    // A copy the package manager installed is updated by it: no download is offered.
    const bool packaged = IsPackageManagedInstall(m_hooks.programPath);
    // While offering on a package-managed copy, the Update button and the progress are hidden and
    // the package-manager text takes their place. In Check mode they all stay.
    m_cmdUpdt->setVisible(!(m_offering && packaged));
    m_lBytes->setVisible(!(m_offering && packaged));
    m_Shape1->setVisible(!(m_offering && packaged));
    if (m_offering && packaged) {
        m_fraDL->setEnabled(true);
        m_lblBytes->setEnabled(true);
        m_lblBytes->setText(QString(kPackageManagerText));
    }
    placeControls();
}

void UpdateWindow::EnableLatest(bool enable) {
    for (QWidget* control : {static_cast<QWidget*>(m_fraLate), static_cast<QWidget*>(m_fraDL)})
        control->setEnabled(enable);
    for (QLabel* label : {m_lLVer, m_lblLVer, m_lLDate, m_lblLDate, m_lBytes, m_lblBytes})
        label->setEnabled(enable);
    m_txtDesc->setEnabled(enable);
    if (!enable) {
        m_lblLVer->clear();
        m_lblLDate->clear();
        m_txtDesc->clear();
        m_lblBytes->clear();
    }
    // m_offering follows the enable state, so the button reads Update only after a check found
    // another version.
    m_offering = enable;
}

void UpdateWindow::FetchLatestVersion() {
    Result<LatestVersion> latest = [this] {
        BusyPointer busy;
        // The shown installed version is what gets compared, and the busy pointer ends before any
        // error box.
        return ::FetchLatestVersion(m_flags, m_lblCver->text());
    }();
    if (!latest) {
        ShowError(latest.error().number, latest.error().description);
        return;
    }
    // With nothing to offer, the fields stay as EnableLatest left them.
    if (m_flags.NoUpdate || m_flags.SiteUnreachable) return;
    m_lblLVer->setText(latest->version);
    m_lblLDate->setText(latest->dateText);
    m_txtDesc->setPlainText(latest->description);
}

void UpdateWindow::storeSchedule() {
    setting::Update.write(m_cbCheck->currentText());
    setting::UpdateDt.write(m_hooks.now().date());
}

void UpdateWindow::updateClicked() {
    storeSchedule();
    if (m_offering) {
        // Nothing is downloaded for a package-managed copy, even though the button is hidden then.
        if (IsPackageManagedInstall(m_hooks.programPath)) return;
        m_cmdUpdt->hide();
        m_cmdCancel->setText(QStringLiteral("&Cancel"));
        Services().setBusyPointer(true);
        m_download.BeginDownload(InstallerUrl(), InstallerSavePath());
        if (!m_download.isRunning()) Services().resetPointer();  // it could not start
        return;
    }
    // A manual check clears the latest fields first. If already latest, the window closes through
    // Cancel; if unreachable, it stays in Check mode; another version turns on Update.
    EnableLatest(false);
    FetchLatestVersion();
    if (m_flags.NoUpdate) {
        ShowInfoTitled(QStringLiteral(" Appliction Update"),
                       QStringLiteral("The latest version of ") + QStringView(kAppName).toString() +
                           QStringLiteral(" is already installed."));
        cancelClicked();
    } else if (m_flags.SiteUnreachable) {
        ShowInfoTitled(QStringLiteral(" Application Update"),
                       QStringLiteral("Internet Connection could not be established."));
    } else {
        EnableLatest(true);
        showMode();
    }
}

void UpdateWindow::cancelClicked() {
    // Only a download that began is cancelled, given the same save path it was started with.
    if (m_download.began()) m_download.CancelDownload(InstallerSavePath());
    Services().resetPointer();
    storeSchedule();
    // Marks the window as leaving, so a later close event passes through rather than coming back
    // to Cancel.
    m_cancelling = true;
    reject();
    // The main window is shown again only if it is hidden, through the showMain hook when one was
    // given.
    showMainWindow();
}

void UpdateWindow::closeEvent(QCloseEvent* event) {
    // The close box is Cancel.
    if (!m_cancelling) {
        event->ignore();
        cancelClicked();
        return;
    }
    SkinnedDialog::closeEvent(event);
}

void UpdateWindow::showMainWindow() {
    if (!m_main || m_main->isVisible()) return;
    if (m_hooks.showMain)
        m_hooks.showMain();
    else
        m_main->show();
}

int UpdateWindow::ProgressBarWidth(qint64 curBytes, qint64 maxBytes, int troughWidth) {
    // An unknown total or a zero-width trough draws an empty bar, and counts outside 0 to max are
    // clamped next.
    if (maxBytes <= 0 || troughWidth <= 0) return 0;
    const qint64 clamped = std::clamp<qint64>(curBytes, 0, maxBytes);
    // Multiplying before dividing in 64 bits keeps precision: 250 of 1000 bytes in a 200-pixel
    // trough gives 50.
    return static_cast<int>(clamped * troughWidth / maxBytes);
}

QString UpdateWindow::ProgressText(qint64 curBytes, qint64 maxBytes) {
    // Counts are grouped the English way: 1234567 of 2000000 reads "1,234,567 of 2,000,000".
    return english().toString(curBytes) + QStringLiteral(" of ") + english().toString(maxBytes);
}

void UpdateWindow::downloadProgress(qint64 curBytes, qint64 maxBytes) {
    // The trough's inner width leaves one pixel of border on each side.
    const int trough = std::max(m_Shape1->width() - 2, 0);
    m_pBar->setGeometry(1, 1, ProgressBarWidth(curBytes, maxBytes, trough),
                        std::max(m_Shape1->height() - 2, 0));
    m_lblBytes->setText(ProgressText(curBytes, maxBytes));
}

void UpdateWindow::downloadComplete(const QString& saveFile) {
    Services().resetPointer();
    m_lblBytes->setText(QStringLiteral("Complete."));
    // A failure keeps the window open with the error shown and the program running.
    if (Status started = RunVerifiedInstaller(saveFile); !started) {
        m_lblBytes->setText(QStringLiteral("Error downloading update."));
        Services().showMessage({.icon = MessageIcon::Critical,
                                .title = UpdateErrorTitle(),
                                .text = started.error().description});
        return;
    }
    // Set before accept() so that the window's closing is not taken for Cancel.
    m_cancelling = true;
    accept();
    if (m_main) m_main->close();
    m_hooks.endProgram();
}

void UpdateWindow::downloadError() {
    Services().resetPointer();
    m_lblBytes->setText(QStringLiteral("Error downloading update."));
}

void ShowUpdateWindow(QWidget& main) {
    // Modal from the menu: the window lives on the stack until exec() returns.
    UpdateWindow window(&main, UpdateState());
    window.exec();
}

void OpenUpdaterAtStartup(QWidget& main, const std::function<void()>& showMain) {
    // At start-up the window is modeless and deletes itself when closed, and showMain restores the
    // main window on Cancel.
    auto* window = new UpdateWindow(&main, UpdateState(), {.showMain = showMain});
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setModal(false);
    window->show();
}
