/*
 * Tests the rules for renaming and checking owner and genre names, then runs the catalogue's
 * reference-list calls against a real catalogue. A genre list is stored on each disc as text with
 * every entry introduced by "~", so renaming a genre rewrites that text entry by entry, while an
 * owner is held whole. The fixture opens the catalogue and empties both lists, and each test fills
 * them with raw SQL. Results are then read back by raw queries, because the calls under test and
 * the checks must not share code.
 */
#include "cataloguefixture.h"

#include "catalogue/referencelists.h"
#include "store/catalogue.h"

namespace {

// RenamedGenreList returns a value only when the list changes. An entry matches only when it
// equals the old name in full: "~Docudrama~Drama" becomes "~Docudrama~Dramas", while "~Dramatic"
// and "~Melodrama" stay as they are.
TEST(RenamedGenreList, ReplacesTheWholeEntryWhateverItsCase) {
    struct Case {
        const char* list;
        const char* oldName;
        const char* newName;
        const char* renamed;  // nullptr: the list is left alone
    };
    const Case cases[] = {
        {"~Action~Drama", "Drama", "Dramas", "~Action~Dramas"},
        {"~Action~drama", "Drama", "Dramas", "~Action~Dramas"},
        {"~Drama~Action", "DRAMA", "Dramas", "~Dramas~Action"},
        {"~Docudrama~Drama", "Drama", "Dramas", "~Docudrama~Dramas"},
        {"~Dramatic", "Drama", "Dramas", nullptr},
        {"~Action~Dramatic~Melodrama", "Drama", "Dramas", nullptr},
        {"Drama", "Drama", "Dramas", nullptr},  // no entry without its "~"
        {"", "Drama", "Dramas", nullptr},
        {"~Kids' Films~Action", "kids' films", "Children's", "~Children's~Action"},
        // Case is ignored for any letter, accents are not.
        {"~Comedy~ÉPOPÉE", "épopée", "Epic", "~Comedy~Epic"},
        {"~Epopee", "épopée", "Epic", nullptr},
    };
    // Every case builds QStrings from UTF-8, because the accented cases need more than Latin-1 to
    // compare letter case.
    for (const Case& c : cases) {
        const std::optional<QString> renamed = RenamedGenreList(
            QString::fromUtf8(c.list), QString::fromUtf8(c.oldName), QString::fromUtf8(c.newName));
        if (c.renamed)
            EXPECT_EQ(renamed.value_or(QStringLiteral("<unchanged>")), QString::fromUtf8(c.renamed))
                << c.list;
        else
            EXPECT_FALSE(renamed.has_value()) << c.list << " → " << qPrintable(*renamed);
    }
}

// The two checks return a message when they refuse a name and nothing when they accept it.
// Whitespace alone counts as no name, and only a genre name is refused for a "~" anywhere in it,
// even at an edge as in " Drama~".
TEST(NameRefusal, ANameNeedsTextAndAGenreNameNoSeparator) {
    struct Case {
        const char* name;
        const char* ownerRefusal;  // nullptr: accepted
        const char* genreRefusal;
    };
    const char* noName = "Please enter a name.";
    const char* separator = "A genre name cannot contain \"~\".";
    const Case cases[] = {
        {"", noName, noName},
        {"  \t ", noName, noName},
        {"Sci-Fi", nullptr, nullptr},
        {"Kids' Films", nullptr, nullptr},
        {"Action~Drama", nullptr, separator},
        {"~", nullptr, separator},
        {" Drama~", nullptr, separator},
    };
    // Both checks see the same name, so each row shows where the owner and genre rules part.
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(OwnerNameRefusal(name).value_or(QStringLiteral("<accepted>")).toStdString(),
                  c.ownerRefusal ? c.ownerRefusal : "<accepted>")
            << c.name;
        EXPECT_EQ(GenreNameRefusal(name).value_or(QStringLiteral("<accepted>")).toStdString(),
                  c.genreRefusal ? c.genreRefusal : "<accepted>")
            << c.name;
    }
}

// Gives each test an open catalogue with empty owner and genre tables, plus helpers that read rows
// back by raw SQL.
class ReferenceListsTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        OpenCatalogue(m_catalogue);
        ASSERT_TRUE(m_catalogue.isAvailable());
        // The lists of the test's own, in place of what a new catalogue offers.
        runRaw(QStringLiteral("DELETE FROM owner; DELETE FROM genre;"));
    }
    // In both tables the name column carries the table's name, so one query serves both. A quote
    // is doubled to keep the name a single SQL literal, so "O'Brien" is looked up as 'O''Brien'.
    qint64 idIn(const QString& table, const QString& name) {
        return queryRaw(QStringLiteral("SELECT id FROM %1 WHERE %1 = '%2'")
                            .arg(table,
                                 QString(name).replace(QStringLiteral("'"), QStringLiteral("''"))))
            .toLongLong();
    }
    qint64 ownerId(const QString& name) { return idIn(QStringLiteral("owner"), name); }
    qint64 genreId(const QString& name) { return idIn(QStringLiteral("genre"), name); }
    // Reads one column of one disc as text, so a NULL value and a value that differs both show up
    // in the comparison.
    QString column(const QString& column, qint64 disc) {
        return queryRaw(QStringLiteral("SELECT %1 FROM dvd WHERE id = %2").arg(column).arg(disc));
    }
    // Joins the name column of any query with "|", so a whole list can be compared as a single
    // string.
    QString names(const QString& sql) {
        return queryRaw(QStringLiteral("SELECT group_concat(name, '|') FROM (%1)").arg(sql));
    }
};

