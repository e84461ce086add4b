/*
 * Tests output::ExportWebPage, which fills a www folder under the program folder with an index.htm
 * page for the selection, copies of dropdowncontent.js and the program's picture, and a JPEG
 * thumbnail per disc cover in www/images named by disc id. SetUp fills a temporary program folder
 * with those two program files and collects cover errors through the observer; exportPage builds a
 * request with a fixed caption and the chosen layout. The tests read the files back, parse the
 * page with PageDocument, and use file times to tell a rewritten thumbnail from a kept one.
 */
#include "emptycataloguefixture.h"
#include "pagedocument.h"

#include "mainwin/selection/selection.h"
#include "output/webexport.h"
#include "store/connection.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace {

using output::PageLayout;

// A missing or unreadable file reads as empty bytes.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    // The parent folder is made first so that files can be written under a fresh temporary path.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A stored cover: a 360 x 510 JPEG of one colour, with `stripes` white lines across.
QByteArray CoverOf(QColor colour, int stripes = 0) {
    // Stripes run 9 pixels apart from row 20, so three stripes land on rows 20, 29 and 38 and give
    // a JPEG of a different length.
    QImage picture(360, 510, QImage::Format_RGB32);
    picture.fill(colour);
    for (int stripe = 0; stripe < stripes; ++stripe)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, 20 + stripe * 9, qRgb(255, 255, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 90);
    return bytes;
}

class WebExportTest : public EmptyCatalogueFixture {
protected:
    void SetUp() override {
        EmptyCatalogueFixture::SetUp();
        // A failed base SetUp leaves no catalogue, so stop before writing any files.
        if (HasFatalFailure()) return;
        m_program = tempPath(QStringLiteral("program"));
        // The two program files that the export copies into www; the last test removes each in
        // turn.
        WriteBytes(m_program + QStringLiteral("/dropdowncontent.js"), "var dropdowncontent = {};");
        WriteBytes(m_program + QStringLiteral("/Shelvio.jpg"), CoverOf(Qt::darkYellow));
        // Cover failures do not stop the export; their descriptions are collected here.
        m_observer.coverFailed = [this](const Error& error) { m_coverErrors << error.description; };
    }

    Result<output::WebExportOutcome> exportPage(
        PageLayout layout = PageLayout::Dhtml,
        const Selection& selection = Selection::CompleteList()) {
        output::WebExportRequest request;
        request.layout = layout;
        request.caption = QStringLiteral("Shelvio:   Complete List   (3)");
        request.programFolder = m_program;
        return output::ExportWebPage(request, selection, m_connection, m_observer);
    }
    // www() is the export folder, and www(name) a path inside it.
    QString www(const QString& name = {}) const {
        return m_program + QStringLiteral("/www") +
               (name.isEmpty() ? QString() : QLatin1Char('/') + name);
    }
    QString thumbnail(qint64 id) const { return www(QStringLiteral("images/%1.jpg").arg(id)); }
    // Dates a thumbnail back, so that rewriting it shows.
    void backdate(qint64 id) {
        QFile file(thumbnail(id));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Setting the modification time to kLongAgo lets a later export show whether it rewrote
        // the file.
        ASSERT_TRUE(file.setFileTime(kLongAgo, QFileDevice::FileModificationTime));
    }
    QDateTime modified(qint64 id) const { return QFileInfo(thumbnail(id)).lastModified(); }

    const QDateTime kLongAgo = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6));
    QString m_program;
    output::WebExportObserver m_observer;
    QStringList m_coverErrors;
};

