#include "output/print/picturepdf.h"

#include "output/outputerrors.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace output {

namespace {

// The picture keeps clear of the paper's edges by these amounts, in inches.
constexpr qreal kSideMargin = 0.25;
constexpr qreal kTopBottomMargin = 0.5;
// Fine enough for a window picture of any size; the picture itself is stored as it is.
constexpr int kResolution = 600;

}  // namespace

QSizeF LandscapePageInches(const QString& paper) {
    if (paper == QLatin1String("Letter")) return {11.0, 8.5};
    return {11.693, 8.268};  // A4, 297 x 210 mm
}

Status WritePicturePdf(const QImage& picture, const QString& paper, const QString& path) {
    if (picture.isNull())
        return Error{kInvalidPictureError, QStringLiteral("There is no picture to print.")};

    // The paper is given upright and turned, so the PDF's page box is the wide one.
    const QSizeF wide = LandscapePageInches(paper);
    const QPageSize upright(QSizeF(wide.height(), wide.width()), QPageSize::Inch, paper,
                            QPageSize::ExactMatch);
    const QPageLayout layout(upright, QPageLayout::Landscape, QMarginsF(0, 0, 0, 0),
                             QPageLayout::Inch);

    // Written beside the old file and put in its place only when whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return FileWriteError(file);
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Shelvio"));
        writer.setTitle(QStringLiteral("Shelvio"));
        writer.setResolution(kResolution);
        if (!writer.setPageLayout(layout)) {
            file.cancelWriting();
            return Error{kFileAccessError,
                         QStringLiteral("The page size %1 cannot be set.").arg(paper)};
        }
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return Error{kFileAccessError,
                         QStringLiteral("The file %1 could not be written.").arg(path)};
        }
        // The largest rectangle of the picture's shape inside the margins, centred there.
        const QRectF area(kSideMargin * kResolution, kTopBottomMargin * kResolution,
                          (wide.width() - 2 * kSideMargin) * kResolution,
                          (wide.height() - 2 * kTopBottomMargin) * kResolution);
        const QSizeF fitted = QSizeF(picture.size()).scaled(area.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), fitted);
        target.moveCenter(area.center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, picture);
        painter.end();
    }
    if (file.error() != QFileDevice::NoError || !file.commit()) return FileWriteError(file);
    return {};
}

}  // namespace output
