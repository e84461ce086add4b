/*
 * Tests the GCstar film-collection reader: ReadGcstar turns a .gcs file into a ReadOutcome of
 * Discs plus warnings, and CoverBytes loads a disc's picture later. Tests that only read use the
 * shared fixture in place. Tests that change files work on a CopiedCollection in a temporary
 * folder, where links and rewritten pictures can be made without touching the fixture. Covers are
 * checked twice: at reading, when only the picture's name is recorded, and when CoverBytes fetches
 * the bytes, which must again lie inside the collection's folder and under a size limit.
 */
#include "interchange/gcstar.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace interchange;

// Fixture root given by the build through SHELVIO_INTERCHANGE_DATA; tests that read without
// changing anything take the .gcs straight from here.
const QString kFolder = QStringLiteral(SHELVIO_INTERCHANGE_DATA "/gcstar");

// Reads a whole file; a failed open is recorded as a non-fatal failure naming the path, and the
// empty result then makes the comparing test fail as well.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// ASSERT in a void helper returns only from this helper, so a test whose write fails carries on
// and fails later on its own checks.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The fixture collection copied into <temp>/collection, with a private file beside that
// folder that its pictures must never reach.
struct CopiedCollection {
    // Removed with its contents when the struct is destroyed, so each test starts from a fresh
    // copy.
    QTemporaryDir dir;
    // Members are initialised in declaration order, so dir exists before folder and gcs are built
    // from its path.
    QString folder = dir.filePath(QStringLiteral("collection"));
    QString gcs = folder + QStringLiteral("/films.gcs");

    CopiedCollection() {
        // Makes collection and collection/pictures in one call before any file is written into
        // them.
        QDir(dir.path()).mkpath(QStringLiteral("collection/pictures"));
        WriteFile(gcs, FileBytes(kFolder + QStringLiteral("/films.gcs")));
        WriteFile(folder + QStringLiteral("/pictures/himmel.jpg"),
                  FileBytes(kFolder + QStringLiteral("/pictures/himmel.jpg")));
        // secret.jpg lies beside the collection folder, not in it, so any cover path that leads to
        // it must be refused.
        WriteFile(dir.filePath(QStringLiteral("secret.jpg")), "private");
    }
};

TEST(ReadGcstar, BringsEveryFieldOfAFilmInOurForms) {
    const Result<ReadOutcome> read = ReadGcstar(kFolder + QStringLiteral("/films.gcs"));
    ASSERT_TRUE(read.isOk()) << read.error().description.toStdString();
    ASSERT_EQ(read->discs.size(), 3u);
    const Disc& himmel = read->discs[0];
    EXPECT_EQ(himmel.title, QStringLiteral("Der Himmel über Berlin"));
    EXPECT_EQ(himmel.year, 1987);
    EXPECT_EQ(himmel.runtime, QStringLiteral("128 min"));
    EXPECT_EQ(himmel.directors, QStringList(QStringLiteral("Wim Wenders")));
    EXPECT_EQ(himmel.rating, QStringLiteral("12"));
    EXPECT_EQ(himmel.libraryId, QStringLiteral("1"));
    EXPECT_EQ(himmel.synopsis, QStringLiteral("Two angels watch over \"Berlin\" & its people."));
    EXPECT_EQ(himmel.notes, QStringLiteral("Criterion edition\nMedia: DVD"));
    EXPECT_EQ(himmel.genres, QStringList({QStringLiteral("Drama"), QStringLiteral("Fantasy")}));
    EXPECT_EQ(himmel.cast,
              QStringList({QStringLiteral("Bruno Ganz"), QStringLiteral("Solveig Dommartin")}));
    // The disc holds only the picture's name after reading; CoverBytes must give exactly the
    // fixture file's bytes, while coverName stays relative to the collection.
    EXPECT_EQ(CoverBytes(himmel).value(),
              FileBytes(kFolder + QStringLiteral("/pictures/himmel.jpg")));
    EXPECT_EQ(himmel.coverName, QStringLiteral("pictures/himmel.jpg"));

    const Disc& alien = read->discs[1];
    // The first Alien has no year; the third disc, a second Alien, shows that the same title with
    // a year of 1979 comes through as its own disc.
    EXPECT_FALSE(alien.year.has_value());
    EXPECT_EQ(alien.runtime, QStringLiteral("117 min"));
    EXPECT_EQ(alien.directors,
              QStringList({QStringLiteral("Ridley Scott"), QStringLiteral("Someone Else")}));
    EXPECT_EQ(read->discs[2].title, alien.title);
    EXPECT_EQ(read->discs[2].year, 1979);
    EXPECT_EQ(read->discs[2].runtime, QStringLiteral("117 min"));
}

