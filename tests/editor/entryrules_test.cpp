/*
 * Checks the entry-form rules in entry:: by calling each function directly with fixed inputs, so
 * no form or database is built. The tests cover the choice lists, moving a leading article to the
 * end of a title, reading and showing prices under a locale, packing genres into one tilde-led
 * string, and listing the fields that fail. Several cases pass the same text under both locales to
 * show that the reading depends on the locale passed in.
 */
#include "editor/entryrules.h"

#include <gtest/gtest.h>

namespace {

// The dot-decimal locale, whose money text puts the symbol before the amount, as the "$12.50"
// expectations below show; the second locale uses a comma for decimals.
const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);
const QLocale kGermany(QLocale::German, QLocale::Germany);

TEST(EntryRulesTest, ListsKeepTheirEntriesAndBlanks) {
    // Both lists start with an empty string, so a blank choice comes first. Two rating entries
    // carry a trailing space ("G ", "R "), which RatingForDisplay trims later.
    EXPECT_EQ(entry::MediaEntries(),
              (QStringList{QString(), QStringLiteral("DVD"), QStringLiteral("HD DVD"),
                           QStringLiteral("Blu-Ray")}));
    EXPECT_EQ(
        entry::RatingEntries(),
        (QStringList{QString(), QStringLiteral("G "), QStringLiteral("PG"), QStringLiteral("PG-13"),
                     QStringLiteral("R "), QStringLiteral("NC-17"), QStringLiteral("NR")}));
    // ASSERT rather than EXPECT, so that at(6) and last() are not reached on a list shorter than
    // the one checked.
    ASSERT_EQ(entry::RatioEntries().size(), 13);
    EXPECT_EQ(entry::RatioEntries().first(), QStringLiteral("Widescreen (16x9)"));
    EXPECT_EQ(entry::RatioEntries().at(6), QStringLiteral("Full Screen (4x3)"));
    EXPECT_EQ(entry::RatioEntries().last(), QStringLiteral("Wide - 2.55:1 & Full"));
    // Here CutRatio keeps the first 24 characters of a 30-character ratio text: "anamorphic" is
    // cut to "anam".
    EXPECT_EQ(entry::CutRatio(QStringLiteral("Widescreen - 2.35:1 anamorphic")),
              QStringLiteral("Widescreen - 2.35:1 anam"));
}

TEST(EntryRulesTest, LeadingArticleMovesToTheEnd) {
    // The article moves only when it is a capitalised "The" or "A" followed by a space and more
    // words. Lowercase articles, "An", a lone "The" and "Theodore" stay as typed. Outer blanks are
    // trimmed first, so "  The X " gives "X, The" and an all-blank title becomes empty.
    const std::pair<const char*, const char*> cases[] = {
        {"The Abyss", "Abyss, The"},
        {"A Few Good Men", "Few Good Men, A"},
        {"A Knight's Tale", "Knight's Tale, A"},
        {"the abyss", "the abyss"},
        {"a few good men", "a few good men"},
        {"  The X ", "X, The"},
        {"An American Tail", "An American Tail"},
        {"The", "The"},
        {"The A Team", "A Team, The"},  // only one article moves
        {"Theodore Rex", "Theodore Rex"},
        {"   ", ""},
    };
    // The typed text is streamed into the failure message because the loop gives a failing case no
    // other label.
    for (const auto& [typed, kept] : cases)
        EXPECT_EQ(entry::ApplyArticleRule(QString::fromUtf8(typed)), QString::fromUtf8(kept))
            << typed;
}

TEST(EntryRulesTest, PricesParseAsNumbersOrAsTheLocalesMoney) {
    struct Case {
        // A reference is enough because every case binds one of the namespace-level locales, and
        // these outlive the loop.
        const QLocale& locale;
        const char* text;
        std::optional<double> amount;
    };
    // Under the dot-decimal locale "12,50" is refused rather than read as 1250. A symbol on its
    // own or between digits is refused, and parentheses give a negative amount. Under the
    // comma-decimal locale a dot groups thousands, so "1.234,00 €" reads as 1234.
    const Case cases[] = {
        {kUnitedStates, "12.5", 12.5},
        {kUnitedStates, " 12.50 ", 12.5},
        {kUnitedStates, "$12.50", 12.5},
        {kUnitedStates, "$1,234.00", 1234.0},
        {kUnitedStates, "($12.50)", -12.5},
        {kUnitedStates, "-$12.50", -12.5},
        {kUnitedStates, "12,50", std::nullopt},
        {kUnitedStates, "abc", std::nullopt},
        {kUnitedStates, "", std::nullopt},
        {kUnitedStates, "$", std::nullopt},
        {kUnitedStates, "12$50", std::nullopt},
        {kGermany, "12,50", 12.5},
        {kGermany, "12,50 €", 12.5},
        {kGermany, "1.234,00 €", 1234.0},
        {kGermany, "-12,50 €", -12.5},
    };
    // An optional equals nullopt only when it is empty, so each refused text must give no value at
    // all, not zero.
    for (const Case& c : cases)
        EXPECT_EQ(entry::ParsePrice(QString::fromUtf8(c.text), c.locale), c.amount) << c.text;
    // What the box shows can be read back.
    for (const double amount : {0.0, 12.5, 1234.56, -7.25})
        for (const QLocale& locale : {kUnitedStates, kGermany})
            EXPECT_EQ(entry::ParsePrice(entry::CurrencyText(amount, locale), locale), amount)
                << amount << " in " << qPrintable(locale.name());
}

