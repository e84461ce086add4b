// Runs make_artwork into a temporary folder and checks what the installation gets.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The three colours a skin's colors.txt must hold, in the file's order: text, heading, background.
struct SkinColours {
    const char* name;
    QColor text;
    QColor heading;
    QColor back;
};

// Each name is also the skin's folder under Skins; the Invert skin swaps black and white, so its
// corners and panels are checked against white.
const SkinColours kSkins[] = {
    {"Default - Orange", QColor(255, 255, 255), QColor(255, 128, 0), QColor(0, 0, 0)},
    {"Default - Blue", QColor(255, 255, 255), QColor(40, 150, 255), QColor(0, 0, 0)},
    {"Default - Green", QColor(255, 255, 255), QColor(80, 208, 64), QColor(0, 0, 0)},
    {"Default - Red", QColor(255, 255, 255), QColor(240, 52, 52), QColor(0, 0, 0)},
    {"Default - Invert", QColor(0, 0, 0), QColor(176, 72, 0), QColor(255, 255, 255)},
};

// Each picture in the shape the window gives it: backgrounds 4:3 and 16:9, the previous
// and next buttons 31:23, the menu button 109:22, the award 103:245.
struct Picture {
    // The file name without ".jpg"; a hover picture adds "o", as in "btnMenu" and "btnMenuo".
    const char* base;
    int width;
    int height;
    bool hasHover;
};

// Sizes are whole multiples of the shapes above: btnPrev 124×92 is 31:23 four times, btnMenu
// 436×88 is 109:22 four times, oscar 206×490 is 103:245 twice. With 9 of the 14 having a hover
// picture, each skin holds 23 pictures.
const Picture kPictures[] = {
    {"bkgrnd", 1600, 1200, false}, {"bkgrndw", 1920, 1080, false}, {"skin", 800, 40, false},
    {"skinb", 64, 64, false},      {"oscar", 206, 490, false},     {"btn", 240, 64, true},
    {"btnFnd", 64, 64, true},      {"btnIns", 64, 64, true},       {"btnPaste", 64, 64, true},
    {"btnPrev", 124, 92, true},    {"btnNext", 124, 92, true},     {"btnMenu", 436, 88, true},
    {"btnInf", 96, 96, true},      {"btnTrail", 96, 96, true},
};

// Runs the tool on one folder, waiting up to 120 000 ms; the merged channels put its error
// messages into the returned text, and a crash gives an exit code of -1.
QString RunArtwork(const QString& folder, int* exitCode) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(SHELVIO_MAKE_ARTWORK), {folder});
    process.waitForFinished(120000);
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromLocal8Bit(process.readAll());
}

// Straight-line distance between two colours in RGB space; black to the orange heading (255, 128,
// 0) is about 285, against the threshold of 12 used below.
double Distance(const QColor& a, const QColor& b) {
    return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

// The average of each channel over every pixel, each rounded down to an integer.
QColor MeanColour(const QImage& image) {
    double r = 0, g = 0, b = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
        }
    const double n = double(image.width()) * image.height();
    return QColor(int(r / n), int(g / n), int(b / n));
}

// Mean absolute difference per channel, from 0 for identical pixels up to 255; both images must be
// the same size, which the caller asserts first.
double MeanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

// One line of colors.txt read as the program reads it: the prefix removed, the rest
// split at ",", ")" dropped from the blue part, blanks allowed round the numbers.
std::optional<QColor> ParseLine(QString line, const QString& prefix) {
    line.remove(prefix);
    const QStringList parts = line.split(QLatin1Char(','));
    // Fewer than three parts is a malformed line; extra parts are ignored. "Heading=RGB(255, 128,
    // 0)" becomes "255, 128, 0)", then 255, 128 and 0.
    if (parts.size() < 3) return std::nullopt;
    bool ok[3];
    const int red = parts[0].trimmed().toInt(&ok[0]);
    const int green = parts[1].trimmed().toInt(&ok[1]);
    // Only the third part carries the ")", so only it is stripped before the number is read.
    const int blue = QString(parts[2]).remove(QLatin1Char(')')).trimmed().toInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2]) return std::nullopt;
    return QColor(red, green, blue);
}

// One run of make_artwork serves the whole suite; every test reads from the same folder.
class ArtworkTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test and fails with the tool's output when it exits with
    // anything but 0.
    static void SetUpTestSuite() {
        s_dir = std::make_unique<QTemporaryDir>();
        int exitCode = 0;
        const QString output = RunArtwork(s_dir->path(), &exitCode);
        ASSERT_EQ(exitCode, 0) << qPrintable(output);
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    static QString path(const QString& name) { return s_dir->filePath(name); }
    static QString skinFile(const SkinColours& skin, const QString& name) {
        return path(QStringLiteral("Skins/%1/%2").arg(QLatin1StringView(skin.name), name));
    }

    // Shared by all tests and reset after the last one, which removes the folder.
    static std::unique_ptr<QTemporaryDir> s_dir;
};

