#include "app/identity.h"

#include <QApplication>
#include <QIcon>

void SetApplicationIdentity() {
    const QString id = QString::fromLatin1(kApplicationId);
    QGuiApplication::setDesktopFileName(id);
    // Each rendered size, so that no window manager scales the large one down to a blur.
    QIcon icon;
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/%2.png").arg(side).arg(id),
                     QSize(side, side));
    QApplication::setWindowIcon(icon);
}