// Owners come back in the order they were inserted, genres sorted by name and trimmed. The genre
// stored as "  Action " keeps its id but is read as "Action".
TEST_F(ReferenceListsTest, ReadsOwnersInRowOrderAndGenresByNameTrimmed) {
    runRaw(
        QStringLiteral("INSERT INTO owner (owner) VALUES ('Zoe'), ('Adam'), ('Mia');"
                       "INSERT INTO genre (genre) VALUES ('Western'), ('  Action '), ('Comedy');"));
    const Result<std::vector<ReferenceEntry>> owners = ReadOwners(m_catalogue);
    ASSERT_TRUE(owners.isOk()) << qPrintable(owners.error().description);
    EXPECT_EQ(*owners, (std::vector<ReferenceEntry>{
                           {ownerId(QStringLiteral("Zoe")), QStringLiteral("Zoe")},
                           {ownerId(QStringLiteral("Adam")), QStringLiteral("Adam")},
                           {ownerId(QStringLiteral("Mia")), QStringLiteral("Mia")}}));

    const Result<std::vector<ReferenceEntry>> genres = ReadGenres(m_catalogue);
    ASSERT_TRUE(genres.isOk()) << qPrintable(genres.error().description);
    // The id is looked up by the stored, untrimmed text, which shows that trimming happens only on
    // reading.
    EXPECT_EQ(*genres, (std::vector<ReferenceEntry>{
                           {genreId(QStringLiteral("  Action ")), QStringLiteral("Action")},
                           {genreId(QStringLiteral("Comedy")), QStringLiteral("Comedy")},
                           {genreId(QStringLiteral("Western")), QStringLiteral("Western")}}));
}

TEST_F(ReferenceListsTest, AddsNamesWithApostrophesAsTyped) {
    // Text that looks like SQL is stored exactly as typed, which shows that the name reaches the
    // catalogue as a value and not as part of the statement.
    ASSERT_TRUE(AddOwner(m_catalogue, QStringLiteral("O'Brien'); DELETE FROM dvd; --")).isOk());
    ASSERT_TRUE(AddGenre(m_catalogue, QStringLiteral("Kids' Films")).isOk());
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT owner FROM owner")),
              QStringLiteral("O'Brien'); DELETE FROM dvd; --"));
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT genre FROM genre")), QStringLiteral("Kids' Films"));
}

TEST_F(ReferenceListsTest, RenamingAnOwnerRenamesItInEveryDisc) {
    runRaw(QStringLiteral("INSERT INTO owner (owner) VALUES ('O''Brien'), ('Kim')"));
    // addDisc takes a column list and SQL literals, hence the doubled quote in 'O''Brien'.
    const qint64 first = addDisc(QStringLiteral("Alien"), 1979, QStringLiteral("owner"),
                                 QStringLiteral("'O''Brien'"));
    const qint64 second = addDisc(QStringLiteral("Heat"), 1995, QStringLiteral("owner"),
                                  QStringLiteral("'O''Brien'"));
    const qint64 other =
        addDisc(QStringLiteral("Zulu"), 1964, QStringLiteral("owner"), QStringLiteral("'Kim'"));
    const qint64 id = ownerId(QStringLiteral("O'Brien"));

    // The new name comes before the old one. Discs are matched by the old owner text, and the disc
    // of Kim is left alone.
    const Status renamed =
        RenameOwner(m_catalogue, id, QStringLiteral("D'Arcy's"), QStringLiteral("O'Brien"));
    ASSERT_TRUE(renamed.isOk()) << qPrintable(renamed.error().description);
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT owner FROM owner WHERE id = %1").arg(id)),
              QStringLiteral("D'Arcy's"));
    EXPECT_EQ(column(QStringLiteral("owner"), first), QStringLiteral("D'Arcy's"));
    EXPECT_EQ(column(QStringLiteral("owner"), second), QStringLiteral("D'Arcy's"));
    EXPECT_EQ(column(QStringLiteral("owner"), other), QStringLiteral("Kim"));
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT owner FROM owner WHERE owner = 'Kim'")),
              QStringLiteral("Kim"));
}