// A GCstar film holds one current borrower plus a list of past borrowings; the reader must turn
// both into Loan entries on the same disc.
TEST(ReadGcstar, KeepsTheBorrowerAsCurrentLoanAndReturnedBorrowingsAsHistory) {
    const Result<ReadOutcome> read = ReadGcstar(kFolder + QStringLiteral("/films.gcs"));
    ASSERT_TRUE(read.isOk());
    const Disc& himmel = read->discs[0];
    ASSERT_EQ(himmel.loans.size(), 2u);
    ASSERT_NE(himmel.currentLoan(), nullptr);
    EXPECT_EQ(himmel.currentLoan()->borrower, QStringLiteral("Ann Lee"));
    EXPECT_EQ(himmel.currentLoan()->out, QDate(2024, 5, 1));
    // Takes whichever loan has a returned date, so the test does not depend on the order in which
    // the reader stores loans.
    const Loan& returned = himmel.loans[0].returned ? himmel.loans[0] : himmel.loans[1];
    EXPECT_EQ(returned.borrower, QStringLiteral("Bob Stone"));
    EXPECT_EQ(returned.out, QDate(2022, 1, 3));
    EXPECT_EQ(returned.returned, QDate(2022, 1, 10));
    EXPECT_TRUE(read->discs[1].loans.empty());  // borrower "none"
}

// Alien names one cover that climbs out with ../ and one absolute path; each is dropped and gets
// its own warning with the path and title, in reading order.
TEST(ReadGcstar, TakesPicturesOnlyFromInsideTheCollectionsFolder) {
    CopiedCollection copy;
    const Result<ReadOutcome> read = ReadGcstar(copy.gcs);
    ASSERT_TRUE(read.isOk());
    EXPECT_TRUE(read->discs[0].hasCover());
    EXPECT_FALSE(read->discs[1].hasCover());
    EXPECT_FALSE(read->discs[2].hasCover());
    EXPECT_EQ(read->warnings,
              QStringList({QStringLiteral("The cover ../secret.jpg of “Alien” was left out: it is "
                                          "not in the collection's folder."),
                           QStringLiteral("The cover /etc/passwd of “Alien” was left out: it is "
                                          "not in the collection's folder.")}));
}

// The path stays inside the folder by its text but leads through a symbolic link to secret.jpg, so
// the text of the path alone cannot decide whether the cover is inside.
TEST(ReadGcstar, RefusesAPictureThatIsALinkOutOfTheFolder) {
    CopiedCollection copy;
    ASSERT_TRUE(QFile::link(copy.dir.filePath(QStringLiteral("secret.jpg")),
                            copy.folder + QStringLiteral("/pictures/link.jpg")));
    QByteArray gcs = FileBytes(copy.gcs);
    // The ./ segment keeps the name inside pictures when read as plain text; only resolving the
    // link shows where it leads.
    gcs.replace("pictures/himmel.jpg", "pictures/./link.jpg");
    WriteFile(copy.gcs, gcs);
    const Result<ReadOutcome> read = ReadGcstar(copy.gcs);
    ASSERT_TRUE(read.isOk());
    EXPECT_FALSE(read->discs[0].hasCover());
    ASSERT_FALSE(read->warnings.isEmpty());
    EXPECT_EQ(read->warnings[0], QStringLiteral("The cover pictures/./link.jpg of “Der Himmel über "
                                                "Berlin” was left out: it is not in the "
                                                "collection's folder."));
}

