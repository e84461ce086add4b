#include "shell/programfolder.h"

#include "shell/settingnames.h"
#include "shell/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Copies a file or a folder tree, leaving whatever already exists at the target.
void copyMissing(const QString& from, const QString& to) {
    const QFileInfo source(from);
    if (source.isDir()) {
        QDir().mkpath(to);
        const QStringList entries =
            QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QString& entry : entries)
            copyMissing(from + QLatin1Char('/') + entry, to + QLatin1Char('/') + entry);
    } else if (source.isFile() && !QFileInfo::exists(to)) {
        QFile::copy(from, to);
        // Installed files may be read-only; the copy is the user's to change.
        QFile::setPermissions(to, QFile::permissions(to) | QFile::WriteOwner);
    }
}

}  // namespace

QString ProgramFolder() {
    QString folder = qEnvironmentVariable("SHELVIO_HOME");
    if (folder.isEmpty()) {
        QString data = qEnvironmentVariable("XDG_DATA_HOME");
        if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.local/share");
        folder = data + QStringLiteral("/Shelvio");
    }
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    return folder;
}

QString ProgramFile(const QString& name) {
    return ProgramFolder() + QLatin1Char('/') + name;
}

QString ScratchFile(const QString& name) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

QString InstallDataFolder() {
    const QString exeDir = QCoreApplication::applicationDirPath();
    // An installed program's files are in share/shelvio beside its bin folder, wherever the
    // installation was put; only a program run from its build tree has them beside itself.
    const QString installed = QDir::cleanPath(exeDir + QStringLiteral("/../share/shelvio"));
    if (QFileInfo(installed).isDir()) return installed;
    return exeDir + QStringLiteral("/resources");
}

void PrepareProgramFolder(const QString& installFolder) {
    const QString home = ProgramFolder();
    QDir().mkpath(home);
    const QString catalogue = QString::fromUtf16(kCatalogueFileName);
    const bool firstStart = setting::DBPath.read().isEmpty();
    const QStringList entries =
        QDir(installFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry == catalogue && !firstStart) continue;
        copyMissing(installFolder + QLatin1Char('/') + entry, home + QLatin1Char('/') + entry);
    }
}
