/*
 * Tests ReadTellico on a zipped .tc collection with its covers in images/, and on the older plain
 * XML with base64 covers. It checks that a cover over kMostCoverBytes is left out with a warning
 * while its disc still comes in. It checks that a written collection reads back field by field,
 * that WriteTellico replaces the target whole or not at all, and that covers can come from a
 * CoverSource. Malformed files are refused with a message naming the file, usually the line, and
 * the problem. Archives are built in memory with MakeZip and written into the fixture's temporary
 * folder.
 */
#include "interchange/tellico.h"

#include "discchecks.h"
#include "zipfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace interchange;

namespace {

class TellicoTest : public InterchangeFileTest {
protected:
    // The collection of tellico.xml as Tellico saves it: a ZIP with the covers in images/.
    QString tcFixture() {
        // Builds the archive from data files; the empty images/ entry is the folder, as a ZIP
        // lists one.
        return write(QStringLiteral("films.tc"),
                     MakeZip({{QStringLiteral("tellico.xml"),
                               DataBytes(QStringLiteral("tellico/tellico.xml"))},
                              {QStringLiteral("images/"), {}},
                              {QStringLiteral("images/amelie.jpeg"),
                               DataBytes(QStringLiteral("tellico/cover-amelie.jpg"))},
                              {QStringLiteral("images/solaris.png"),
                               DataBytes(QStringLiteral("tellico/cover-solaris.png"))}}));
    }
    // A plain tellico.xml of one entry, its fields as given.
    static QByteArray plainXml(const QByteArray& fields, const QByteArray& type = "3") {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<tellico xmlns=\"http://periapsis.org/tellico/\" syntaxVersion=\"11\">\n"
               "<collection title=\"T\" type=\"" +
               type + "\">\n<entry id=\"1\">\n<title>Solaris</title>\n" + fields +
               "\n</entry>\n</collection>\n</tellico>\n";
    }
};

TEST_F(TellicoTest, ReadsEveryFieldOfAVideoCollectionWithItsCoversAndLoans) {
    const Result<ReadOutcome> read = ReadTellico(tcFixture());
    ASSERT_TRUE(read) << read.error().description.toStdString();
    EXPECT_TRUE(read->warnings.isEmpty()) << read->warnings.join(u'\n').toStdString();
    const std::vector<Disc>& discs = read->discs;
    ASSERT_EQ(discs.size(), 5u);

    Disc amelie;
    amelie.title = QStringLiteral("Le Fabuleux Destin d'Amélie Poulain");
    amelie.year = 2001;
    amelie.rating = QStringLiteral("R (USA)");
    amelie.runtime = QStringLiteral("122 min");
    amelie.ratio = QStringLiteral("2.35:1");
    amelie.cast = {QStringLiteral("Audrey Tautou"), QStringLiteral("Mathieu Kassovitz")};
    amelie.directors = {QStringLiteral("Jean-Pierre Jeunet")};
    amelie.synopsis = QStringLiteral(
        "A shy waitress decides to change the lives of those around her & \"finds\" love.");
    amelie.genres = {QStringLiteral("Comedy"), QStringLiteral("Romance")};
    amelie.purchased = QDate(2024, 5, 1);
    amelie.price = 12.99;
    amelie.notes = QStringLiteral("Two-disc edition");
    amelie.cover = DataBytes(QStringLiteral("tellico/cover-amelie.jpg"));
    amelie.loans = {Loan{QStringLiteral("Zoë Ashworth"), QDate(2025, 11, 2), std::nullopt}};
    ExpectSameDisc(discs[0], amelie, true);
    EXPECT_EQ(discs[0].coverName, QStringLiteral("amelie.jpeg"));
    // The archive's covers stay in it until each disc is written: the covers of a large
    // collection together would not fit in memory.
    for (const size_t i : {0, 2, 3}) {
        EXPECT_TRUE(discs[i].cover.isEmpty()) << "cover " << i << " held from the start";
        EXPECT_TRUE(discs[i].hasCover()) << i;
    }

    // The certification trimmed; no cover, no loan.
    EXPECT_EQ(discs[1].title, QStringLiteral("\"Crocodile\" Dundee"));
    EXPECT_EQ(discs[1].rating, QStringLiteral("PG-13"));
    EXPECT_EQ(discs[1].runtime, QStringLiteral("97 min"));
    EXPECT_FALSE(discs[1].hasCover());
    EXPECT_EQ(discs[1].currentLoan(), nullptr);

    // Two discs of one title, sharing one cover.
    EXPECT_EQ(discs[2].title, discs[3].title);
    EXPECT_EQ(discs[2].year, 1972);
    EXPECT_EQ(discs[3].year, 2002);
    EXPECT_EQ(discs[3].directors, QStringList{QStringLiteral("Steven Soderbergh")});
    for (const size_t i : {2, 3}) {
        const Result<QByteArray> cover = CoverBytes(discs[i]);
        ASSERT_TRUE(cover) << cover.error().description.toStdString();
        EXPECT_EQ(*cover, DataBytes(QStringLiteral("tellico/cover-solaris.png"))) << i;
    }

    EXPECT_EQ(discs[4].title, QStringLiteral("Ящик"));
    // The last entry has no year, which leaves year empty rather than zero.
    EXPECT_FALSE(discs[4].year.has_value());
    EXPECT_EQ(discs[4].genres, QStringList{QStringLiteral("Drama")});
}

TEST_F(TellicoTest, ReadsTheOlderPlainFileWithItsCoversInBase64) {
    const Result<ReadOutcome> read =
        ReadTellico(DataPath(QStringLiteral("tellico/tellico-plain.xml")));
    ASSERT_TRUE(read) << read.error().description.toStdString();
    ASSERT_EQ(read->discs.size(), 3u);
    const Disc& amelie = read->discs[0];
    EXPECT_EQ(amelie.title, QStringLiteral("Amélie"));
    EXPECT_EQ(amelie.cast, QStringList{QStringLiteral("Audrey Tautou")});
    EXPECT_EQ(amelie.purchased, QDate(2019, 3, 7));
    EXPECT_EQ(amelie.price, 12.5);
    EXPECT_EQ(amelie.cover, DataBytes(QStringLiteral("tellico/cover-amelie.jpg")));
    EXPECT_EQ(read->discs[1].cover, DataBytes(QStringLiteral("tellico/cover-solaris.png")));
    // A cover the file names but does not hold: the disc comes in without it, and says so.
    EXPECT_TRUE(read->discs[2].cover.isEmpty());
    EXPECT_EQ(read->warnings,
              QStringList{QStringLiteral("The cover stalker.jpeg of \"Stalker\" was not found.")});
}

TEST_F(TellicoTest, ACoverOverTheBoundIsLeftOutAndTheDiscComesIn) {
    // The cover is one byte over the bound. It is tried once as an archive member and once as a
    // base64 image inserted before the collection's end tag, so both cover paths are checked.
    const QByteArray large(kMostCoverBytes + 1, 'x');
    const QByteArray xml = plainXml("<cover>big.png</cover>");
    const QString inArchive = write(
        QStringLiteral("big.tc"),
        MakeZip({{QStringLiteral("tellico.xml"), xml}, {QStringLiteral("images/big.png"), large}}));
    QByteArray embedded = xml;
    embedded.replace("</collection>", "<images><image id=\"big.png\" format=\"PNG\">" +
                                          large.toBase64() + "</image></images></collection>");
    const QString inXml = write(QStringLiteral("big.xml"), embedded);
    for (const QString& path : {inArchive, inXml}) {
        const Result<ReadOutcome> read = ReadTellico(path);
        ASSERT_TRUE(read) << read.error().description.toStdString();
        ASSERT_EQ(read->discs.size(), 1u);
        // The disc itself is read; only its cover is dropped, with one warning that gives the
        // bound.
        EXPECT_FALSE(read->discs[0].hasCover());
        ASSERT_EQ(read->warnings.size(), 1);
        EXPECT_TRUE(read->warnings[0].contains(QStringLiteral("larger than 16 MB")))
            << read->warnings[0].toStdString();
    }
}

TEST_F(TellicoTest, WrittenCollectionReadsBackFieldByFieldWithCoversByteEqual) {
    const std::vector<Disc> discs =
        FullDiscs(DataBytes(QStringLiteral("tellico/cover-amelie.jpg")));
    // The collection is written as a .tc archive, and reading it back must give every cover
    // byte-equal with no warnings.
    const QString path = m_dir.filePath(QStringLiteral("out.tc"));
    ASSERT_TRUE(WriteTellico(path, discs));
    const Result<ReadOutcome> read = ReadTellico(path);
    ASSERT_TRUE(read) << read.error().description.toStdString();
    EXPECT_TRUE(read->warnings.isEmpty()) << read->warnings.join(u'\n').toStdString();
    ASSERT_EQ(read->discs.size(), discs.size());
    for (size_t i = 0; i < discs.size(); ++i) ExpectSameDisc(read->discs[i], discs[i], true);
    // Tellico keeps no returned loans: only the one still out comes back.
    EXPECT_EQ(read->discs[0].loans.size(), 1u);
}

TEST_F(TellicoTest, WritingReplacesTheFileWholeOrLeavesItAsItWas) {
    // An existing file stands at the target. After the write, the folder holds only that file, so
    // no temporary or backup file is left beside it.
    const QString path = write(QStringLiteral("old.tc"), "the previous export");
    ASSERT_TRUE(WriteTellico(path, FullDiscs({})));
    EXPECT_TRUE(ReadTellico(path));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("old.tc")});

    // A target in a missing folder fails, and the message names just the file, not its folder,
    // before the reason.
    const Status failed =
        WriteTellico(m_dir.filePath(QStringLiteral("no such folder/out.tc")), FullDiscs({}));
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().description.startsWith(QStringLiteral("out.tc cannot be written: ")))
        << failed.error().description.toStdString();
}

