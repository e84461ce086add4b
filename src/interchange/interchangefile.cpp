/*
 * Builds the messages shown for files that cannot be read or written, reads a whole file under the
 * size limit, and reads covers from a folder without leaving it. FolderCovers resolves its folder
 * once and then resolves and checks each cover path again when it is read.
 */
#include "interchange/interchangefile.h"

#include "interchange/interchangedisc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace interchange {

namespace {
// The error number the error box shows for a file that cannot be brought in.
constexpr int kBadFileFormat = 321;
// ... and for one that cannot be written or put in place.
constexpr int kFileAccess = 75;
}  // namespace

Error FileProblem(const QString& path, const QString& problem) {
    return Error{kBadFileFormat,
                 QFileInfo(path).fileName() + QStringLiteral(" cannot be read: ") + problem};
}

Error WriteProblem(const QString& path, const QString& why) {
    return Error{kFileAccess,
                 QFileInfo(path).fileName() + QStringLiteral(" cannot be written: ") + why};
}

// The size is checked before reading. Up to one byte past the limit is then read and checked
// again, which catches a file that grew after the first check.
Result<QByteArray> ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile())
        return FileProblem(path, QStringLiteral("there is no such file."));
    if (file.size() > kMostFileBytes)
        return FileProblem(path, QStringLiteral("the file is larger than 2 GB."));
    if (!file.open(QIODevice::ReadOnly)) return FileProblem(path, file.errorString());
    QByteArray bytes = file.read(kMostFileBytes + 1);
    if (bytes.size() > kMostFileBytes)
        return FileProblem(path, QStringLiteral("the file is larger than 2 GB."));
    return bytes;
}

// canonicalPath is empty for a folder that does not exist, and read then refuses every cover.
FolderCovers::FolderCovers(const QString& folder) : m_folder(QDir(folder).canonicalPath()) {}

Result<QByteArray> FolderCovers::read(const QString& name) const {
    // Resolving links and ".." first makes the prefix test meaningful. The added '/' keeps a
    // sibling folder such as "covers2" from passing as "covers".
    const QString real = QFileInfo(QDir(m_folder).filePath(name)).canonicalFilePath();
    if (m_folder.isEmpty() || real.isEmpty() || !real.startsWith(m_folder + u'/'))
        return Error{kFileAccess, QStringLiteral("it is no longer in its folder.")};
    QFile file(real);
    if (file.size() > kMostCoverBytes)
        return Error{kFileAccess, QStringLiteral("it is larger than 16 MB.")};
    if (!file.open(QIODevice::ReadOnly)) return Error{kFileAccess, file.errorString()};
    return file.read(kMostCoverBytes);
}

}  // namespace interchange
