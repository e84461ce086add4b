/*
 * Supplies the entry form's fixed choice lists and the text rules it applies to what the user
 * types: moving a leading article behind the title, reading and formatting prices in a locale's
 * currency, packing the checked genres into one "~"-joined value and splitting it again, and
 * building the message for invalid fields. Nothing here keeps state except the lists, each built
 * once on first use. ParsePrice decides both what PriceOnLeave reformats and what
 * InvalidEntryLines accepts as a price, so the two can never disagree. InvalidEntryLines produces
 * the lines that InvalidEntryMessage wraps.
 */
#include "editor/entryrules.h"

#include <cmath>

namespace entry {

// The empty first entry lets the form show no choice.
const QStringList& MediaEntries() {
    static const QStringList entries = {QString(), QStringLiteral("DVD"), QStringLiteral("HD DVD"),
                                        QStringLiteral("Blu-Ray")};
    return entries;
}

// "G " and "R " are stored with a trailing blank; RatingForDisplay removes it for showing.
const QStringList& RatingEntries() {
    static const QStringList entries = {QString(),
                                        QStringLiteral("G "),
                                        QStringLiteral("PG"),
                                        QStringLiteral("PG-13"),
                                        QStringLiteral("R "),
                                        QStringLiteral("NC-17"),
                                        QStringLiteral("NR")};
    return entries;
}

const QStringList& RatioEntries() {
    static const QStringList entries = {
        QStringLiteral("Widescreen (16x9)"),    QStringLiteral("Widescreen - 1.66:1"),
        QStringLiteral("Widescreen - 1.85:1"),  QStringLiteral("Widescreen - 2.35:1"),
        QStringLiteral("Widescreen - 2.40:1"),  QStringLiteral("Widescreen - 2.55:1"),
        QStringLiteral("Full Screen (4x3)"),    QStringLiteral("Wide (16x9) & Full"),
        QStringLiteral("Wide - 1.66:1 & Full"), QStringLiteral("Wide - 1.85:1 & Full"),
        QStringLiteral("Wide - 2.35:1 & Full"), QStringLiteral("Wide - 2.40:1 & Full"),
        QStringLiteral("Wide - 2.55:1 & Full")};
    return entries;
}

// "The Matrix" becomes "Matrix, The" and "A Few Good Men" becomes "Few Good Men, A"; only these
// two exact-case articles, each followed by a blank, move.
QString ApplyArticleRule(const QString& title) {
    const QString trimmed = title.trimmed();
    // Both tests look at the same trimmed text, so at most one article moves.
    if (trimmed.startsWith(QLatin1StringView("The ")))
        return (trimmed.mid(4) + QStringLiteral(", The")).trimmed();
    if (trimmed.startsWith(QLatin1StringView("A ")))
        return (trimmed.mid(2) + QStringLiteral(", A")).trimmed();
    return trimmed;
}

QString CutRatio(const QString& ratio) {
    return ratio.left(kRatioLength);
}

namespace {

std::optional<double> PlainNumber(const QString& text, const QLocale& locale) {
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The number inside a currency text: the symbol before or after it, a minus sign or
// parentheses for a negative amount ("($12.50)" in a United States locale).
std::optional<double> CurrencyNumber(QString text, const QLocale& locale) {
    bool negative = false;
    // Enclosing parentheses mark a negative amount; they are removed before the symbol is looked
    // for.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')'))) {
        negative = true;
        text = text.mid(1, text.size() - 2).trimmed();
    }
    const QString symbol = locale.currencySymbol();
    const QString minus = locale.negativeSign();
    if (!symbol.isEmpty()) {
        if (text.startsWith(symbol)) {
            text = text.mid(symbol.size()).trimmed();
        } else if (text.startsWith(minus + symbol)) {
            text = minus + text.mid(minus.size() + symbol.size()).trimmed();
        } else if (text.endsWith(symbol)) {
            text.chop(symbol.size());
            text = text.trimmed();
        }
    }
    if (negative && text.startsWith(minus)) return std::nullopt;  // "(-12)" is no amount
    const std::optional<double> value = PlainNumber(text, locale);
    if (!value) return std::nullopt;
    return negative ? -*value : *value;
}

}  // namespace

// A plain number is tried first, so "12.5" skips symbol stripping; blank text yields nothing,
// which callers must check for beforehand.
std::optional<double> ParsePrice(const QString& text, const QLocale& locale) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    if (const std::optional<double> plain = PlainNumber(trimmed, locale)) return plain;
    return CurrencyNumber(trimmed, locale);
}

QString CurrencyText(double amount, const QLocale& locale) {
    return locale.toCurrencyString(amount);
}

// "12.5" comes back in the locale's currency form; unreadable text is returned as typed, so
// InvalidEntryLines can still report it.
QString PriceOnLeave(const QString& text, const QLocale& locale) {
    const std::optional<double> amount = ParsePrice(text, locale);
    return amount ? CurrencyText(*amount, locale) : text;
}

// {"Action", "Comedy"} gives "~Action~Comedy"; no checked entries give "".
QString GenreListFrom(const QStringList& checkedEntries) {
    QString value;
    for (const QString& entry : checkedEntries) value += QLatin1Char('~') + entry;
    return value;
}

// "~Action~Comedy" splits into "", "Action" and "Comedy"; an empty value splits into one "",
// leaving an empty list.
QStringList GenresOf(const QString& genreValue) {
    QStringList pieces = genreValue.trimmed().split(QLatin1Char('~'));
    pieces.removeFirst();  // the empty text before the leading "~"
    return pieces;
}

QString RatingForDisplay(const QString& stored) {
    QString shown = stored;
    shown.remove(QLatin1Char(' '));
    return shown;
}

// Each failing field adds one indented line, in the order of the form; an empty list means
// everything passed.
QStringList InvalidEntryLines(const EntryCheck& check, const QLocale& locale) {
    QStringList lines;
    const auto fail = [&lines](const char* field) {
        lines << QStringLiteral("    -  ") + QLatin1StringView(field);
    };
    if (check.title.trimmed().isEmpty()) fail("Title");
    // The year is stored as a whole number: "1999.5" or "1,999" would only fail later.
    bool wholeYear = false;
    check.year.trimmed().toInt(&wholeYear);
    if (!wholeYear) fail("Year");
    if (check.rating.trimmed().isEmpty()) fail("Rating");
    if (!check.purchaseDateValid) fail("Purchase Date");
    if (check.owner.trimmed().isEmpty()) fail("Owner");
    // A blank price is allowed; only typed text must parse.
    if (!check.price.trimmed().isEmpty() && !ParsePrice(check.price, locale)) fail("Price");
    if (!check.hasCover) fail("Cover Image");
    if (!check.anyGenreChecked) fail("Genre");
    return lines;
}

// Lines are separated by "\r"; one failing field gives the heading, a blank line, its line, then
// the closing request.
QString InvalidEntryMessage(const QStringList& lines) {
    QString text = QStringLiteral("The following fields are invalid or blank:\r");
    for (const QString& line : lines) text += QLatin1Char('\r') + line;
    return text + QStringLiteral("\r\n\rPlease correct the above fields and try again.");
}

QString DuplicateTitleQuestion() {
    return QStringLiteral(
        "The Title entered already exists.\r\rWould you still like to Add this DVD?");
}

}  // namespace entry
