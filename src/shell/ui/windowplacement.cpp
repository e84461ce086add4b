/*
 * Links the stored window placement to real widgets: the stored side counts in twips, the widget
 * side in pixels at the window's logical DPI. Saving reads state, position and size through
 * WindowGeometryOf; restoring hands RestorePlacement a WidgetTarget that applies one value per
 * call. FitWindowOnScreen keeps a window in the normal state inside the free area of the screen
 * its frame lands on.
 */
#include "shell/ui/windowplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <vector>

namespace {

constexpr double kTwipsPerInch = 1440.0;

// Each setter converts only its own value and keeps the window's other current values, so the
// setters can be called in any order.
class WidgetTarget final : public PlacementTarget {
public:
    explicit WidgetTarget(QWidget& window) : m_window(window) {}

    void setNormalState() override {
        // Clears only the minimised, maximised and full-screen flags; any other state flags stay.
        m_window.setWindowState(
            m_window.windowState() &
            ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    }
    void setWidth(int twips) override {
        m_window.resize(TwipsToPixels(twips, m_window.logicalDpiX()), m_window.height());
    }
    void setHeight(int twips) override {
        m_window.resize(m_window.width(), TwipsToPixels(twips, m_window.logicalDpiY()));
    }
    void setTop(int twips) override {
        m_window.move(m_window.pos().x(), TwipsToPixels(twips, m_window.logicalDpiY()));
    }
    void setLeft(int twips) override {
        m_window.move(TwipsToPixels(twips, m_window.logicalDpiX()), m_window.pos().y());
    }
    void keepOnScreen() override { FitWindowOnScreen(m_window); }

private:
    QWidget& m_window;
};

WindowShowState showState(Qt::WindowStates states) {
    // Minimised wins over maximised; full screen is saved as maximised.
    if (states & Qt::WindowMinimized) return WindowShowState::Minimised;
    if (states & (Qt::WindowMaximized | Qt::WindowFullScreen)) return WindowShowState::Maximised;
    return WindowShowState::Normal;
}

}  // namespace

int PixelsToTwips(int pixels, int dpi) {
    // A resolution of zero or less leaves the number unchanged.
    if (dpi <= 0) return pixels;
    // 96 pixels at 96 dpi give 1440 twips.
    return static_cast<int>(std::lround(pixels * kTwipsPerInch / dpi));
}

int TwipsToPixels(int twips, int dpi) {
    if (dpi <= 0) return twips;
    // In floating point: the largest stored number times the resolution is past int.
    return static_cast<int>(std::lround(twips * double(dpi) / kTwipsPerInch));
}

QRect AvailableScreenArea(const QRect& frame) {
    // The primary screen's area is placed first in the list, followed by every other screen;
    // without a primary screen, the list holds only the others.
    const QScreen* primary = QGuiApplication::primaryScreen();
    std::vector<QRect> areas;
    if (primary) areas.push_back(primary->availableGeometry());
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary) areas.push_back(screen->availableGeometry());
    return LandingArea(frame, areas);
}

void FitWindowOnScreen(QWidget& window) {
    // Minimised, maximised and full-screen windows are left alone.
    if (window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect frame = window.frameGeometry();
    const QRect area = AvailableScreenArea(frame);
    const QRect fitted = FitInside(frame, area);
    if (fitted == frame) return;
    // resize takes the client size, so the frame's border is taken off: a frame of 1000×800 around
    // a 990×770 client, fitted to 900×700, resizes the client to 890×670.
    if (fitted.size() != frame.size())
        window.resize(fitted.size() - (frame.size() - window.size()));
    // A window keeps at least its least size: the place is found for the size it took.
    window.move(FitInside(QRect(frame.topLeft(), window.frameGeometry().size()), area).topLeft());
}

WindowGeometry WindowGeometryOf(const QWidget& window) {
    const int dpiX = window.logicalDpiX();
    const int dpiY = window.logicalDpiY();
    // Position is the frame's (pos) and size is the client's (width/height), in the order state,
    // top, left, width, height.
    return {showState(window.windowState()), PixelsToTwips(window.pos().y(), dpiY),
            PixelsToTwips(window.pos().x(), dpiX), PixelsToTwips(window.width(), dpiX),
            PixelsToTwips(window.height(), dpiY)};
}

void SaveWindowPlacement(const QWidget& window, const PlacementFamily& family) {
    SavePlacement(family, WindowGeometryOf(window));
}

Status RestoreWindowPlacement(QWidget& window, const PlacementFamily& family, RestoreMode mode) {
    WidgetTarget target(window);
    return RestorePlacement(family, target, mode);
}

void RestoreDialogPlacement(QWidget& dialog, const PlacementFamily& family) {
    // The status is dropped on purpose.
    RestoreWindowPlacement(dialog, family, RestoreMode::SkipFailingSteps).ignore();
}
