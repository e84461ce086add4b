#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

// The entry form's rules that need no window: list entries, the title's article, the
// price and ratio texts, the genre list and the validation message.
namespace entry {

// cbMedia, cbRating and cbRatio, in list order ("G " and "R " keep their trailing blank).
const QStringList& MediaEntries();
const QStringList& RatingEntries();
const QStringList& RatioEntries();
inline constexpr int kRatioLength = 24;  // cbRatio is cut to this many characters

// The title as the box keeps it once it loses the focus: trimmed, and a leading "The " or
// "A " (exact case) moved to the end: "The Matrix" -> "Matrix, The". Empty stays empty.
QString ApplyArticleRule(const QString& title);

// The ratio text cut to kRatioLength characters.
QString CutRatio(const QString& ratio);

// A price as typed or as shown: a plain number ("12.5", "12,50" in a comma locale) or a
// number in the locale's currency format ("$12.50", "$1,234.00"). nullopt when it is
// neither.
std::optional<double> ParsePrice(const QString& text, const QLocale& locale = QLocale());
// An amount in the locale's currency format: 12.5 -> "$12.50" in a United States locale.
QString CurrencyText(double amount, const QLocale& locale = QLocale());
// The price box once it loses the focus: a numeric text rewritten as currency, any other
// text left as it is.
QString PriceOnLeave(const QString& text, const QLocale& locale = QLocale());

// The stored genre value for the checked entries, in list order: "~Action~Comedy"; ""
// when nothing is checked.
QString GenreListFrom(const QStringList& checkedEntries);
// The names a stored genre value carries: "~Action~Comedy" -> {"Action", "Comedy"}.
// The value is trimmed; the empty text before the leading "~" is not a name.
QStringList GenresOf(const QString& genreValue);

// The stored rating as the rating box shows it: every blank removed ("G " -> "G").
QString RatingForDisplay(const QString& stored);

// What the Add/Update click checks, in the order the message lists them.
struct EntryCheck {
    QString title, year, rating, owner, price;
    bool purchaseDateValid = true;
    bool hasCover = false;
    bool anyGenreChecked = false;
};
// The lines of the fields that fail, in order ("    -  Title", "    -  Year", …).
QStringList InvalidEntryLines(const EntryCheck& check, const QLocale& locale = QLocale());
// The information message listing those lines.
QString InvalidEntryMessage(const QStringList& lines);
// The duplicate-title question.
QString DuplicateTitleQuestion();

}  // namespace entry
