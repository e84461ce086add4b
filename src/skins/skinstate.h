#pragma once

#include "shell/result.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

// The skin in use: its folder, its three colours and the pictures every window takes.
// Valid after start-up has loaded the skin; a skin change replaces all of it.
struct SkinState {
    QString SkinPath;  // the skin's folder, always ending with '/'
    quint32 SkinTextColor = 0;
    quint32 SkinHeadingColor = 0;
    quint32 SkinBackColor = 0;
    QImage SkinBackPicture;  // "bkgrnd.jpg" or "bkgrndw.jpg", by the screen's shape
    QImage SkinPicture;      // "skin.jpg", for the window skinner
    QImage SkinPictureB;     // "skinb.jpg", for the window skinner
};

// The program's one skin state.
SkinState& CurrentSkin();

// Failures of loading a skin's files, numbered as the error box shows them.
namespace skinerror {
inline constexpr int FileNotFound = 53;
inline constexpr int PathNotFound = 76;  // the skin's folder is gone
inline constexpr int InvalidPicture = 481;
}  // namespace skinerror

// Where the start-up progress bar stands after each step of loading the skin.
namespace skinprogress {
inline constexpr int BackgroundLoaded = 800;
inline constexpr int SkinPictureLoaded = 1200;
inline constexpr int SkinPictureBLoaded = 1600;
inline constexpr int ColorFileOpened = 2000;
inline constexpr int ColorsRead = 2400;
}  // namespace skinprogress

// The program folder's "Skins" folder (no trailing separator).
QString SkinsFolder();
// The folder of "Default - Orange", ending with '/'.
QString DefaultSkinPath();
// The folder of the skin of that name, ending with '/'.
QString SkinPathFor(const QString& name);
// "bkgrndw.jpg" when the screen is wider than 3:2, else "bkgrnd.jpg".
QString BackgroundPictureName(QSize screen);

// Loads a picture of a skin: PathNotFound when its folder is missing, FileNotFound when
// the file is, InvalidPicture when it cannot be read as a picture.
Result<QImage> LoadSkinPicture(const QString& path);

// Loads the skin named by the setting Skin at start-up (writing the default when it is
// empty), in this order: background picture, "skin.jpg", "skinb.jpg", the test for
// "btn.jpg", the colours. progress receives the bar's position after each step (the
// skinprogress values). A skin without "btn.jpg" (made for an older release) is
// replaced by the default skin, with a message, and the other four default skins are
// deleted. A missing skin folder falls back to the default skin without a message.
// Colours that "colors.txt" does not give are the default skin's, said in one message
// naming the skin; any other failure is shown in the error box and loading goes on.
void LoadSkin(SkinState& state, QSize screen, const std::function<void(int)>& progress = {});

// Makes the named skin the current one: stores Skin and loads its background picture,
// window pictures and colours. Failures are shown in the error box; the rest still loads.
// Unreadable colours are said and replaced as at start-up.
void ChooseSkin(SkinState& state, const QString& name, QSize screen);

// The names of the skins in the Skins folder: every entry (folder or file) whose name
// contains no ".", in name order.
QStringList ListSkinNames(const QString& skinsFolder);
// Whether the Skins menu item of that name carries the check mark.
bool IsCurrentSkin(const QString& name, const QString& skinPath);