// Covers read from where they are kept, as the catalogue's export gives them: the first
// reads name each cover, the later ones write it.
class CountedCovers final : public CoverSource {
public:
    // goodReads is how many reads succeed; from the next read on, every read fails.
    CountedCovers(QByteArray cover, int goodReads) : m_cover(std::move(cover)), m_good(goodReads) {}
    Result<QByteArray> read(const QString&) const override {
        // read is const but counts its calls, hence the mutable counter. The count rises before
        // the check, so read number goodReads + 1 is the first to fail.
        if (++m_reads > m_good) return Error{0, QStringLiteral("the catalogue is locked.")};
        return m_cover;
    }
    int reads() const { return m_reads; }

private:
    QByteArray m_cover;
    int m_good;
    mutable int m_reads = 0;
};

TEST_F(TellicoTest, CoversComeFromTheirSourceAndACoverThatFailsLeavesTheFileAsItWas) {
    const QByteArray jpeg = DataBytes(QStringLiteral("tellico/cover-amelie.jpg"));
    std::vector<Disc> discs = FullDiscs({});
    // Moves every disc's cover to one shared counted source and clears the bytes held in memory,
    // so each cover has to be read from the source.
    const auto fromSource = [&](int goodReads) {
        auto source = std::make_shared<const CountedCovers>(jpeg, goodReads);
        for (Disc& disc : discs) {
            disc.cover.clear();
            disc.coverSource = source;
        }
        return source;
    };
    const QString path = write(QStringLiteral("old.tc"), "the previous export");

    // Every disc names the same picture: the archive holds it once.
    const auto source = fromSource(1000);
    ASSERT_TRUE(WriteTellico(path, discs));
    // The writer makes one read per disc plus one more. For example, three discs would make four
    // reads, the last being the single copy put into the archive, since every disc names the same
    // picture.
    EXPECT_EQ(source->reads(), int(discs.size()) + 1);
    const Result<ReadOutcome> read = ReadTellico(path);
    ASSERT_TRUE(read) << read.error().description.toStdString();
    for (const Disc& disc : read->discs) EXPECT_EQ(CoverBytes(disc).value(), jpeg);

    // Named, then unreadable when the archive is written: the reason, and the file as it was.
    const QByteArray before = FileBytes(path);
    // Exactly discs.size() reads succeed, so each disc's cover can be named but the read that
    // would put the picture into the archive fails.
    fromSource(int(discs.size()));
    const Status failed = WriteTellico(path, discs);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().description,
              QStringLiteral("old.tc cannot be written: the catalogue is locked."));
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("old.tc")});
}

