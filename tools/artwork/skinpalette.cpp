/*
 * Holds the palettes of the five shipped skins and turns one palette into the text of its
 * colors.txt. The list is a function-local static, built on the first call and shared by reference
 * after that.
 */
#include "skinpalette.h"

#include <QByteArray>

const std::vector<SkinPalette>& DefaultSkins() {
    static const std::vector<SkinPalette> skins = {
        {QStringLiteral("Default - Orange"), QColor(255, 255, 255), QColor(255, 128, 0),
         QColor(0, 0, 0), false, QColor(40, 31, 25), QColor(13, 10, 8)},
        {QStringLiteral("Default - Blue"), QColor(255, 255, 255), QColor(40, 150, 255),
         QColor(0, 0, 0), false, QColor(24, 31, 43), QColor(7, 9, 13)},
        {QStringLiteral("Default - Green"), QColor(255, 255, 255), QColor(80, 208, 64),
         QColor(0, 0, 0), false, QColor(25, 35, 26), QColor(8, 11, 8)},
        {QStringLiteral("Default - Red"), QColor(255, 255, 255), QColor(240, 52, 52),
         QColor(0, 0, 0), false, QColor(41, 23, 23), QColor(13, 7, 7)},
        {QStringLiteral("Default - Invert"), QColor(0, 0, 0), QColor(176, 72, 0),
         QColor(255, 255, 255), true, QColor(236, 233, 228), QColor(203, 198, 191)},
    };
    return skins;
}

QByteArray ColorsFileText(const SkinPalette& palette) {
    // Only red, green and blue are written; alpha is dropped. The orange skin gives
    // Text=RGB(255,255,255), Heading=RGB(255,128,0) and Bckgrnd=RGB(0,0,0), each on its own line.
    const auto line = [](const char* prefix, const QColor& colour) {
        return QByteArray(prefix) + "=RGB(" + QByteArray::number(colour.red()) + ',' +
               QByteArray::number(colour.green()) + ',' + QByteArray::number(colour.blue()) + ")\n";
    };
    return line("Text", palette.text) + line("Heading", palette.heading) +
           line("Bckgrnd", palette.back);
}
