#pragma once

#include "mainwin/selection/selection.h"
#include "shell/result.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QVariant>

#include <optional>

// Rules of the main window that need no window: captions, quick filters, what a disc's
// fields turn into on screen, and the star rating.

// The window caption for a selection of `count` discs: caption + "   (" + count + ")".
QString CaptionWithCount(const QString& caption, qint64 count);
// The present window caption with a new count: its text up to and including its first "("
// stays.
QString CaptionWithNewCount(const QString& presentCaption, qint64 count);
// The caption text without the count that follows it.
QString CaptionText(const QString& windowCaption);

// The quick filters of the one-disc view: the selections of the discs that share a shown
// value. The value is bound to the statement (where a filter looks for it inside a column,
// with its LIKE wildcards escaped), the year only when it is a number.
std::optional<Selection> YearFilter(const QString& year);
Selection RatingFilter(const QString& rating);
Selection RatioFilter(const QString& ratio);
Selection DirectorFilter(const QString& director);
Selection CastFilter(const QString& name);
Selection AwardFilter();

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
// Its quick filters. The purchase date only when the text is a month/day/year date; owner
// and genre are bound, the genre's wildcards escaped.
std::optional<Selection> PurchaseFilter(const QString& dateText);
Selection OwnerFilter(const QString& owner);
Selection GenreFilter(const QString& genre);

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
