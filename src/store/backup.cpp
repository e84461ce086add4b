#include "store/backup.h"

#include "shell/services.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "store/database.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

Error fileError(const QString& what, const QString& path) {
    return {kEngineErrorNumber, QStringLiteral("%1 '%2': %3")
                                    .arg(what, path, QString::fromLocal8Bit(std::strerror(errno)))};
}

// Flushes a file or a folder to the disk, so a rename is not undone by a power cut.
void syncPath(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

Status compactInto(const QString& source, const QString& target) {
    Result<std::shared_ptr<Database>> db = Database::open(source, true);
    if (!db) return db.error();
    Result<Statement> vacuum = (*db)->prepare(QStringLiteral("VACUUM INTO ?"));
    if (!vacuum) return vacuum.error();
    vacuum.value().bind(1, target);
    if (Status s = (*db)->run(vacuum.value()); !s) return s;
    (*db)->close();

    // The fresh copy must be sound before it replaces anything.
    Result<std::shared_ptr<Database>> copy = Database::open(target, true);
    if (!copy) return copy.error();
    if (Status s = (*copy)->checkIntegrity(); !s)
        return Error{s.error().number,
                     QStringLiteral("The compacted catalogue did not pass its check: ") +
                         s.error().description};
    return {};
}

// A file reached through symbolic links is replaced where it really is, so the links stay;
// a file not there yet is named as given.
QString resolvedPath(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QString compactedPathFor(const QString& resolvedCatalogue) {
    return resolvedCatalogue + QStringLiteral(".compacting");
}
QString savingPathFor(const QString& resolvedBackup) {
    return resolvedBackup + QStringLiteral(".saving");
}

// The permission bits of a file, or nothing when there is no such file.
std::optional<mode_t> permissionsOf(const QString& path) {
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return info.st_mode & 07777;
}

bool setPermissions(const QString& path, std::optional<mode_t> mode) {
    return !mode || ::chmod(QFile::encodeName(path).constData(), *mode) == 0;
}

bool renameFile(const QString& from, const QString& to) {
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Gives `source` a second name: a hard link, or a full copy when the other name is on
// another file system.
Status keepUnderSecondName(const QString& source, const QString& target) {
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return {};
    if (!QFile::copy(source, target))
        return fileError(QStringLiteral("Could not copy the catalogue to"), target);
    syncPath(target);
    return {};
}

void removeLeftovers(const QString& resolvedCatalogue, const QString& resolvedBackup) {
    const QString compacted = compactedPathFor(resolvedCatalogue);
    QFile::remove(compacted);
    QFile::remove(compacted + QStringLiteral("-journal"));
    QFile::remove(savingPathFor(resolvedBackup));
}

}  // namespace

bool AcceptBackupPaths(const QString& backupPath, const QString& cataloguePath) {
    setting::DBKPath.write(backupPath);
    if (backupPath != cataloguePath) return true;
    ShowInfo(QStringLiteral("Backup database must be different than main database."));
    return false;
}

Status CompactAndBackUp(const QString& cataloguePath, const QString& backupPath,
                        const BackupStepReached& reached) {
    const auto reach = [&reached](BackupStep step) {
        if (reached) reached(step);
    };
    if (cataloguePath.isEmpty() || backupPath.isEmpty())
        return Error{kEngineErrorNumber,
                     QStringLiteral("The catalogue or the backup path is empty.")};
    if (!QFileInfo(cataloguePath).isFile())
        return Error{kEngineErrorNumber,
                     QStringLiteral("The catalogue file '%1' does not exist.").arg(cataloguePath)};
    const QString catalogue = resolvedPath(cataloguePath);
    const QString backup = resolvedPath(backupPath);
    if (backup == catalogue)
        return Error{kEngineErrorNumber,
                     QStringLiteral("Backup database must be different than main database.")};
    removeLeftovers(catalogue, backup);

    const QString compacted = compactedPathFor(catalogue);
    const QString saving = savingPathFor(backup);
    if (Status s = compactInto(catalogue, compacted); !s) {
        removeLeftovers(catalogue, backup);
        return s;
    }
    if (!setPermissions(compacted, permissionsOf(catalogue))) {
        const Error error =
            fileError(QStringLiteral("Could not set the permissions of"), compacted);
        removeLeftovers(catalogue, backup);
        return error;
    }
    syncPath(compacted);
    reach(BackupStep::Compacted);

    // The present file gets a second name beside the backup, and keeps it once the fresh
    // copy has taken the catalogue's name. The old backup is replaced last, so it stays
    // until the new one is complete, and it never shares the file in use.
    if (Status s = keepUnderSecondName(catalogue, saving); !s) {
        removeLeftovers(catalogue, backup);
        return s;
    }
    reach(BackupStep::PreviousFileKept);
    if (!renameFile(compacted, catalogue)) {
        const Error error = fileError(QStringLiteral("Could not replace the catalogue"), catalogue);
        removeLeftovers(catalogue, backup);
        return error;
    }
    syncPath(folderOf(catalogue));
    reach(BackupStep::CatalogueReplaced);

    // Only now is the previous file no longer the catalogue: it may take the backup's
    // permissions.
    const std::optional<mode_t> backupPermissions = permissionsOf(backup);
    if (!setPermissions(saving, backupPermissions) || !renameFile(saving, backup)) {
        const Error error = fileError(QStringLiteral("Could not write the backup"), backup);
        removeLeftovers(catalogue, backup);
        return error;
    }
    syncPath(folderOf(backup));
    reach(BackupStep::BackupReplaced);
    return {};
}

void RemoveBackupLeftovers(const QString& cataloguePath, const QString& backupPath) {
    if (cataloguePath.isEmpty() || backupPath.isEmpty()) return;
    removeLeftovers(resolvedPath(cataloguePath), resolvedPath(backupPath));
}

void BackupAndRepair(Catalogue& catalogue, const std::function<void()>& showSameSelection) {
    const BusyPointer busy;
    catalogue.close();
    const Status status = CompactAndBackUp(setting::DBPath.read(), setting::DBKPath.read());
    if (!status) ShowError(status.error().number, status.error().description);
    // The file the user had is the catalogue either way: open it again and go on.
    OpenCatalogue(catalogue);
    if (catalogue.isAvailable() && showSameSelection) showSameSelection();
}