TEST_F(TellicoTest, FilesThatAreNotWhatTheyClaimAreRefusedNamingTheFileAndTheProblem) {
    const QByteArray tc = MakeZip({{QStringLiteral("tellico.xml"), plainXml("")}});
    const struct {
        const char* name;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"cut.tc", tc.left(tc.size() / 2), "cut.tc cannot be read: the ZIP archive is damaged: "},
        {"other.tc", MakeZip({{QStringLiteral("readme.txt"), "hello"}}),
         "other.tc cannot be read: the archive holds no tellico.xml."},
        {"books.xml", plainXml("", "2"),
         "books.xml cannot be read: line 3: the collection is not a video collection (its type is "
         "2)."},
        {"entities.xml",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE tellico [\n<!ENTITY lol \"lol\">\n]>\n"
         "<tellico><collection "
         "type=\"3\"><entry><title>&lol;</title></entry></collection></tellico>",
         "entities.xml cannot be read: line 4: the document declares entities, which are not "
         "read."},
        {"external.xml",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE tellico [\n<!ENTITY secret SYSTEM "
         "\"file:///etc/passwd\">\n]>\n"
         "<tellico><collection "
         "type=\"3\"><entry><title>&secret;</title></entry></collection></tellico>",
         "external.xml cannot be read: line 4: the document declares entities, which are not "
         "read."},
        {"unclosed.xml", plainXml("<plot>never closed"), "unclosed.xml cannot be read: line 7: "},
        {"notes.xml", "<?xml version=\"1.0\"?>\n<notes><note/></notes>",
         "notes.xml cannot be read: line 2: this is not a Tellico file: it begins with <notes>."},
        {"empty.xml", "", "empty.xml cannot be read: "},
        {"deep.xml", plainXml(QByteArray("<a>").repeated(70) + QByteArray("</a>").repeated(70)),
         "deep.xml cannot be read: line 6: the elements are nested more than 64 deep."},
        {"long.xml", plainXml("<plot>" + QByteArray(1024 * 1024 + 1, 'x') + "</plot>"),
         "long.xml cannot be read: line 6: a field is longer than 1 MB."},
    };
    for (const auto& c : cases) {
        // Each case is written under its own name, since the message must begin with that file
        // name.
        const Result<ReadOutcome> read = ReadTellico(write(QString::fromUtf8(c.name), c.bytes));
        ASSERT_FALSE(read) << c.name;
        EXPECT_TRUE(read.error().description.startsWith(QString::fromUtf8(c.message)))
            << read.error().description.toStdString();
    }
}

}  // namespace
