/*
 * Builds the start-up splash window, a frameless window whose layout is given in twips and
 * converted to pixels by px at the screen's logical dots per inch. A painted background child sits
 * under the logo, the text labels, a status line and a progress bar, which is a white track with
 * an orange bar over it. The caller sets the text with setStatus, moves the bar's right end in
 * twips with setProgress, and calls refresh to paint at once. The window centres itself when it is
 * built and again each time it is shown.
 */
#include "shell/ui/splashwindow.h"

#include "shell/programfolder.h"
#include "shell/ui/windowplacement.h"

#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace {

// The window's client area, in twips.
constexpr int kWidth = 5280;
constexpr int kHeight = 2640;
constexpr int kBarThickness = 60;  // 4 pixels at 96 dots an inch

const QColor kBackTop(0x26, 0x27, 0x2d);
const QColor kBackBottom(0x15, 0x16, 0x1a);
const QColor kBorder(0x3a, 0x3b, 0x42);
const QColor kOrange(0xff, 0x8c, 0x1a);
const QColor kText(0xec, 0xec, 0xef);
const QColor kDimText(0xa4, 0xa5, 0xae);

QLabel* makeLabel(QWidget* parent, const QString& name, const QColor& colour, qreal pointSize,
                  bool bold = false) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    QFont font = label->font();
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// With autoFillBackground the frame fills itself with the palette's Window colour, so it shows as
// a solid bar of that colour.
QFrame* makeLine(QWidget* parent, const QString& name, const QColor& colour) {
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
    return line;
}

// Paints the dark background with a thin border; the window has no frame of its own.
class SplashBackground : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, kBackTop);
        gradient.setColorAt(1, kBackBottom);
        painter.fillRect(rect(), gradient);
        painter.setPen(kBorder);
        // The rectangle is one pixel smaller so its right and bottom lines fall inside the widget;
        // the orange strip starts inside the border.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        // An orange accent along the top edge.
        painter.fillRect(QRect(1, 1, width() - 2, 2), kOrange);
    }
};

}  // namespace

SplashWindow::SplashWindow(const QString& versionText, const QString& logoPath, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Shelvio"));
    // At 96 dots an inch, 5280 by 2640 twips is 352 by 176 pixels.
    resize(px(kWidth), px(kHeight, false));

    // Created first so that every later child stacks above it; it is sized once, to the window's
    // size at this point.
    auto* background = new SplashBackground(this);
    background->setGeometry(rect());

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("iLogo"));
    const QRect logoBox(px(240), px(300, false), px(1080), px(1080, false));
    logo->setGeometry(logoBox);
    logo->setAlignment(Qt::AlignCenter);
    // A missing or unreadable logo leaves the label empty and changes nothing else in the window.
    if (QFileInfo(logoPath).isFile()) {
        const QPixmap picture(logoPath);
        if (!picture.isNull()) {
            // Scaled in device pixels and tagged with the ratio, so the logo stays sharp on
            // high-density screens.
            QPixmap scaled = picture.scaled(logoBox.size() * devicePixelRatioF(),
                                            Qt::KeepAspectRatio, Qt::SmoothTransformation);
            scaled.setDevicePixelRatio(devicePixelRatioF());
            logo->setPixmap(scaled);
        }
    }

    QLabel* title = makeLabel(this, QStringLiteral("lblTitle"), kOrange, 24, true);
    title->setText(QStringLiteral("Shelvio"));
    title->setGeometry(px(1560), px(300, false), px(3480), px(620, false));

    QLabel* description = makeLabel(this, QStringLiteral("lblDescription"), kText, 9);
    description->setText(QString::fromUtf16(kProgramDescription));
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    description->setGeometry(px(1560), px(960, false), px(3480), px(480, false));

    QLabel* version = makeLabel(this, QStringLiteral("lblVersion"), kDimText, 8);
    version->setText(QStringLiteral("Version:  ") + versionText);
    version->setGeometry(px(1560), px(1440, false), px(3480), px(260, false));

    m_status = makeLabel(this, QStringLiteral("stat"), kText, 8.5);
    m_status->setGeometry(px(kTrackLeft), px(1880, false), px(kTrackRight - kTrackLeft),
                          px(300, false));

    m_track = makeLine(this, QStringLiteral("Line1"), Qt::white);
    // The width is the difference of the two converted ends, the same way placeBar computes it, so
    // a bar that reaches kTrackRight ends on the same pixel as the track.
    m_track->setGeometry(px(kTrackLeft), px(kTrackY, false) - px(kBarThickness, false) / 2,
                         px(kTrackRight) - px(kTrackLeft), px(kBarThickness, false));
    m_bar = makeLine(this, QStringLiteral("Line2"), kOrange);
    placeBar();

    centreOnScreen();
}

QString SplashWindow::defaultLogoPath() {
    return InstallDataFolder() + QStringLiteral("/splash.png");
}

int SplashWindow::px(int twips, bool horizontal) const {
    // Heights pass false so they scale by the vertical dots per inch; widths scale by the
    // horizontal.
    return TwipsToPixels(twips, horizontal ? logicalDpiX() : logicalDpiY());
}

void SplashWindow::setStatus(const QString& text) {
    m_status->setText(text);
}

void SplashWindow::setProgress(int x2Twips) {
    // The bar's right end as an absolute position in twips, not as a fraction.
    m_x2Twips = x2Twips;
    placeBar();
}

void SplashWindow::placeBar() {
    const int left = px(kTrackLeft);
    // A right end at kTrackLeft gives width 0, which hides the bar; qMax stops a position left of
    // the track from giving a negative width.
    const int width = px(m_x2Twips) - left;
    const int thickness = px(kBarThickness, false);
    m_bar->setGeometry(left, px(kTrackY, false) - thickness / 2, qMax(width, 0), thickness);
    m_bar->setVisible(width > 0);
    // Keeps the bar above the white track it is drawn over.
    m_bar->raise();
}

void SplashWindow::refresh() {
    // repaint paints at once instead of queuing like update, so the new status and bar show even
    // while start-up work keeps the event loop from running.
    repaint();
}

void SplashWindow::showEvent(QShowEvent* event) {
    // Centres again at each show, on the screen the window is on at that point.
    centreOnScreen();
    QWidget::showEvent(event);
}

void SplashWindow::centreOnScreen() {
    const QScreen* where = screen();
    if (!where) return;
    QRect frame = frameGeometry();
    // availableGeometry leaves out the panels and docks that the desktop reserves.
    frame.moveCenter(where->availableGeometry().center());
    move(frame.topLeft());
}
