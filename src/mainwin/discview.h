#pragma once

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
// The quick filters of the one-disc view. Texts go into the statements quoted, and the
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
bool WrapsAtEnd(const QString& slideLoopSetting, bool slideShowRunning);
