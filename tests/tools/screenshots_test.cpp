// Runs the screenshot program offscreen in one skin and checks that each window it must
// picture is there and shows something.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The one skin the program is asked for; its name is also the folder the pictures are written to.
const QString kSkin = QStringLiteral("Default - Orange");

// Counts distinct colours on a grid of every fourth pixel in each direction: an 800×600 picture
// gives 200×150 = 30 000 samples.
int distinctColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4) colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

// Runs the screenshot program for one catalogue; because it asserts inside a void function,
// callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test. The merged channels put the
// program's output into the failure message.
void runScreenshots(const QString& outFolder, const QString& catalogue) {
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral(SHELVIO_SCREENSHOTS),
              {QStringLiteral("--out"), outFolder, QStringLiteral("--skin"), kSkin,
               QStringLiteral("--catalogue"), catalogue});
    // A timeout of -1 waits with no time limit.
    ASSERT_TRUE(run.waitForFinished(-1));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << run.readAll().toStdString();
}

// Each name is a PNG in the folder; a missing or unreadable one stops the check at that name.
void expectPictures(const QString& folder, const QStringList& names) {
    for (const QString& name : names) {
        const QImage picture(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        ASSERT_FALSE(picture.isNull()) << name.toStdString();
        // A window's picture has its frame, text and controls: far more than a flat colour.
        EXPECT_GT(distinctColours(picture), 8) << name.toStdString();
    }
}

// Runs the program twice, once on the fixture and once on the empty catalogue, then checks 32
// pictures.
TEST(ScreenshotsTest, PicturesEveryWindowOfTheFixtureAndTheEmptyCatalogue) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    ASSERT_NO_FATAL_FAILURE(runScreenshots(out.path(), QStringLiteral("fixture")));
    // Both runs write into one output folder, so the single check below covers the pictures of
    // both.
    ASSERT_NO_FATAL_FAILURE(runScreenshots(out.path(), QStringLiteral("empty")));
    // The pictures land in a subfolder named after the skin.
    const QString folder = out.filePath(kSkin);
    expectPictures(folder, {QStringLiteral("main-short"),
                            QStringLiteral("main-long"),
                            QStringLiteral("main-lent"),
                            QStringLiteral("thumbs"),
                            QStringLiteral("entry-new"),
                            QStringLiteral("entry-edit-long"),
                            QStringLiteral("entry-edit-lent"),
                            QStringLiteral("additional-info-long"),
                            QStringLiteral("additional-info-lent"),
                            QStringLiteral("check-out"),
                            QStringLiteral("check-in"),
                            QStringLiteral("lending-history"),
                            QStringLiteral("search"),
                            QStringLiteral("settings"),
                            QStringLiteral("owner-new"),
                            QStringLiteral("owner-edit"),
                            QStringLiteral("genre-new"),
                            QStringLiteral("genre-edit"),
                            QStringLiteral("title-results"),
                            QStringLiteral("trailer-pages"),
                            QStringLiteral("trailer-players"),
                            QStringLiteral("dvd-menu"),
                            QStringLiteral("dvd-menu-awards"),
                            QStringLiteral("slide-show"),
                            QStringLiteral("about"),
                            QStringLiteral("message-info"),
                            QStringLiteral("message-question"),
                            QStringLiteral("message-error"),
                            QStringLiteral("main-empty"),
                            QStringLiteral("thumbs-empty"),
                            QStringLiteral("entry-new-empty"),
                            QStringLiteral("search-empty")});
    // Nothing else is written beside the skin's folder.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{kSkin});
}

}  // namespace
