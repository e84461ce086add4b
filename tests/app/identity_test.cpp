#include "app/identity.h"

#include <QApplication>
#include <QIcon>

#include <gtest/gtest.h>

// The desktop matches the running program to its menu entry and icon by one id, so the id the
// program announces is the file name of its desktop entry.
TEST(ApplicationIdentity, AnnouncesTheDesktopEntryAndCarriesItsIconAtEverySize) {
    SetApplicationIdentity();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("io.github.shelvio.Shelvio"));
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
    // Drawn, not blank: the middle of the large icon is opaque.
    const QImage large = icon.pixmap(256).toImage();
    EXPECT_EQ(qAlpha(large.pixel(128, 128)), 255);
}
