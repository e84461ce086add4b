/*
 * Installs a skin from a ZIP archive with libzip. The archive is opened read-only with consistency
 * checks, every entry is checked and unpacked into a temporary folder inside skinsFolder, and the
 * unpacked skin folder is then renamed into place, with any installed skin first moved aside into
 * that temporary folder. Archive and entry handles are held by unique_ptrs with libzip closers, so
 * every early return releases them, and the temporary folder removes itself along with the
 * replaced skin. Failures of the archive's content give BadArchive; failures writing, creating or
 * moving files give FileAccess.
 */
#include "skins/skinarchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <zip.h>

#include <sys/stat.h>

#include <array>
#include <memory>

namespace {

Error badArchive(const QString& why) {
    return {skinarchiveerror::BadArchive, why};
}
Error fileAccess(const QString& why) {
    return {skinarchiveerror::FileAccess, why};
}

struct ArchiveCloser {
    // zip_discard closes the archive without writing anything back.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

Result<Archive> openArchive(const QString& path) {
    int code = 0;
    Archive archive(
        zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (archive) return archive;
    zip_error_t error;
    // The code libzip gave on failure becomes its message text.
    zip_error_init_with_code(&error, code);
    const QString why = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return badArchive(QStringLiteral("The skin archive cannot be read: ") + why);
}

// Unix archivers keep the file's mode in the upper half of the external attributes.
bool isSymbolicLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // When the attributes cannot be read, the entry is not taken for a link.
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    // Only entries made on Unix are checked; the file type bits of the mode must equal S_IFLNK.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// The entry's path below the skin's folder ("" for the folder itself), or why it may not
// be unpacked.
Result<QString> pathInSkin(const QString& entryName, const QString& skinName) {
    const auto refused = [&](const QString& why) {
        return badArchive(QStringLiteral("The skin archive holds an entry ") + why +
                          QStringLiteral(": ") + entryName);
    };
    // An absolute path is refused before any component is looked at.
    if (entryName.startsWith(QLatin1Char('/')))
        return refused(QStringLiteral("with an absolute path"));
    QStringList parts;
    for (const QString& part : entryName.split(QLatin1Char('/'))) {
        // A ".." component is refused wherever it stands, even in "Blue/a/../b".
        if (part == QStringLiteral("..")) return refused(QStringLiteral("that leads upwards"));
        // Empty and "." components are dropped, so "./Blue//a.png" becomes "Blue" + "a.png" and
        // gives "a.png".
        if (part.isEmpty() || part == QStringLiteral(".")) continue;
        parts << part;
    }
    // The first remaining component must equal the skin's name exactly, letter case included.
    if (parts.isEmpty() || parts.first() != skinName)
        return refused(QStringLiteral("outside the skin's folder"));
    parts.removeFirst();
    return parts.join(QLatin1Char('/'));
}

// Unpacks every entry into `folder` (which then holds the skin's folder), or fails at the
// first entry that may not be unpacked.
Status unpack(zip_t* archive, const QString& folder, const QString& name,
              const SkinArchiveLimits& limits) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // The entry count is checked before anything is unpacked.
    if (count > limits.entryCount)
        return badArchive(QStringLiteral("The skin archive holds too many files."));
    const QDir into(folder);
    qint64 total = 0;
    std::array<char, 64 * 1024> buffer{};
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        // ZIP_FL_ENC_GUESS lets libzip decide the name's encoding and hand back UTF-8.
        const QString entryName = QString::fromUtf8(zip_get_name(archive, index, ZIP_FL_ENC_GUESS));
        const Result<QString> inSkin = pathInSkin(entryName, name);
        if (!inSkin) return inSkin.error();
        if (isSymbolicLink(archive, index))
            return badArchive(QStringLiteral("The skin archive holds a symbolic link: ") +
                              entryName);
        const QString target = into.filePath(name + QLatin1Char('/') + *inSkin);
        // A name ending in "/" is a folder entry: only the folder is made.
        if (entryName.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(target))
                return fileAccess(QStringLiteral("The folder cannot be created: ") + target);
            continue;
        }
        const auto tooLarge = [&] {
            return badArchive(QStringLiteral("The skin archive unpacks to more than it may: ") +
                              entryName);
        };
        zip_stat_t stat;
        // A declared size over the limit refuses the entry early; an entry whose size is unknown
        // goes on to be counted while read.
        if (zip_stat_index(archive, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
            stat.size > static_cast<zip_uint64_t>(limits.entrySize))
            return tooLarge();
        // The parent folders are made here too, for a file whose folder entry comes later or is
        // absent.
        if (!QDir().mkpath(QFileInfo(target).path()))
            return fileAccess(QStringLiteral("The folder cannot be created: ") + target);
        const Entry entry(zip_fopen_index(archive, index, 0));
        if (!entry)
            return badArchive(QStringLiteral("The skin archive cannot be read: ") +
                              QString::fromUtf8(zip_strerror(archive)));
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fileAccess(file.errorString() + QStringLiteral(": ") + target);
        // The sizes the archive declares may lie: what is read counts.
        qint64 written = 0;
        zip_int64_t read = 0;
        while ((read = zip_fread(entry.get(), buffer.data(), buffer.size())) > 0) {
            written += read;
            total += read;
            // Both the entry's bytes and the archive's running total are checked after each read,
            // before the block is written.
            if (written > limits.entrySize || total > limits.totalSize) return tooLarge();
            if (file.write(buffer.data(), read) != read)
                return fileAccess(file.errorString() + QStringLiteral(": ") + target);
        }
        // A negative result from zip_fread is a read error; zero ends the entry normally.
        if (read < 0)
            return badArchive(QStringLiteral("The skin archive cannot be read: ") +
                              QString::fromUtf8(zip_file_strerror(entry.get())));
    }
    // An archive with no entries passes the loop, so the skin's folder must still be checked for.
    if (!QFileInfo(into.filePath(name)).isDir())
        return badArchive(QStringLiteral("The skin archive holds no folder named ") + name +
                          QLatin1Char('.'));
    return {};
}

}  // namespace

