/*
 * Tests ComposeSearch, which turns search criteria into a std::variant holding either a Selection
 * (statement, count statement, bound parameters, caption) or a SearchRefusal (message, title
 * suffix, whether to focus the search text). composed and refused unwrap the variant and record a
 * failure when the other alternative comes back. When the all flag is set, the statement is a
 * plain ordered select over every disc. Otherwise each chosen criterion adds a clause starting "
 * AND " after a fixed "WHERE id > 0 ", and typed text only ever reaches the parameters. The checks
 * run in a fixed order, and the first one that fails becomes the refusal.
 */
#include "search/querybuilder.h"

#include "store/sqltext.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Default criteria have all set (the first test composes them into the complete list), so it is
// cleared here for any other criterion to count.
SearchCriteria none() {
    SearchCriteria criteria;
    criteria.all = false;
    return criteria;
}

// On a refusal, the failure shows its message and an empty Selection is returned, so the calling
// test can go on.
Selection composed(const SearchCriteria& criteria) {
    const SearchComposition result = ComposeSearch(criteria);
    if (const auto* refusal = std::get_if<SearchRefusal>(&result)) {
        ADD_FAILURE() << "refused: " << refusal->message.toStdString();
        return {};
    }
    return std::get<Selection>(result);
}

// This mirrors composed: when a Selection comes back, its statement is reported and an empty
// refusal is returned.
SearchRefusal refused(const SearchCriteria& criteria) {
    const SearchComposition result = ComposeSearch(criteria);
    if (const auto* search = std::get_if<Selection>(&result)) {
        ADD_FAILURE() << "composed: " << search->statement().toStdString();
        return {};
    }
    return std::get<SearchRefusal>(result);
}

// The base ends in a space and every clause starts with " AND", which is why the expected
// statements have two spaces before the first AND.
const QString kBase = QStringLiteral("SELECT * FROM dvd WHERE id > 0 ");
const QString kCountBase = QStringLiteral("SELECT Count(*) FROM dvd WHERE id > 0 ");

// Default criteria give no WHERE at all and equal Selection::CompleteList(). Checked Out on its
// own gives a WHERE clause and its own caption. With two criteria ticked the caption becomes
// "Multiple Criteria", and the year texts are bound as the integers 1990 and 1999.
TEST(ComposeSearch, TheThreeExamples) {
    const Selection all = composed(SearchCriteria{});
    EXPECT_EQ(all.statement(), QStringLiteral("SELECT * FROM dvd ORDER BY title"));
    EXPECT_EQ(all.caption(), QStringLiteral("Shelvio:   Complete List"));
    EXPECT_EQ(all.countStatement(), QStringLiteral("SELECT Count(*) FROM dvd"));
    EXPECT_EQ(all, Selection::CompleteList());

    SearchCriteria out = none();
    out.checkedOut = true;
    const Selection checkedOut = composed(out);
    EXPECT_EQ(checkedOut.statement(),
              QStringLiteral("SELECT * FROM dvd WHERE id > 0  AND out IS NOT NULL ORDER BY title"));
    EXPECT_EQ(checkedOut.caption(), QStringLiteral("Shelvio:   Currently Out"));
    EXPECT_EQ(checkedOut.countStatement(),
              QStringLiteral("SELECT Count(*) FROM dvd WHERE id > 0  AND out IS NOT NULL"));

    SearchCriteria ownerYear = none();
    ownerYear.owner = true;
    ownerYear.ownerText = QStringLiteral("Family");
    ownerYear.year = true;
    ownerYear.yearFrom = QStringLiteral("1990");
    ownerYear.yearTo = QStringLiteral("1999");
    ownerYear.sortBy = SortKey::Year;
    ownerYear.thenBy = SortKey::Title;
    const Selection multiple = composed(ownerYear);
    EXPECT_EQ(
        multiple.statement(),
        kBase + QStringLiteral(" AND owner = ? AND year BETWEEN ? AND ? ORDER BY year, title"));
    EXPECT_EQ(multiple.params(), (SqlParams{QStringLiteral("Family"), 1990, 1999}));
    EXPECT_EQ(multiple.caption(), QStringLiteral("Shelvio:   Multiple Criteria"));
    // Year as the first sort key is what sets isYearFirst.
    EXPECT_TRUE(multiple.isYearFirst());
}

