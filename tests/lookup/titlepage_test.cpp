/*
 * Tests the readers that pull fields out of a title's item page. Each test parses HTML into a
 * WebDocument against one fixed item address and checks what a single reader returns: labelled
 * values, run time text, cast and directors, aspect ratio, features, synopsis, genres mapped onto
 * a caller's list, and the cover image address. ItemPage loads a stored full page, while Page
 * wraps a short body snippet in a minimal document so each case isolates one rule. The
 * table-driven tests loop over their cases and stream each body into the failure message, so a
 * failing case names itself.
 */
#include "lookup/titlepage.h"

#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

// Kept outside the anonymous namespace so gtest's printer finds it for QString and failure
// messages show the compared texts in quotes rather than as raw bytes.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using namespace titlepage;

// Every page in this file is parsed with this address. CoverImageUrl reads item_id 12345 from it,
// which gives the name 12345h.jpg.
const QUrl kItemUrl(QStringLiteral("http://127.0.0.1:8080/Exec/v4_item.asp?item_id=12345"));
// Plays the part of the caller's genre list: ReadGenres returns only entries taken from the list
// it is given, and the tests below show "Other" in this list being used as the fallback when no
// category matches.
const QStringList kGenreList{
    QStringLiteral("Action"),   QStringLiteral("Animation"), QStringLiteral("Comedy"),
    QStringLiteral("Drama"),    QStringLiteral("Horror"),    QStringLiteral("Sci-Fi"),
    QStringLiteral("Suspense"), QStringLiteral("Other"),
};