std::unique_ptr<QTemporaryDir> ArtworkTest::s_dir;

// Five skins with 23 pictures each, every one decodable and exactly the size given in kPictures.
TEST_F(ArtworkTest, EverySkinHasEveryPictureInItsShape) {
    for (const SkinColours& skin : kSkins) {
        for (const Picture& picture : kPictures) {
            QStringList names = {QLatin1StringView(picture.base) + QStringLiteral(".jpg")};
            if (picture.hasHover)
                names << QLatin1StringView(picture.base) + QStringLiteral("o.jpg");
            for (const QString& name : names) {
                SCOPED_TRACE(qPrintable(skinFile(skin, name)));
                const QImage image(skinFile(skin, name));
                ASSERT_FALSE(image.isNull());
                EXPECT_EQ(image.size(), QSize(picture.width, picture.height));
            }
        }
        // Backgrounds are loaded at every start and every change of skin.
        EXPECT_LT(QFileInfo(skinFile(skin, QStringLiteral("bkgrnd.jpg"))).size(), 400 * 1024);
        EXPECT_LT(QFileInfo(skinFile(skin, QStringLiteral("bkgrndw.jpg"))).size(), 400 * 1024);
    }
}

// For each of the 9 hover pairs, the two pictures differ by more than 4 per channel on average,
// and the hover picture's mean colour lies closer to the skin's heading colour.
TEST_F(ArtworkTest, HoverPicturesAreVisiblyLitTowardsTheAccent) {
    for (const SkinColours& skin : kSkins) {
        for (const Picture& picture : kPictures) {
            if (!picture.hasHover) continue;
            const QString base = QLatin1StringView(picture.base);
            SCOPED_TRACE(qPrintable(skinFile(skin, base)));
            const QImage normal(skinFile(skin, base + QStringLiteral(".jpg")));
            const QImage lit(skinFile(skin, base + QStringLiteral("o.jpg")));
            ASSERT_EQ(normal.size(), lit.size());
            // Far more than the noise of two compressions of one picture.
            EXPECT_GT(MeanDifference(normal, lit), 4.0);
            EXPECT_LT(Distance(MeanColour(lit), skin.heading),
                      Distance(MeanColour(normal), skin.heading));
        }
    }
}

TEST_F(ArtworkTest, ButtonsAndPanelsSitOnTheSkinBackgroundColour) {
    // Picture buttons are drawn over the background's plate and over the thumbnail frame,
    // dialog buttons over the window: their corners must be the background colour, and
    // so must the plate and the panel behind the text boxes.
    for (const SkinColours& skin : kSkins) {
        for (const Picture& picture : kPictures) {
            if (!picture.hasHover) continue;
            const QImage image(
                skinFile(skin, QLatin1StringView(picture.base) + QStringLiteral(".jpg")));
            SCOPED_TRACE(picture.base);
            // Sampled one pixel in from two opposite corners, and allowed to be up to 12 away from
            // the background colour to absorb JPEG noise.
            EXPECT_LT(Distance(image.pixelColor(1, 1), skin.back), 12);
            EXPECT_LT(Distance(image.pixelColor(image.width() - 2, image.height() - 2), skin.back),
                      12);
        }
        for (const char* name : {"bkgrnd.jpg", "bkgrndw.jpg"}) {
            SCOPED_TRACE(name);
            const QImage background(skinFile(skin, QLatin1StringView(name)));
            // Points are fractions of the picture's size, so both backgrounds are checked at the
            // same places: on the 1600×1200 one, (0.3, 0.6) is pixel (480, 720).
            const auto at = [&](double x, double y) {
                return background.pixelColor(int(x * background.width()),
                                             int(y * background.height()));
            };
            EXPECT_LT(Distance(at(0.3, 0.6), skin.back), 12);    // behind the synopsis
            EXPECT_LT(Distance(at(0.98, 0.15), skin.back), 12);  // behind the picture buttons
            EXPECT_GT(Distance(at(0.5, 0.05), skin.back), 12);   // the title area is not bare
        }
    }
}

