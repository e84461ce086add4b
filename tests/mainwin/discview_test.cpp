/*
 * Checks the helpers behind the main window's disc view: caption counts, quick-filter statements
 * and bound values, widening a clicked word to a whole cast entry, the award badge, the
 * checked-out banner, star ratings, tip fields, the total value text and wrapping at the end. Most
 * tests are tables of Case rows, each pairing an input with the result expected and printing the
 * input on failure. One test builds a real catalogue through CatalogueFixture and opens each
 * filter against it, to show that LIKE wildcards, the escape character and quotes in a searched
 * value match only themselves.
 */
#include "cataloguefixture.h"

#include "mainwin/discview.h"
#include "store/recordset.h"

#include <gtest/gtest.h>

namespace {

TEST(DiscView, CaptionCarriesTheCount) {
    EXPECT_EQ(CaptionWithCount(QStringLiteral("Shelvio:   Complete List"), 12),
              QStringLiteral("Shelvio:   Complete List   (12)"));
    // Everything from the bracket on is dropped and the gap before it trimmed before three spaces
    // and the new count go on; without the trim "Rated R   (12)" with 11 would end with six spaces
    // before "(11)".
    EXPECT_EQ(CaptionWithNewCount(QStringLiteral("Shelvio:   Rated R   (12)"), 11),
              QStringLiteral("Shelvio:   Rated R   (11)"));
    // Only the first "(" counts: a caption text with brackets of its own keeps them.
    EXPECT_EQ(CaptionWithNewCount(QStringLiteral("Shelvio:   (old)   (3)"), 4),
              QStringLiteral("Shelvio:   (4)"));
    // With no bracket at all the whole caption is kept and the count is appended as
    // CaptionWithCount does.
    EXPECT_EQ(CaptionWithNewCount(QStringLiteral("Shelvio"), 4), QStringLiteral("Shelvio   (4)"));
    // CaptionText strips the count and the spaces before it, giving back the caption as the filter
    // set it.
    EXPECT_EQ(CaptionText(QStringLiteral("Shelvio:   Rated R   (12)")),
              QStringLiteral("Shelvio:   Rated R"));
}

// Filters built from a typed value bind it as a parameter rather than pasting it into the SQL, and
// sort by title.
TEST(DiscView, QuickFiltersBindWhatTheyAreGiven) {
    EXPECT_EQ(RatingFilter(QStringLiteral("PG-13")).statement(),
              QStringLiteral("SELECT * FROM dvd WHERE rating = ? ORDER BY title"));
    EXPECT_EQ(RatingFilter(QStringLiteral("PG-13")).params(), SqlParams{QStringLiteral("PG-13")});
    EXPECT_EQ(RatingFilter(QStringLiteral("PG-13")).caption(),
              QStringLiteral("Shelvio:   Rated PG-13"));
    // Director and cast searches wrap the value in % for a "contains" match, with '!' named as the
    // LIKE escape character.
    EXPECT_EQ(DirectorFilter(QStringLiteral("Peter O'Toole")).statement(),
              QStringLiteral("SELECT * FROM dvd WHERE director LIKE ? ESCAPE '!' ORDER BY title"));
    // The apostrophe stays as typed in the bound value, with no doubling, because it never enters
    // the SQL text.
    EXPECT_EQ(DirectorFilter(QStringLiteral("Peter O'Toole")).params(),
              SqlParams{QStringLiteral("%Peter O'Toole%")});
    EXPECT_EQ(DirectorFilter(QStringLiteral("Peter O'Toole")).caption(),
              QStringLiteral("Shelvio:   Search for 'Peter O'Toole' as Director"));
    EXPECT_EQ(CastFilter(QStringLiteral("Tom Hanks")).caption(),
              QStringLiteral("Shelvio:   Search for 'Tom Hanks' in Actor/Actress"));
    EXPECT_EQ(RatioFilter(QStringLiteral("2.35:1")).caption(),
              QStringLiteral("Shelvio:   Aspect Ratio 2.35:1"));
    // YearFilter returns an optional: "1984" yields a selection binding the integer 1984, while
    // "1984 OR 1=1" and an empty string yield no selection at all.
    ASSERT_TRUE(YearFilter(QStringLiteral("1984")).has_value());
    EXPECT_EQ(YearFilter(QStringLiteral("1984"))->statement(),
              QStringLiteral("SELECT * FROM dvd WHERE year = ? ORDER BY title"));
    EXPECT_EQ(YearFilter(QStringLiteral("1984"))->params(), SqlParams{1984});
    EXPECT_EQ(YearFilter(QStringLiteral("1984"))->caption(),
              QStringLiteral("Shelvio:   Released in 1984"));
    EXPECT_FALSE(YearFilter(QStringLiteral("1984 OR 1=1")).has_value());
    EXPECT_FALSE(YearFilter(QString()).has_value());
    // AwardFilter takes no value, so its pattern sits in the statement itself; it orders by year,
    // which isYearFirst reports.
    EXPECT_EQ(AwardFilter().statement(),
              QStringLiteral("SELECT * FROM dvd WHERE genre LIKE '%Academy Award%' ORDER BY year"));
    EXPECT_TRUE(AwardFilter().isYearFirst());
}

class QuickFilterOnACatalogue : public CatalogueFixture {};

// Disc B differs from A only where A has "_" or "%", so any filter that let those act as wildcards
// would also return B; C's director holds the escape character "!" and a doubled quote.
TEST_F(QuickFilterOnACatalogue, WildcardsInTheValueMatchOnlyThemselves) {
    const QString columns = QStringLiteral("director, stars, genre");
    addDisc(QStringLiteral("A"), 2000, columns,
            QStringLiteral("'Ann_Lee', '50% Man, Tom', '~Sci_Fi~Drama'"));
    addDisc(QStringLiteral("B"), 2000, columns,
            QStringLiteral("'AnnXLee', '500 Man, Tom', '~SciXFi'"));
    addDisc(QStringLiteral("C"), 2000, columns,
            QStringLiteral("'Bo!Bo O''Hara', 'Tom', '~Science Fiction'"));
    // The catalogue is opened only after the three discs are in, so its connection sees them.
    OpenCatalogue(m_catalogue);
    ASSERT_TRUE(m_catalogue.isAvailable());
    struct Case {
        Selection filter;
        const char* titles;
    };
    const Case cases[] = {
        {DirectorFilter(QStringLiteral("Ann_Lee")), "A"},
        {DirectorFilter(QStringLiteral("Lee")), "A|B"},
        {DirectorFilter(QStringLiteral("Bo!Bo O'Hara")), "C"},
        {CastFilter(QStringLiteral("50% Man")), "A"},
        {CastFilter(QStringLiteral("Tom")), "A|B|C"},
        {GenreFilter(QStringLiteral("Sci_Fi")), "A"},
        {GenreFilter(QStringLiteral("Sci")), "A|B|C"},
        {OwnerFilter(QStringLiteral("O'Hara")), ""},
        {RatingFilter(QStringLiteral("' OR 'a'='a")), ""},
    };
    // Each filter runs as a read-only keyset; the titles joined with "|" must equal the Case text,
    // where an empty string means no rows.
    for (const Case& c : cases) {
        Recordset rows;
        const Status opened =
            c.filter.open(rows, m_catalogue.connection(), CursorType::Keyset, LockType::ReadOnly);
        ASSERT_TRUE(opened.isOk())
            << qPrintable(c.filter.caption()) << ": " << qPrintable(opened.error().description);
        QStringList titles;
        // MoveNext's status is ignored here; the loop ends when the recordset reports EOF.
        for (; !rows.IsEOF(); rows.MoveNext().ignore())
            titles << rows.Text(QStringLiteral("title"));
        EXPECT_EQ(titles.join(QLatin1Char('|')).toStdString(), c.titles)
            << qPrintable(c.filter.caption());
    }
}

// WidenToEntry takes the start and length of the clicked text and returns those of the
// comma-separated entry around it, without the comma or spaces.
TEST(DiscView, ADoubleClickWidensToTheWholeName) {
    const QString cast = QStringLiteral("Tom Hanks, Meg Ryan, Bill Pullman");
    struct Case {
        const char* clicked;
        const char* name;
    };
    const Case cases[] = {
        {"Ryan", "Meg Ryan"},   {"Meg", "Meg Ryan"},         {"Tom", "Tom Hanks"},
        {"Hanks", "Tom Hanks"}, {"Pullman", "Bill Pullman"}, {"Ryan, ", "Meg Ryan"},
    };
    for (const Case& c : cases) {
        const QString clicked = QString::fromUtf8(c.clicked);
        // "Ryan, " takes in the separator too, yet still widens to just "Meg Ryan".
        const auto [start, length] = WidenToEntry(cast, static_cast<int>(cast.indexOf(clicked)),
                                                  static_cast<int>(clicked.size()));
        EXPECT_EQ(cast.mid(start, length), QString::fromUtf8(c.name)) << c.clicked;
    }
    const QString single = QStringLiteral("Cher");
    // With no comma, a two-letter click inside "Cher" widens to the whole name.
    const auto [start, length] = WidenToEntry(single, 0, 2);
    EXPECT_EQ(single.mid(start, length), single);
}

// AwardCaption keeps each "Academy Award: " entry in list order, drops that prefix, shortens "Best
// Supporting" to "Support" and joins them with "\r"; other genres are skipped.
TEST(DiscView, AwardBadgeListsAwardsInGenreListOrder) {
    struct Case {
        const char* genres;
        const char* caption;
    };
    const Case cases[] = {
        {"~Academy Award: Best Actor~Academy Award: Best Supporting Actress~Drama",
         "Best Actor\rSupport Actress"},
        {"~Academy Award: Best Picture~Academy Award: Best Director",
         "Best Picture\rBest Director"},
        {"~Drama~Academy Award: Best Supporting Actor", "Support Actor"},
        {"~Animation~Academy Award: Best Animated Picture", "Best Animated Picture"},
        {"~Drama~Comedy", ""},
        {"~academy award: best actor", ""},  // the badge looks for the exact case
        {"", ""},
    };
    for (const Case& c : cases) {
        const QString genres = QString::fromUtf8(c.genres);
        EXPECT_EQ(AwardCaption(genres), QString::fromUtf8(c.caption)) << c.genres;
    }
}

TEST(DiscView, BannerStarsTipAndTotal) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // The banner's date uses the locale's short form, 12/1/26 for US English; a null date gives no
    // banner.
    EXPECT_EQ(CheckOutBanner(QDate(2026, 12, 1), QStringLiteral("Ann"), us),
              QStringLiteral("\n***CHECKED OUT***\n\nDate:  12/1/26\n\nTo:    Ann"));
    EXPECT_TRUE(CheckOutBanner(QVariant(), QStringLiteral("Ann"), us).isEmpty());

