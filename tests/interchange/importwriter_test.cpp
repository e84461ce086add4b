/*
 * Tests that an import planned and applied against a freshly opened catalogue writes each disc
 * field, cover and loan into the dvd, genre and history tables. It also checks that the import
 * reports what it did and what it left out, honours the duplicate policy, and writes nothing when
 * the progress callback cancels. Each import runs PlanImport and then ApplyImport on the same disc
 * list, and results are read back through raw SQL and the stored cover bytes. The wording of the
 * summary line is checked on its own at the end.
 */
#include "interchange/importwriter.h"

#include "cataloguefixture.h"
#include "store/database.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

namespace {

using interchange::Disc;
using interchange::DuplicatePolicy;
using interchange::ImportSummary;
using interchange::Loan;

// Encodes a small solid picture as PNG in memory, giving cover bytes that are a picture but not a
// JPEG, so the importer has to convert them.
QByteArray pngPicture() {
    QImage image(40, 60, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Fills every field the importer writes, with one returned loan and one still out, so each column
// and the history table have something to check. The notes and library id are also the values a
// later update must keep.
Disc fullDisc() {
    Disc d;
    d.title = QStringLiteral("The Wages of Fear");
    d.year = 1953;
    d.rating = QStringLiteral("NR");
    d.runtime = QStringLiteral("131 min");
    d.ratio = QStringLiteral("1.37:1");
    d.cast = {QStringLiteral("Yves Montand"), QStringLiteral("Charles Vanel")};
    d.directors = {QStringLiteral("Henri-Georges Clouzot")};
    d.synopsis = QStringLiteral("Four men drive nitroglycerine across \"the\" mountains.");
    d.genres = {QStringLiteral("thriller"), QStringLiteral("Film Noir")};
    d.owner = QStringLiteral("family");
    d.purchased = QDate(2024, 5, 1);
    d.price = 19.99;
    d.features = {QStringLiteral("Interview"), QStringLiteral("Essay")};
    d.notes = QStringLiteral("Criterion");
    d.libraryId = QStringLiteral("C-36");
    d.cover = QByteArray("\xFF\xD8\xFF\xE0 a jpeg as found", 21);
    d.loans = {Loan{QStringLiteral("Ann"), QDate(2024, 6, 1), QDate(2024, 6, 9)},
               Loan{QStringLiteral("Bob Ünal"), QDate(2024, 7, 2), std::nullopt}};
    return d;
}

// A disc with only a title and a year; a year of std::nullopt is stored as NULL, which is how the
// row without a year is found below.
Disc titled(const char* title, std::optional<int> year) {
    Disc d;
    d.title = QString::fromUtf8(title);
    d.year = year;
    return d;
}

class ImportWriterTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        // The fixture provides m_path, and every test works on this one opened database.
        Result<std::shared_ptr<Database>> opened = Database::open(m_path);
        ASSERT_TRUE(opened.isOk());
        m_db = *opened;
    }
    void TearDown() override {
        // Drops the test's handle to the database before the base fixture's teardown runs.
        m_db.reset();
        CatalogueFixture::TearDown();
    }

    Result<ImportSummary> import(const std::vector<Disc>& discs, DuplicatePolicy policy,
                                 const interchange::ImportProgress& progress = {}) {
        // Planning reads the current catalogue, so a plan error is returned before anything is
        // applied. The same disc list goes to both steps.
        const Result<interchange::ImportPlan> plan = interchange::PlanImport(discs, *m_db);
        if (!plan) return plan.error();
        return interchange::ApplyImport(discs, *plan, policy, *m_db, progress);
    }

    std::shared_ptr<Database> m_db;
};

TEST_F(ImportWriterTest, EveryFieldLandsInItsColumn) {
    Disc png = titled("Ōkami", std::nullopt);
    png.cover = pngPicture();
    Disc broken = titled("Heat", 1995);
    broken.cover = QByteArray("no picture at all");
    broken.loans = {Loan{QStringLiteral("Cy"), QDate(), std::nullopt}};  // out since when?
    // Three discs: the full one, one with a PNG cover and no year, and one whose cover bytes are
    // no picture and whose only loan has no check-out date.
    const Result<ImportSummary> summary = import({fullDisc(), png, broken}, DuplicatePolicy::Skip);
    ASSERT_TRUE(summary.isOk()) << qPrintable(summary.error().description);
    EXPECT_EQ(summary->added, 3);
    EXPECT_EQ(summary->genresCreated, 1);  // Film Noir; "thriller" is the list's Thriller
    EXPECT_EQ(summary->ownersCreated, 0);  // "family" is the list's Family
    // The bad cover of Heat is warned about first, then its undated loan.
    ASSERT_EQ(summary->warnings.size(), 2);
    EXPECT_TRUE(summary->warnings[0].contains(QStringLiteral("Heat")));
    EXPECT_EQ(summary->warnings[1],
              QStringLiteral("The loan of “Heat” to Cy has no date and was left out."));

    // Shows the stored form of each field. The leading article moves to the end of the title, the
    // cast is joined with a comma and a space, and each genre takes a leading tilde and the list's
    // own spelling. Features are joined with a newline, and out and outto hold only the loan with
    // no check-in.
    EXPECT_EQ(queryRaw(QStringLiteral(
                  "SELECT title || '|' || year || '|' || rating || '|' || runtime || '|' || ratio "
                  "|| '|' || stars || '|' || director || '|' || synop || '|' || genre || '|' || "
                  "owner || '|' || purch || '|' || price || '|' || special || '|' || notes || "
                  "'|' || libid || '|' || out || '|' || outto FROM dvd WHERE year = 1953")),
              QStringLiteral("Wages of Fear, The|1953|NR|131 min|1.37:1|Yves Montand, Charles "
                             "Vanel|Henri-Georges Clouzot|Four men drive nitroglycerine across "
                             "\"the\" mountains.|~Thriller~Film Noir|Family|2024-05-01|19.99|"
                             "Interview\nEssay|Criterion|C-36|2024-07-02|Bob Ünal"));
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM genre WHERE genre = 'Film Noir'")),
              QStringLiteral("1"));
    // The loans: the returned one, and the current one with no check-in.
    EXPECT_EQ(queryRaw(QStringLiteral(
                  "SELECT group_concat(title || '/' || chkname || '/' || chkout || '/' || "
                  "coalesce(chkin, '-'), ';') FROM (SELECT * FROM history ORDER BY chkout)")),
              QStringLiteral("Wages of Fear, The (1953)/Ann/2024-06-01/2024-06-09;"
                             "Wages of Fear, The (1953)/Bob Ünal/2024-07-02/-"));
    // A JPEG is kept as found; another picture becomes the cover JPEG; no picture, no cover.
    const QString wages = queryRaw(QStringLiteral("SELECT id FROM dvd WHERE year = 1953"));
    EXPECT_EQ(coverHex(wages.toLongLong()),
              QString::fromLatin1(fullDisc().cover.toHex().toUpper()));
    // The PNG disc is the only one imported without a year, so year IS NULL finds it.
    const QString okami = queryRaw(QStringLiteral("SELECT id FROM dvd WHERE year IS NULL"));
    EXPECT_TRUE(coverHex(okami.toLongLong()).startsWith(QStringLiteral("FFD8FF")));
    const QString heat = queryRaw(QStringLiteral("SELECT id FROM dvd WHERE year = 1995"));
    EXPECT_EQ(coverHex(heat.toLongLong()), QString());
    // A loan without its day is no loan the catalogue can keep: the disc stays in.
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT coalesce(out, '-') || coalesce(outto, '-') FROM dvd "
                                      "WHERE year = 1995")),
              QStringLiteral("--"));
}

