/*
 * Tests the title search helpers. They turn a stored title into the site's search query, pick the
 * site section code for a media name, build the search page address, keep the result-page item
 * links that match the query, and turn a chosen result back into a stored title. The queries given
 * to SearchPageUrl and MatchingResults are in TitleQuery's form, with blanks written as %20.
 * FixturePage loads a stored results page from the test data directory and parses it against the
 * search address.
 */
#include "lookup/titlesearch.h"

#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using namespace titlesearch;

const QUrl kResultPageUrl(
    QStringLiteral("http://127.0.0.1:8080/Exec/v5_search_item.asp?string=Alien&site_id=4"));

WebDocument FixturePage(const QString& name, const QUrl& url) {
    QFile file(qEnvironmentVariable("SHELVIO_TEST_DATA") + u'/' + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return WebDocument::Parse(file.readAll(), url);
}

QString Item(const QString& rest) {
    return QStringLiteral("http://127.0.0.1:8080/Exec/v4_item.asp?") + rest;
}

// For example, "Birds, The (Widescreen)" loses ", The" to become "Birds (Widescreen)", and its
// blank then becomes %20. Leading blanks are kept and escaped as well.
TEST(TitleQuery, DropsTrailingArticlesAndMakesBlanksAddressEscapes) {
    const struct {
        const char16_t* title;
        const char16_t* query;
    } cases[] = {
        {u"Matrix, The", u"Matrix"},
        {u"Lord of the Rings", u"Lord%20of%20the%20Rings"},
        {u"Few Good Men, A", u"Few%20Good%20Men"},
        {u"Matrix, the", u"Matrix,%20the"},  // only the capitalised article
        {u"Rock, The, A", u"Rock"},          // every occurrence
        {u"Birds, The (Widescreen)", u"Birds%20(Widescreen)"},
        {u"  Alien", u"%20%20Alien"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TitleQuery(QString::fromUtf16(c.title)), QString::fromUtf16(c.query))
            << QString::fromUtf16(c.title).toStdString();
    }
}

// Only these three spellings map to codes, and the match is case-sensitive. Any other text,
// including the empty string, is returned as given.
TEST(SectionCode, KnownMediaGiveTheSiteSectionOthersStandAsTyped) {
    EXPECT_EQ(SectionCode(QStringLiteral("DVD")), u"4");
    EXPECT_EQ(SectionCode(QStringLiteral("HD DVD")), u"68");
    EXPECT_EQ(SectionCode(QStringLiteral("Blu-Ray")), u"69");
    EXPECT_EQ(SectionCode(QStringLiteral("Blu-ray")), u"Blu-ray");
    EXPECT_EQ(SectionCode(QStringLiteral("VHS")), u"VHS");
    EXPECT_EQ(SectionCode(QString()), QString());
}

// The %20 escapes in the query are kept. A literal &, +, # or % is escaped so it stays inside the
// string parameter, and non-ASCII characters are sent as UTF-8 escapes. For example, "100%%20Pure"
// becomes "100%25%20Pure".
TEST(SearchPageUrl, KeepsTheQueryAsWritten) {
    const QString site = QStringLiteral("http://127.0.0.1:8080");
    const struct {
        const char16_t* query;
        const char16_t* code;
        const char* address;
    } cases[] = {
        {u"Lord%20of%20the%20Rings", u"4",
         "http://127.0.0.1:8080/Exec/v5_search_item.asp?string=Lord%20of%20the%20Rings&site_id=4"},
        // The media list on its empty entry: nothing after the parameter's name.
        {u"Alien", u"", "http://127.0.0.1:8080/Exec/v5_search_item.asp?string=Alien&site_id="},
        {u"Alien", u"Laser Disc",
         "http://127.0.0.1:8080/Exec/v5_search_item.asp?string=Alien&site_id=Laser%20Disc"},
        // Characters that would change the request reach the site as part of the title.
        {u"Pride%20&%20Prejudice", u"4",
         "http://127.0.0.1:8080/Exec/v5_search_item.asp?string=Pride%20%26%20Prejudice&site_id=4"},
        {u"Romeo%20+%20Juliet%20#2", u"69",
         "http://127.0.0.1:8080/Exec/"
         "v5_search_item.asp?string=Romeo%20%2B%20Juliet%20%232&site_id=69"},
        {u"100%%20Pure", u"4",
         "http://127.0.0.1:8080/Exec/v5_search_item.asp?string=100%25%20Pure&site_id=4"},
        {u"Am\u00e9lie", u"4",
         "http://127.0.0.1:8080/Exec/v5_search_item.asp?string=Am%C3%A9lie&site_id=4"},
    };
    for (const auto& c : cases) {
        const QUrl url =
            SearchPageUrl(site, QString::fromUtf16(c.query), QString::fromUtf16(c.code));
        EXPECT_TRUE(url.isValid()) << c.address;
        // The check compares encoded bytes, so any change to the escaping fails the test.
        EXPECT_EQ(url.toEncoded().toStdString(), c.address);
    }
}

// The stored page holds item links whose text contains "Alien" in any letter case, returned in
// page order with absolute addresses.
TEST(MatchingResults, TakesItemLinksWhoseTextHoldsTheQuery) {
    const WebDocument page = FixturePage(QStringLiteral("search_results.html"), kResultPageUrl);
    const QList<ResultEntry> results = MatchingResults(page, QStringLiteral("Alien"));
    ASSERT_EQ(results.size(), 4);
    EXPECT_EQ(results[0].address, Item(QStringLiteral("item_id=12345")));
    EXPECT_EQ(results[0].text, u"Alien (Special Edition)");
    EXPECT_EQ(results[1].address, Item(QStringLiteral("item_id=555")));
    EXPECT_EQ(results[1].text, u"ALIENS (Collector's Edition)");
    // "tab=" is looked for in lower case only.
    EXPECT_EQ(results[2].address, Item(QStringLiteral("item_id=400&TAB=extras")));
    EXPECT_EQ(results[2].text, u"Alien Quadrilogy");
    EXPECT_EQ(results[3].address, Item(QStringLiteral("item_id=401")));
    EXPECT_EQ(results[3].text, u"The Alien Factor");
}

// The %20 escapes in the query are matched as blanks and letters as any case. "Lord of War" lacks
// the full phrase, and text with a literal "%20" does not match.
TEST(MatchingResults, QueryBlanksMatchTheTextsBlanks) {
    const WebDocument page = WebDocument::Parse(
        "<html><body>"
        "<a href='/Exec/v4_item.asp?item_id=1'>The Lord of the Rings: The Two Towers</a>"
        "<a href='/Exec/v4_item.asp?item_id=2'>Lord of War</a>"
        "<a href='/Exec/v4_item.asp?item_id=3'>LORD OF THE RINGS (Extended)</a>"
        "<a href='/Exec/v4_item.asp?item_id=4'>Lord%20of%20the%20Rings</a>"
        "</body></html>",
        kResultPageUrl);
    const QList<ResultEntry> results =
        MatchingResults(page, QStringLiteral("Lord%20of%20the%20Rings"));
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0].text, u"The Lord of the Rings: The Two Towers");
    EXPECT_EQ(results[1].text, u"LORD OF THE RINGS (Extended)");
}