    // A null or non-numeric stored rating counts as zero stars.
    EXPECT_EQ(StoredStars(QVariant()), 0);
    EXPECT_EQ(StoredStars(5), 5);
    EXPECT_EQ(StoredStars(QStringLiteral("x")), 0);
    struct Click {
        int current, index, rating;
    };
    // Clicking star index i normally sets i+1 stars (index 4 gives 5), but clicking the one lit
    // star at rating 1 clears the rating to 0.
    for (const Click& c :
         {Click{1, 0, 0}, Click{3, 0, 1}, Click{0, 4, 5}, Click{1, 1, 2}, Click{0, 0, 1}})
        EXPECT_EQ(StarClickRating(c.current, c.index), c.rating) << c.current << "/" << c.index;

    // Labels map to column names: Actors to stars, Stars to star5, Year to year, and an empty
    // label to libid.
    EXPECT_EQ(TipField(QStringLiteral("Actors")), QStringLiteral("stars"));
    EXPECT_EQ(TipField(QStringLiteral("Stars")), QStringLiteral("star5"));
    EXPECT_EQ(TipField(QString()), QStringLiteral("libid"));
    EXPECT_EQ(TipField(QStringLiteral("Year")), QStringLiteral("year"));

    // The value is formatted as US currency with two decimals; a null total leaves only the label
    // and spaces.
    EXPECT_EQ(TotalValueText(1234.5, us), QStringLiteral("Total DVD Value:  $1,234.50   "));
    EXPECT_EQ(TotalValueText(QVariant(), us), QStringLiteral("Total DVD Value:     "));

    // SlideLoop's texts ("0" off, anything else on) are read by the settings table.
    EXPECT_TRUE(WrapsAtEnd(false, false));
    // Of the three cases, only false then true stops wrapping at the end.
    EXPECT_FALSE(WrapsAtEnd(false, true));
    EXPECT_TRUE(WrapsAtEnd(true, true));
}

}  // namespace
