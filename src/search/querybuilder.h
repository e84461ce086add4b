#pragma once

#include "mainwin/selection/selection.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <variant>

// The search window's criteria turned into the selection they choose, with the caption
// that names it.

// The entries of the fixed lists, in list order.
enum class TrailerChoice { With, Without };
enum class SearchField { ActorActress, Director, Notes, Synopsis, SpecialFeatures, Title };
enum class LikeMode { Like, NotLike };
// Sort By and Then By list the keys of a selection (SortKey) in their order.

QString TrailerChoiceText(TrailerChoice choice);  // "with", "without"
QString SearchFieldText(SearchField field);       // "Actor/Actress", …, "Title"
QString LikeModeText(LikeMode mode);              // "Like", "Not Like"
QString SortKeyText(SortKey key);                 // "Title", "Library ID", …

// Every input of the window: the criterion boxes and what their controls hold.
struct SearchCriteria {
    bool all = true;  // "All DVDs": every other box is ignored

    bool checkedOut = false;
    bool bestPicture = false;

    bool trailers = false;
    TrailerChoice trailerChoice = TrailerChoice::With;

    bool owner = false;
    QString ownerText;

    bool year = false;
    QString yearFrom, yearTo;  // as typed

    bool purchased = false;
    QDate purchasedFrom, purchasedTo;

    bool rating = false;
    bool ratingG = false, ratingPG = false, ratingPG13 = false, ratingR = false, ratingNC17 = false,
         ratingNR = false, ratingOther = false;
    QString otherRating;

    bool stars = false;
    std::array<bool, 6> starBoxes{};  // 0 … 5 stars

    bool genre = false;
    QStringList genres;  // the ticked genres, in list order

    bool text = false;
    SearchField field = SearchField::ActorActress;
    LikeMode likeMode = LikeMode::Like;
    QString searchText;

    SortKey sortBy = SortKey::Title;
    std::optional<SortKey> thenBy;  // nothing: the empty entry
};

// Why the criteria cannot be searched for: the message, the word its box title adds to the
// program's name (" Search" or " Info"), and whether the search text box takes the focus.
struct SearchRefusal {
    QString message;
    QString titleSuffix;
    bool focusSearchText = false;
};

using SearchComposition = std::variant<Selection, SearchRefusal>;

// The criteria are checked and added in table order; the first failing check is the answer.
// What the user typed or picked is bound to the selection's condition, never written into
// it.
SearchComposition ComposeSearch(const SearchCriteria& criteria);

// The messages of the window.
inline constexpr QLatin1StringView kSearchTitleSuffix{" Search"};
inline constexpr QLatin1StringView kInfoTitleSuffix{" Info"};
inline constexpr QLatin1StringView kNoDiscsFoundMessage{
    "There were no DVDs found matching the criteria you specified."};
QString YearInvalidMessage();
inline constexpr QLatin1StringView kSelectRatingMessage{
    "Please select at least one rating to search for."};
inline constexpr QLatin1StringView kSelectGenreMessage{
    "Please select at least one genre to search for."};
inline constexpr QLatin1StringView kEnterCriteriaMessage{"Please enter search criteria."};
inline constexpr QLatin1StringView kSelectOptionMessage{"Please select a search option."};
