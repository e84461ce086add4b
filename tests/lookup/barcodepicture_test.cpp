/*
 * Tests DecodeBarcodePicture on pictures drawn with ZXing's writer, so the expected digits are
 * known. BarcodePicture draws a clean label, and Photographed turns, shrinks and frames it. The
 * decoder must read the label, its photographed copy and an 8-bit indexed copy. It must give
 * nullopt for a picture with no barcode, for a null image and for one too large.
 */
#include "lookup/barcode/barcodepicture.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace barcode;

// The code drawn as a printed label is photographed: black bars on white, a quiet zone
// around them, `moduleWidth` pixels a bar module.
QImage BarcodePicture(ZXing::BarcodeFormat format, const std::string& digits, int moduleWidth) {
    // A zero margin leaves the quiet zone drawn here as the only one; encoding at height 1 gives
    // one row of modules, and each black module becomes a full-height column moduleWidth pixels
    // wide.
    const ZXing::BitMatrix bars =
        ZXing::MultiFormatWriter(format).setMargin(0).encode(digits, 0, 1);
    // With moduleWidth 3 the quiet zone is 36 pixels on each side and the bars are 180 pixels
    // tall.
    const int quietZone = 12 * moduleWidth;
    const int height = 60 * moduleWidth;
    QImage picture(bars.width() * moduleWidth + 2 * quietZone, height + 2 * quietZone,
                   QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    for (int x = 0; x < bars.width(); ++x)
        if (bars.get(x, 0))
            painter.fillRect(quietZone + x * moduleWidth, quietZone, moduleWidth, height,
                             Qt::black);
    return picture;
}

// A slightly turned, softened copy, as a phone's photo is.
QImage Photographed(const QImage& label) {
    // A 4-degree turn with smoothing and a scale to 70 percent soften the bar edges; the 40-pixel
    // frame of card colour puts a non-white border around the white label.
    const QImage turned = label.transformed(QTransform().rotate(4), Qt::SmoothTransformation);
    const QImage soft =
        turned.scaled(turned.size() * 0.7, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage photo(soft.size() + QSize(80, 80), QImage::Format_RGB32);
    photo.fill(QColor(200, 190, 170));  // the case's card around the label
    QPainter(&photo).drawImage(40, 40, soft);
    return photo;
}

TEST(DecodeBarcodePicture, ReadsTheDigitsOfAGeneratedBarcode) {
    const struct {
        ZXing::BarcodeFormat format;
        std::string digits;
    } cases[] = {
        {ZXing::BarcodeFormat::UPCA, "883929162901"},
        {ZXing::BarcodeFormat::UPCA, "025192113970"},
        {ZXing::BarcodeFormat::EAN13, "5051892112345"},
    };
    for (const auto& c : cases) {
        const QString expected = QString::fromStdString(c.digits);
        const QImage label = BarcodePicture(c.format, c.digits, 3);
        EXPECT_EQ(DecodeBarcodePicture(label), std::optional(expected)) << c.digits;
        EXPECT_EQ(DecodeBarcodePicture(Photographed(label)), std::optional(expected)) << c.digits;
        // The indexed copy checks that a palette image is read as well as an RGB32 one.
        EXPECT_EQ(DecodeBarcodePicture(label.convertToFormat(QImage::Format_Indexed8)),
                  std::optional(expected))
            << c.digits;
    }
}

TEST(DecodeBarcodePicture, APictureWithoutABarcodeGivesNone) {
    // A plain cover with only text has no bars to find.
    QImage cover(600, 400, QImage::Format_RGB32);
    cover.fill(QColor(30, 60, 120));
    QPainter painter(&cover);
    painter.setPen(Qt::white);
    painter.drawText(cover.rect(), Qt::AlignCenter, QStringLiteral("THE MATRIX"));
    painter.end();
    EXPECT_EQ(DecodeBarcodePicture(cover), std::nullopt);
    EXPECT_EQ(DecodeBarcodePicture(QImage()), std::nullopt);
}

TEST(DecodeBarcodePicture, AHugePictureIsScaledDownAndATooLargeOneRefused) {
    // The label has 12-pixel modules and is drawn at 100,100 on a white grayscale page. A 6000 by
    // 3000 page, 18,000,000 pixels, is still read, while 8000 by 5001, 40,008,000 pixels, gives
    // nullopt.
    const QImage label = BarcodePicture(ZXing::BarcodeFormat::UPCA, "883929162901", 12);
    const auto withLabel = [&label](QSize size) {
        QImage picture(size, QImage::Format_Grayscale8);
        picture.fill(Qt::white);
        QPainter(&picture).drawImage(100, 100, label);
        return picture;
    };
    EXPECT_EQ(DecodeBarcodePicture(withLabel({6000, 3000})),
              std::optional(QStringLiteral("883929162901")));
    EXPECT_EQ(DecodeBarcodePicture(withLabel({8000, 5001})), std::nullopt);
}

}  // namespace
