/*
 * Tests three cover intake routines against real image files in a temporary folder. MakeCoverJpeg
 * turns a picture file into a colour JPEG of cover size beside it and removes the source.
 * CoverFileForChosenPicture hands back a chosen .jpg unchanged and converts any other picture into
 * the work JPEG at TempCoverJpgPath(). PasteCover writes a clipboard image to that same work path.
 * Every fixture is a two-colour picture, checked by sampling one point in each half. Tests share
 * the work path, so each one first clears it or writes a known older cover into it.
 */
#include "editor/coverintake.h"
#include "testenvironment.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMimeData>

namespace {

// Indexed pictures use these as palette entries 0 and 1, and the checks compare decoded pixels
// against them.
const QColor kRed(200, 30, 40);
const QColor kBlue(20, 40, 210);

// A file that cannot be opened reads as empty bytes, so a missing file compares equal to an empty
// QByteArray.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper only returns from the helper, so the calling test goes on after a
// failed open.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A picture of the given kind, red in its left half and blue in its right.
QImage TwoColourPicture(QImage::Format format) {
    QImage picture(800, 600, format);
    // Mono and Indexed8 pictures take palette indices through setPixel rather than colours, so the
    // table must be set before any pixel is written.
    const bool indexed = format == QImage::Format_Mono || format == QImage::Format_Indexed8;
    if (indexed) picture.setColorTable({kRed.rgb(), kBlue.rgb()});
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // For the 800-pixel width, columns 0 to 399 are red and columns 400 to 799 are blue.
            const bool left = x < picture.width() / 2;
            if (indexed) {
                picture.setPixel(x, y, left ? 0 : 1);
            } else {
                picture.setPixelColor(x, y, left ? kRed : kBlue);
            }
        }
    }
    return picture;
}

// Each channel may differ by up to 23 to allow for JPEG loss; a decoded red of (190, 35, 45) still
// passes against (200, 30, 40).
bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
           std::abs(a.blue() - b.blue()) < 24;
}

// Checks that `path` holds a colour JPEG of `size` that is red on the left and blue on the right.
void ExpectCover(const QString& path, QSize size) {
    QImageReader reader(path);
    // The format is judged from the bytes rather than the suffix, so an in-place result such as
    // UP.BMP is still recognised as JPEG.
    reader.setDecideFormatFromContent(true);
    EXPECT_EQ(reader.format(), "jpeg") << path.toStdString();
    EXPECT_EQ(reader.imageFormat(), QImage::Format_RGB32) << "a colour JPEG";
    const QImage cover = reader.read();
    ASSERT_EQ(cover.size(), size);
    // Sampling at a quarter and three quarters of the width on the middle row keeps away from the
    // seam, where JPEG blends the two colours; for 360x510 the samples are (90, 255) and (270,
    // 255).
    const int y = size.height() / 2;
    EXPECT_TRUE(Near(cover.pixelColor(size.width() / 4, y), kRed));
    EXPECT_TRUE(Near(cover.pixelColor(size.width() * 3 / 4, y), kBlue));
}

class CoverIntakeTest : public TestEnvironment {};

struct ConversionCase {
    const char* name;
    QImage::Format format;
    const char* writtenAs;  // the codec the fixture is written with
    const char* source;
    const char* target;
    // Selects the 100x142 thumbnail size instead of the 360x510 cover size.
    bool small;
};

