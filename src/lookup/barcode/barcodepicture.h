#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace barcode {

// Pictures larger than this are refused rather than read.
inline constexpr qint64 kPictureAreaLimit = 40'000'000;
// A picture larger than this is scaled down before it is read: a barcode photo needs far
// fewer pixels, and reading takes time with the area.
inline constexpr int kPictureSideLimit = 4000;

// The digits of the UPC-A or EAN-13 barcode in a picture (a file or the clipboard), checked as
// NormalizedBarcode checks typed ones; none when the picture holds none that reads, or is
// larger than kPictureAreaLimit pixels.
std::optional<QString> DecodeBarcodePicture(const QImage& picture);

}  // namespace barcode
