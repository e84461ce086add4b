/*
 * Decodes a picture into barcode digits. It refuses an empty or oversized picture, shrinks a large
 * one and converts it to 8-bit grey. It then lets ZXing look only for EAN-13 and UPC-A, and sends
 * the text it reads through NormalizedBarcode, so a read code passes the same check as a typed
 * one.
 */
#include "lookup/barcode/barcodepicture.h"

#include "lookup/barcode/barcodenumber.h"

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace barcode {

std::optional<QString> DecodeBarcodePicture(const QImage& picture) {
    if (picture.isNull() || qint64(picture.width()) * picture.height() > kPictureAreaLimit)
        return std::nullopt;
    QImage grey = picture;
    if (grey.width() > kPictureSideLimit || grey.height() > kPictureSideLimit)
        grey = grey.scaled(kPictureSideLimit, kPictureSideLimit, Qt::KeepAspectRatio,
                           Qt::SmoothTransformation);
    grey = grey.convertToFormat(QImage::Format_Grayscale8);

    // bytesPerLine is passed as the row stride because Qt pads each scan line, so width alone
    // would misalign rows.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::EAN13 | ZXing::BarcodeFormat::UPCA);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    const ZXing::Result read = ZXing::ReadBarcode(view, hints);
    if (!read.isValid()) return std::nullopt;
    return NormalizedBarcode(QString::fromStdString(read.text()));
}

}  // namespace barcode