// An empty document, and a page whose only matching text is in a link that is not an item link,
// both give no results.
TEST(MatchingResults, PageWithoutItemsGivesNothing) {
    EXPECT_TRUE(MatchingResults(WebDocument(), QStringLiteral("Alien")).isEmpty());
    const WebDocument page = WebDocument::Parse(
        "<html><body><p>No titles matched.</p><a href='/Exec/v5_home.asp'>Alien</a></body></html>",
        kResultPageUrl);
    EXPECT_TRUE(MatchingResults(page, QStringLiteral("Alien")).isEmpty());
}

// Text before the first bracket is taken and trimmed. A leading "The " or "A " then moves to the
// end. For example, "The A Team (Unrated)" becomes "The A Team", then "A Team, The", then "Team,
// The, A".
TEST(TitleFromChosenResult, TextBeforeTheBracketWithTheArticleMovedToTheEnd) {
    const struct {
        const char16_t* chosen;
        const char16_t* title;
    } cases[] = {
        {u"Alien (Special Edition)", u"Alien"},
        {u"The Birds (Widescreen)", u"Birds, The"},
        {u"A Few Good Men (Special Edition)", u"Few Good Men, A"},
        {u"The Birds", u"The Birds"},  // no bracket: taken whole, article included
        {u"Alien Quadrilogy ", u"Alien Quadrilogy "},
        {u"the Birds (1963)", u"the Birds"},  // articles are capitalised
        {u"Them! (1954)", u"Them!"},          // "The" only as a word
        {u"The A-Team (Unrated)", u"A-Team, The"},
        {u"The A Team (Unrated)", u"Team, The, A"},  // both rules, one after the other
        {u"Airplane! (Don't Call Me Shirley Edition) (1980)", u"Airplane!"},
        {u"(Untitled)", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TitleFromChosenResult(QString::fromUtf16(c.chosen)), QString::fromUtf16(c.title))
            << QString::fromUtf16(c.chosen).toStdString();
    }
}

}  // namespace