// For each single criterion, the statement is the base plus the clause plus the default " ORDER BY
// title". The count statement is the same without ORDER BY, and the parameters follow the order of
// their placeholders. Quotes in owner, rating, genre or search text stay in the parameters and
// never appear in the SQL.
TEST(ComposeSearch, EachCriterionAloneGivesItsClauseAndCaption) {
    const QDate from(2026, 3, 4), to(2026, 11, 21);
    const QLocale locale;
    struct Case {
        const char* name;
        std::function<void(SearchCriteria&)> set;
        QString clause;
        SqlParams params;
        QString caption;
    };
    const Case cases[] = {
        {"best picture",
         [](SearchCriteria& c) { c.bestPicture = true; },
         QStringLiteral(" AND genre LIKE '%Academy Award: Best Picture%'"),
         {},
         QStringLiteral("Best Pictures")},
        {"with trailers",
         [](SearchCriteria& c) { c.trailers = true; },
         QStringLiteral(" AND trailer is not null AND trailer <> ''"),
         {},
         QStringLiteral("DVDs with Trailers")},
        {"without trailers",
         [](SearchCriteria& c) {
             c.trailers = true;
             c.trailerChoice = TrailerChoice::Without;
         },
         QStringLiteral(" AND (trailer is null or trailer = '')"),
         {},
         QStringLiteral("DVDs without Trailers")},
        {"owner with a quote",
         [](SearchCriteria& c) {
             c.owner = true;
             c.ownerText = QStringLiteral("Pat O'Neil");
         },
         QStringLiteral(" AND owner = ?"),
         {QStringLiteral("Pat O'Neil")},
         QStringLiteral("Owned by Pat O'Neil")},
        {"year as typed, blanks aside",
         [](SearchCriteria& c) {
             // The parameter is the trimmed integer 1975, but the caption keeps the blanks as
             // typed: "From " + " 1975 " gives the double spaces in "From  1975  To".
             c.year = true;
             c.yearFrom = QStringLiteral(" 1975 ");
             c.yearTo = QStringLiteral("2026");
         },
         QStringLiteral(" AND year BETWEEN ? AND ?"),
         {1975, 2026},
         QStringLiteral("Released From  1975  To 2026")},
        {"purchase dates",
         [&](SearchCriteria& c) {
             // Dates are bound as QDate values. The caption uses the default locale's short
             // format, so the expected text is built with the same QLocale.
             c.purchased = true;
             c.purchasedFrom = from;
             c.purchasedTo = to;
         },
         QStringLiteral(" AND purch BETWEEN ? AND ?"),
         {from, to},
         QStringLiteral("Purchased From ") + locale.toString(from, QLocale::ShortFormat) +
             QStringLiteral(" To ") + locale.toString(to, QLocale::ShortFormat)},
        {"G and PG-13",
         [](SearchCriteria& c) { c.rating = c.ratingG = c.ratingPG13 = true; },
         QStringLiteral(" AND (rating = ? or rating = ?)"),
         {QStringLiteral("G"), QStringLiteral("PG-13")},
         QStringLiteral("MPAA Ratings - G, PG-13")},
        {"every rating and Other with a quote",
         [](SearchCriteria& c) {
             // Seven boxes give seven placeholders, with Other binding its own text last. The
             // caption lists the values in box order, joined by ", ". In the next row, Other with
             // empty text beside G still binds an empty string and leaves an empty entry at the
             // end of the caption.
             c.rating = c.ratingG = c.ratingPG = c.ratingPG13 = c.ratingR = c.ratingNC17 =
                 c.ratingNR = c.ratingOther = true;
             c.otherRating = QStringLiteral("Kids' TV");
         },
         QStringLiteral(" AND (rating = ? or rating = ? or rating = ? or rating = ? or rating = ? "
                        "or rating = ? or rating = ?)"),
         {QStringLiteral("G"), QStringLiteral("PG"), QStringLiteral("PG-13"), QStringLiteral("R"),
          QStringLiteral("NC-17"), QStringLiteral("NR"), QStringLiteral("Kids' TV")},
         QStringLiteral("MPAA Ratings - G, PG, PG-13, R, NC-17, NR, Kids' TV")},
        {"Other with an empty text beside G",
         [](SearchCriteria& c) { c.rating = c.ratingG = c.ratingOther = true; },
         QStringLiteral(" AND (rating = ? or rating = ?)"),
         {QStringLiteral("G"), QString()},
         QStringLiteral("MPAA Ratings - G, ")},
        {"stars 0 and 5",
         [](SearchCriteria& c) {
             // The star boxes are indexed 0 to 5, and each index becomes a literal star5 value, so
             // this clause binds no parameters.
             c.stars = true;
             c.starBoxes[0] = c.starBoxes[5] = true;
         },
         QStringLiteral(" AND (star5 = 0 or star5 = 5)"),
         {},
         QStringLiteral("Star Ratings - 0, 5")},
        {"genres with a quote and a wildcard",
         [](SearchCriteria& c) {
             // Each genre is bound as "%~" + name + "%", with '!' put before '_' and '%'. For
             // example, "Sci_Fi 100%" becomes "%~Sci!_Fi 100!%%". The quote in the second name is
             // left as it is because it is only ever a parameter.
             c.genre = true;
             c.genres = {QStringLiteral("Sci_Fi 100%"), QStringLiteral("Kids' Films")};
         },
         QStringLiteral(" AND (genre LIKE ? ESCAPE '!' or genre LIKE ? ESCAPE '!')"),
         {QStringLiteral("%~Sci!_Fi 100!%%"), QStringLiteral("%~Kids' Films%")},
         QStringLiteral("Genres - Sci_Fi 100%, Kids' Films")},
        {"actor like",
         [](SearchCriteria& c) {
             // Without a field or mode set, the search runs on the stars column with Like, and the
             // caption puts the typed text inside quotes.
             c.text = true;
             c.searchText = QStringLiteral("O'Hara");
         },
         QStringLiteral(" AND stars Like ? ESCAPE '!'"),
         {QStringLiteral("%O'Hara%")},
         QStringLiteral("Search for 'O'Hara' in Actor/Actress")},
        {"title not like",
         [](SearchCriteria& c) {
             // NotLike changes the SQL to "Not Like" and the caption to "not in".
             c.text = true;
             c.field = SearchField::Title;
             c.likeMode = LikeMode::NotLike;
             c.searchText = QStringLiteral("e");
         },
         QStringLiteral(" AND title Not Like ? ESCAPE '!'"),
         {QStringLiteral("%e%")},
         QStringLiteral("Search for 'e' not in Title")},
    };
    for (const Case& c : cases) {
        SearchCriteria criteria = none();
        c.set(criteria);
        const Selection search = composed(criteria);
        EXPECT_EQ(search.statement(), kBase + c.clause + QStringLiteral(" ORDER BY title"))
            << c.name;
        EXPECT_EQ(search.countStatement(), kCountBase + c.clause) << c.name;
        EXPECT_EQ(search.params(), c.params) << c.name;
        EXPECT_EQ(search.caption(), QStringLiteral("Shelvio:   ") + c.caption) << c.name;
    }
}

