/*
 * Two helpers put the current skin on the user interface. SkinWindow passes the skin colours, the
 * window's font and the shared drawing numbers to a WindowSkinner, then recolours the window and
 * reruns its layout and resize handling. SkinImageButton gives a SkinnedButton the skin colours
 * and its two pictures from the skin folder. Every failure goes to ShowError.
 */
#include "skins/ui/skinwindow.h"

#include "shell/services.h"
#include "skins/colorfile.h"
#include "skins/ui/skinnedbutton.h"
#include "skins/ui/windowskinner.h"

#include <QCoreApplication>
#include <QLayout>
#include <QPalette>
#include <QResizeEvent>
#include <QWidget>

void SkinWindow(QWidget& window, WindowSkinner& skinner, const SkinState& skin) {
    const QColor text = SkinColorToQColor(skin.SkinTextColor);
    const QColor heading = SkinColorToQColor(skin.SkinHeadingColor);
    const QColor back = SkinColorToQColor(skin.SkinBackColor);

    // Active caption and highlight take the heading colour. Inactive caption, text and button text
    // take the text colour.
    skinner.setColors(heading, text, text, heading, text, back);
    skinner.setFonts(window.font(), window.font());
    const Status skinned = skinner.skin(
        window, skin.SkinPicture, skin.SkinPictureB, kSkinBandHeight, kSkinCaptionIndent,
        kSkinGlossOpacity, kSkinShadowOpacity, kSkinPictureOpacity, kSkinWidestPicture);
    if (!skinned) {
        ShowError(skinned.error().number, skinned.error().description);
        return;
    }

    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, back);
    window.setPalette(palette);
    window.setAutoFillBackground(true);

    // Layouts and hand-written resize handlers both place the controls again.
    if (QLayout* layout = window.layout()) layout->activate();
    // A resize event whose old and new sizes are equal makes hand-written resizeEvent handlers lay
    // out again inside the new contents margins.
    QResizeEvent resized(window.size(), window.size());
    QCoreApplication::sendEvent(&window, &resized);
}

void SkinImageButton(SkinnedButton& button, const QString& pictureName, const SkinState& skin) {
    button.setBackColor(SkinColorToQColor(skin.SkinBackColor));
    button.setCaptionColor(SkinColorToQColor(skin.SkinTextColor));

    const Result<QImage> normal =
        LoadSkinPicture(skin.SkinPath + pictureName + QStringLiteral(".jpg"));
    // A failed load leaves whatever picture the button already had.
    if (normal)
        button.setNormalPicture(*normal);
    else
        ShowError(normal.error().number, normal.error().description);

    const Result<QImage> highlighted =
        LoadSkinPicture(skin.SkinPath + pictureName + QStringLiteral("o.jpg"));
    if (highlighted)
        button.setHighlightPicture(*highlighted);
    else
        ShowError(highlighted.error().number, highlighted.error().description);
}
