#include "interchange/interchangefile.h"

#include "interchange/interchangedisc.h"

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

}  // namespace interchange