// Each search field maps to its column; only the end of the condition is compared, so the base
// part is not retested here.
TEST(ComposeSearch, EverySearchFieldHasItsColumn) {
    const std::pair<SearchField, const char*> fields[] = {{SearchField::ActorActress, "stars"},
                                                          {SearchField::Director, "director"},
                                                          {SearchField::Notes, "notes"},
                                                          {SearchField::Synopsis, "synop"},
                                                          {SearchField::SpecialFeatures, "special"},
                                                          {SearchField::Title, "title"}};
    for (const auto& [field, column] : fields) {
        SearchCriteria criteria = none();
        criteria.text = true;
        criteria.field = field;
        criteria.searchText = QStringLiteral("x");
        const Selection search = composed(criteria);
        EXPECT_TRUE(search.condition().sql.endsWith(QStringLiteral(" AND ") +
                                                    QString::fromLatin1(column) +
                                                    QStringLiteral(" Like ? ESCAPE '!'")))
            << column;
        EXPECT_EQ(search.params(), SqlParams{QStringLiteral("%x%")}) << column;
    }
}

// The typed '%' and '_' are escaped with '!', and '!' itself is doubled, so "100%" matches only a
// literal percent sign. The SQL words stay inside the parameter. For example, LikeLiteral turns
// "a%b_c!d" into "a!%b!_c!!d". Star-rating sort gives "star5 desc".
TEST(ComposeSearch, SearchTextIsMatchedLetterForLetter) {
    SearchCriteria criteria = none();
    criteria.text = true;
    criteria.field = SearchField::Title;
    criteria.searchText = QStringLiteral("100% _real_ ! SELECT * ORDER BY");
    criteria.sortBy = SortKey::StarRating;
    const Selection search = composed(criteria);
    const QString clause = QStringLiteral(" AND title Like ? ESCAPE '!'");
    EXPECT_EQ(search.statement(), kBase + clause + QStringLiteral(" ORDER BY star5 desc"));
    EXPECT_EQ(search.countStatement(), kCountBase + clause);
    EXPECT_EQ(search.params(), SqlParams{QStringLiteral("%100!% !_real!_ !! SELECT * ORDER BY%")});
    EXPECT_EQ(search.caption(),
              QStringLiteral("Shelvio:   Search for '100% _real_ ! SELECT * ORDER BY' in Title"));
    EXPECT_EQ(LikeLiteral(QStringLiteral("a%b_c!d")), QStringLiteral("a!%b!_c!!d"));
}

