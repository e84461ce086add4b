/*
 * Tests ReadDvdProfiler on a collection XML file from the test data and on small files written
 * into temporary folders. Each DVD element becomes a Disc, borrowed and returned events are paired
 * into loans, and covers are loaded by ID only when an images folder is passed. A problem with the
 * whole file comes back as one error whose text starts with the file name and "cannot be read". A
 * problem with a single cover comes back as a warning beside the discs.
 */
#include "interchange/dvdprofiler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace interchange;

// The macro is a string literal, so it joins the folder suffix at compile time.
const QString kFolder = QStringLiteral(SHELVIO_INTERCHANGE_DATA "/dvdprofiler");

// Returns the full path of the written file; a failed open is recorded as a test failure, but the
// path is still returned.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

TEST(ReadDvdProfiler, BringsEveryFieldOfADiscInOurForms) {
    const Result<ReadOutcome> read = ReadDvdProfiler(kFolder + QStringLiteral("/Collection.xml"));
    ASSERT_TRUE(read.isOk()) << read.error().description.toStdString();
    ASSERT_EQ(read->discs.size(), 3u);
    // Items with no field of their own, such as media type and place of purchase, are appended to
    // the notes one per line after the disc's own notes. The ID stays text, dot included, and the
    // running time becomes "<minutes> min".
    const Disc& amelie = read->discs[0];
    EXPECT_EQ(amelie.libraryId, QStringLiteral("085391163176.5"));
    EXPECT_EQ(amelie.title, QStringLiteral("Amélie"));
    EXPECT_EQ(amelie.year, 2001);
    EXPECT_EQ(amelie.runtime, QStringLiteral("122 min"));
    EXPECT_EQ(amelie.rating, QStringLiteral("R"));
    EXPECT_EQ(amelie.genres, QStringList({QStringLiteral("Comedy"), QStringLiteral("Romance")}));
    EXPECT_EQ(amelie.ratio, QStringLiteral("2.35:1"));
    EXPECT_EQ(amelie.features,
              QStringList({QStringLiteral("Scene Access"), QStringLiteral("Deleted Scenes"),
                           QStringLiteral("Storyboards")}));
    EXPECT_EQ(amelie.synopsis, QStringLiteral("A shy waitress decides to change the lives of "
                                              "those around her — \"for the better\"."));
    EXPECT_EQ(amelie.cast,
              QStringList({QStringLiteral("Audrey Tautou"), QStringLiteral("Mathieu Kassovitz")}));
    EXPECT_EQ(amelie.directors, QStringList({QStringLiteral("Jean-Pierre Jeunet")}));
    // value_or(0) makes a missing price fail the comparison instead of throwing, and
    // EXPECT_DOUBLE_EQ tolerates rounding in the parsed number.
    EXPECT_DOUBLE_EQ(amelie.price.value_or(0), 12.99);
    EXPECT_EQ(amelie.purchased, QDate(2005, 3, 10));
    EXPECT_EQ(amelie.notes, QStringLiteral("Signed by the director\nMedia: Blu-ray\n"
                                           "Bought at: Corner Shop"));
    EXPECT_FALSE(amelie.hasCover());  // no images folder given
    EXPECT_TRUE(read->warnings.isEmpty());
}

TEST(ReadDvdProfiler, ReadsOlderActorElementsMissingYearsAndDuplicatedTitles) {
    const Result<ReadOutcome> read = ReadDvdProfiler(kFolder + QStringLiteral("/Collection.xml"));
    ASSERT_TRUE(read.isOk());
    // A disc without a year gets an empty optional, and one without a running time gets an empty
    // runtime. A title that appears twice stays as two discs, and notes that hold only the media
    // line have no leading newline.
    const Disc& matrix = read->discs[1];
    EXPECT_EQ(matrix.cast,
              QStringList({QStringLiteral("Keanu Reeves"), QStringLiteral("Carrie Anne Moss")}));
    EXPECT_FALSE(matrix.year.has_value());
    EXPECT_EQ(matrix.notes, QStringLiteral("Media: DVD"));
    const Disc& again = read->discs[2];
    EXPECT_EQ(again.title, matrix.title);
    EXPECT_EQ(again.year, 1999);
    EXPECT_EQ(again.runtime, QString());
    EXPECT_EQ(again.notes, QStringLiteral("Media: HD DVD"));
}

