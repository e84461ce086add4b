#include "store/textcompare.h"

#include <gtest/gtest.h>

namespace {

int sign(int v) {
    return (v > 0) - (v < 0);
}

struct CompareCase {
    const char* a;
    const char* b;
    int expected;
};

TEST(CatalogueText, ComparesWithoutLetterCaseForEveryLetter) {
    const CompareCase cases[] = {
        {"abc", "ABC", 0},       {"Émile", "émile", 0}, {"ÜBER", "über", 0},
        {"Ñandú", "ñANDÚ", 0},   {"e", "é", -1},         // accents count, next to their letter
        {"é", "f", -1},          {"Eden", "Éclair", 1},  // the base letters decide first
        {"The", "the end", -1},                          // a shorter text comes first
        {"", "a", -1},           {"a", "", 1},          {"Zorro", "zorro 2", -1},
        {"apple", "Banana", -1},  // not byte order: 'B' < 'a' in bytes
    };
    for (const CompareCase& c : cases) {
        EXPECT_EQ(sign(CompareCatalogueText(c.a, c.b)), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(sign(CompareCatalogueText(c.b, c.a)), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(CatalogueText, TitlesFileUnderThePlainLettersTheyAreWrittenWith) {
    const std::pair<const char*, const char*> keys[] = {
        {"Æon Flux", "aeon flux"},    {"Œdipus", "oedipus"},  {"Øresund", "oresund"},
        {"Straße", "strasse"},        {"Łódź", "lodz"},       {"Ōkami", "okami"},
        {"ÉCLAIR", "eclair"},         {"Zoë", "zoe"},         {"Ðe Þing", "de thing"},
        {"Ame\xCC\x81lie", "amelie"},  // an accent written as a mark of its own
        {"千と千尋", "千と千尋"},     {"Солярис", "солярис"}, {"2001: A", "2001: a"},
        {"a\xC3", "a\xEF\xBF\xBD"},  // malformed bytes stand as U+FFFD
    };
    for (const auto& [title, key] : keys)
        EXPECT_EQ(TitleKey(std::string_view(title)), key) << title;

    // Listed in catalogue order: every title before the next.
    const char* ordered[] = {
        "12 Angry Men", "2001: A Space Odyssey",
        "Abyss, The",   "Æon Flux",
        "Eclair",       "Éclair",
        "Eden",         "Łódź Stories",
        "Œdipus Rex",   "Ōkami",
        "Øresund",      "Straße",
        "The Matrix",   "zebra",
        "Zoë's Story",
    };
    for (size_t i = 0; i + 1 < std::size(ordered); ++i) {
        EXPECT_LT(CompareCatalogueText(ordered[i], ordered[i + 1]), 0)
            << ordered[i] << " before " << ordered[i + 1];
        EXPECT_LT(CatalogueSortKey(QString::fromUtf8(ordered[i])),
                  CatalogueSortKey(QString::fromUtf8(ordered[i + 1])))
            << ordered[i] << " before " << ordered[i + 1];
    }
    // Spelt out, but not the same text.
    EXPECT_NE(CompareCatalogueText("Æon", "Aeon"), 0);
    EXPECT_EQ(CompareCatalogueText("ÆON", "æon"), 0);
}

TEST(CatalogueText, MalformedBytesHaveAnOrderToo) {
    const std::string bad = "a\xC3";  // cut in the middle of a character
    EXPECT_NE(CompareCatalogueText(bad, "a"), 0);
    EXPECT_EQ(CompareCatalogueText(bad, bad), 0);
}

struct LikeCase {
    const char* pattern;
    const char* text;
    bool matches;
};

TEST(CatalogueText, LikeMatchesAsTheEngineDoes) {
    const LikeCase cases[] = {
        {"ter%", "Terminator", true},
        {"ter%", "The Terminator", false},
        {"%ter%", "The Terminator", true},
        {"%Academy Award%", "~Drama~Academy Award: Best Picture", true},
        {"é%", "École", true},
        {"e%", "École", false},
        {"_at", "Cat", true},
        {"_at", "Chat", false},
        {"_", "é", true},  // one character, however many bytes
        {"100%", "100", true},
        {"%", "", true},
        {"", "", true},
        {"", "a", false},
        {"a%b%c", "aXXbYYc", true},
        {"a%b%c", "aXXbYY", false},
        {"%~Comedy%", "~Comedy~Drama", true},
        {"O''Brien", "O''Brien", true},
    };
    for (const LikeCase& c : cases)
        EXPECT_EQ(MatchesLikePattern(c.pattern, c.text), c.matches) << c.pattern << " ~ " << c.text;
}

TEST(CatalogueText, LikeEscapeMakesWildcardsLiteral) {
    EXPECT_TRUE(MatchesLikePattern("100!%", "100%", U'!'));
    EXPECT_FALSE(MatchesLikePattern("100!%", "1000", U'!'));
    EXPECT_TRUE(MatchesLikePattern("a!_b", "a_b", U'!'));
    EXPECT_FALSE(MatchesLikePattern("a!_b", "axb", U'!'));
}

}  // namespace