TEST_F(WebExportTest, ThePageOfASelectionParsesIntoItsDiscs) {
    const qint64 heat = addDisc(QStringLiteral("Heat"), 1995, QStringLiteral("trailer, synop"),
                                QStringLiteral("'www.trailers.net/heat', 'A <b>bold</b> heist'"));
    const qint64 tom =
        addDisc(QStringLiteral("Tom & Jerry <Uncut>"), 1940, QStringLiteral("trailer, synop"),
                QStringLiteral("'javascript:alert(1)//http://x.com', '<script>alert(1)</script>'"));
    const qint64 alien = addDisc(QStringLiteral("Alien"), 1979);

    const auto outcome = exportPage();
    ASSERT_TRUE(outcome.isOk()) << qPrintable(outcome.error().description);
    EXPECT_EQ(outcome->page, www(QStringLiteral("index.htm")));
    EXPECT_EQ(outcome->written, 3);
    EXPECT_FALSE(outcome->cancelled);

    const QByteArray html = ReadBytes(outcome->page);
    const PageDocument page = PageDocument::Parse(html);
    // Four rows for three discs: one row comes before the discs.
    ASSERT_EQ(page.rowTexts.size(), 4);
    // Title order: Alien, Heat, Tom & Jerry.
    ASSERT_EQ(page.links.size(), 4u);
    // Heat, which has a trailer, has two links to its trailer address with rel subcontent2; Alien
    // and Tom & Jerry have one link each, pointing at #TOP.
    EXPECT_EQ(page.links[0].text, QStringLiteral("Alien  (1979)"));
    EXPECT_EQ(page.links[0].attribute("href"), QStringLiteral("#TOP"));
    EXPECT_EQ(page.links[1].text, QStringLiteral("Heat  (1995)"));
    EXPECT_EQ(page.links[1].attribute("href"), QStringLiteral("http://www.trailers.net/heat"));
    EXPECT_EQ(page.links[1].attribute("rel"), QStringLiteral("subcontent2"));
    EXPECT_EQ(page.links[2].attribute("href"), QStringLiteral("http://www.trailers.net/heat"));
    EXPECT_EQ(page.links[3].text, QStringLiteral("Tom & Jerry <Uncut>  (1940)"));
    EXPECT_EQ(page.links[3].attribute("href"), QStringLiteral("#TOP"));
    EXPECT_EQ(page.links[3].attribute("id"), QStringLiteral("searchlink3"));
    // The synopsis text appears in the row text as stored, markup included.
    EXPECT_TRUE(page.rowTexts[2].contains(QStringLiteral("A <b>bold</b> heist")));
    EXPECT_TRUE(page.rowTexts[3].contains(QStringLiteral("<script>alert(1)</script>")));
    EXPECT_EQ(page.scripts.size(), 4u);  // the drop-down file and one call per disc
    for (const qint64 id : {heat, tom, alien})
        EXPECT_TRUE(
            html.contains(QStringLiteral("<img src=images/%1.jpg width=100>").arg(id).toUtf8()));
    // Lines end in CRLF, including the last one.
    EXPECT_TRUE(html.endsWith("</table></body></html>\r\n"));

    EXPECT_EQ(ReadBytes(www(QStringLiteral("dropdowncontent.js"))), "var dropdowncontent = {};");
    EXPECT_TRUE(QFile::exists(www(QStringLiteral("images/Shelvio.jpg"))));
}

TEST_F(WebExportTest, AnEmptySelectionWritesTheHeadAndClosingLines) {
    const auto outcome = exportPage(PageLayout::Html);
    ASSERT_TRUE(outcome.isOk()) << qPrintable(outcome.error().description);
    EXPECT_EQ(outcome->written, 0);
    // With no discs the page has three CRLF-ended lines: the head and the two closing lines.
    EXPECT_EQ(ReadBytes(outcome->page).count("\r\n"), 3);
    EXPECT_TRUE(ReadBytes(outcome->page).endsWith("\r\n</table></body></html>\r\n"));
}

TEST_F(WebExportTest, ThumbnailsAreMadeKeptAndRedoneWhenTheCoverChanged) {
    const qint64 heat = addDisc(QStringLiteral("Heat"), 1995);
    const qint64 ran = addDisc(QStringLiteral("Ran"), 1985);
    const qint64 bare = addDisc(QStringLiteral("No Cover"), 2001);
    setCover(heat, CoverOf(Qt::red));
    setCover(ran, CoverOf(Qt::blue));

    ASSERT_TRUE(exportPage().isOk());
    for (const qint64 id : {heat, ran}) {
        QImageReader reader(thumbnail(id));
        EXPECT_EQ(reader.format(), "jpeg");
        // A 360 x 510 cover becomes a 100 x 142 thumbnail: 510 × 100 / 360 ≈ 141.7, rounded to
        // 142.
        EXPECT_EQ(reader.size(), QSize(100, 142));
    }
    // At the centre pixel (50, 71), Heat's red channel equals Ran's blue, so both covers were
    // scaled the same way.
    EXPECT_EQ(QImage(thumbnail(heat)).pixelColor(50, 71).red(),
              QImage(thumbnail(ran)).pixelColor(50, 71).blue());
    EXPECT_GT(QImage(thumbnail(heat)).pixelColor(50, 71).red(), 200);
    // A disc without a cover gets no thumbnail, though the page still refers to one.
    EXPECT_FALSE(QFile::exists(thumbnail(bare)));
    EXPECT_TRUE(ReadBytes(www(QStringLiteral("index.htm")))
                    .contains(QStringLiteral("images/%1.jpg").arg(bare).toUtf8()));

    // Unchanged covers are not converted again; a changed one is.
    backdate(heat);
    backdate(ran);
    // The thumbnails are known by their cover's length: a new cover of another length.
    const QByteArray green = CoverOf(QColor(0, 160, 0), 3);
    ASSERT_NE(green.size(), CoverOf(Qt::blue).size());
    setCover(ran, green);
    ASSERT_TRUE(exportPage().isOk());
    // Heat's cover did not change, so its thumbnail kept the old time; Ran's was rewritten in
    // green.
    EXPECT_EQ(modified(heat), kLongAgo);
    EXPECT_NE(modified(ran), kLongAgo);
    EXPECT_GT(QImage(thumbnail(ran)).pixelColor(50, 71).green(), 120);
    EXPECT_LT(QImage(thumbnail(ran)).pixelColor(50, 71).blue(), 60);

    // A thumbnail deleted by hand is made again; a cover removed takes its thumbnail along.
    QFile::remove(thumbnail(heat));
    // Clearing Ran's cover removes its thumbnail on the next export.
    setCover(ran, {});
    ASSERT_TRUE(exportPage().isOk());
    EXPECT_TRUE(QFile::exists(thumbnail(heat)));
    EXPECT_FALSE(QFile::exists(thumbnail(ran)));
    EXPECT_TRUE(m_coverErrors.isEmpty()) << qPrintable(m_coverErrors.join(QLatin1Char('\n')));
}

