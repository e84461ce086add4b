/*
 * Turns the search form's criteria into either a Selection (a caption, a parameterised condition
 * and a sort order) or a SearchRefusal holding the message to show. ComposeSearch goes through the
 * criteria in a fixed order; each ticked one adds an " AND …" clause, its bound values and a
 * caption part to a Composer. The ratings, stars, genres and text helpers return a refusal when
 * their criterion is ticked but nothing in it is chosen, and the first refusal ends the search.
 * The caption names the single criterion, or reads "Multiple Criteria" once two have been added.
 */
#include "search/querybuilder.h"

#include "shell/services.h"
#include "store/sqltext.h"

#include <QLocale>

namespace {

const QString kCaptionPrefix = QStringLiteral("Shelvio:   ");
const QString kMultipleCriteria = QStringLiteral("Shelvio:   Multiple Criteria");
// A list of terms joined by " or " ends in one more; a caption list ends in ", ".
constexpr qsizetype kTermSeparatorLength = 4;
// Both lengths match what the loops append: " or " after each term is 4 characters, ", " after
// each caption entry is 2.
constexpr qsizetype kListSeparatorLength = 2;

// The year as a whole number; nothing when it is not one.
std::optional<qlonglong> wholeYear(const QString& typed) {
    // Allows one leading sign, then digits only, e.g. " 1999 " gives 1999 while "19a9" and
    // "1999.5" give nothing; a lone "+" passes the loop but fails toLongLong, as does a number too
    // large for qlonglong.
    const QString text = typed.trimmed();
    if (text.isEmpty()) return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool sign = i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'));
        if (!sign && !(c >= QLatin1Char('0') && c <= QLatin1Char('9'))) return std::nullopt;
    }
    bool ok = false;
    const qlonglong year = text.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return year;
}

QString columnOf(SearchField field) {
    switch (field) {
        case SearchField::ActorActress:
            return QStringLiteral("stars");
        case SearchField::Director:
            return QStringLiteral("director");
        case SearchField::Notes:
            return QStringLiteral("notes");
        case SearchField::Synopsis:
            return QStringLiteral("synop");
        case SearchField::SpecialFeatures:
            return QStringLiteral("special");
        case SearchField::Title:
            return QStringLiteral("title");
    }
    // Reached only for a value outside the enum's cases.
    return QStringLiteral("title");
}

std::vector<SortKey> orderOf(const SearchCriteria& criteria) {
    // The first sort key is always present; the second is appended only when chosen.
    std::vector<SortKey> order{criteria.sortBy};
    if (criteria.thenBy) order.push_back(*criteria.thenBy);
    return order;
}

// Drops the separator that follows the last entry of a list.
QString withoutLast(QString list, qsizetype separatorLength) {
    // Chopping an empty list leaves it empty; each caller here chops only after at least one
    // entry.
    list.chop(separatorLength);
    return list;
}

// The condition, its values and the caption as the ticked criteria add to them.
class Composer {
public:
    // Clauses and values are appended in call order, so each ? lines up with its value; e.g. a
    // first add of "Currently Out" sets the caption "Shelvio:   Currently Out", and any later add
    // replaces it with "Multiple Criteria".
    void add(const QString& clause, const SqlParams& params, const QString& caption) {
        m_where += clause;
        m_params += params;
        m_caption = ++m_count == 1 ? kCaptionPrefix + caption : kMultipleCriteria;
    }
    int count() const { return m_count; }
    // Every ticked criterion adds " AND …" to a condition that holds for every disc.
    BoundSql condition() const { return {QStringLiteral("id > 0 ") + m_where, m_params}; }
    const QString& caption() const { return m_caption; }

private:
    QString m_where;
    SqlParams m_params;
    QString m_caption;
    int m_count = 0;
};

// The refusal carries the message, the search window's title suffix, and whether focus returns to
// the search text box.
SearchRefusal searchRefusal(QLatin1StringView message, bool focusSearchText = false) {
    return {QString(message), QString(kSearchTitleSuffix), focusSearchText};
}

