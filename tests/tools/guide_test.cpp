// The user guide the build writes, and the tool that writes it.
#include "pdfpages.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kGuide = QStringLiteral(SHELVIO_RESOURCE_DIR "/ShelvioHelp.pdf");

QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(-1)) << program.toStdString();
    if (exitCode) *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The rows of pdfimages' list: one picture drawn on a page each.
QStringList embeddedPictures(const QString& pdf) {
    QStringList rows = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                           .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return rows.mid(2);  // below the header and its rule
}

// The picture's colour, as near as the PDF's compression leaves it.
bool isPictureColour(QRgb pixel) {
    const QColor wanted(Qt::darkCyan), seen(pixel);
    return qAbs(seen.red() - wanted.red()) < 40 && qAbs(seen.green() - wanted.green()) < 40 &&
           qAbs(seen.blue() - wanted.blue()) < 40;
}

int makeGuide(const QString& markdown, const QString& pictures, const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral(SHELVIO_MAKE_GUIDE), {markdown, pictures, pdf});
    EXPECT_TRUE(process.waitForFinished(-1));
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(UserGuide, CoversEveryTaskOnLetterPagesWithPicturesOfTheProgram) {
    ASSERT_TRUE(QFileInfo(kGuide).isFile());
    EXPECT_EQ(PdfInfoField(kGuide, QStringLiteral("Page size")),
              QStringLiteral("612 x 792 pts (letter)"));
    const int pages = PdfInfoField(kGuide, QStringLiteral("Pages")).toInt();
    EXPECT_GE(pages, 10);
    EXPECT_LE(pages, 30);

    // pdftotext breaks lines where the page does; each heading is a line of its own, the
    // chapters' headings after the form feed that ends the page before.
    const QString text = run(QStringLiteral("pdftotext"), {kGuide, QStringLiteral("-")});
    for (const char* heading :
         {"Getting Started", "Adding a Disc by Hand", "Adding a Disc from the Web",
          "Browsing Your Collection", "Using a Remote Control", "Searching", "Lending Discs",
          "Printing and Exporting", "Trailers", "Skins and Settings", "Backing Up Your Catalogue",
          "Keeping Shelvio Up to Date", "Keys at a Glance"})
        EXPECT_TRUE(text.contains(QRegularExpression(
            QStringLiteral("[\\n\\f]") + QRegularExpression::escape(QString::fromUtf8(heading)) +
            QStringLiteral("\\n"))))
            << heading;
    // Every picture the source names is in the document.
    QFile source(QStringLiteral(SHELVIO_GUIDE_SOURCE));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const qsizetype named = QString::fromUtf8(source.readAll())
                                .count(QRegularExpression(QStringLiteral(R"(!\[[^\]]*\]\()")));
    EXPECT_GE(named, 10);
    EXPECT_EQ(embeddedPictures(kGuide).size(), named);
}

TEST(UserGuide, APictureWiderThanThePageIsFittedAndEachChapterStartsAPage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage wide(3000, 600, QImage::Format_RGB32);
    wide.fill(Qt::darkCyan);
    ASSERT_TRUE(wide.save(dir.filePath(QStringLiteral("wide.png"))));
    writeText(dir.filePath(QStringLiteral("guide.md")),
              "# One\n\nFirst words.\n\n![A wide window](wide.png)\n\n# Two\n\nSecond words.\n");
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    ASSERT_EQ(makeGuide(dir.filePath(QStringLiteral("guide.md")), dir.path(), pdf), 0);
    EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
    EXPECT_EQ(embeddedPictures(pdf).size(), 1);

    // The whole picture shows on the first page, its shape kept: a picture cut off at the
    // page's edge would be less than five times as wide as it is high.
    const QImage page = RenderFirstPdfPage(pdf, 30, dir.filePath(QStringLiteral("page")));
    ASSERT_FALSE(page.isNull());
    QRect drawn;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (isPictureColour(page.pixel(x, y))) drawn |= QRect(x, y, 1, 1);
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_NEAR(double(drawn.width()) / drawn.height(), 5.0, 0.4);
    EXPECT_LT(drawn.right(), page.width() - 8);  // inside the right margin
}

TEST(UserGuide, AMissingPictureWritesNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeText(dir.filePath(QStringLiteral("guide.md")), "# One\n\n![Gone](gone.png)\n");
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    EXPECT_EQ(makeGuide(dir.filePath(QStringLiteral("guide.md")), dir.path(), pdf), 1);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_FALSE(QFileInfo::exists(pdf + QStringLiteral(".part")));
}

}  // namespace