TEST_F(WebExportTest, ACoverThatIsNoPictureIsReportedAndTheExportGoesOn) {
    const qint64 broken = addDisc(QStringLiteral("Broken"), 1999);
    const qint64 fine = addDisc(QStringLiteral("Fine"), 2000);
    // A cover that cannot be decoded gives one error naming the disc id and no thumbnail, while
    // both discs are still written.
    setCover(broken, QByteArray("\xFF\xD8 not really a picture", 24));
    setCover(fine, CoverOf(Qt::red));

    const auto outcome = exportPage();
    ASSERT_TRUE(outcome.isOk()) << qPrintable(outcome.error().description);
    EXPECT_EQ(outcome->written, 2);
    ASSERT_EQ(m_coverErrors.size(), 1);
    EXPECT_TRUE(m_coverErrors[0].contains(QString::number(broken))) << qPrintable(m_coverErrors[0]);
    EXPECT_FALSE(QFile::exists(thumbnail(broken)));
    EXPECT_TRUE(QFile::exists(thumbnail(fine)));
}

TEST_F(WebExportTest, CancellingLeavesAPageThatEndsWithItsClosingLine) {
    for (int i = 0; i < 5; ++i)
        setCover(addDisc(QStringLiteral("Disc %1").arg(i), 2000 + i), CoverOf(Qt::red));
    std::vector<std::pair<qint64, qint64>> calls;
    // Progress returns false once done reaches 2, so the export stops after the second disc:
    // written is 2, cancelled is set, and the page has three rows (the first row plus two discs)
    // and still ends with its closing line.
    m_observer.progress = [&calls](qint64 done, qint64 total) {
        calls.emplace_back(done, total);
        return done < 2;
    };

    const auto outcome = exportPage(PageLayout::Html);
    ASSERT_TRUE(outcome.isOk()) << qPrintable(outcome.error().description);
    EXPECT_TRUE(outcome->cancelled);
    EXPECT_EQ(outcome->written, 2);
    EXPECT_EQ(calls, (std::vector<std::pair<qint64, qint64>>{{1, 5}, {2, 5}}));
    const QByteArray html = ReadBytes(outcome->page);
    EXPECT_EQ(PageDocument::Parse(html).rowTexts.size(), 3);
    EXPECT_TRUE(html.endsWith("</TD></TR>\r\n</table></body></html>\r\n"));
}

TEST_F(WebExportTest, AMissingImagesFolderIsMadeWhenWwwExists) {
    addDisc(QStringLiteral("Heat"), 1995);
    // Only www exists; the export makes the images folder under it.
    ASSERT_TRUE(QDir().mkpath(www()));
    const auto outcome = exportPage();
    ASSERT_TRUE(outcome.isOk()) << qPrintable(outcome.error().description);
    EXPECT_TRUE(QFile::exists(www(QStringLiteral("images/Shelvio.jpg"))));
    EXPECT_TRUE(QFile::exists(www(QStringLiteral("index.htm"))));
}

TEST_F(WebExportTest, AMissingFileOfTheProgramEndsTheExportBeforeThePage) {
    // Each program file is removed in turn, after www is cleared, and written back at the end of
    // the pass.
    for (const char* name : {"dropdowncontent.js", "Shelvio.jpg"}) {
        SCOPED_TRACE(name);
        QDir(www()).removeRecursively();
        const QString missing = m_program + QLatin1Char('/') + QString::fromLatin1(name);
        const QByteArray kept = ReadBytes(missing);
        QFile::remove(missing);

        const auto outcome = exportPage();
        ASSERT_FALSE(outcome.isOk());
        // The error is number 53 with the missing path in its description, and no index.htm is
        // written.
        EXPECT_EQ(outcome.error().number, 53);
        EXPECT_TRUE(outcome.error().description.contains(missing))
            << qPrintable(outcome.error().description);
        EXPECT_FALSE(QFile::exists(www(QStringLiteral("index.htm"))));
        WriteBytes(missing, kept);
    }
}

}  // namespace