std::optional<SearchRefusal> addRatings(const SearchCriteria& c, Composer& composer) {
    const bool anyBox =
        c.ratingG || c.ratingPG || c.ratingPG13 || c.ratingR || c.ratingNC17 || c.ratingNR;
    // The Other box with typed text counts on its own; the Other box alone with empty text is
    // refused.
    if (!anyBox && !(c.ratingOther && !c.otherRating.isEmpty()))
        return searchRefusal(kSelectRatingMessage);
    struct Box {
        bool ticked;
        QString rating;
    };
    // Listed in the form's order, so the terms, values and caption follow it.
    const Box boxes[] = {
        {c.ratingG, QStringLiteral("G")},        {c.ratingPG, QStringLiteral("PG")},
        {c.ratingPG13, QStringLiteral("PG-13")}, {c.ratingR, QStringLiteral("R")},
        {c.ratingNC17, QStringLiteral("NC-17")}, {c.ratingNR, QStringLiteral("NR")},
        {c.ratingOther, c.otherRating}};
    QString terms, list;
    SqlParams ratings;
    // E.g. G and R ticked give " AND (rating = ? or rating = ?)", the values G and R, and the
    // caption "MPAA Ratings - G, R".
    for (const Box& box : boxes) {
        if (!box.ticked) continue;
        terms += QStringLiteral("rating = ? or ");
        ratings << box.rating;
        list += box.rating + QStringLiteral(", ");
    }
    composer.add(
        QStringLiteral(" AND (") + withoutLast(terms, kTermSeparatorLength) + QLatin1Char(')'),
        ratings, QStringLiteral("MPAA Ratings - ") + withoutLast(list, kListSeparatorLength));
    return std::nullopt;
}

std::optional<SearchRefusal> addStars(const SearchCriteria& c, Composer& composer) {
    QString terms, list;
    // The box's index is the star count, written into the SQL as an integer rather than bound;
    // e.g. boxes 0 and 3 give " AND (star5 = 0 or star5 = 3)" and "Star Ratings - 0, 3".
    for (int stars = 0; stars < static_cast<int>(c.starBoxes.size()); ++stars) {
        if (!c.starBoxes[static_cast<size_t>(stars)]) continue;
        terms += QStringLiteral("star5 = %1 or ").arg(stars);
        list += QStringLiteral("%1, ").arg(stars);
    }
    // Refused with the same message as an empty ratings choice.
    if (terms.isEmpty()) return searchRefusal(kSelectRatingMessage);
    composer.add(
        QStringLiteral(" AND (") + withoutLast(terms, kTermSeparatorLength) + QLatin1Char(')'), {},
        QStringLiteral("Star Ratings - ") + withoutLast(list, kListSeparatorLength));
    return std::nullopt;
}

std::optional<SearchRefusal> addGenres(const SearchCriteria& c, Composer& composer) {
    if (c.genres.isEmpty()) return searchRefusal(kSelectGenreMessage);
    QString terms, list;
    SqlParams patterns;
    for (const QString& genre : c.genres) {
        // "~" opens every entry of a disc's genre list; a genre's own % and _ match only
        // themselves.
        terms += QStringLiteral("genre LIKE ?") + LikeEscapeClause() + QStringLiteral(" or ");
        // Each pattern is "%~" plus the escaped genre plus "%", matching the genre at the start of
        // any entry of the disc's list.
        patterns << QStringLiteral("%~") + LikeLiteral(genre) + QLatin1Char('%');
        list += genre + QStringLiteral(", ");
    }
    composer.add(
        QStringLiteral(" AND (") + withoutLast(terms, kTermSeparatorLength) + QLatin1Char(')'),
        patterns, QStringLiteral("Genres - ") + withoutLast(list, kListSeparatorLength));
    return std::nullopt;
}

std::optional<SearchRefusal> addText(const SearchCriteria& c, Composer& composer) {
    // Text that is blank or only spaces is refused with focus on the search box; otherwise the
    // untrimmed text is used in both the pattern and the caption.
    if (c.searchText.trimmed().isEmpty()) return searchRefusal(kEnterCriteriaMessage, true);
    // The text is looked for as typed: its wildcards stand for themselves.
    const QString pattern = QStringLiteral("%") + LikeLiteral(c.searchText) + QStringLiteral("%");
    const bool notLike = c.likeMode == LikeMode::NotLike;
    // The column and the Like or Not Like words come from fixed mappings; only the pattern is
    // bound.
    composer.add(QStringLiteral(" AND ") + columnOf(c.field) + QLatin1Char(' ') +
                     LikeModeText(c.likeMode) + QStringLiteral(" ?") + LikeEscapeClause(),
                 {pattern},
                 QStringLiteral("Search for '") + c.searchText +
                     (notLike ? QStringLiteral("' not in ") : QStringLiteral("' in ")) +
                     SearchFieldText(c.field));
    return std::nullopt;
}

}  // namespace