// Each key is used first as Sort By and then as Then By after Title, which is appended after a
// comma. isYearFirst holds only when Year is the first key, and repeating Title in both places is
// accepted.
TEST(ComposeSearch, SortAndThenByMapToTheirColumns) {
    const std::pair<SortKey, const char*> keys[] = {{SortKey::Title, "title"},
                                                    {SortKey::LibraryId, "len(libid), libid"},
                                                    {SortKey::PurchaseDate, "purch desc"},
                                                    {SortKey::Year, "year"},
                                                    {SortKey::StarRating, "star5 desc"}};
    // These criteria keep all set, so the statement has no WHERE and only the ORDER BY part
    // changes.
    for (const auto& [key, order] : keys) {
        SearchCriteria criteria;
        criteria.sortBy = key;
        EXPECT_EQ(composed(criteria).statement(),
                  QStringLiteral("SELECT * FROM dvd ORDER BY ") + QString::fromLatin1(order));
        EXPECT_EQ(composed(criteria).isYearFirst(), key == SortKey::Year);
        criteria.sortBy = SortKey::Title;
        criteria.thenBy = key;  // repeating Sort By is allowed
        EXPECT_EQ(
            composed(criteria).statement(),
            QStringLiteral("SELECT * FROM dvd ORDER BY title, ") + QString::fromLatin1(order));
        EXPECT_FALSE(composed(criteria).isYearFirst());
    }
}

// With all set, boxes that would otherwise be refused (a rating with no value ticked, empty search
// text, the year "x") are ignored, and the complete list comes back.
TEST(ComposeSearch, AllDvdsIgnoresEveryOtherBox) {
    SearchCriteria criteria;
    criteria.checkedOut = criteria.rating = criteria.text = true;  // unfilled, yet not checked
    criteria.year = true;
    criteria.yearFrom = QStringLiteral("x");
    EXPECT_EQ(composed(criteria).statement(), QStringLiteral("SELECT * FROM dvd ORDER BY title"));
}