TEST_F(CoverIntakeTest, MakeCoverJpegStretchesAnyPictureToTheCoverSize) {
    // The target name replaces every lower-case ".bmp", so "a.bmp.bmp" becomes "a.jpg.jpg", while
    // "UP.BMP" has none and is converted where it lies.
    const ConversionCase cases[] = {
        {"32-bit bitmap", QImage::Format_RGB32, "BMP", "scan.bmp", "scan.jpg", false},
        {"1-bit bitmap", QImage::Format_Mono, "BMP", "mono.bmp", "mono.jpg", false},
        {"8-bit palette bitmap", QImage::Format_Indexed8, "BMP", "pal.bmp", "pal.jpg", false},
        {"JPEG under a .bmp name", QImage::Format_RGB32, "JPEG", "web.bmp", "web.jpg", false},
        {"thumbnail", QImage::Format_RGB32, "BMP", "thumb.bmp", "thumb.jpg", true},
        {"every .bmp replaced", QImage::Format_RGB32, "BMP", "a.bmp.bmp", "a.jpg.jpg", false},
        {"no .bmp: converted in place", QImage::Format_RGB32, "BMP", "UP.BMP", "UP.BMP", false},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = tempPath(QString::fromLatin1(c.source));
        const QString target = tempPath(QString::fromLatin1(c.target));
        ASSERT_TRUE(TwoColourPicture(c.format).save(source, c.writtenAs));
        // Confirms that Qt saved the fixture in the pixel format the case names, so each case
        // really exercises that depth.
        ASSERT_EQ(QImageReader(source).imageFormat(), c.format) << "the fixture as meant";

        cover::MakeCoverJpeg(source, c.small);

        // The aspect ratio is not kept: the 800x600 source is stretched to 360x510, or to 100x142
        // for a thumbnail.
        ExpectCover(target, c.small ? QSize(100, 142) : QSize(360, 510));
        // When the conversion happens in place the source is the result, so its absence is only
        // checked when the names differ.
        if (source != target) {
            EXPECT_FALSE(QFileInfo::exists(source));
        }
    }
}

TEST_F(CoverIntakeTest, MakeCoverJpegMovesAnUnreadablePictureUnconverted) {
    const QString source = tempPath(QStringLiteral("broken.bmp"));
    const QString target = tempPath(QStringLiteral("broken.jpg"));
    // An older file at the target is replaced, and bytes that do not decode are moved over
    // verbatim.
    WriteBytes(target, "an older cover");
    WriteBytes(source, "BM but not really a bitmap");

    cover::MakeCoverJpeg(source, false);

    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(ReadBytes(target), "BM but not really a bitmap");
}

TEST_F(CoverIntakeTest, ChosenJpegIsUsedAsItIs) {
    const QString chosen = tempPath(QStringLiteral("cover.jpg"));
    WriteBytes(chosen, "any bytes");

    const Result<QString> file = cover::CoverFileForChosenPicture(chosen);

    ASSERT_TRUE(file.isOk());
    EXPECT_EQ(*file, chosen);
    // Choosing a .jpg must not produce a work JPEG.
    EXPECT_FALSE(QFileInfo::exists(cover::TempCoverJpgPath()));
}

// Pictures of any format the program reads become the work JPEG; the user's file stays.
TEST_F(CoverIntakeTest, ChosenPictureOfAnotherFormatBecomesTheWorkJpeg) {
    struct FormatCase {
        const char* name;
        const char* writtenAs;
    };
    // "Scan.PPM" shows that an upper-case suffix is accepted too.
    const FormatCase cases[] = {{"cover.png", "PNG"}, {"Scan.PPM", "PPM"}, {"art.xpm", "XPM"}};
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the work JPEG left by the previous case, so each case proves its own conversion.
        QFile::remove(cover::TempCoverJpgPath());
        const QString chosen = tempPath(QString::fromLatin1(c.name));
        ASSERT_TRUE(TwoColourPicture(QImage::Format_RGB32).save(chosen, c.writtenAs));
        const QByteArray original = ReadBytes(chosen);

        const Result<QString> file = cover::CoverFileForChosenPicture(chosen);

        ASSERT_TRUE(file.isOk()) << file.error().description.toStdString();
        EXPECT_EQ(*file, cover::TempCoverJpgPath());
        ExpectCover(*file, QSize(360, 510));
        EXPECT_EQ(ReadBytes(chosen), original);
    }
}

TEST_F(CoverIntakeTest, ChosenBitmapBecomesTheWorkJpegAndStaysWithTheUser) {
    const QString chosen = tempPath(QStringLiteral("Scan.BMP"));
    ASSERT_TRUE(TwoColourPicture(QImage::Format_RGB32).save(chosen, "BMP"));
    const QByteArray original = ReadBytes(chosen);
    // The older cover at the work path must be replaced by the conversion.
    WriteBytes(cover::TempCoverJpgPath(), "an older cover");

    const Result<QString> file = cover::CoverFileForChosenPicture(chosen);

    ASSERT_TRUE(file.isOk()) << file.error().description.toStdString();
    EXPECT_EQ(*file, cover::TempCoverJpgPath());
    ExpectCover(*file, QSize(360, 510));
    EXPECT_EQ(ReadBytes(chosen), original);
    // The conversion leaves neither a .jpg beside the user's file nor a temporary bitmap.
    EXPECT_FALSE(QFileInfo::exists(tempPath(QStringLiteral("Scan.jpg"))));
    EXPECT_FALSE(QFileInfo::exists(cover::TempCoverBmpPath()));
}

