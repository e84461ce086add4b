#pragma once

#include "skins/skinstate.h"

#include <QString>

class QWidget;
class SkinnedButton;
class WindowSkinner;

// Puts the skin on one window: the skinner gets the skin colours and the window's font,
// then draws its band and border from the skin pictures; the window's background takes
// the background colour and its resize handling runs again, so that its layout makes
// room for the skinned frame. A failure is shown in the error box and ends the procedure.
void SkinWindow(QWidget& window, WindowSkinner& skinner, const SkinState& skin = CurrentSkin());

// Gives a dialog's command button the skin colours and the pictures pictureName + ".jpg"
// (normal) and pictureName + "o.jpg" (highlighted) from the skin's folder. A picture
// that cannot be loaded is shown in the error box; the other one is still tried.
void SkinImageButton(SkinnedButton& button, const QString& pictureName,
                     const SkinState& skin = CurrentSkin());

// The numbers the skinner draws every window with (see WindowSkinner::skin).
inline constexpr int kSkinBandHeight = 19;
inline constexpr int kSkinCaptionIndent = 20;
inline constexpr int kSkinGlossOpacity = 90;
inline constexpr int kSkinShadowOpacity = 140;
inline constexpr int kSkinPictureOpacity = 240;
inline constexpr int kSkinWidestPicture = 400;