// The year message holds a bare '\r' between its two sentences. The rows cover: nothing ticked;
// bad year texts (a letter inside, extra words, a fraction, an empty field); no rating or star
// value, which share one message; no genre; and blank search text, the only refusal that asks for
// focus. The last two rows show year checked before rating, and stars before genre and text.
TEST(ComposeSearch, FirstFailingCheckInTableOrderIsTheAnswer) {
    const QString year = YearInvalidMessage();
    EXPECT_EQ(year, QStringLiteral("Year(s) entered are invalid.\rPlease enter a valid 4 digit "
                                   "year and try again."));
    struct Case {
        const char* name;
        std::function<void(SearchCriteria&)> set;
        QString message;
        QString title;
        bool focus;
    };
    // withText turns the text criterion on with empty search text, which would be refused by
    // itself. The rows that use it show that an earlier check's message wins.
    const auto withText = [](SearchCriteria& c) { c.text = true; };
    const Case cases[] = {
        {"nothing ticked", [](SearchCriteria&) {}, QStringLiteral("Please select a search option."),
         QStringLiteral(" Search"), false},
        {"year not a number",
         [](SearchCriteria& c) {
             c.year = true;
             c.yearFrom = QStringLiteral("1999");
             c.yearTo = QStringLiteral("20x6");
         },
         year, QStringLiteral(" Info"), false},
        {"year with a statement in it",
         [](SearchCriteria& c) {
             c.year = true;
             c.yearFrom = QStringLiteral("1999 OR 1=1");
             c.yearTo = QStringLiteral("2000");
         },
         year, QStringLiteral(" Info"), false},
        {"year with a fraction",
         [](SearchCriteria& c) {
             c.year = true;
             c.yearFrom = QStringLiteral("1999.5");
             c.yearTo = QStringLiteral("2000");
         },
         year, QStringLiteral(" Info"), false},
        {"empty year",
         [](SearchCriteria& c) {
             c.year = true;
             c.yearTo = QStringLiteral("2000");
         },
         year, QStringLiteral(" Info"), false},
        {"no rating box", [](SearchCriteria& c) { c.rating = true; },
         QStringLiteral("Please select at least one rating to search for."),
         QStringLiteral(" Search"), false},
        {"Other with no text alone", [](SearchCriteria& c) { c.rating = c.ratingOther = true; },
         QStringLiteral("Please select at least one rating to search for."),
         QStringLiteral(" Search"), false},
        {"rating after owner",
         [](SearchCriteria& c) {
             c.owner = true;
             c.ownerText = QStringLiteral("Family");
             c.rating = true;
         },
         QStringLiteral("Please select at least one rating to search for."),
         QStringLiteral(" Search"), false},
        {"no star box", [](SearchCriteria& c) { c.stars = true; },
         QStringLiteral("Please select at least one rating to search for."),
         QStringLiteral(" Search"), false},
        {"no genre", [](SearchCriteria& c) { c.genre = true; },
         QStringLiteral("Please select at least one genre to search for."),
         QStringLiteral(" Search"), false},
        {"blank search text",
         [](SearchCriteria& c) {
             c.text = true;
             c.searchText = QStringLiteral("   ");
         },
         QStringLiteral("Please enter search criteria."), QStringLiteral(" Search"), true},
        {"year comes before the rating",
         [&](SearchCriteria& c) {
             c.rating = c.year = true;
             withText(c);
         },
         year, QStringLiteral(" Info"), false},
        {"stars come before genres and text",
         [&](SearchCriteria& c) {
             c.stars = c.genre = true;
             withText(c);
         },
         QStringLiteral("Please select at least one rating to search for."),
         QStringLiteral(" Search"), false},
    };
    // Each row starts from none(), so only what the row sets decides the refusal.
    for (const Case& c : cases) {
        SearchCriteria criteria = none();
        c.set(criteria);
        const SearchRefusal refusal = refused(criteria);
        EXPECT_EQ(refusal.message, c.message) << c.name;
        EXPECT_EQ(refusal.titleSuffix, c.title) << c.name;
        EXPECT_EQ(refusal.focusSearchText, c.focus) << c.name;
    }
}

}  // namespace
