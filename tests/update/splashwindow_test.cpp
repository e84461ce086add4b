/*
 * Checks the splash window from outside: each test builds one with a version text and a logo path,
 * finds its controls by object name, and compares their texts, pixmaps and geometry. Expected
 * positions are given in twips and turned into pixels by pxX and pxY, so they follow the display's
 * DPI. The last test grabs the window to read the colour actually painted.
 */
#include "shell/ui/splashwindow.h"
#include "shell/ui/windowplacement.h"
#include "testenvironment.h"
#include "update/version.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

class SplashWindowTest : public TestEnvironment {};

// Horizontal and vertical twips are converted separately because logicalDpiX and logicalDpiY may
// differ.
int pxX(const QWidget& w, int twips) {
    return TwipsToPixels(twips, w.logicalDpiX());
}
int pxY(const QWidget& w, int twips) {
    return TwipsToPixels(twips, w.logicalDpiY());
}

TEST_F(SplashWindowTest, ControlsCarryTheirNamesAndTheVersion) {
    // The logo path names a file in the temp folder that is never created, so there is no picture
    // to load.
    SplashWindow splash(VersionText(), tempPath(QStringLiteral("no-logo.png")));
    EXPECT_EQ(splash.objectName(), QStringLiteral("frmSplash"));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);

    auto* version = splash.findChild<QLabel*>(QStringLiteral("lblVersion"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), QStringLiteral("Version:  ") + VersionText());

    auto* status = splash.findChild<QLabel*>(QStringLiteral("stat"));
    ASSERT_NE(status, nullptr);
    splash.setStatus(QStringLiteral("Connecting to database..."));
    EXPECT_EQ(status->text(), QStringLiteral("Connecting to database..."));

    auto* description = splash.findChild<QLabel*>(QStringLiteral("lblDescription"));
    ASSERT_NE(description, nullptr);
    EXPECT_FALSE(description->text().isEmpty());

    // Without the picture file the logo shows nothing.
    auto* logo = splash.findChild<QLabel*>(QStringLiteral("iLogo"));
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->pixmap().isNull());
}

TEST_F(SplashWindowTest, TrackIsFixedAndTheBarsRightEndFollowsTheProgress) {
    SplashWindow splash(QStringLiteral("2.31"), tempPath(QStringLiteral("no-logo.png")));
    auto* track = splash.findChild<QFrame*>(QStringLiteral("Line1"));
    auto* bar = splash.findChild<QFrame*>(QStringLiteral("Line2"));
    ASSERT_NE(track, nullptr);
    ASSERT_NE(bar, nullptr);

    const int left = pxX(splash, 120);
    EXPECT_EQ(track->x(), left);
    EXPECT_EQ(track->x() + track->width(), pxX(splash, 5160));
    EXPECT_LE(track->y(), pxY(splash, 2280));
    EXPECT_GE(track->y() + track->height(), pxY(splash, 2280));
    EXPECT_TRUE(splash.rect().contains(track->geometry()));

    // The bar keeps its left edge at the track's 120 and only its right end moves to the value
    // given; 5160 makes it as long as the track.
    for (int x2 : {400, 2000, 3200, 5160}) {
        splash.setProgress(x2);
        EXPECT_EQ(splash.progress(), x2);
        EXPECT_EQ(bar->x(), left) << x2;
        EXPECT_EQ(bar->x() + bar->width(), pxX(splash, x2)) << x2;
        EXPECT_EQ(bar->y(), track->y()) << x2;
    }
    // Progress 120 equals the left edge, so the right end meets it and the bar has no width.
    splash.setProgress(120);
    EXPECT_EQ(bar->width(), 0);
}

TEST_F(SplashWindowTest, ShowsTheLogoAndSitsInTheMiddleOfTheScreen) {
    const QString logoPath = tempPath(QStringLiteral("splash.png"));
    QImage picture(200, 200, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(logoPath));

    SplashWindow splash(QStringLiteral("2.31"), logoPath);
    splash.show();
    auto* logo = splash.findChild<QLabel*>(QStringLiteral("iLogo"));
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->pixmap().isNull());
    EXPECT_LE(logo->pixmap().deviceIndependentSize().width(), logo->width());

    const QPoint middle = splash.screen()->availableGeometry().center();
    // One pixel of tolerance allows for rounding when the free screen area and the window differ
    // in size by an odd number.
    EXPECT_LE(std::abs(splash.frameGeometry().center().x() - middle.x()), 1);
    EXPECT_LE(std::abs(splash.frameGeometry().center().y() - middle.y()), 1);

    // The bar is painted in its colour once refreshed, without waiting for the event loop.
    splash.setProgress(3200);
    splash.refresh();
    auto* bar = splash.findChild<QFrame*>(QStringLiteral("Line2"));
    const QImage shot = splash.grab().toImage();
    const QPoint onBar = bar->geometry().center();
    // The grabbed image is in device pixels, so the bar's logical centre is scaled by the device
    // pixel ratio before its colour is read.
    EXPECT_EQ(shot.pixelColor(onBar * shot.devicePixelRatio()), QColor(0xff, 0x8c, 0x1a));
}

}  // namespace