// The covers of a file read as each disc is written: one found, one gone bad since the
// file was read.
class ArchiveCovers : public interchange::CoverSource {
public:
    static QByteArray jpeg() { return QByteArray("\xFF\xD8\xFF\xE0 in the archive", 20); }
    Result<QByteArray> read(const QString& name) const override {
        if (name == QLatin1StringView("alien.jpeg")) return jpeg();
        return Error{0, name + QStringLiteral(" in the ZIP archive is damaged: CRC error.")};
    }
};

TEST_F(ImportWriterTest, CoversLeftInTheirFileAreReadAsEachDiscIsWritten) {
    const auto covers = std::make_shared<ArchiveCovers>();
    Disc alien = titled("Alien", 1979);
    Disc heat = titled("Heat", 1995);
    alien.coverName = QStringLiteral("alien.jpeg");
    heat.coverName = QStringLiteral("heat.jpeg");
    alien.coverSource = heat.coverSource = covers;
    // Covers are given only by name and source, so ApplyImport reads each one as it writes the
    // disc. The failed read of heat.jpeg becomes a warning, and the disc is still added.
    const Result<ImportSummary> summary = import({alien, heat}, DuplicatePolicy::Skip);
    ASSERT_TRUE(summary.isOk()) << qPrintable(summary.error().description);
    EXPECT_EQ(summary->added, 2);
    EXPECT_EQ(summary->warnings,
              QStringList{QStringLiteral("The cover heat.jpeg of \"Heat\" was left out: heat.jpeg "
                                         "in the ZIP archive is damaged: CRC error.")});
    const QString alienId = queryRaw(QStringLiteral("SELECT id FROM dvd WHERE year = 1979"));
    EXPECT_EQ(coverHex(alienId.toLongLong()),
              QString::fromLatin1(ArchiveCovers::jpeg().toHex().toUpper()));
    const QString heatId = queryRaw(QStringLiteral("SELECT id FROM dvd WHERE year = 1995"));
    EXPECT_EQ(coverHex(heatId.toLongLong()), QString());
}