// EXPECT_TRUE rather than ASSERT_TRUE, because gtest's ASSERT macros can only be used in functions
// returning void. If the file does not open, readAll gives no bytes, and the caller's
// ASSERT_FALSE(page.isEmpty()) stops the test.
WebDocument ItemPage() {
    QFile file(qEnvironmentVariable("SHELVIO_TEST_DATA") + QStringLiteral("/item_page.html"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return WebDocument::Parse(file.readAll(), kItemUrl);
}

// A short page: `body` is the markup inside <body>.
WebDocument Page(const char* body) {
    // The title and head are fixed, so the only markup that differs between cases is the body.
    return WebDocument::Parse(
        QByteArray("<!DOCTYPE html><html><head><title>Item</title></head><body>") + body +
            "</body></html>",
        kItemUrl);
}

// A failed lookup is recorded as a test failure naming the label, and the marker text is returned
// so the comparison that follows also fails without ending the test.
QString Value(const WebDocument& page, const char16_t* label) {
    const Result<QString> value = PageValue(page, QString::fromUtf16(label));
    EXPECT_TRUE(value.isOk()) << QString::fromUtf16(label).toStdString();
    return value.isOk() ? value.value() : QStringLiteral("<failed>");
}

// Runs the full stored page through every reader, which checks each one against realistic markup
// rather than trimmed snippets.
TEST(TitlePage, ItemPageGivesEveryField) {
    const WebDocument page = ItemPage();
    ASSERT_FALSE(page.isEmpty());

    EXPECT_EQ(Value(page, u"Production Year:</b> "), u"1979");
    EXPECT_EQ(Value(page, u"Rating:</b> "), u"R");
    // The page's "mins" becomes "min." only after RunTimeText; PageValue itself returns the text
    // as the page has it.
    EXPECT_EQ(RunTimeText(Value(page, u"Length:</b> ")), u"117 min.");
    EXPECT_EQ(Value(page, u"Soundtrack:</b> "), u"R&B Classics");

    const Result<People> people = ReadCastAndDirectors(page);
    ASSERT_TRUE(people.isOk());
    // Listed in the summary and again in the credits, each name is taken once; the writers
    // and producers after the actors are not cast.
    EXPECT_EQ(people->cast, u"Sigourney Weaver, Tom Skerritt, John Hurt, Ian Holm");
    EXPECT_EQ(people->directors, u"Ridley Scott");

    EXPECT_EQ(ReadAspectRatio(page), u"Widescreen - 2.35:1");

    const Result<QString> features = ReadFeatures(page);
    ASSERT_TRUE(features.isOk());
    // Features are returned one per line, joined with a carriage return and line feed.
    EXPECT_EQ(
        *features,
        u"Commentary by director Ridley Scott\r\nDeleted scenes\r\nOriginal theatrical trailer");

    const Result<QString> synopsis = ReadSynopsis(page);
    ASSERT_TRUE(synopsis.isOk());
    EXPECT_EQ(*synopsis,
              u"In deep space, the crew of the commercial starship Nostromo is woken by a signal "
              u"from a nearby moon.");

    // "Comedy" links from above the categories and counts for nothing.
    EXPECT_EQ(ReadGenres(page, kGenreList),
              (QStringList{QStringLiteral("Horror"), QStringLiteral("Sci-Fi"),
                           QStringLiteral("Suspense")}));
}

// The label passed in includes the closing tag and trailing blank, and is matched regardless of
// letter case. The value runs to the next tag.
TEST(PageValue, LabelLookupAndItsValue) {
    const WebDocument page = Page(
        "<b>Production Year:</b> 1979<br><B>RATING:</B>   PG-13  <br>"
        "<b>Length:</b> 124&nbsp;mins<br><b>Label:</b> R&amp;B<br>"
        "<b>Studio:</b> Tom &amp;amp; Jerry &lt;1&gt; \"Classic\" it's<br>"
        "<b>Region:</b> <i>1</i>");
    EXPECT_EQ(Value(page, u"production year:</B> "), u"1979");  // letter case ignored
    // The blanks around "PG-13" in the markup are trimmed from the value.
    EXPECT_EQ(Value(page, u"Rating:</b> "), u"PG-13");
    EXPECT_EQ(Value(page, u"Label:</b> "), u"R&B");
    // The &nbsp; is read as an ordinary blank, so RunTimeText receives "124 mins" and returns "124
    // min.".
    EXPECT_EQ(RunTimeText(Value(page, u"Length:</b> ")), u"124 min.");
    // The value is plain text: each character reference once, as the character it stands for.
    EXPECT_EQ(Value(page, u"Studio:</b> "), u"Tom &amp; Jerry <1> \"Classic\" it's");
    EXPECT_EQ(Value(page, u"Region:</b> "), u"");   // the value ends at the next tag
    EXPECT_EQ(Value(page, u"Country:</b> "), u"");  // missing label
    // An empty document gives an empty value, not a failure.
    EXPECT_EQ(Value(WebDocument(), u"Rating:</b> "), u"");
}

// Unlike the Region case above, nothing follows the value to end it, and this is reported as an
// error rather than as an empty text.
TEST(PageValue, LabelWithoutAFollowingTagIsAFailure) {
    const Result<QString> value =
        PageValue(Page("<b>Rating:</b> R"), QStringLiteral("Rating:</b> "));
    ASSERT_FALSE(value.isOk());
    EXPECT_EQ(value.error().number, 5);
}

// Only the lower-case word "mins" is replaced, at every place it occurs. "Mins" and the empty
// string come back unchanged.
TEST(RunTimeText, EveryMinsBecomesMin) {
    EXPECT_EQ(RunTimeText(QStringLiteral("124 mins")), u"124 min.");
    EXPECT_EQ(RunTimeText(QStringLiteral("90 mins + 12 mins extras")), u"90 min. + 12 min. extras");
    EXPECT_EQ(RunTimeText(QStringLiteral("124 Mins")), u"124 Mins");
    EXPECT_EQ(RunTimeText(QString()), u"");
}

TEST(ReadCastAndDirectors, SectionsAndTheNamesInThem) {
    // Names are expected joined by a comma and a blank, and each case's body is checked for cast
    // and directors at once.
    const struct {
        const char* body;
        const char16_t* cast;
        const char16_t* directors;
    } cases[] = {
        // A name inside a longer name already taken is left out.
        {"<b>Actors:</b> <a href='/Exec/v4_list_cast.asp?c=1'>Harry Dean Stanton</a>, "
         "<a href='/Exec/v4_list_cast.asp?c=2'>Dean Stanton</a>, "
         "<a href='/Exec/v4_list_cast.asp?c=3'>Veronica Cartwright</a> "
         "<b>Producers:</b> <a href='/Exec/v4_list_cast.asp?c=4'>Walter Hill</a>",
         u"Harry Dean Stanton, Veronica Cartwright", u""},
        // Writers end the cast even when the directors come first.
        {"<b>Actors:</b> <a href='/Exec/v4_list_cast.asp?c=1'>Ian Holm</a> "
         "<b>Directors:</b> <a href='/Exec/v4_list_cast.asp?c=2'>Ridley Scott</a> "
         "<b>Writers:</b> <a href='/Exec/v4_list_cast.asp?c=3'>Dan O'Bannon</a> <b>Browse</b>",
         u"Ian Holm, Ridley Scott", u"Ridley Scott, Dan O'Bannon"},
        // The directors end the cast; artists end the directors before the categories do.
        {"<b>Actors:</b> <a href='/Exec/v4_list_cast.asp?c=1'>Ian Holm</a> "
         "<b>Directors:</b> <a href='/Exec/v4_list_cast.asp?c=2'>Ridley Scott</a> "
         "<b>Artists:</b> <a href='/Exec/v4_list_cast.asp?c=3'>H. R. Giger</a> <b>Browse</b>",
         u"Ian Holm", u"Ridley Scott"},
        // A section with nothing to end it gives no names.
        {"<b>Actors:</b> <a href='/Exec/v4_list_cast.asp?c=1'>Ian Holm</a>", u"", u""},
        {"<b>Directors:</b> <a href='/Exec/v4_list_cast.asp?c=1'>Ridley Scott</a>", u"", u""},
        // Only people's links count; a name in plain text is not a link.
        {"<b>Actors:</b> <a href='/Exec/v4_item.asp?item_id=2'>Aliens</a>, Bill Paxton "
         "<b>Directors:</b> <a href='/Exec/V4_LIST_CAST.asp?c=2'>James Cameron</a> <b>Browse</b>",
         u"", u"James Cameron"},
        {"<p>No credits.</p>", u"", u""},
    };
    // Each case gets a fresh page, so one case's markup cannot affect another's result.
    for (const auto& c : cases) {
        const Result<People> people = ReadCastAndDirectors(Page(c.body));
        ASSERT_TRUE(people.isOk()) << c.body;
        EXPECT_EQ(people->cast, QString::fromUtf16(c.cast)) << c.body;
        EXPECT_EQ(people->directors, QString::fromUtf16(c.directors)) << c.body;
    }
}

// Where both widescreen and standard formats follow the heading, the result is the combined short
// form. For example, "Widescreen 2.35:1, Standard 1.33:1" gives "Wide - 2.35:1 & Full".
TEST(ReadAspectRatio, FormatsListedAfterTheVideoHeading) {
    const struct {
        const char* body;
        const char16_t* ratio;
    } cases[] = {
        {"<b>Video:</b> Widescreen 2.35:1, Standard 1.33:1", u"Wide - 2.35:1 & Full"},
        {"<b>Video:</b> Standard 1.33:1", u"Full Screen (4x3)"},
        {"<b>Video:</b> Color", u""},
        {"<b>Video:</b> Widescreen Anamorphic", u"Widescreen (16x9)"},
        {"<b>Video:</b> Widescreen (anamorphic) and standard 1.33:1", u"Wide (16x9) & Full"},
        {"<b>Video:</b> widescreen 1.85:1", u"Widescreen - 1.85:1"},
        // The list's order decides, not the page's.
        {"<b>Video:</b> Widescreen 2.40:1, Widescreen 1.66:1", u"Widescreen - 2.40:1"},
        {"<b>Video:</b> Widescreen 2.55:1", u"Widescreen - 2.55:1"},
        // Only what follows the heading counts; the heading is matched letter for letter.
        {"Widescreen 2.35:1 <b>Video:</b> Standard 1.33:1", u"Full Screen (4x3)"},
        {"<b>video:</b> Widescreen 2.35:1", u""},
        {"<b>Video</b> Widescreen 2.35:1", u""},
    };
    // A heading that does not match gives an empty text, not a failure, so these cases need no
    // result check.
    for (const auto& c : cases) {
        EXPECT_EQ(ReadAspectRatio(Page(c.body)), QString::fromUtf16(c.ratio)) << c.body;
    }
}

// The features are the text between the "Features:" heading and the following heading, with line
// breaks turned into line-break pairs. The placeholder "Features Not Specified" gives an empty
// text. In the paragraph case, the four characters skipped after "Features:" are " Com", which
// leaves "mentary".
TEST(ReadFeatures, TextBetweenFeaturesAndTheNextHeading) {
    const struct {
        const char* body;
        const char16_t* features;
    } cases[] = {
        {"<b>Features:</b><br><br>Trailer<br><b>Audio:</b> English", u"Trailer"},
        {"<b>Features:</b><br><br>Trailer<br><b>Subtitles:</b> French", u"Trailer"},
        // "Video:" ends the features even after another heading.
        {"<b>Features:</b><br><br>Trailer<br><b>Audio:</b> English<br><b>Video:</b> Color",
         u"Trailer\r\nAudio: English"},
        // The first four characters after the heading are never features.
        {"<p>Features: Commentary<br>Video: Color</p>", u"mentary"},
        {"<b>Features:</b><br><br>Features Not Specified<br><b>Video:</b> Color", u""},
        {"<b>Features:</b><br><br>Trailer", u""},
        {"<b>Video:</b> Color", u""},
        {"<b>features:</b><br><br>Trailer<br><b>Video:</b> Color", u""},
    };
    // Each case must read without error; failures are covered by the next test.
    for (const auto& c : cases) {
        const Result<QString> features = ReadFeatures(Page(c.body));
        ASSERT_TRUE(features.isOk()) << c.body;
        EXPECT_EQ(features.value(), QString::fromUtf16(c.features)) << c.body;
    }
}

// The heading's skipped characters reach past the "Video:" heading that follows at once, so the
// end falls before the start.
TEST(ReadFeatures, EndBeforeTheStartIsAFailure) {
    const Result<QString> features =
        ReadFeatures(Page("<b>Features:</b><br><br><b>Video:</b> Color"));
    ASSERT_FALSE(features.isOk());
    EXPECT_EQ(features.error().number, 5);
}

// The reader finds a table with a cell reading "Synopsis" and takes its text from the next table
// in document order, trimmed of blanks. In these cases, the text comes from the same cell position
// in that next table as the heading cell had in its own: position 0 in the first case, position 1
// in the second and third.
TEST(ReadSynopsis, CellOfTheTableAfterTheHeadingsTable) {
    const struct {
        const char* body;
        const char16_t* synopsis;
    } cases[] = {
        {"<table><tr><td>Synopsis</td></tr></table><p>x</p>"
         "<table><tr><td> A crew wakes. </td><td>Other</td></tr></table>",
         u"A crew wakes."},
        // A table inside the heading's table is the next one.
        {"<table><tr><td>Cover</td><td>Synopsis</td></tr>"
         "<tr><td><table><tr><td>Inner</td><td>Nested text</td></tr></table></td></tr></table>"
         "<table><tr><td>Outer</td><td>Outer text</td></tr></table>",
         u"Nested text"},
        // Only a cell that is exactly the heading counts.
        {"<table><tr><td>Synopsis:</td><td>Read the Synopsis</td></tr></table>"
         "<table><tr><td>Reviews</td><td> Synopsis </td></tr></table>"
         "<table><tr><td>First</td><td>Second</td></tr></table>",
         u"Second"},
        {"<table><tr><td>Synopsis</td></tr></table>", u""},
        {"<table><tr><td>Plot</td></tr></table><table><tr><td>Text</td></tr></table>", u""},
    };
    for (const auto& c : cases) {
        const Result<QString> synopsis = ReadSynopsis(Page(c.body));
        ASSERT_TRUE(synopsis.isOk()) << c.body;
        EXPECT_EQ(synopsis.value(), QString::fromUtf16(c.synopsis)) << c.body;
    }
}

// The heading is the second cell, but the next table has only one cell, so no cell is at that
// position and an error is returned.
TEST(ReadSynopsis, NextTableWithTooFewCellsIsAFailure) {
    const Result<QString> synopsis =
        ReadSynopsis(Page("<table><tr><td></td><td>Synopsis</td></tr></table>"
                          "<table><tr><td>Only one cell</td></tr></table>"));
    ASSERT_FALSE(synopsis.isOk());
    EXPECT_EQ(synopsis.error().number, 91);
}

// Category links under the Browse heading, whose heading is matched regardless of letter case, are
// mapped onto the entries of the given list. A name the list holds is taken directly, and other
// names such as "Adventure" or "Zombies" are mapped to related list entries. When nothing matches,
// the result is "Other" if the list holds that exact entry, and nothing otherwise.
TEST(ReadGenres, CategoriesBecomeTheListsGenres) {
    // Adds an exact entry for the category used in the first case.
    const QStringList withRomance = kGenreList + QStringList{QStringLiteral("Romance")};
    const QStringList withoutOther{QStringLiteral("Action"), QStringLiteral("Drama")};
    // Holds "other" in lower case, so the fallback does not apply.
    const QStringList lowerOther{QStringLiteral("Action"), QStringLiteral("other")};
    // Lower-case and short entries, which show that matches return the list's own spelling.
    const QStringList freeForm{QStringLiteral("anime"), QStringLiteral("TV"),
                               QStringLiteral("Family"), QStringLiteral("Other")};
    // The list is held by pointer so that every case can share one of the lists above.
    const struct {
        const char* body;
        const QStringList* list;
        QStringList genres;
    } cases[] = {
        {"<b>Browse</b> <a href='/Exec/v2_category.asp?c=1'>Romance</a>",
         &withRomance,
         {QStringLiteral("Romance")}},
        {"<b>Browse</b> <a href='/Exec/v2_category.asp?c=1'>Romance</a>",
         &kGenreList,
         {QStringLiteral("Other")}},
        {"<b>Browse</b> <a href='/Exec/v2_category.asp?c=1'>Romamnce</a>",
         &kGenreList,
         {QStringLiteral("Drama")}},
        {"<b>Browse</b> <a href='/Exec/v2_category.asp?c=1'>Adventure</a> "
         "<a href='/Exec/v2_category.asp?c=2'>Animated Feature Films</a> "
         "<a href='/Exec/v2_category.asp?c=3'>Slapstick</a> "
         "<a href='/Exec/v2_category.asp?c=4'>Zombies</a> "
         "<a href='/Exec/v2_category.asp?c=5'>Science</a>",
         &kGenreList,
         {QStringLiteral("Action"), QStringLiteral("Animation"), QStringLiteral("Comedy"),
          QStringLiteral("Horror"), QStringLiteral("Sci-Fi")}},
        {"<B>BROWSE</B> <a href='/Exec/v2_category.asp?c=1'>Anime</a> "
         "<a href='/Exec/v2_category.asp?c=2'>Television</a> "
         "<a href='/Exec/v2_category.asp?c=3'>family</a>",
         &freeForm,
         {QStringLiteral("anime"), QStringLiteral("TV"), QStringLiteral("Family")}},
        // Nothing matches: "Other", written exactly so, or nothing at all.
        {"<b>Browse</b> <a href='/Exec/v2_category.asp?c=1'>Westerns</a>",
         &kGenreList,
         {QStringLiteral("Other")}},
        {"<b>Browse</b> <a href='/Exec/v2_category.asp?c=1'>Westerns</a>", &withoutOther, {}},
        {"<b>Browse</b> <a href='/Exec/v2_category.asp?c=1'>Westerns</a>", &lowerOther, {}},
        {"<p>No categories.</p>", &kGenreList, {QStringLiteral("Other")}},
        {"<p>No categories.</p>", &withoutOther, {}},
        // Category links count only when their text is under the heading.
        {"<a href='/Exec/v2_category.asp?c=1'>Action</a> <b>Browse</b> Drama",
         &kGenreList,
         {QStringLiteral("Other")}},
        {"<a href='/Exec/v2_category.asp?c=1'>Action</a>", &kGenreList, {QStringLiteral("Other")}},
        {"<b>Browse</b> <a href='/Exec/v4_list_studio.asp?c=1'>Action</a>",
         &kGenreList,
         {QStringLiteral("Other")}},
    };
    // The result is compared as a whole list, so its order and any extra entries both count.
    for (const auto& c : cases) {
        EXPECT_EQ(ReadGenres(Page(c.body), *c.list), c.genres) << c.body;
    }
}

// The image address is the given image site, followed by "/gen/movies/", the item_id value and
// "h.jpg". An item address without item_id gives an empty QUrl.
TEST(CoverImageUrl, ItemIdUnderTheImageSite) {
    EXPECT_EQ(CoverImageUrl(QStringLiteral("http://127.0.0.1:8081"), kItemUrl.toString()),
              QUrl(QStringLiteral("http://127.0.0.1:8081/gen/movies/12345h.jpg")));
    EXPECT_EQ(CoverImageUrl(QStringLiteral("http://127.0.0.1:8081"),
                            QStringLiteral("http://127.0.0.1:8080/Exec/v4_item.asp?x=1")),
              QUrl());
}

}  // namespace
