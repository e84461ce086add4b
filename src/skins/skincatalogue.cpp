/*
 * Downloads the skin list, skin previews and skin archives from the vendor site's "skins/" folder,
 * and keeps local copies in the Skins folder. Every download goes through fetch, which builds the
 * address with SkinCatalogueUrl and passes the shared time limit and a size limit for that kind of
 * file. writeWhole then stores the bytes. ReadSkinList keeps only the names IsSafeSkinName
 * accepts, because those names become file and folder names. FetchAndInstallSkin must finish
 * writing the archive before InstallSkinArchive reads it back from disk.
 */
#include "skins/skincatalogue.h"

#include "skins/skinarchive.h"
#include "skins/skinstate.h"
#include "update/vendorsite.h"
#include "web/webaccess.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <utility>

namespace {

// A function-local static, so the limit starts at kWebTimeLimit on first use and any value set by
// SetSkinCatalogueTimeLimit holds for every later fetch.
std::chrono::milliseconds& timeLimit() {
    static std::chrono::milliseconds limit = kWebTimeLimit;
    return limit;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed open, a
// short write or a failed commit leaves the earlier local copy untouched. The Skins folder is
// created first in case it does not exist yet.
Status writeWhole(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(SkinsFolder());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return {};
    return Error{skinarchiveerror::FileAccess, file.errorString() + QStringLiteral(": ") + path};
}

// The same time limit covers every kind of file, and each caller passes the size limit for its own
// kind.
Result<QByteArray> fetch(WebAccess& web, const QString& fileName, qint64 sizeLimit) {
    return web.OpenURL(SkinCatalogueUrl(fileName), {}, timeLimit(), sizeLimit);
}

}  // namespace

// Refusing every "." also rules out ".." and any name that ListSkinNames would skip. For example,
// "Default - Blue" passes and "Blue.v2" does not. A name of 100 characters passes and one of 101
// does not.
bool IsSafeSkinName(const QString& name) {
    if (name.isEmpty() || name.size() > kSkinNameLengthLimit) return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('.') ||
               c.category() == QChar::Other_Control;
    });
}

SkinListReading ReadSkinList(const QByteArray& text) {
    SkinListReading reading;
    const QString whole = QString::fromUtf8(text);
    // Splitting on '\n' and chopping a trailing '\r' reads both LF and CRLF lists. For
    // "Blue\r\nRed\r\n" this gives "Blue" and "Red", and the empty piece after the last break
    // fails IsSafeSkinName.
    for (QString line : whole.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        // The check comes before the name test, so names on earlier lines are kept and everything
        // from the web page on is ignored.
        if (line.contains(QStringLiteral("<!DOCTYPE HTML"), Qt::CaseInsensitive)) {
            reading.stoppedAtWebPage = true;
            break;
        }
        if (IsSafeSkinName(line)) reading.names << line;
    }
    return reading;
}

QString SkinListEntry(const QString& name, const QStringList& skinMenuNames) {
    // QStringList::contains is case-sensitive here, so only a menu name "Blue" marks "Blue", and
    // the result is "Blue  (Installed)".
    return skinMenuNames.contains(name) ? name + kInstalledMark : name;
}

QString SkinCatalogueHost() {
    return VendorSiteUrl().host();
}

QUrl SkinCatalogueUrl(const QString& fileName) {
    QUrl url = VendorSiteUrl();
    // Decoded: a name's "#", "?" or "%" is part of the path, not a query or an escape.
    url.setPath(url.path() + QStringLiteral("skins/") + fileName, QUrl::DecodedMode);
    return url;
}

QString LocalSkinListPath() {
    return QDir(SkinsFolder()).filePath(QStringLiteral("List.txt"));
}
QString SkinPreviewPath(const QString& name) {
    return QDir(SkinsFolder()).filePath(name + QStringLiteral(".jpg"));
}
QString SkinArchivePath(const QString& name) {
    return QDir(SkinsFolder()).filePath(name + QStringLiteral(".zip"));
}

// Returns the previous limit so that a caller can put it back afterwards.
std::chrono::milliseconds SetSkinCatalogueTimeLimit(std::chrono::milliseconds limit) {
    return std::exchange(timeLimit(), limit);
}

Status RefreshSkinList(WebAccess& web) {
    const Result<QByteArray> list = fetch(web, QStringLiteral("List.txt"), kSkinListSizeLimit);
    if (!list) return list.error();
    return writeWhole(LocalSkinListPath(), *list);
}

Result<SkinListReading> ReadLocalSkinList() {
    QFile file(LocalSkinListPath());
    // A list that has never been fetched is not an error: the result is an empty reading with
    // stoppedAtWebPage false.
    if (!file.exists()) return SkinListReading{};
    if (!file.open(QIODevice::ReadOnly))
        return Error{skinarchiveerror::FileAccess,
                     file.errorString() + QStringLiteral(": ") + file.fileName()};
    // Reads at most kSkinListSizeLimit bytes, so a longer file is read only up to that point.
    return ReadSkinList(file.read(kSkinListSizeLimit));
}

Status FetchSkinPreview(WebAccess& web, const QString& name) {
    const Result<QByteArray> preview =
        fetch(web, name + QStringLiteral(".jpg"), kSkinPreviewSizeLimit);
    if (!preview) return preview.error();
    return writeWhole(SkinPreviewPath(name), *preview);
}

Status FetchAndInstallSkin(WebAccess& web, const QString& name) {
    const Result<QByteArray> archive =
        fetch(web, name + QStringLiteral(".zip"), kSkinArchiveSizeLimit);
    if (!archive) return archive.error();
    // Installing starts only after the archive is on disk. A failed write returns its error, and
    // InstallSkinArchive is not run.
    if (Status written = writeWhole(SkinArchivePath(name), *archive); !written) return written;
    return InstallSkinArchive(SkinArchivePath(name), SkinsFolder(), name);
}
