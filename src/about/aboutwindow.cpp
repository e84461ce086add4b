/*
 * Builds and shows the About box: the logo, the name, the version, the description, the support
 * link, the TMDB mark with its attribution, and the OK button. The constructor fixes the size,
 * then createControls builds every widget and ends by calling placeControls. After that, applySkin
 * colours the labels, so the labels must exist before any colour is applied. Every position is a
 * fixed pixel offset from contentsRect, so placeControls depends on the size already being fixed.
 * ShowAbout runs the box modally as a local object, so each opening builds it anew.
 */
#include "about/aboutwindow.h"

#include "shell/programfolder.h"
#include "shell/services.h"
#include "shell/settingnames.h"
#include "shell/ui/splashwindow.h"
#include "skins/ui/dialogcontrols.h"
#include "skins/ui/dialogskin.h"
#include "skins/ui/linklabel.h"
#include "skins/ui/skinnedbutton.h"
#include "update/version.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>

// A static library's resources are registered by hand, outside any namespace.
static void initAboutResources() {
    Q_INIT_RESOURCE(about);
}

namespace {

// The window is always this size, in twips.
constexpr int kWidthTwips = 6300;
constexpr int kHeightTwips = 3900;

// Places inside the skinned frame, in pixels.
constexpr QRect kLogo(12, 12, 100, 100);
// The text column starts 16 pixels right of the logo's right edge, which sits at 12 + 100 = 112.
constexpr int kTextLeft = 128;
constexpr QSize kButton(81, 27);
// TMDB's short logo keeps its own shape (273 by 36): about as wide as our logo above it.
constexpr QSize kTmdbMark(108, 14);

// The mark and the words The Movie Database asks of every program that uses its API.
const QString kTmdbAttribution =
    QStringLiteral("This product uses the TMDB API but is not endorsed or certified by TMDB.");

}  // namespace

// The size is fixed before the controls are made, because createControls ends by placing them
// inside contentsRect and needs its final size.
AboutWindow::AboutWindow(QWidget* parent)
    : SkinnedDialog(parent, QStringLiteral("frmAbout"), std::nullopt, Frame::Standard) {
    setWindowTitle(QStringLiteral("About Shelvio"));
    MakeFixedSizeDialog(*this, kWidthTwips, kHeightTwips);
    createControls();
    applySkin();
}

// The setting is read on every call, so the link's text and the address that a click opens both
// reflect the value at that moment.
QString AboutWindow::supportAddress() {
    return setting::SupportSite.read();
}

