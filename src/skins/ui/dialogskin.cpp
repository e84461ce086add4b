#include "skins/ui/dialogskin.h"

#include "skins/ui/skinnedbutton.h"
#include "skins/ui/skinwindow.h"
#include "skins/ui/windowskinner.h"

#include <QColor>
#include <QWidget>

void SkinDialog(QWidget& dialog, const QList<SkinnedButton*>& buttons) {
    // The window's skinner goes with it; the look it gives stays on the window.
    auto* skinner = new WindowSkinner(&dialog);
    SkinWindow(dialog, *skinner);
    for (SkinnedButton* button : buttons) SkinImageButton(*button, QStringLiteral("btn"));
}

void GiveControlsWindowPalette(QWidget& window) {
    for (QWidget* control : window.findChildren<QWidget*>())
        if (!control->isWindow()) control->setPalette(window.palette());
}

void SetPaletteRole(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}
