#include "testenvironment.h"

#include "output/print/picturepdf.h"
#include "pdfpages.h"
#include "readonlyfolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace {

constexpr int kDpi = 20;  // pixels per inch of the rendered pages

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool isWhite(QColor c) {
    return c.red() > 240 && c.green() > 240 && c.blue() > 240;
}

// The box round every pixel that is not white.
QRect inkBox(const QImage& page) {
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (!isWhite(page.pixelColor(x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

// A window-like picture: red on the left half, blue on the right, so a turned or mirrored
// picture shows.
QImage twoColourPicture(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
    painter.fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), Qt::blue);
    return picture;
}

class PicturePdfTest : public TestEnvironment {};

TEST(LandscapePage, LetterAndA4AreWide) {
    EXPECT_EQ(output::LandscapePageInches(QStringLiteral("Letter")), QSizeF(11, 8.5));
    EXPECT_EQ(output::LandscapePageInches(QStringLiteral("A4")), QSizeF(11.693, 8.268));
}

TEST_F(PicturePdfTest, OneLandscapePageWithThePictureFittedAndCentred) {
    struct Case {
        QString paper;
        QSize picture;
        QString pageSize;    // as pdfinfo gives it
        QRectF pictureArea;  // where the picture should be, in inches from the top left
    };
    // The picture fills the page less 0.25 in each side and 0.5 in at the top and bottom,
    // in its own shape: a wide one spans the width, a tall one the height.
    const Case cases[] = {
        {QStringLiteral("Letter"),
         {1000, 600},
         QStringLiteral("792 x 612 pts (letter)"),
         QRectF(0.25, 1.1, 10.5, 6.3)},
        {QStringLiteral("Letter"),
         {600, 1000},
         QStringLiteral("792 x 612 pts (letter)"),
         QRectF(3.25, 0.5, 4.5, 7.5)},
        {QStringLiteral("A4"),
         {1000, 600},
         QStringLiteral("842 x 595 pts (A4)"),
         QRectF(0.25, (8.268 - 11.193 * 0.6) / 2, 11.193, 11.193 * 0.6)},
        {QStringLiteral("A4"),
         {1000, 800},
         QStringLiteral("842 x 595 pts (A4)"),
         QRectF((11.693 - 7.268 * 1.25) / 2, 0.5, 7.268 * 1.25, 7.268)},
    };
    const QString pdf = tempPath(QStringLiteral("Shelvio.pdf"));
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(QStringLiteral("%1 %2x%3")
                                    .arg(c.paper)
                                    .arg(c.picture.width())
                                    .arg(c.picture.height())));
        QFile earlier(pdf);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier print");
        earlier.close();

        const Status written = output::WritePicturePdf(twoColourPicture(c.picture), c.paper, pdf);
        ASSERT_TRUE(written.isOk()) << qPrintable(written.error().description);

        EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
        const QString pageSize = PdfInfoField(pdf, QStringLiteral("Page size"));
        EXPECT_TRUE(pageSize.startsWith(c.pageSize)) << qPrintable(pageSize);
        EXPECT_FALSE(contents(pdf).contains("/OpenAction"));  // opening never prints

        const QImage page = RenderFirstPdfPage(pdf, kDpi, tempPath(QStringLiteral("page")));
        ASSERT_FALSE(page.isNull());
        const QRect expected(qRound(c.pictureArea.x() * kDpi), qRound(c.pictureArea.y() * kDpi),
                             qRound(c.pictureArea.width() * kDpi),
                             qRound(c.pictureArea.height() * kDpi));
        const QRect ink = inkBox(page);
        EXPECT_NEAR(ink.left(), expected.left(), 1);
        EXPECT_NEAR(ink.top(), expected.top(), 1);
        EXPECT_NEAR(ink.right(), expected.right(), 1);
        EXPECT_NEAR(ink.bottom(), expected.bottom(), 1);
        // Upright and the right way round.
        const QColor left = page.pixelColor(expected.left() + 3, expected.center().y());
        const QColor right = page.pixelColor(expected.right() - 3, expected.center().y());
        EXPECT_GT(left.red(), 200);
        EXPECT_LT(left.blue(), 60);
        EXPECT_GT(right.blue(), 200);
        EXPECT_LT(right.red(), 60);
    }
}

TEST_F(PicturePdfTest, AFailedWriteLeavesTheEarlierFileAsItWas) {
    const QString folder = tempPath(QStringLiteral("prints"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString pdf = folder + QStringLiteral("/Shelvio.pdf");
    ASSERT_TRUE(output::WritePicturePdf(twoColourPicture({400, 300}), QStringLiteral("Letter"), pdf)
                    .isOk());
    const QByteArray earlier = contents(pdf);
    ASSERT_TRUE(earlier.startsWith("%PDF"));
    {
        const ReadOnlyFolder readOnly(folder);
        ASSERT_TRUE(readOnly.isReadOnly());
        const Status written =
            output::WritePicturePdf(twoColourPicture({800, 300}), QStringLiteral("A4"), pdf);
        ASSERT_FALSE(written.isOk());
        EXPECT_EQ(written.error().number, 75);
        EXPECT_TRUE(written.error().description.contains(pdf))
            << qPrintable(written.error().description);
    }
    EXPECT_EQ(contents(pdf), earlier);
    // Nothing half-written is left beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Shelvio.pdf")});

    // With no picture to put on the page nothing is written either.
    const Status empty = output::WritePicturePdf(QImage(), QStringLiteral("Letter"), pdf);
    ASSERT_FALSE(empty.isOk());
    EXPECT_EQ(empty.error().number, 481);
    EXPECT_EQ(contents(pdf), earlier);
}

}  // namespace