// Reading only records which picture belongs to the disc. Each case changes the file afterwards,
// and CoverBytes must judge the file as it stands at that moment.
TEST(ReadGcstar, APictureIsReadWhenItsDiscIsWrittenAndOnlyFromTheFolderThen) {
    CopiedCollection copy;
    const Result<ReadOutcome> read = ReadGcstar(copy.gcs);
    ASSERT_TRUE(read.isOk());
    const Disc& himmel = read->discs[0];
    ASSERT_TRUE(himmel.hasCover());
    EXPECT_TRUE(himmel.cover.isEmpty());  // not held until it is written
    const QString picture = copy.folder + QStringLiteral("/pictures/himmel.jpg");
    const struct {
        const char* change;  // what became of the picture after the reading
        std::function<void()> make;
        const char* problem;  // "": the picture's bytes as they are now
    } cases[] = {
        {"rewritten", [&] { WriteFile(picture, "\xFF\xD8\xFF new"); }, ""},
        {"a link out of the folder",
         [&] {
             QFile::remove(picture);
             QFile::link(copy.dir.filePath(QStringLiteral("secret.jpg")), picture);
         },
         "it is no longer in its folder."},
        {"over 16 MB",
         [&] {
             QFile::remove(picture);
             QFile big(picture);
             ASSERT_TRUE(big.open(QIODevice::WriteOnly));
             // resize makes the file one byte over kMostCoverBytes without writing any content,
             // which is enough to trip the size check.
             ASSERT_TRUE(big.resize(kMostCoverBytes + 1));
         },
         "it is larger than 16 MB."},
        {"gone", [&] { QFile::remove(picture); }, "it is no longer in its folder."},
    };
    // The cases run in order on the same path, so the link case replaces the rewritten file, the
    // large file replaces the link, and the last case removes it altogether.
    for (const auto& c : cases) {
        c.make();
        const Result<QByteArray> bytes = CoverBytes(himmel);
        // A non-empty problem expects an error with exactly that text; otherwise the bytes must
        // equal what the file holds now, not what it held at reading.
        if (*c.problem)
            EXPECT_EQ(bytes.isOk() ? QString() : bytes.error().description,
                      QString::fromUtf8(c.problem))
                << c.change;
        else
            EXPECT_EQ(bytes.isOk() ? *bytes : QByteArray(), FileBytes(picture)) << c.change;
    }
}

// All cases reuse books.gcs, and only the start of each error is compared, so the message must
// begin with the file name and the line where reading stopped.
TEST(ReadGcstar, RefusesFilesThatAreNotFilmCollectionsNamingTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("books.gcs"));
    const struct {
        QByteArray xml;
        const char* message;
    } cases[] = {
        {"<collection type=\"GCbooks\" items=\"0\"/>",
         "books.gcs cannot be read: line 1: this is a GCstar collection of GCbooks, not of films."},
        {"<Collection><DVD/></Collection>",
         "books.gcs cannot be read: line 1: this is not a GCstar collection (it starts with "
         "Collection)."},
        {"<!DOCTYPE collection [<!ENTITY e \"x\">]>\n<collection type=\"GCfilms\"/>",
         "books.gcs cannot be read: line 1: the document type declares entities, which are not "
         "accepted."},
        {"<collection type=\"GCfilms\">\n<item title=\"A\">\n</collection>",
         "books.gcs cannot be read: line 3: "},
    };
    for (const auto& each : cases) {
        WriteFile(path, each.xml);
        const Result<ReadOutcome> read = ReadGcstar(path);
        ASSERT_FALSE(read.isOk()) << each.message;
        EXPECT_TRUE(read.error().description.startsWith(QString::fromUtf8(each.message)))
            << read.error().description.toStdString();
    }
}

}  // namespace
