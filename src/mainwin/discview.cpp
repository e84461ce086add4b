/*
 * Turns a disc's stored fields into the strings the main window and its additional information
 * window show, and builds the quick-filter Selections that list the discs sharing a shown value.
 * Every filter except AwardFilter goes through equalTo or containing, which put kCaptionPrefix
 * before the caption, bind the value as a statement parameter and sort by title; AwardFilter
 * writes its criterion as fixed SQL. The three caption helpers work as a set: CaptionWithCount
 * appends "   (n)", CaptionWithNewCount swaps the number, and CaptionText cuts the count back off.
 * None of the functions keeps state, so they may be called in any order.
 */
#include "mainwin/discview.h"

#include "shell/services.h"
#include "store/sqltext.h"

#include <cmath>

QString CaptionWithCount(const QString& caption, qint64 count) {
    return caption + QStringLiteral("   (") + QString::number(count) + QLatin1Char(')');
}

QString CaptionWithNewCount(const QString& presentCaption, qint64 count) {
    const qsizetype open = presentCaption.indexOf(QLatin1Char('('));
    // With no "(" the whole count suffix is added, so "Rated PG" with 3 becomes "Rated PG   (3)";
    // with one, everything after the first "(" is replaced, even a "(" that belongs to the caption
    // text.
    if (open < 0) return CaptionWithCount(presentCaption, count);
    return presentCaption.left(open + 1) + QString::number(count) + QLatin1Char(')');
}

QString CaptionText(const QString& windowCaption) {
    // Only three spaces followed by "(" mark the count, so "Search for 'X' as Director   (4)"
    // gives "Search for 'X' as Director", and a "(" inside the caption without those spaces stays.
    const qsizetype at = windowCaption.indexOf(QStringLiteral("   ("));
    return at < 0 ? windowCaption : windowCaption.left(at);
}

namespace {

// The discs whose column equals the value, by title.
Selection equalTo(const QString& caption, const QString& column, const QVariant& value) {
    // The value goes to the statement as a parameter with the type it arrives in: an int from
    // YearFilter, a QDate from PurchaseFilter, text from the others.
    return Selection(kCaptionPrefix + caption, {column + QStringLiteral(" = ?"), {value}},
                     {SortKey::Title});
}

// The discs whose column holds the value somewhere, by title; the value's own "%" and "_"
// stand for themselves.
Selection containing(const QString& caption, const QString& column, const QString& value) {
    // The escaped value sits between two "%" so it matches anywhere in the column;
    // LikeEscapeClause names the escape LikeLiteral applied.
    return Selection(kCaptionPrefix + caption,
                     {column + QStringLiteral(" LIKE ?") + LikeEscapeClause(),
                      {QLatin1Char('%') + LikeLiteral(value) + QLatin1Char('%')}},
                     {SortKey::Title});
}

}  // namespace

std::optional<Selection> YearFilter(const QString& year) {
    bool ok = false;
    const int number = year.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    // The caption keeps the text as typed while the bound value is the parsed number, so " 1999"
    // binds 1999; text such as "1999a" gives no filter at all.
    return equalTo(QStringLiteral("Released in ") + year, QStringLiteral("year"), number);
}

Selection RatingFilter(const QString& rating) {
    // The rating text is bound untrimmed and must equal the column exactly.
    return equalTo(QStringLiteral("Rated ") + rating, QStringLiteral("rating"), rating);
}

Selection RatioFilter(const QString& ratio) {
    return equalTo(QStringLiteral("Aspect Ratio ") + ratio, QStringLiteral("ratio"), ratio);
}

Selection DirectorFilter(const QString& director) {
    // The caption shows the name as typed; only the bound pattern is escaped.
    return containing(QStringLiteral("Search for '%1' as Director").arg(director),
                      QStringLiteral("director"), director);
}

Selection CastFilter(const QString& name) {
    return containing(QStringLiteral("Search for '%1' in Actor/Actress").arg(name),
                      QStringLiteral("stars"), name);
}

Selection AwardFilter() {
    // The criterion has no parameters, and unlike the other filters this one sorts by year.
    return Selection(kCaptionPrefix + QStringLiteral("Academy Award Winners"),
                     {QStringLiteral("genre LIKE '%Academy Award%'"), {}}, {SortKey::Year});
}