QString TrailerChoiceText(TrailerChoice choice) {
    return choice == TrailerChoice::With ? QStringLiteral("with") : QStringLiteral("without");
}

QString SearchFieldText(SearchField field) {
    switch (field) {
        case SearchField::ActorActress:
            return QStringLiteral("Actor/Actress");
        case SearchField::Director:
            return QStringLiteral("Director");
        case SearchField::Notes:
            return QStringLiteral("Notes");
        case SearchField::Synopsis:
            return QStringLiteral("Synopsis");
        case SearchField::SpecialFeatures:
            return QStringLiteral("Special Features");
        case SearchField::Title:
            return QStringLiteral("Title");
    }
    // Reached only for a value outside the enum's cases.
    return {};
}

QString LikeModeText(LikeMode mode) {
    return mode == LikeMode::Like ? QStringLiteral("Like") : QStringLiteral("Not Like");
}

QString SortKeyText(SortKey key) {
    switch (key) {
        case SortKey::Title:
            return QStringLiteral("Title");
        case SortKey::LibraryId:
            return QStringLiteral("Library ID");
        case SortKey::PurchaseDate:
            return QStringLiteral("Purchase Date");
        case SortKey::Year:
            return QStringLiteral("Year");
        case SortKey::StarRating:
            return QStringLiteral("Star Rating");
    }
    return {};
}

QString YearInvalidMessage() {
    // The \r splits the message into two lines.
    return QStringLiteral(
        "Year(s) entered are invalid.\rPlease enter a valid 4 digit year and try again.");
}

SearchComposition ComposeSearch(const SearchCriteria& c) {
    // The complete list ignores every other criterion and has no condition, only the order.
    if (c.all) return Selection(QString(kCompleteListCaption), {}, orderOf(c));

    Composer composer;
    // The order of these checks fixes the order of the clauses and of their bound values.
    if (c.checkedOut)
        composer.add(QStringLiteral(" AND out IS NOT NULL"), {}, QStringLiteral("Currently Out"));
    if (c.bestPicture)
        composer.add(QStringLiteral(" AND genre LIKE '%Academy Award: Best Picture%'"), {},
                     QStringLiteral("Best Pictures"));
    if (c.trailers) {
        const bool with = c.trailerChoice == TrailerChoice::With;
        composer.add(with ? QStringLiteral(" AND trailer is not null AND trailer <> ''")
                          : QStringLiteral(" AND (trailer is null or trailer = '')"),
                     {},
                     QStringLiteral("DVDs ") + TrailerChoiceText(c.trailerChoice) +
                         QStringLiteral(" Trailers"));
    }
    // The owner text is bound exactly as typed.
    if (c.owner)
        composer.add(QStringLiteral(" AND owner = ?"), {c.ownerText},
                     QStringLiteral("Owned by ") + c.ownerText);
    if (c.year) {
        const std::optional<qlonglong> from = wholeYear(c.yearFrom);
        const std::optional<qlonglong> to = wholeYear(c.yearTo);
        // Both years must parse; this refusal uses the information title suffix and does not move
        // the focus.
        if (!from || !to) return SearchRefusal{YearInvalidMessage(), QString(kInfoTitleSuffix)};
        composer.add(
            QStringLiteral(" AND year BETWEEN ? AND ?"), {*from, *to},
            QStringLiteral("Released From ") + c.yearFrom + QStringLiteral(" To ") + c.yearTo);
    }
    if (c.purchased) {
        // The dates are bound as values; only the caption shows them in the default locale's short
        // format.
        const QLocale locale;
        composer.add(QStringLiteral(" AND purch BETWEEN ? AND ?"), {c.purchasedFrom, c.purchasedTo},
                     QStringLiteral("Purchased From ") +
                         locale.toString(c.purchasedFrom, QLocale::ShortFormat) +
                         QStringLiteral(" To ") +
                         locale.toString(c.purchasedTo, QLocale::ShortFormat));
    }
    if (c.rating)
        if (auto refusal = addRatings(c, composer)) return *refusal;
    if (c.stars)
        if (auto refusal = addStars(c, composer)) return *refusal;
    if (c.genre)
        if (auto refusal = addGenres(c, composer)) return *refusal;
    if (c.text)
        if (auto refusal = addText(c, composer)) return *refusal;
    // Nothing ticked at all is refused.
    if (composer.count() == 0) return searchRefusal(kSelectOptionMessage);
    return Selection(composer.caption(), composer.condition(), orderOf(c));
}