TEST(ReadDvdProfiler, PairsBorrowedWithReturnedAndKeepsTheOpenLoanAsCurrent) {
    const Result<ReadOutcome> read = ReadDvdProfiler(kFolder + QStringLiteral("/Collection.xml"));
    ASSERT_TRUE(read.isOk());
    const Disc& amelie = read->discs[0];
    // The closed loan comes first with its return date; the open loan, with no return date, is the
    // one currentLoan returns.
    ASSERT_EQ(amelie.loans.size(), 2u);
    EXPECT_EQ(amelie.loans[0].borrower, QStringLiteral("Bob Stone"));
    EXPECT_EQ(amelie.loans[0].out, QDate(2023, 2, 1));
    EXPECT_EQ(amelie.loans[0].returned, QDate(2023, 2, 20));
    ASSERT_NE(amelie.currentLoan(), nullptr);
    EXPECT_EQ(amelie.currentLoan()->borrower, QStringLiteral("Ann Lee"));
    EXPECT_EQ(amelie.currentLoan()->out, QDate(2024, 5, 1));

    // A disc whose only loan was returned has no current loan.
    const Disc& matrix = read->discs[1];  // returned, and not out now
    ASSERT_EQ(matrix.loans.size(), 1u);
    EXPECT_EQ(matrix.loans[0].borrower, QStringLiteral("Cleo Marsh"));
    EXPECT_EQ(matrix.loans[0].returned, QDate(2022, 1, 10));
    EXPECT_EQ(matrix.currentLoan(), nullptr);
}

TEST(ReadDvdProfiler, TakesCoversFromTheImagesFolderByIdAndWarnsOfTheMissingOnes) {
    // A cover's file name is the ID followed by "f.jpg", and the disc keeps that name in
    // coverName. A cover that is not found is a warning, not an error: each of the two discs
    // sharing that title warns separately under its own ID.
    const Result<ReadOutcome> read = ReadDvdProfiler(kFolder + QStringLiteral("/Collection.xml"),
                                                     kFolder + QStringLiteral("/images"));
    ASSERT_TRUE(read.isOk());
    QFile cover(kFolder + QStringLiteral("/images/085391163176.5f.jpg"));
    ASSERT_TRUE(cover.open(QIODevice::ReadOnly));
    EXPECT_EQ(CoverBytes(read->discs[0]).value(), cover.readAll());
    EXPECT_EQ(read->discs[0].coverName, QStringLiteral("085391163176.5f.jpg"));
    EXPECT_FALSE(read->discs[1].hasCover());
    EXPECT_EQ(
        read->warnings,
        QStringList(
            {QStringLiteral("The cover 012345678901.1f.jpg of “The Matrix” was not found."),
             QStringLiteral("The cover 012345678901.1.2f.jpg of “The Matrix” was not found.")}));
}

TEST(ReadDvdProfiler, NeverReadsACoverThroughAnIdThatNamesAnotherFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("images")));
    // This file sits outside images, where the ID "../secret" plus the cover suffix would point.
    // The reader refuses an ID that is not a plain name and warns instead of reading the file.
    WriteFile(dir, QStringLiteral("secretf.jpg"), "private");
    const QString path =
        WriteFile(dir, QStringLiteral("Collection.xml"),
                  "<Collection><DVD><ID>../secret</ID><Title>Sneaky</Title></DVD></Collection>");
    const Result<ReadOutcome> read = ReadDvdProfiler(path, dir.filePath(QStringLiteral("images")));
    ASSERT_TRUE(read.isOk());
    EXPECT_FALSE(read->discs[0].hasCover());
    EXPECT_EQ(read->warnings, QStringList(QStringLiteral(
                                  "The cover of “Sneaky” was left out: its ID ../secret is not a "
                                  "plain name.")));
}

TEST(ReadDvdProfiler, RefusesFilesThatAreNotCollectionsNamingTheFile) {
    QTemporaryDir dir;
    const struct {
        QByteArray xml;
        const char* message;
    } cases[] = {
        {"<Collection>\n<DVD><Title>A</Title>\n</Collection>",
         "Collection.xml cannot be read: line 3: "},
        {"<!DOCTYPE Collection [<!ENTITY t \"x\">]>\n<Collection/>",
         "Collection.xml cannot be read: line 1: the document type declares entities, which are "
         "not accepted."},
        {"<?xml version=\"1.0\"?>\n<collection type=\"GCfilms\"/>",
         "Collection.xml cannot be read: line 2: this is not a DVD Profiler collection (it starts "
         "with collection)."},
    };
    for (const auto& each : cases) {
        // Every case overwrites the same Collection.xml, so each message names that file.
        const QString path = WriteFile(dir, QStringLiteral("Collection.xml"), each.xml);
        const Result<ReadOutcome> read = ReadDvdProfiler(path);
        ASSERT_FALSE(read.isOk()) << each.message;
        EXPECT_TRUE(read.error().description.startsWith(QString::fromUtf8(each.message)))
            << read.error().description.toStdString();
    }
    // A missing file gets its own message, naming just the file and not its folder.
    const Result<ReadOutcome> missing = ReadDvdProfiler(dir.filePath(QStringLiteral("none.xml")));
    ASSERT_FALSE(missing.isOk());
    EXPECT_EQ(missing.error().description,
              QStringLiteral("none.xml cannot be read: there is no such file."));
}

}  // namespace
