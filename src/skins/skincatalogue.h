#pragma once

#include "shell/result.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>

class WebAccess;

// The skin catalogue of the vendor's site: "skins/List.txt" names the published skins, one
// a line; "skins/<name>.jpg" is a skin's preview and "skins/<name>.zip" its archive. Local
// copies of all three are kept in the Skins folder.

// The most each download may bring.
inline constexpr qint64 kSkinListSizeLimit = 1024 * 1024;
inline constexpr qint64 kSkinPreviewSizeLimit = 10 * 1024 * 1024;
inline constexpr qint64 kSkinArchiveSizeLimit = 50 * 1024 * 1024;
// The longest skin name the catalogue offers.
inline constexpr qsizetype kSkinNameLengthLimit = 100;

// Appended to a listed skin that the Skins menu already holds.
inline constexpr QLatin1StringView kInstalledMark{"  (Installed)"};

// A catalogue name becomes a folder and file names in the Skins folder, so a name that is
// empty, longer than kSkinNameLengthLimit, holds "/", "\\", a "." (which would also keep
// the folder from counting as a skin) or a control character is not offered.
bool IsSafeSkinName(const QString& name);

// The lines of a List.txt that are offered, in order. A line holding "<!DOCTYPE HTML" (any
// letter case) means the site answered with a web page: reading stops there.
struct SkinListReading {
    QStringList names;
    bool stoppedAtWebPage = false;
};
SkinListReading ReadSkinList(const QByteArray& text);

// The list entry of a skin: its name, followed by kInstalledMark when a Skins menu item
// has exactly that name.
QString SkinListEntry(const QString& name, const QStringList& skinMenuNames);

// The host the connection message names, and a file of the site's "skins/" folder.
QString SkinCatalogueHost();
QUrl SkinCatalogueUrl(const QString& fileName);

// The local copies in the Skins folder.
QString LocalSkinListPath();
QString SkinPreviewPath(const QString& name);
QString SkinArchivePath(const QString& name);

// How long each download of the catalogue may take (the getter's own limit unless set);
// returns the limit that was in place. Tests shorten it.
std::chrono::milliseconds SetSkinCatalogueTimeLimit(std::chrono::milliseconds limit);

// Fetches "skins/List.txt" and stores it as the local copy. A failure leaves the local
// copy as it was.
Status RefreshSkinList(WebAccess& web);
// The local copy as read; an empty list when there is none yet.
Result<SkinListReading> ReadLocalSkinList();
// Fetches the skin's preview and stores it (exactly the bytes fetched) as the local copy.
Status FetchSkinPreview(WebAccess& web, const QString& name);
// Fetches the skin's archive, stores it as the local copy and installs the skin from it.
Status FetchAndInstallSkin(WebAccess& web, const QString& name);