// Each colors.txt has exactly three lines, Text, Heading and Bckgrnd in that order, each matching
// the skin's colours in kSkins.
TEST_F(ArtworkTest, ColourFilesHoldTheThreeColoursInOrder) {
    const QString prefixes[] = {QStringLiteral("Text=RGB("), QStringLiteral("Heading=RGB("),
                                QStringLiteral("Bckgrnd=RGB(")};
    for (const SkinColours& skin : kSkins) {
        SCOPED_TRACE(skin.name);
        QFile file(skinFile(skin, QStringLiteral("colors.txt")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        // Dropping carriage returns accepts both CRLF and LF line ends.
        text.remove(QLatin1Char('\r'));
        QStringList lines = text.split(QLatin1Char('\n'));
        // A final line break leaves an empty last piece, which is not a line; split always returns
        // at least one piece, so last() always has something to look at.
        if (lines.last().isEmpty()) lines.removeLast();
        ASSERT_EQ(lines.size(), 3);
        const QColor expected[] = {skin.text, skin.heading, skin.back};
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(lines[i].startsWith(prefixes[i])) << qPrintable(lines[i]);
            const std::optional<QColor> colour = ParseLine(lines[i], prefixes[i]);
            ASSERT_TRUE(colour.has_value()) << qPrintable(lines[i]);
            EXPECT_EQ(*colour, expected[i]) << qPrintable(lines[i]);
        }
    }
}

// Both stars are 64×64 with transparent corners; at (32, 36) the filled star is opaque and golden
// (red above 200, green above 120, blue below 110), while the empty star is less than half opaque
// there.
TEST_F(ArtworkTest, StarsAreTransparentAndOnlyTheFilledOneIsGolden) {
    const QImage empty(path(QStringLiteral("stars/star0.png")));
    const QImage filled(path(QStringLiteral("stars/star1.png")));
    ASSERT_FALSE(empty.isNull());
    ASSERT_FALSE(filled.isNull());
    for (const QImage& star : {empty, filled}) {
        EXPECT_EQ(star.size(), QSize(64, 64));
        EXPECT_EQ(star.pixelColor(0, 0).alpha(), 0);
        EXPECT_EQ(star.pixelColor(63, 63).alpha(), 0);
    }
    const QColor centre = filled.pixelColor(32, 36);
    EXPECT_EQ(centre.alpha(), 255);
    EXPECT_GT(centre.red(), 200);
    EXPECT_GT(centre.green(), 120);
    EXPECT_LT(centre.blue(), 110);
    const QColor hollow = empty.pixelColor(32, 36);
    EXPECT_LT(hollow.alpha(), 128);
}

// The logo must be at least 100 pixels wide; the splash is 144×144 with an alpha channel and a
// transparent top-right corner.
TEST_F(ArtworkTest, LogosExist) {
    const QImage logo(path(QStringLiteral("Shelvio.jpg")));
    ASSERT_FALSE(logo.isNull());
    EXPECT_GE(logo.width(), 100);  // exported pages show it 100 pixels wide
    const QImage splash(path(QStringLiteral("splash.png")));
    ASSERT_FALSE(splash.isNull());
    EXPECT_EQ(splash.size(), QSize(144, 144));
    EXPECT_TRUE(splash.hasAlphaChannel());
    EXPECT_EQ(splash.pixelColor(143, 0).alpha(), 0);
}

// Runs the tool a second time into a new folder and compares six of its files byte for byte with
// the suite's run, so these files come out the same from run to run.
TEST_F(ArtworkTest, SecondRunWritesTheSameBytes) {
    QTemporaryDir again;
    int exitCode = 0;
    RunArtwork(again.path(), &exitCode);
    ASSERT_EQ(exitCode, 0);
    const QDir first(s_dir->path());
    int compared = 0;
    for (const QString& name :
         {QStringLiteral("Shelvio.jpg"), QStringLiteral("splash.png"),
          QStringLiteral("stars/star1.png"), QStringLiteral("Skins/Default - Orange/bkgrnd.jpg"),
          QStringLiteral("Skins/Default - Invert/btnMenuo.jpg"),
          QStringLiteral("Skins/Default - Blue/oscar.jpg")}) {
        QFile a(first.filePath(name));
        QFile b(QDir(again.path()).filePath(name));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << qPrintable(name);
        EXPECT_EQ(a.readAll(), b.readAll()) << qPrintable(name);
        ++compared;
    }
    // Confirms that the loop went through all six names.
    EXPECT_EQ(compared, 6);
}

// A plain file stands where the parent folder should be, so "file/art" cannot be created; the tool
// must exit with a nonzero code and print output containing "make_artwork:".
TEST(ArtworkCommandTest, FailsLoudlyWhenItCannotWrite) {
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    int exitCode = 0;
    const QString output = RunArtwork(blocker.fileName() + QStringLiteral("/art"), &exitCode);
    EXPECT_NE(exitCode, 0);
    EXPECT_TRUE(output.contains(QStringLiteral("make_artwork:"))) << qPrintable(output);
}

}  // namespace