std::pair<int, int> WidenToEntry(const QString& text, int start, int length) {
    const int size = static_cast<int>(text.size());
    // Both clamps keep every later mid() inside the text, whatever the caller passed.
    start = std::clamp(start, 0, size);
    length = std::clamp(length, 0, size - start);
    const auto selected = [&] { return text.mid(start, length); };
    // A selection that already ends on the separator is first shortened so the rightward scan
    // reaches the comma that ends this entry. Example: in "Tom Hanks, Meg Ryan, Bill Pullman",
    // "Meg" (11, 3) grows right to "Meg Ryan," and loses the comma, grows left to ", Meg Ryan" and
    // loses ", ", giving (11, 8).
    if (selected().endsWith(QStringLiteral(", "))) length -= 2;
    if (selected().endsWith(QLatin1Char(','))) length -= 1;
    while (!selected().endsWith(QLatin1Char(',')) && start + length < size) ++length;
    if (selected().endsWith(QLatin1Char(','))) length -= 1;
    // For the first entry the scan stops at 0 with no ", " to skip, so "Tom" (0, 3) gives (0, 9).
    while (!selected().startsWith(QStringLiteral(", ")) && start > 0) {
        --start;
        ++length;
    }
    if (selected().startsWith(QStringLiteral(", "))) {
        start += 2;
        length -= 2;
    }
    // The lower bound keeps the returned length from going below zero.
    return {start, std::max(length, 0)};
}

bool HasAwardGenre(const QString& genreList) {
    // This test is case-sensitive, while the per-element tests in AwardCaption ignore case.
    return genreList.contains(QStringLiteral("Academy Award: "));
}

QString AwardCaption(const QString& genreList) {
    if (!HasAwardGenre(genreList)) return {};
    QString caption;
    // Example: "~Drama~Academy Award: Best Picture~Academy Award: Best Supporting Actor" gives
    // lines "Best Picture" and "Support Actor"; the empty and "Drama" elements add nothing.
    for (const QString& element : genreList.split(QLatin1Char('~'))) {
        QString line;
        // Both supporting cases come before the general "Academy Award: Best" test, which would
        // match them too.
        if (element.contains(QStringLiteral("Academy Award: Best Supporting Actress"),
                             Qt::CaseInsensitive))
            line = QStringLiteral("Support Actress");
        else if (element.contains(QStringLiteral("Academy Award: Best Supporting Actor"),
                                  Qt::CaseInsensitive))
            line = QStringLiteral("Support Actor");
        else if (element.contains(QStringLiteral("Academy Award: Best"), Qt::CaseInsensitive))
            line = QString(element).remove(QStringLiteral("Academy Award: "), Qt::CaseInsensitive);
        if (!line.isEmpty()) caption += QLatin1Char('\r') + line;
    }
    // Drops the "\r" put before the first line; with no award lines the result is empty.
    return caption.mid(1);
}

QString CheckOutBanner(const QVariant& out, const QString& outTo, const QLocale& locale) {
    // A null value or one that is blank after trimming means the disc is not lent, so no banner.
    if (out.isNull() || out.toString().trimmed().isEmpty()) return {};
    const QString date = out.typeId() == QMetaType::QDate
                             ? locale.toString(out.toDate(), QLocale::ShortFormat)
                             : out.toString().trimmed();
    return QStringLiteral("\n***CHECKED OUT***\n\nDate:  ") + date + QStringLiteral("\n\nTo:    ") +
           outTo;
}

int StoredStars(const QVariant& star5) {
    bool ok = false;
    // Text that is not a whole number gives 0; numbers are held to 0-5, so "7" fills 5 stars and
    // "-1" none.
    const int stars = star5.toString().trimmed().toInt(&ok);
    return ok ? std::clamp(stars, 0, 5) : 0;
}

int StarClickRating(int current, int index) {
    // Clicking the first star at rating 3 gives 1, clicking it again gives 0; index 4 always gives
    // 5.
    return index == 0 && current == 1 ? 0 : index + 1;
}