Status InstallSkinArchive(const QString& archivePath, const QString& skinsFolder,
                          const QString& name, const SkinArchiveLimits& limits) {
    // The archive is opened before anything is created, so an unreadable archive leaves no folders
    // behind.
    Result<Archive> archive = openArchive(archivePath);
    if (!archive) return archive.error();
    if (!QDir().mkpath(skinsFolder))
        return fileAccess(QStringLiteral("The folder cannot be created: ") + skinsFolder);
    // Beside the skin, so the renames below stay on one file system.
    QTemporaryDir work(QDir(skinsFolder).filePath(QStringLiteral(".unpack-XXXXXX")));
    // No temporary folder means nothing can be unpacked.
    if (!work.isValid()) return fileAccess(work.errorString());
    if (Status unpacked = unpack(archive.value().get(), work.path(), name, limits); !unpacked)
        return unpacked;

    const QString installed = QDir(skinsFolder).filePath(name);
    const QString previous = work.filePath(QStringLiteral("previous"));
    // A link whose target is gone does not exist by exists(), so isSymLink catches it and it is
    // moved aside too.
    const bool replacing = QFileInfo::exists(installed) || QFileInfo(installed).isSymLink();
    // The installed skin goes into the temporary folder as "previous", so it leaves with that
    // folder on success.
    if (replacing && !QDir().rename(installed, previous))
        return fileAccess(QStringLiteral("The installed skin cannot be replaced: ") + installed);
    if (!QDir().rename(work.filePath(name), installed)) {
        // On failure the previous skin is renamed back to where it was.
        if (replacing) QDir().rename(previous, installed);
        return fileAccess(QStringLiteral("The skin cannot be put in place: ") + installed);
    }
    return {};  // the replaced skin goes with the temporary folder
}
