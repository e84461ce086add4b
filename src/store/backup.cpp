#include "store/backup.h"

#include "shell/services.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "store/database.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
    Result<Statement> check = (*copy)->prepare(QStringLiteral("PRAGMA integrity_check"));
    if (!check) return check.error();
    Statement& statement = check.value();
    QString verdict;
    while (statement.nextRow()) verdict += statement.value(0, ColumnKind::Text).toString();
    if (verdict != QLatin1StringView("ok"))
        return Error{kEngineErrorNumber,
                     QStringLiteral("The compacted catalogue did not pass its check: ") + verdict};
    return {};
}

// Puts a copy of `source` at `target` without a moment in which `target` is missing or
// half written: a hard link (or a full copy across file systems) under a temporary name,
// then a rename over the old file.
Status replaceWithCopy(const QString& source, const QString& target) {
    const QString temporary = target + QStringLiteral(".saving");
    QFile::remove(temporary);
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(temporary).constData()) !=
        0) {
        if (!QFile::copy(source, temporary))
            return fileError(QStringLiteral("Could not copy the catalogue to"), temporary);
        QFile::setPermissions(
            temporary, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        syncPath(temporary);
    }
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) !=
        0) {
        const Error error = fileError(QStringLiteral("Could not write the backup"), target);
        QFile::remove(temporary);
        return error;
    }
    syncPath(folderOf(target));
    return {};
}

}  // namespace

bool AcceptBackupPaths(const QString& backupPath, const QString& cataloguePath) {
    WriteSetting(setting::DBKPath, backupPath);
    if (backupPath != cataloguePath) return true;
    ShowInfo(QStringLiteral("Backup database must be different than main database."));
    return false;
}

Status CompactAndBackUp(const QString& cataloguePath, const QString& backupPath) {
    if (cataloguePath.isEmpty() || backupPath.isEmpty())
        return Error{kEngineErrorNumber,
                     QStringLiteral("The catalogue or the backup path is empty.")};
    const QFileInfo catalogue(cataloguePath);
    if (!catalogue.isFile())
        return Error{kEngineErrorNumber,
                     QStringLiteral("The catalogue file '%1' does not exist.").arg(cataloguePath)};
    const QFileInfo backup(backupPath);
    if (backup.exists() && backup.canonicalFilePath() == catalogue.canonicalFilePath())
        return Error{kEngineErrorNumber,
                     QStringLiteral("Backup database must be different than main database.")};

    const QString compacted = cataloguePath + QStringLiteral(".compacting");
    QFile::remove(compacted);
    if (Status s = compactInto(cataloguePath, compacted); !s) {
        QFile::remove(compacted);
        return s;
    }
    syncPath(compacted);
    // First the backup takes the present file; only then does the fresh copy replace it.
    if (Status s = replaceWithCopy(cataloguePath, backupPath); !s) {
        QFile::remove(compacted);
        return s;
    }
    if (::rename(QFile::encodeName(compacted).constData(),
                 QFile::encodeName(cataloguePath).constData()) != 0) {
        const Error error =
            fileError(QStringLiteral("Could not replace the catalogue"), cataloguePath);
        QFile::remove(compacted);
        return error;
    }
    syncPath(folderOf(cataloguePath));
    return {};
}

void BackupAndRepair(Catalogue& catalogue, const std::function<void()>& showSameSelection) {
    const BusyPointer busy;
    catalogue.close();
    const Status status =
        CompactAndBackUp(ReadSetting(setting::DBPath), ReadSetting(setting::DBKPath));
    if (!status) ShowError(status.error().number, status.error().description);
    // The file the user had is the catalogue either way: open it again and go on.
    OpenCatalogue(catalogue);
    if (catalogue.isAvailable() && showSameSelection) showSameSelection();
}
