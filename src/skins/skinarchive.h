#pragma once

#include "shell/result.h"

#include <QString>

// Installing a skin from the ZIP archive the vendor publishes for it. The archive holds the
// skin's folder; nothing in it may land anywhere else.

// How much one archive may unpack to (a small archive can unpack to gigabytes).
struct SkinArchiveLimits {
    qint64 entrySize = 50 * 1024 * 1024;   // one file, unpacked
    qint64 totalSize = 200 * 1024 * 1024;  // every file together, unpacked
    qint64 entryCount = 10000;
};

// Failures of an installation, numbered as the error box shows them.
namespace skinarchiveerror {
inline constexpr int BadArchive = 321;  // unreadable, or an entry it may not hold
inline constexpr int FileAccess = 75;   // a file or folder could not be written or moved
}  // namespace skinarchiveerror

// Unpacks the archive at archivePath as the skin `name` of skinsFolder. Every entry must
// lie below the folder "name/": an entry with an absolute path, a ".." component, a
// symbolic link, an entry elsewhere, or sizes over the limits refuse the whole archive.
// The skin is unpacked into a temporary folder beside it (its name holds a ".", so it is
// never taken for a skin) and then put in place of the installed one by renaming, so any
// failure leaves the installed skin as it was. An update replaces the skin's folder whole.
Status InstallSkinArchive(const QString& archivePath, const QString& skinsFolder,
                          const QString& name, const SkinArchiveLimits& limits = {});
