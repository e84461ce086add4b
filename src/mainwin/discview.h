#pragma once

#include "shell/result.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QVariant>

#include <optional>

// Rules of the main window that need no window: captions, quick filters, what a disc's
// fields turn into on screen, and the star rating.

inline constexpr QLatin1StringView kSameCaption{"Same"};
inline constexpr QLatin1StringView kKeepSelection{"N"};
inline constexpr QLatin1StringView kCaptionPrefix{"Shelvio:   "};
inline constexpr QLatin1StringView kCompleteListCaption{"Shelvio:   Complete List"};
inline constexpr QLatin1StringView kCompleteListSql{"SELECT * FROM dvd ORDER BY title"};

// The window caption for a selection of `count` discs: caption + "   (" + count + ")";
// with "Same", the present caption up to and including its first "(" keeps its text.
QString CaptionWithCount(const QString& caption, const QString& presentCaption, qint64 count);
// The caption text without the count that follows it.
QString CaptionText(const QString& windowCaption);

// A selection to open: its caption text and its statement.
struct QuickFilter {
    QString caption;
    QString sql;
};
// The quick filters of the one-disc view. Texts go into the statements quoted (and, where
// a filter looks for them inside a column, with their LIKE wildcards escaped), and the
// year only when it is a number.
std::optional<QuickFilter> YearFilter(const QString& year);
QuickFilter RatingFilter(const QString& rating);
QuickFilter RatioFilter(const QString& ratio);
QuickFilter DirectorFilter(const QString& director);
QuickFilter CastFilter(const QString& name);
QuickFilter AwardFilter();

// Widens a double-click selection in a list of entries separated by ", " to the whole
// entry: returns the new start and length.
std::pair<int, int> WidenToEntry(const QString& text, int start, int length);

// The award badge: whether the genre list holds an award, and its lines joined by CR.
bool HasAwardGenre(const QString& genreList);
QString AwardCaption(const QString& genreList);

// The check-out banner for a disc lent on `out` to `outTo`; empty when it is not lent.
QString CheckOutBanner(const QVariant& out, const QString& outTo,
                       const QLocale& locale = QLocale::system());

// The number of filled stars for a stored rating: the number when it is one, else 0.
int StoredStars(const QVariant& star5);
// The rating a click on star `index` (0-4) gives a disc rated `current`: index + 1,
// except that the first star clears a rating of 1.
int StarClickRating(int current, int index);

// The column the thumbnail tool tips show, from the Tip setting.
QString TipField(const QString& tipSetting);

// The text of the total value box: the sum in the locale's money format; nothing after
// the label when no disc has a price.
QString TotalValueText(const QVariant& sum, const QLocale& locale = QLocale::system());

// Whether moving past the last disc starts again at the first: always, except during a
// slide show that is not set to loop.
bool WrapsAtEnd(bool slideLoop, bool slideShowRunning);

// The additional information window.

// The genre list as the window shows it: trimmed, every "~" turned into ", ", and the
// first two characters (the separator before the first genre) dropped; "~Comedy~Drama"
// shows "Comedy, Drama". A list shorter than two characters cannot be shown (5).
Result<QString> GenreListText(const QString& genreList);
// The price trimmed and in the locale's money format; nothing when there is no price. A
// value that is not a number is shown as it is.
QString PriceText(const QVariant& price, const QLocale& locale = QLocale::system());
// Its quick filters. The purchase date only when the text is a month/day/year date;
// owner and genre go into the statements quoted, the genre's wildcards escaped.
std::optional<QuickFilter> PurchaseFilter(const QString& dateText);
QuickFilter OwnerFilter(const QString& owner);
QuickFilter GenreFilter(const QString& genre);

// The slide show.

inline constexpr QLatin1StringView kSlideSecondsMessage{
    "Please enter a valid number from 1 to 60."};
inline constexpr QLatin1StringView kSlideShortcutsTitle{" Slide Show Shortcuts"};
// The box that names the keys of a running show.
QString SlideShowShortcutsText();
// The milliseconds between slides for the seconds typed: a number that, taken to the
// nearest whole number (halves to the even one), lies from 1 to 60. Nothing otherwise.
std::optional<int> SlideIntervalMs(const QString& secondsText);
// The key code each step of the show passes to NextDVD: 39 (next cell) when SlideThumb is
// true, otherwise (false or not set) 34 (next page). Both are one disc in the one-disc view.
int SlideStepKey(std::optional<bool> slideThumb);
