#include "editor/coverintake.h"

#include "shell/programfolder.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QSaveFile>

namespace cover {

namespace {

QString JpegNameFor(const QString& path) {
    QString target = path;
    return target.replace(QStringLiteral(".bmp"), QStringLiteral(".jpg"));
}

// Reads the picture at `source` whatever its name says, stretches it to `size` and writes it
// as the cover JPEG at `target`. The target is replaced only by a complete file, so on failure
// (unreadable picture, unwritable folder) whatever was there before is still there.
bool WriteCoverJpeg(const QString& source, const QString& target, QSize size) {
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) return false;
    const QByteArray cover = CoverJpeg(input.readAll(), size);
    if (cover.isEmpty()) return false;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(cover) != cover.size()) return false;
    return file.commit();
}

// A JPEG is stored as it is. A bitmap, or a picture of any other format the program reads,
// becomes the cover JPEG first; a name the reader does not know is used as it is.
bool NeedsConversion(const QString& path) {
    if (path.right(3).compare(u"bmp", Qt::CaseInsensitive) == 0) return true;
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    return suffix != "jpg" && suffix != "jpeg" &&
           QImageReader::supportedImageFormats().contains(suffix);
}

}  // namespace

QByteArray CoverJpeg(const QByteArray& picture, QSize size) {
    QBuffer source;
    source.setData(picture);
    source.open(QIODevice::ReadOnly);
    QImageReader reader(&source);
    reader.setDecideFormatFromContent(true);
    // A JPEG is decoded straight at a fraction of its size, which is much quicker for small
    // covers; other formats are read whole, and stretched in colour below.
    if (reader.format() == "jpeg") reader.setScaledSize(size);
    QImage decoded = reader.read();
    if (decoded.isNull()) return {};

    decoded = decoded.convertToFormat(QImage::Format_RGB32);
    if (decoded.size() != size)
        decoded = decoded.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage cover = decoded.convertToFormat(QImage::Format_RGB888);
    QByteArray jpeg;
    QBuffer target(&jpeg);
    target.open(QIODevice::WriteOnly);
    QImageWriter writer(&target, "jpeg");
    writer.setQuality(kJpegQuality);
    if (!writer.write(cover)) return {};
    return jpeg;
}

QString CoverPictureFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    const QString list = patterns.join(QLatin1Char(';'));
    return QStringLiteral("Pictures (") + list + QStringLiteral(")|") + list;
}

QString TempCoverBmpPath() {
    return ScratchFile(QStringLiteral("TempCover.bmp"));
}
QString TempCoverJpgPath() {
    return ScratchFile(QStringLiteral("TempCover.jpg"));
}

void MakeCoverJpeg(const QString& path, bool small) {
    const QString target = JpegNameFor(path);
    const QSize size = small ? QSize(kSmallWidth, kSmallHeight) : QSize(kCoverWidth, kCoverHeight);
    const bool inPlace = target == path;
    if (WriteCoverJpeg(path, target, size)) {
        if (!inPlace) QFile::remove(path);
        return;
    }
    // A picture that cannot be converted still moves to the name the caller expects.
    if (inPlace) return;
    QFile::remove(target);
    QFile::rename(path, target);
}

Result<QString> CoverFileForChosenPicture(const QString& chosenPath) {
    if (!NeedsConversion(chosenPath)) return chosenPath;

    // The user's picture stays where it is: a copy in the cache folder is converted instead.
    if (!QFileInfo(chosenPath).isFile())
        return Error{kPictureNotFoundError,
                     QStringLiteral("The picture %1 was not found.").arg(chosenPath)};
    const QString copy = TempCoverBmpPath();
    QFile::remove(copy);
    if (!QFile::copy(chosenPath, copy)) {
        return Error{
            kFileAccessError,
            QStringLiteral("The picture %1 could not be copied to %2.").arg(chosenPath, copy)};
    }

    const QString jpeg = TempCoverJpgPath();
    const bool converted = WriteCoverJpeg(copy, jpeg, QSize(kCoverWidth, kCoverHeight));
    QFile::remove(copy);
    if (!converted) {
        return Error{
            kInvalidPictureError,
            QStringLiteral("The picture %1 could not be read or converted.").arg(chosenPath)};
    }
    return jpeg;
}

Result<QString> PasteCover(const QMimeData* clipboard) {
    const QImage picture =
        clipboard && clipboard->hasImage() ? clipboard->imageData().value<QImage>() : QImage();
    if (picture.isNull()) return Error{kNotAnImageError, QString::fromUtf16(kNotAnImageMessage)};

    const QString bmp = TempCoverBmpPath();
    const QString jpeg = TempCoverJpgPath();
    const bool converted =
        picture.save(bmp, "BMP") && WriteCoverJpeg(bmp, jpeg, QSize(kCoverWidth, kCoverHeight));
    QFile::remove(bmp);
    if (!converted) {
        return Error{kFileAccessError,
                     QStringLiteral("The pasted picture could not be saved as %1.").arg(jpeg)};
    }
    return jpeg;
}

}  // namespace cover