// Rewrites the genre text of each disc with the same whole-entry, case-blind rule that
// RenamedGenreList follows, and writes nothing else on the disc.
TEST_F(ReferenceListsTest, RenamingAGenreRewritesTheWholeEntryInEveryDisc) {
    runRaw(QStringLiteral("INSERT INTO genre (genre) VALUES ('Drama'), ('Action')"));
    const auto disc = [&](const char* title, const char* genres) {
        return addDisc(QString::fromUtf8(title), 2000, QStringLiteral("genre"),
                       QStringLiteral("'%1'").arg(QString::fromUtf8(genres)));
    };
    const qint64 exact = disc("Heat", "~Action~Drama");
    // The cover bytes are set so that the check further down can show the rename leaves other
    // columns of the disc alone.
    setCover(exact, QByteArrayLiteral("\xFF\xD8heat"));
    const qint64 lower = disc("Ran", "~Action~drama");
    const qint64 longer = disc("Jaws", "~Dramatic");
    const qint64 none = disc("Zulu", "~Action");
    // A disc with no genre text must stay NULL rather than become an empty list.
    const qint64 empty = addDisc(QStringLiteral("Blank"), 2000);  // genre NULL
    const qint64 id = genreId(QStringLiteral("Drama"));

    const Status renamed =
        RenameGenre(m_catalogue, id, QStringLiteral("Dramas"), QStringLiteral("Drama"));
    ASSERT_TRUE(renamed.isOk()) << qPrintable(renamed.error().description);
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT genre FROM genre WHERE id = %1").arg(id)),
              QStringLiteral("Dramas"));
    EXPECT_EQ(column(QStringLiteral("genre"), exact), QStringLiteral("~Action~Dramas"));
    EXPECT_EQ(coverHex(exact), QStringLiteral("FFD868656174"));  // the cover is left alone
    EXPECT_EQ(column(QStringLiteral("genre"), lower), QStringLiteral("~Action~Dramas"));
    EXPECT_EQ(column(QStringLiteral("genre"), longer), QStringLiteral("~Dramatic"));
    EXPECT_EQ(column(QStringLiteral("genre"), none), QStringLiteral("~Action"));
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT genre IS NULL FROM dvd WHERE id = %1").arg(empty)),
              QStringLiteral("1"));

    // Apostrophes on both sides.
    ASSERT_TRUE(
        RenameGenre(m_catalogue, id, QStringLiteral("Drama's Kin"), QStringLiteral("Dramas"))
            .isOk());
    EXPECT_EQ(column(QStringLiteral("genre"), exact), QStringLiteral("~Action~Drama's Kin"));
    // The old name is given in other letters: "drama's kin" still matches "~Action~Drama's Kin" on
    // the lower disc, which becomes "~Action~Drama".
    ASSERT_TRUE(RenameGenre(m_catalogue, id, QStringLiteral("Drama"), QStringLiteral("drama's kin"))
                    .isOk());
    EXPECT_EQ(column(QStringLiteral("genre"), lower), QStringLiteral("~Action~Drama"));
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT genre FROM genre WHERE id = %1").arg(id)),
              QStringLiteral("Drama"));
}

// dvd_genre holds one lower-case key for each distinct genre of a disc, and a rename rebuilds the
// keys from the rewritten text.
TEST_F(ReferenceListsTest, AfterARenameTheGenreEntriesAreThoseOfTheDiscsLists) {
    runRaw(QStringLiteral("INSERT INTO genre (genre) VALUES ('Drama'), ('Tragedy')"));
    const auto disc = [&](const char* genres) {
        return addDisc(QStringLiteral("Disc"), 2000, QStringLiteral("genre"),
                       QStringLiteral("'%1'").arg(QString::fromUtf8(genres)));
    };
    // After the rename this list reads "~Tragedy~Tragedy", whose two entries collapse into the
    // single key "tragedy".
    const qint64 both = disc("~Drama~Tragedy");  // already carries the new name
    const qint64 twice = disc("~Drama~drama");   // only the first entry is renamed
    const qint64 one = disc("~Action~Drama");
    // Sorting the keys in the query makes the joined string independent of the order in which rows
    // were stored.
    const auto entries = [&](qint64 id) {
        return queryRaw(QStringLiteral("SELECT group_concat(genrekey, '|') FROM (SELECT genrekey "
                                       "FROM dvd_genre WHERE dvdid = %1 ORDER BY genrekey)")
                            .arg(id))
            .toStdString();
    };
    const qint64 drama = genreId(QStringLiteral("Drama"));

    // The Drama row is renamed to Tragedy although a Tragedy row already exists, so the rename
    // does not check for names already in use.
    ASSERT_TRUE(
        RenameGenre(m_catalogue, drama, QStringLiteral("Tragedy"), QStringLiteral("Drama")).isOk());
    EXPECT_EQ(column(QStringLiteral("genre"), both), QStringLiteral("~Tragedy~Tragedy"));
    EXPECT_EQ(entries(both), "tragedy");
    EXPECT_EQ(column(QStringLiteral("genre"), twice), QStringLiteral("~Tragedy~drama"));
    EXPECT_EQ(entries(twice), "drama|tragedy");
    EXPECT_EQ(entries(one), "action|tragedy");

    // A change of letter case alone keeps every entry.
    ASSERT_TRUE(
        RenameGenre(m_catalogue, drama, QStringLiteral("TRAGEDY"), QStringLiteral("Tragedy"))
            .isOk());
    // A rename that changes only the letter case still rewrites the text, but the lower-case keys
    // stay the same.
    EXPECT_EQ(column(QStringLiteral("genre"), one), QStringLiteral("~Action~TRAGEDY"));
    EXPECT_EQ(entries(one), "action|tragedy");
    EXPECT_EQ(entries(twice), "drama|tragedy");
}