TEST(EntryRulesTest, PriceBoxShowsNumbersAsMoney) {
    EXPECT_EQ(entry::CurrencyText(12.5, kUnitedStates), QStringLiteral("$12.50"));
    // PriceOnLeave reformats any text that parses, with or without the symbol: "12.5" and "$12.5"
    // both become "$12.50".
    EXPECT_EQ(entry::PriceOnLeave(QStringLiteral("12.5"), kUnitedStates), QStringLiteral("$12.50"));
    EXPECT_EQ(entry::PriceOnLeave(QStringLiteral("$12.5"), kUnitedStates),
              QStringLiteral("$12.50"));
    // Text that does not parse is returned unchanged, so the box keeps what was typed, and an
    // empty box stays empty.
    EXPECT_EQ(entry::PriceOnLeave(QStringLiteral("abc"), kUnitedStates), QStringLiteral("abc"));
    EXPECT_EQ(entry::PriceOnLeave(QString(), kUnitedStates), QString());
    // Comparing with CurrencyText instead of a literal keeps this case independent of where the
    // second locale puts its symbol and spaces.
    EXPECT_EQ(entry::PriceOnLeave(QStringLiteral("12,5"), kGermany),
              entry::CurrencyText(12.5, kGermany));
}

TEST(EntryRulesTest, GenreValueRoundTrips) {
    const QStringList genres = {QStringLiteral("Action"), QStringLiteral("Comedy")};
    // Each genre gets a leading tilde, so two genres give "~Action~Comedy" and an empty list gives
    // an empty string rather than a lone tilde.
    EXPECT_EQ(entry::GenreListFrom(genres), QStringLiteral("~Action~Comedy"));
    EXPECT_EQ(entry::GenreListFrom({}), QString());
    // GenresOf trims the outer blanks and yields no empty name for the piece before the first
    // tilde.
    EXPECT_EQ(entry::GenresOf(QStringLiteral(" ~Action~Comedy ")), genres);
    EXPECT_EQ(entry::GenresOf(QStringLiteral("~Drama")), QStringList{QStringLiteral("Drama")});
    EXPECT_TRUE(entry::GenresOf(QString()).isEmpty());
    EXPECT_EQ(entry::RatingForDisplay(QStringLiteral("G ")), QStringLiteral("G"));
    EXPECT_EQ(entry::RatingForDisplay(QStringLiteral(" PG-13 ")), QStringLiteral("PG-13"));
}

TEST(EntryRulesTest, EveryFailingFieldIsListedInOrderInOneMessage) {
    // hasCover and anyGenreChecked are left at their defaults, and the Cover Image and Genre lines
    // still appear, so those defaults count as failing. The lines follow a fixed field order, not
    // the order in which the fields were set.
    entry::EntryCheck bad;
    bad.title = QStringLiteral("   ");
    bad.year = QStringLiteral("19x5");
    bad.rating = QStringLiteral(" ");
    bad.purchaseDateValid = false;
    bad.owner = QString();
    bad.price = QStringLiteral("abc");
    const QStringList lines = entry::InvalidEntryLines(bad, kUnitedStates);
    EXPECT_EQ(lines,
              (QStringList{QStringLiteral("    -  Title"), QStringLiteral("    -  Year"),
                           QStringLiteral("    -  Rating"), QStringLiteral("    -  Purchase Date"),
                           QStringLiteral("    -  Owner"), QStringLiteral("    -  Price"),
                           QStringLiteral("    -  Cover Image"), QStringLiteral("    -  Genre")}));
    // The lines are joined with carriage returns, and the closing sentence comes after "\r\n\r".
    EXPECT_EQ(entry::InvalidEntryMessage(
                  {QStringLiteral("    -  Title"), QStringLiteral("    -  Genre")}),
              QStringLiteral("The following fields are invalid or blank:\r\r    -  Title\r    -  "
                             "Genre\r\n\rPlease correct the above fields and try again."));
    EXPECT_EQ(entry::DuplicateTitleQuestion(),
              QStringLiteral(
                  "The Title entered already exists.\r\rWould you still like to Add this DVD?"));
}

TEST(EntryRulesTest, CompleteEntryPassesWithBlankOrMoneyPrice) {
    // The price may be blank, all blanks, or money with or without the symbol. The year is trimmed
    // (" 1979 " passes) but must be whole digits.
    entry::EntryCheck good;
    good.title = QStringLiteral("Alien");
    good.year = QStringLiteral(" 1979 ");
    good.rating = QStringLiteral("R ");
    good.owner = QStringLiteral("Family");
    good.hasCover = true;
    good.anyGenreChecked = true;
    for (const char* price : {"", "  ", "$9.99", "9.99"}) {
        good.price = QString::fromUtf8(price);
        EXPECT_TRUE(entry::InvalidEntryLines(good, kUnitedStates).isEmpty()) << price;
    }
    for (const char* year : {"", "1999.5", "1,999", "19x5"}) {
        good.year = QString::fromUtf8(year);
        // Each bad year yields exactly one Year line, which shows that the other fields of this
        // entry stay valid.
        EXPECT_EQ(entry::InvalidEntryLines(good, kUnitedStates),
                  QStringList{QStringLiteral("    -  Year")})
            << year;
    }
    good.year = QStringLiteral("1979");
    good.price = QStringLiteral("9,99");  // a comma locale's price in a United States locale
    // The same "9,99" fails under the dot-decimal locale and passes under the comma-decimal one,
    // so the price check uses the locale it is given.
    EXPECT_EQ(entry::InvalidEntryLines(good, kUnitedStates),
              QStringList{QStringLiteral("    -  Price")});
    EXPECT_TRUE(entry::InvalidEntryLines(good, kGermany).isEmpty());
}

}  // namespace