TEST_F(ImportWriterTest, DuplicatesAreSkippedOrUpdatedAsChosen) {
    ASSERT_TRUE(import({fullDisc(), titled("Heat", 1995)}, DuplicatePolicy::Skip).isOk());
    // The first import fills the catalogue, and its row count is the baseline that neither a
    // skipping re-import nor an update may change.
    const QString before = queryRaw(QStringLiteral("SELECT count(*) FROM dvd"));

    // The same file again, skipping: nothing is added.
    Result<ImportSummary> again = import({fullDisc(), titled("Heat", 1995)}, DuplicatePolicy::Skip);
    ASSERT_TRUE(again.isOk());
    EXPECT_EQ(again->added, 0);
    EXPECT_EQ(again->skipped, 2);
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM dvd")), before);
    EXPECT_EQ(interchange::SummaryLine(*again),
              QStringLiteral("Imported 0 discs, skipped 2 duplicates"));

    // Updating writes what the file fills and keeps the rest.
    Disc changed = titled("Wages of Fear, The", 1953);
    changed.notes = QStringLiteral("Second pressing");
    Result<ImportSummary> updated = import({changed}, DuplicatePolicy::Update);
    ASSERT_TRUE(updated.isOk());
    EXPECT_EQ(updated->updated, 1);
    // Only notes is set on the changed disc, so libid keeps C-36 from the first import.
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT notes || '|' || libid FROM dvd WHERE year = 1953")),
              QStringLiteral("Second pressing|C-36"));
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM dvd")), before);
}

TEST_F(ImportWriterTest, ACancelledImportLeavesTheFileAsItWas) {
    // The database is released while the file's bytes are taken, then reopened for the import.
    m_db.reset();
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    m_db = *Database::open(m_path);

    std::vector<Disc> discs;
    for (int i = 0; i < 50; ++i) {
        Disc d = fullDisc();
        d.title = QStringLiteral("Disc %1").arg(i);
        // Each disc brings a new genre, so an import that went through would add 50 discs and 50
        // genres.
        d.genres << QStringLiteral("Genre %1").arg(i);
        discs.push_back(d);
    }
    const Result<ImportSummary> cancelled =
        import(discs, DuplicatePolicy::Skip, [](qsizetype done, qsizetype total) {
            EXPECT_EQ(total, 50);
            return done < 30;
        });
    ASSERT_FALSE(cancelled.isOk());
    EXPECT_EQ(cancelled.error().number, interchange::kImportCancelled);
    EXPECT_EQ(cancelled.error().description,
              QStringLiteral("The import was cancelled: nothing was written."));
    // After the cancel, the database passes its integrity check, and once released its file
    // matches the snapshot byte for byte.
    EXPECT_TRUE(m_db->checkIntegrity().isOk());
    m_db.reset();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == before);
}

// Counts of zero are left out of the line, numbers take a group separator (1234 shows as 1,234),
// and a count of one takes the singular noun.
TEST(ImportSummaryTest, TheLineSaysOnlyWhatHappened) {
    ImportSummary summary;
    summary.added = 1234;
    summary.skipped = 12;
    summary.genresCreated = 5;
    EXPECT_EQ(interchange::SummaryLine(summary),
              QStringLiteral("Imported 1,234 discs, skipped 12 duplicates, created 5 genres"));
    // Resets every count before the second case.
    summary = {};
    summary.added = 1;
    summary.updated = 1;
    summary.ownersCreated = 1;
    EXPECT_EQ(interchange::SummaryLine(summary),
              QStringLiteral("Imported 1 disc, updated 1 disc, created 1 owner"));
}

}  // namespace