QString TipField(const QString& tipSetting) {
    static const std::pair<QLatin1StringView, QLatin1StringView> columns[] = {
        {QLatin1StringView("Actors"), QLatin1StringView("stars")},
        {QLatin1StringView("Aspect Ratio"), QLatin1StringView("ratio")},
        {QLatin1StringView("Director"), QLatin1StringView("director")},
        {QLatin1StringView("Genre"), QLatin1StringView("genre")},
        {QLatin1StringView("Library ID"), QLatin1StringView("libid")},
        {QLatin1StringView("Notes"), QLatin1StringView("notes")},
        {QLatin1StringView("Rating"), QLatin1StringView("rating")},
        {QLatin1StringView("Run Time"), QLatin1StringView("runtime")},
        {QLatin1StringView("Stars"), QLatin1StringView("star5")},
        {QLatin1StringView("Synopsis"), QLatin1StringView("synop")},
        {QLatin1StringView("Year"), QLatin1StringView("year")}};
    // The setting must match a tip name exactly, case included; any other or empty setting shows
    // the library ID.
    for (const auto& [tip, column] : columns)
        if (tipSetting == tip) return column;
    return QStringLiteral("libid");
}

QString TotalValueText(const QVariant& sum, const QLocale& locale) {
    QString money;
    if (!sum.isNull()) money = locale.toCurrencyString(sum.toDouble());
    return QStringLiteral("Total DVD Value:  ") + money + QStringLiteral("   ");
}

bool WrapsAtEnd(bool slideLoop, bool slideShowRunning) {
    // Loop on: always wraps; loop off: wraps only when no show is running.
    return slideLoop || !slideShowRunning;
}

Result<QString> GenreListText(const QString& genreList) {
    // Example: " ~Comedy~Drama " trims to "~Comedy~Drama", becomes ", Comedy, Drama", and drops
    // its first two characters.
    const QString shown = genreList.trimmed().replace(QLatin1Char('~'), QStringLiteral(", "));
    // An empty list fails here, while "~" alone becomes ", " and shows as empty text.
    if (shown.size() < 2) return Error{5, QStringLiteral("Invalid procedure call or argument")};
    return shown.mid(2);
}

QString PriceText(const QVariant& price, const QLocale& locale) {
    const QString text = price.toString().trimmed();
    if (price.isNull() || text.isEmpty()) return {};
    bool ok = false;
    const double amount = text.toDouble(&ok);
    return ok ? locale.toCurrencyString(amount) : text;
}

std::optional<Selection> PurchaseFilter(const QString& dateText) {
    // "M" and "d" take one or two digits, so "3/7/2004" and "03/07/2004" both parse; the caption
    // keeps the text as typed.
    const QDate date = QDate::fromString(dateText.trimmed(), QStringLiteral("M/d/yyyy"));
    if (!date.isValid()) return std::nullopt;
    return equalTo(QStringLiteral("Purchased on ") + dateText, QStringLiteral("purch"), date);
}

Selection OwnerFilter(const QString& owner) {
    return equalTo(QStringLiteral("Owned By ") + owner, QStringLiteral("owner"), owner);
}

Selection GenreFilter(const QString& genre) {
    return containing(QStringLiteral("Genres - ") + genre, QStringLiteral("genre"), genre);
}

QString SlideShowShortcutsText() {
    // Lines are separated by "\r", with 43 dashes under the heading.
    return QStringLiteral("Key         Function\r") + QString(43, QLatin1Char('-')) +
           QStringLiteral("\rEsc         Stop Slide Show.\rSpace     Pause/Resume Slide Show.");
}

std::optional<int> SlideIntervalMs(const QString& secondsText) {
    bool ok = false;
    const double seconds = secondsText.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(seconds)) return std::nullopt;
    // Halves go to the even number, as the whole-number conversion of the text always has.
    const double whole = std::nearbyint(seconds);
    // Example: "0.5" rounds to 0 and is refused, "0.6" rounds to 1 and is accepted, "60.5" rounds
    // to 60 and is accepted.
    if (whole < 1 || whole > 60) return std::nullopt;
    // The interval keeps the fraction the rounding test dropped: "0.6" gives 600 and "60.5" gives
    // 60500.
    return static_cast<int>(std::nearbyint(seconds * 1000));
}

int SlideStepKey(std::optional<bool> slideThumb) {
    return slideThumb.value_or(false) ? 39 : 34;
}
