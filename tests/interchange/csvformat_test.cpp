/*
 * Tests reading and writing disc lists as delimited text. The header row is read first, its names
 * are matched to fields, and then each row becomes a Disc, with warnings for whatever a row could
 * not give. Writing is checked by reading the output back and comparing each field with
 * ExpectSameDisc without covers, including for a file of several megabytes. Other cases cover
 * semicolon files, lists packed into one cell, a failed write that leaves the old file in place,
 * and malformed files refused with one message naming the file.
 */
#include "interchange/csvformat.h"

#include "discchecks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace interchange;
using namespace Qt::StringLiterals;

namespace {

// Files written through the inherited write() land in a QTemporaryDir, which removes them when the
// test object is destroyed.
class CsvTest : public InterchangeFileTest {
protected:
    // Reads the header and then the rows under the mapping guessed from it. A header error is
    // returned as it is, so a test sees that message before any mapping is tried.
    static Result<ReadOutcome> readGuessing(const QString& path) {
        const Result<QStringList> header = ReadCsvHeader(path);
        if (!header) return header.error();
        return ReadCsv(path, GuessCsvMapping(*header));
    }
};

TEST(CsvMapping, HeaderNamesAreMatchedToFieldsWhateverTheirCase) {
    // Matching ignores letter case and outer blanks ("TITLE", " Synopsis ") and accepts other
    // names for a field, such as "Running Time", "Certification", "Actors" and "Comments".
    const QStringList header{QStringLiteral("TITLE"),        QStringLiteral("Running Time"),
                             QStringLiteral("genre(s)"),     QStringLiteral("Actors"),
                             QStringLiteral(" Synopsis "),   QStringLiteral("Certification"),
                             QStringLiteral("Library ID"),   QStringLiteral("Out To"),
                             QStringLiteral("Shelf"),        QStringLiteral("Title"),
                             QStringLiteral("Aspect Ratio"), QStringLiteral("Comments")};
    // Only the first title column maps to Title: the second "Title" is Ignored, like "Shelf",
    // which matches no field.
    const std::vector<CsvField> want{CsvField::Title,     CsvField::Runtime,  CsvField::Genres,
                                     CsvField::Cast,      CsvField::Synopsis, CsvField::Rating,
                                     CsvField::LibraryId, CsvField::OutTo,    CsvField::Ignored,
                                     CsvField::Ignored,   CsvField::Ratio,    CsvField::Notes};
    EXPECT_EQ(GuessCsvMapping(header).columns, want);
}

TEST_F(CsvTest, ReadsCommaSeparatedWithBomQuotesAndLineBreaksInsideFields) {
    const QString path = DataPath(QStringLiteral("csv/csv-comma.csv"));
    const Result<QStringList> header = ReadCsvHeader(path);
    ASSERT_TRUE(header) << header.error().description.toStdString();
    EXPECT_EQ(header->first(), QStringLiteral("Name"));  // the byte order mark is not part of it
    const Result<ReadOutcome> read = ReadCsv(path, GuessCsvMapping(*header));
    ASSERT_TRUE(read) << read.error().description.toStdString();
    EXPECT_TRUE(read->warnings.isEmpty()) << read->warnings.join(u'\n').toStdString();
    ASSERT_EQ(read->discs.size(), 3u);

    Disc amelie;
    amelie.title = QStringLiteral("Le Fabuleux Destin d'Amélie Poulain");
    amelie.year = 2001;
    amelie.rating = QStringLiteral("R");
    amelie.runtime = QStringLiteral("122 min");
    amelie.genres = {QStringLiteral("Comedy"), QStringLiteral("Romance")};
    amelie.cast = {QStringLiteral("Audrey Tautou"), QStringLiteral("Mathieu Kassovitz")};
    amelie.directors = {QStringLiteral("Jean-Pierre Jeunet")};
    // The expected synopsis holds a quote and a line break, which a row can carry only inside a
    // quoted field.
    amelie.synopsis = QStringLiteral("A shy waitress \"finds\" love,\nin Montmartre.");
    amelie.purchased = QDate(2024, 5, 1);
    amelie.price = 12.99;
    amelie.notes = QStringLiteral("Two-disc edition");
    // false, because this format carries no cover bytes to compare; of the loans, only the current
    // one is compared.
    ExpectSameDisc(read->discs[0], amelie, false);

    EXPECT_EQ(read->discs[1].title, QStringLiteral("\"Crocodile\" Dundee"));
    // A row without a year or price gives empty optionals, not zero.
    EXPECT_FALSE(read->discs[1].year.has_value());
    EXPECT_EQ(read->discs[1].runtime, QStringLiteral("98 min"));
    EXPECT_FALSE(read->discs[1].price.has_value());

    const Disc& solaris = read->discs[2];
    EXPECT_EQ(solaris.runtime, QStringLiteral("167 min"));
    EXPECT_EQ(solaris.genres,
              (QStringList{QStringLiteral("Drama"), QStringLiteral("Science Fiction")}));
    EXPECT_EQ(solaris.cast, (QStringList{QStringLiteral("Donatas Banionis"),
                                         QStringLiteral("Natalya Bondarchuk")}));
    EXPECT_EQ(solaris.purchased, QDate(2024, 5, 1));
    EXPECT_EQ(solaris.price, 1234.5);
}

// The same guessing path reads a semicolon-delimited file, so the delimiter is found from the file
// rather than passed in.
TEST_F(CsvTest, ReadsSemicolonSeparatedWithTheCurrentLoan) {
    const Result<ReadOutcome> read =
        readGuessing(DataPath(QStringLiteral("csv/csv-semicolon.csv")));
    ASSERT_TRUE(read) << read.error().description.toStdString();
    ASSERT_EQ(read->discs.size(), 2u);
    Disc box;
    box.title = QStringLiteral("Ящик");
    box.year = 1999;
    box.rating = QStringLiteral("12");
    box.runtime = QStringLiteral("98 min");
    box.genres = {QStringLiteral("Drama")};
    box.cast = {QStringLiteral("Иван Петров")};
    box.directors = {QStringLiteral("Анна Смирнова")};
    box.owner = QStringLiteral("Mum");
    box.price = 12.99;
    box.libraryId = QStringLiteral("L-17");
    // The loan has no return date, so currentLoan finds it; only its borrower and start date are
    // compared.
    box.loans = {Loan{QStringLiteral("Zoë"), QDate(2025, 11, 2), std::nullopt}};
    ExpectSameDisc(read->discs[0], box, false);
    EXPECT_EQ(read->discs[1].currentLoan(), nullptr);
    EXPECT_EQ(read->discs[1].price, 8.0);
}

TEST_F(CsvTest, ListsInOneCell) {
    const struct {
        const char* cell;
        QStringList genres;
        QStringList cast;
    } cases[] = {
        {"Drama; Crime", {u"Drama"_s, u"Crime"_s}, {u"Drama"_s, u"Crime"_s}},
        {"Drama|Crime ", {u"Drama"_s, u"Crime"_s}, {u"Drama"_s, u"Crime"_s}},
        // A comma separates names only when nothing else does.
        {"Drama, Crime", {u"Drama, Crime"_s}, {u"Drama"_s, u"Crime"_s}},
        {"Smith, John | Doe, Jane",
         {u"Smith, John"_s, u"Doe, Jane"_s},
         {u"Smith, John"_s, u"Doe, Jane"_s}},
        {";;", {}, {}},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same file. The cell is quoted so that its commas stay inside
        // one field.
        const QString path =
            write(QStringLiteral("lists.csv"),
                  "Title,Genres,Cast\nX,\"" + QByteArray(c.cell) + "\",\"" + c.cell + "\"\n");
        const Result<ReadOutcome> read = readGuessing(path);
        ASSERT_TRUE(read && read->discs.size() == 1u) << c.cell;
        EXPECT_EQ(read->discs[0].genres, c.genres) << c.cell;
        EXPECT_EQ(read->discs[0].cast, c.cast) << c.cell;
    }
}

TEST_F(CsvTest, WrittenListReadsBackFieldByField) {
    const std::vector<Disc> discs =
        FullDiscs(DataBytes(QStringLiteral("tellico/cover-amelie.jpg")));
    const QString path = m_dir.filePath(QStringLiteral("out.csv"));
    ASSERT_TRUE(WriteCsv(path, discs));
    const QByteArray bytes = FileBytes(path);
    // The header lists seventeen columns in this fixed order and ends with a carriage return and
    // line feed.
    EXPECT_TRUE(
        bytes.startsWith("\xEF\xBB\xBFTitle,Year,Rating,Runtime,Aspect Ratio,Cast,Director,"
                         "Synopsis,Genres,Owner,Purchase Date,Price,Features,Notes,"
                         "Library ID,Out To,Out Since\r\n"));
    // The read uses the guessed mapping, so every header name the writer emits must be one the
    // guesser recognises.
    const Result<ReadOutcome> read = readGuessing(path);
    ASSERT_TRUE(read) << read.error().description.toStdString();
    EXPECT_TRUE(read->warnings.isEmpty()) << read->warnings.join(u'\n').toStdString();
    ASSERT_EQ(read->discs.size(), discs.size());
    for (size_t i = 0; i < discs.size(); ++i) ExpectSameDisc(read->discs[i], discs[i], false);
}

TEST_F(CsvTest, AListOfSeveralMegabytesReadsBackWhole) {
    // The rows go to the file in parts: a row of text beyond the ASCII range lands across
    // the parts' bounds somewhere in four megabytes.
    std::vector<Disc> discs;
    // Each disc copies one of the three fixture discs in turn, and the index appended to its title
    // keeps all titles distinct. The synopsis repeats an 18-character piece 40 to 46 times; with
    // its non-ASCII letters, quotes and semicolon, that takes the file past 3 MB.
    for (int i = 0; i < 3000; ++i) {
        Disc& disc = discs.emplace_back(FullDiscs({})[i % 3]);
        disc.title += QStringLiteral(" %1").arg(i);
        disc.synopsis = QStringLiteral("Ünïcödé, \"quoted\";").repeated(40 + i % 7);
    }
    const QString path = m_dir.filePath(QStringLiteral("long.csv"));
    ASSERT_TRUE(WriteCsv(path, discs));
    // The check on the file size confirms the file is large enough to span several of the parts
    // the writer works in.
    EXPECT_GT(QFileInfo(path).size(), 3 * 1024 * 1024);
    const Result<ReadOutcome> read = readGuessing(path);
    ASSERT_TRUE(read) << read.error().description.toStdString();
    ASSERT_EQ(read->discs.size(), discs.size());
    for (size_t i = 0; i < discs.size(); ++i) ExpectSameDisc(read->discs[i], discs[i], false);
}

TEST_F(CsvTest, AListWhoseDiscsStopComingLeavesTheFileAsItWas) {
    // The catalogue's export hands the discs on as it reads them: one that cannot be read
    // ends the list with its reason, and the file is replaced whole or not at all.
    const QString path = write(QStringLiteral("list.csv"), "the previous list");
    const std::vector<Disc> discs = FullDiscs({});
    // This overload takes a producer instead of a vector; it hands one disc to the sink and then
    // fails, as a catalogue read might part-way through.
    const Status failed = WriteCsv(path, [&](const DiscSink& sink) -> Status {
        // A failure from the sink is passed on as it is, so the producer's own error is reached
        // only once the first disc was accepted.
        if (Status s = sink(discs[0]); !s) return s;
        return Error{0, QStringLiteral("the catalogue is locked.")};
    });
    ASSERT_FALSE(failed);
    // The message is the file name, "cannot be written: ", and then the producer's description.
    EXPECT_EQ(failed.error().description,
              QStringLiteral("list.csv cannot be written: the catalogue is locked."));
    EXPECT_EQ(FileBytes(path), QByteArray("the previous list"));
    // Hidden files are listed too, to show that no temporary file is left beside the list.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("list.csv")});
}

TEST_F(CsvTest, WhatARowCannotGiveIsLeftOutAndSaidSo) {
    const Result<ReadOutcome> read = readGuessing(write(QStringLiteral("gaps.csv"),
                                                        "Title,Year,Runtime,Out To,Out Since\n"
                                                        ",1999,,,\n"
                                                        "Alien,19x9,two hours,,2025-11-02\n"));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->discs.size(), 1u);
    EXPECT_FALSE(read->discs[0].year.has_value());
    EXPECT_TRUE(read->discs[0].loans.empty());
    EXPECT_EQ(
        read->warnings,
        (QStringList{QStringLiteral("Line 2 has no title and was left out."),
                     QStringLiteral("Line 3: the year \"19x9\" was not understood."),
                     QStringLiteral("Line 3: the run time \"two hours\" was not understood."),
                     QStringLiteral("Line 3: the loan names no borrower and was left out.")}));
}