TEST_F(CoverIntakeTest, ChosenBitmapThatCannotBeUsedIsReportedAndChangesNothing) {
    const QString broken = tempPath(QStringLiteral("broken.bmp"));
    WriteBytes(broken, "not a picture");
    WriteBytes(cover::TempCoverJpgPath(), "the pending cover");

    // A missing file and an unreadable one give different error numbers, and each description
    // names the offending path.
    const Result<QString> missing =
        cover::CoverFileForChosenPicture(tempPath(QStringLiteral("gone.bmp")));
    ASSERT_FALSE(missing.isOk());
    EXPECT_EQ(missing.error().number, cover::kPictureNotFoundError);
    EXPECT_TRUE(missing.error().description.contains(QStringLiteral("gone.bmp")));

    const Result<QString> unreadable = cover::CoverFileForChosenPicture(broken);
    ASSERT_FALSE(unreadable.isOk());
    EXPECT_EQ(unreadable.error().number, cover::kInvalidPictureError);
    EXPECT_TRUE(unreadable.error().description.contains(broken));

    EXPECT_EQ(ReadBytes(broken), "not a picture");
    // A failed choice leaves the pending cover untouched.
    EXPECT_EQ(ReadBytes(cover::TempCoverJpgPath()), "the pending cover");
    EXPECT_FALSE(QFileInfo::exists(cover::TempCoverBmpPath()));
}

TEST_F(CoverIntakeTest, PastedPictureBecomesTheCoverWhateverItsSize) {
    WriteBytes(cover::TempCoverJpgPath(), "an older cover");
    QMimeData clipboard;
    // 1280x300 is far from the cover's shape, and ARGB32 carries alpha, yet the result must still
    // be a 360x510 RGB32 JPEG.
    clipboard.setImageData(TwoColourPicture(QImage::Format_ARGB32).scaled(1280, 300));

    const Result<QString> file = cover::PasteCover(&clipboard);

    ASSERT_TRUE(file.isOk()) << file.error().description.toStdString();
    EXPECT_EQ(*file, cover::TempCoverJpgPath());
    ExpectCover(*file, QSize(360, 510));
    EXPECT_FALSE(QFileInfo::exists(cover::TempCoverBmpPath()));
}

TEST_F(CoverIntakeTest, PastingTextKeepsThePendingCover) {
    WriteBytes(cover::TempCoverJpgPath(), "the pending cover");
    QMimeData clipboard;
    clipboard.setText(QStringLiteral("The Abyss"));

    const Result<QString> file = cover::PasteCover(&clipboard);

    ASSERT_FALSE(file.isOk());
    EXPECT_EQ(file.error().number, cover::kNotAnImageError);
    // The exact message text is part of the contract checked here.
    EXPECT_EQ(file.error().description,
              QStringLiteral("Data on the Clipboard is not a supported image format."));
    EXPECT_EQ(ReadBytes(cover::TempCoverJpgPath()), "the pending cover");
}

TEST_F(CoverIntakeTest, PasteIntoAFolderThatCannotBeWrittenIsReported) {
    // A folder below a plain file cannot be created, whoever runs the test.
    WriteBytes(tempPath(QStringLiteral("plain")), "a file");
    // The cache location is set below a plain file before pasting, so the save fails; the expected
    // message uses TempCoverJpgPath() as computed with this setting.
    qputenv("XDG_CACHE_HOME", tempPath(QStringLiteral("plain/cache")).toUtf8());
    QMimeData clipboard;
    clipboard.setImageData(TwoColourPicture(QImage::Format_RGB32));

    const Result<QString> file = cover::PasteCover(&clipboard);

    ASSERT_FALSE(file.isOk());
    EXPECT_EQ(file.error().number, cover::kFileAccessError);
    EXPECT_EQ(file.error().description,
              QStringLiteral("The pasted picture could not be saved as %1.")
                  .arg(cover::TempCoverJpgPath()));
}

}  // namespace