// The trigger refuses the update of one disc in the middle of a rename. Every change made before
// the failure must be undone, including the rename of the genre row and the disc written earlier.
TEST_F(ReferenceListsTest, AFailingRenameChangesNothing) {
    runRaw(
        QStringLiteral("INSERT INTO genre (genre) VALUES ('Drama');"
                       "INSERT INTO owner (owner) VALUES ('Kim');"));
    const qint64 first = addDisc(QStringLiteral("Heat"), 1995, QStringLiteral("genre, owner"),
                                 QStringLiteral("'~Drama', 'Kim'"));
    const qint64 refused = addDisc(QStringLiteral("Ran"), 1985, QStringLiteral("genre, owner"),
                                   QStringLiteral("'~Drama', 'Kim'"));
    // The second disc cannot be written.
    runRaw(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON dvd WHEN NEW.id = %1 "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END")
               .arg(refused));
    // Ids are read before the renames, since a failing rename must leave the rows under their old
    // names.
    const qint64 genre = genreId(QStringLiteral("Drama"));
    const qint64 owner = ownerId(QStringLiteral("Kim"));

    // The trigger's message "refused" must reach the returned error.
    const Status genreRenamed =
        RenameGenre(m_catalogue, genre, QStringLiteral("Dramas"), QStringLiteral("Drama"));
    ASSERT_FALSE(genreRenamed.isOk());
    EXPECT_TRUE(genreRenamed.error().description.contains(QStringLiteral("refused")));
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT genre FROM genre")), QStringLiteral("Drama"));
    EXPECT_EQ(column(QStringLiteral("genre"), first), QStringLiteral("~Drama"));

    // The refused disc also carries the owner Kim, so the owner rename fails on the same trigger
    // and must undo its own changes.
    EXPECT_FALSE(
        RenameOwner(m_catalogue, owner, QStringLiteral("Kai"), QStringLiteral("Kim")).isOk());
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT owner FROM owner")), QStringLiteral("Kim"));
    EXPECT_EQ(column(QStringLiteral("owner"), first), QStringLiteral("Kim"));

    // The connection is usable again afterwards: no transaction is left open.
    EXPECT_TRUE(AddGenre(m_catalogue, QStringLiteral("Action")).isOk());
    // The count of 2 shows that Action was added next to the unchanged Drama.
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM genre")), QStringLiteral("2"));
}

// Deleting a name removes only its row in the list; the text already stored on the discs keeps the
// deleted names.
TEST_F(ReferenceListsTest, DeletingLeavesTheDiscsAsTheyAre) {
    runRaw(
        QStringLiteral("INSERT INTO genre (genre) VALUES ('Drama'), ('Action');"
                       "INSERT INTO owner (owner) VALUES ('Kim'), ('Lee');"));
    const qint64 disc = addDisc(QStringLiteral("Heat"), 1995, QStringLiteral("genre, owner"),
                                QStringLiteral("'~Action~Drama', 'Kim'"));
    ASSERT_TRUE(DeleteOwner(m_catalogue, ownerId(QStringLiteral("Kim"))).isOk());
    ASSERT_TRUE(DeleteGenre(m_catalogue, genreId(QStringLiteral("Drama"))).isOk());
    EXPECT_EQ(names(QStringLiteral("SELECT owner AS name FROM owner")), QStringLiteral("Lee"));
    EXPECT_EQ(names(QStringLiteral("SELECT genre AS name FROM genre")), QStringLiteral("Action"));
    // The disc still names Kim and Drama after both rows are gone.
    EXPECT_EQ(column(QStringLiteral("owner"), disc), QStringLiteral("Kim"));
    EXPECT_EQ(column(QStringLiteral("genre"), disc), QStringLiteral("~Action~Drama"));
}

}  // namespace