void AboutWindow::createControls() {
    m_iLogo = new QLabel(this);
    m_iLogo->setObjectName(QStringLiteral("iLogo"));
    m_iLogo->setAlignment(Qt::AlignCenter);
    // The logo the installation brings; a folder without it shows the window without it.
    const QPixmap logo(ProgramFile(QStringLiteral("Shelvio.jpg")));
    if (!logo.isNull()) {
        // The logo is scaled to the physical size and then tagged with the ratio, so it draws 100
        // logical pixels wide without blur; at ratio 2 it becomes at most 200 by 200, with its
        // shape kept.
        const qreal ratio = devicePixelRatioF();
        QPixmap scaled =
            logo.scaled(kLogo.size() * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        m_iLogo->setPixmap(scaled);
    }

    m_lblTitle = MakeLabel(QStringLiteral("lblTitle"), QStringLiteral("Shelvio"), this);
    QFont titleFont = m_lblTitle->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 2);
    titleFont.setBold(true);
    m_lblTitle->setFont(titleFont);

    m_lblVersion =
        MakeLabel(QStringLiteral("lblVersion"), QStringLiteral("Version:  ") + VersionText(), this);
    m_lblDescription =
        MakeLabel(QStringLiteral("lblDescription"), QString::fromUtf16(kProgramDescription), this);
    m_lblDescription->setWordWrap(true);
    m_lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_lblSupport = MakeLabel(QStringLiteral("lblSupport"), QStringLiteral("Support:"), this);
    auto* link = new LinkLabel(QStringLiteral("lnkSupport"), QString(), this);
    const QString address = supportAddress();
    link->setText(address);
    link->setToolTip(address);
    // openSupport reads the address again rather than using the text shown here.
    link->clicked = [this] { openSupport(); };
    m_lnkSupport = link;

    // The resource has to be registered before the ":/about/tmdb.svg" path below can be resolved.
    initAboutResources();
    m_iTmdb = new QLabel(this);
    m_iTmdb->setObjectName(QStringLiteral("iTmdb"));
    const qreal ratio = devicePixelRatioF();
    // The SVG is rendered at the device ratio, so the mark stays sharp at 108 by 14 logical
    // pixels.
    QPixmap mark = QIcon(QStringLiteral(":/about/tmdb.svg")).pixmap(kTmdbMark, ratio);
    m_iTmdb->setPixmap(mark);
    m_iTmdb->setToolTip(QStringLiteral("The Movie Database (TMDB)"));
    m_lblTmdb = MakeLabel(QStringLiteral("lblTmdb"), kTmdbAttribution, this);
    m_lblTmdb->setWordWrap(true);

    m_cmdOK = MakeButton(QStringLiteral("cmdOK"), QStringLiteral("&OK"), this);
    connect(m_cmdOK, &QAbstractButton::clicked, this, &QDialog::accept);
    // Nothing here takes typing: Enter closes the box from wherever the focus is, but the
    // link, which opens itself.
    m_cmdOK->setDefault(true);
    focusOnActivation(*m_cmdOK, Qt::OtherFocusReason);
    // Tab goes from OK to the link, the only other control that takes focus.
    setTabOrder(m_cmdOK, m_lnkSupport);
    placeControls();
}

void AboutWindow::applySkin() {
    // skin() returns three colours; the title and the link take the heading colour and the other
    // labels take the text colour.
    const auto [heading, text, back] = skin({m_cmdOK});
    for (QLabel* label : {m_lblTitle, m_lnkSupport})
        SetPaletteRole(label, QPalette::WindowText, heading);
    for (QLabel* label : {m_lblVersion, m_lblDescription, m_lblSupport, m_lblTmdb})
        SetPaletteRole(label, QPalette::WindowText, text);
}

void AboutWindow::placeControls() {
    const QRect inner = contentsRect();
    const int width = inner.width();
    const int height = inner.height();
    // The width is clamped at zero so that a narrow frame never gives a negative width; with an
    // inner width of 400, the text is 400 - 128 - 12 = 260 wide and the link is 260 - 58 = 202.
    const int textWidth = std::max(width - kTextLeft - 12, 0);
    const auto at = [&](QWidget* widget, const QRect& rect) {
        widget->setGeometry(rect.translated(inner.topLeft()));
    };
    at(m_iLogo, kLogo);
    at(m_lblTitle, QRect(kTextLeft, 10, textWidth, 34));
    at(m_lblVersion, QRect(kTextLeft, 48, textWidth, 18));
    at(m_lblDescription, QRect(kTextLeft, 70, textWidth, 36));
    at(m_lblSupport, QRect(kTextLeft, 112, 56, 18));
    at(m_lnkSupport, QRect(kTextLeft + 58, 112, std::max(textWidth - 58, 0), 18));
    // The mark's middle, 153 + 7 = 160, lines up with the middle of the attribution text, 140 + 20
    // = 160.
    at(m_iTmdb, QRect(QPoint(12, 153), kTmdbMark));
    at(m_lblTmdb, QRect(kTextLeft, 140, textWidth, 40));
    // OK sits in the bottom right corner, 12 pixels from the right and 10 from the bottom of the
    // content area.
    at(m_cmdOK,
       QRect(QPoint(width - kButton.width() - 12, height - kButton.height() - 10), kButton));
}

void AboutWindow::openSupport() {
    ShellOpen(supportAddress(), QString(), QStringLiteral("Open"), 1);
}

void ShowAbout(QWidget* parent) {
    // exec blocks until the box closes, and the window is destroyed when this function returns.
    AboutWindow window(parent);
    window.exec();
}