TEST_F(CsvTest, FilesThatAreNotWhatTheyClaimAreRefusedNamingTheFileAndTheProblem) {
    const struct {
        const char* name;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"cut.csv", "Title,Notes\nAlien,fine\nAliens,\"never closed\n\n",
         "cut.csv cannot be read: line 3: a quoted field is not closed."},
        {"long.csv", "Title,Notes\nAlien," + QByteArray(1024 * 1024 + 1, 'x') + "\n",
         "long.csv cannot be read: line 2: a field is longer than 1 MB."},
        {"wide.csv",
         "Title\n" + QByteArray(5, ',').repeated(1) +
             (QByteArray(1024 * 1024, 'x') + ',').repeated(4) + "\n",
         "wide.csv cannot be read: line 2: a row is longer than 4 MB."},
        {"empty.csv", "", "empty.csv cannot be read: the file is empty."},
        {"titleless.csv", "Name?,Year\nAlien,1979\n",
         "titleless.csv cannot be read: no column holds the title."},
    };
    for (const auto& c : cases) {
        const Result<ReadOutcome> read = readGuessing(write(QString::fromUtf8(c.name), c.bytes));
        ASSERT_FALSE(read) << c.name;
        EXPECT_EQ(read.error().description, QString::fromUtf8(c.message));
    }
}

}  // namespace
