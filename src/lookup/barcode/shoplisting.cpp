/*
 * Reads a shop listing title into a title, a bracketed year and a media type using regular
 * expressions. Each pattern is built once, as a function-local static. ReadShopListing takes the
 * media from the listing, else from the category, and then walks the innermost brackets. A bracket
 * holding only packaging words, fillers and at most one year is dropped, and its year is kept; any
 * other bracket stays. Packaging words are then removed everywhere, Tidy mends the separators left
 * behind, a trailing " by <studio>" is cut, and Tidy runs again.
 */
#include "lookup/barcode/shoplisting.h"

#include <QRegularExpression>

namespace barcode {

namespace {

// Longer listings are cut: no shop title comes near this.
constexpr qsizetype kListingLimit = 500;

constexpr auto kCaseless = QRegularExpression::CaseInsensitiveOption;

// Words that name the packaging, each a whole word of the listing.
const QRegularExpression& PackagingWords() {
    // The lookbehind and lookahead on word characters and apostrophes make each alternative match
    // only as a whole word, so "import" inside "imported" stays. The edition branch takes an
    // optional ordinal and any run of edition words, so "25th Anniversary Special Edition" goes as
    // one match.
    static const QRegularExpression words(
        QStringLiteral(
            R"((?<![\w'’])(?:)"
            // editions, with the words that lead up to "Edition"
            R"((?:\d+(?:st|nd|rd|th)\s+)?(?:(?:special|collector['’]?s|limited|deluxe|ultimate|)"
            R"(anniversary|extended|unrated|widescreen|full[- ]?screen|)"
            R"((?:single|two|three|four|\d+)[- ]?discs?|steelbook|remastered|theatrical|)"
            R"(definitive|platinum|diamond|premium)\s+)*edition)"
            R"(|(?:single|two|three|four|\d+)[- ]?discs?(?:\s+set)?)"
            R"(|combo(?:\s+pack)?|import)"
            // media
            R"(|4k(?:\s+ultra\s+hd)?|ultra\s+hd|uhd)"
            R"(|blu-?ray(?:\s+3d|\s+discs?)?)"
            R"(|hd[- ]?dvd|dvds?)"
            R"(|digital(?:\s+(?:copy|hd|code|download))?|ultraviolet)"
            // picture and cut
            R"(|wide\s?screen|full[- ]?screen|pan\s*(?:&|and)\s*scan)"
            R"(|steelbook|director['’]?s\s+cut|extended\s+cut|unrated)"
            // regions
            R"(|region\s+(?:[1-8abc]|free)|region[- ]free|multi[- ]?region|ntsc|bilingual)"
            R"()(?![\w'’]))"),
        kCaseless);
    return words;
}

// What is left of a bracket that only listed packaging: separators and joining words.
const QRegularExpression& Fillers() {
    // The pattern is anchored at both ends and repeated with *, so it also matches the empty
    // string: a bracket emptied of packaging words counts as packaging.
    static const QRegularExpression fillers(
        QStringLiteral(R"(^(?:[\s\-–—+/,;:&|.]|\b(?:and|with|plus|includes?|w)\b)*$)"), kCaseless);
    return fillers;
}

// A bracketed group with nothing bracketed inside it.
const QRegularExpression& Bracket() {
    // The inside excludes every bracket character, so only innermost groups match. In "(A (B))"
    // only "(B)" matches. Capture 1 holds a round bracket's inside and capture 2 a square one's.
    static const QRegularExpression bracket(QStringLiteral(R"(\(([^()\[\]]*)\)|\[([^()\[\]]*)\])"));
    return bracket;
}

// A studio named after a closing " by ": the name holds one of these words.
const QRegularExpression& StudioTail() {
    static const QRegularExpression tail(
        QStringLiteral(R"(\s+by\s+(?=[^()\[\]]*\b(?:warner|universal|paramount|sony|columbia|)"
                       R"(tristar|disney|buena\s+vista|touchstone|fox|mgm|lionsgate|lions\s+gate|)"
                       R"(new\s+line|dreamworks|miramax|criterion|anchor\s+bay|shout|kino|hbo|)"
                       R"(studios?|pictures|entertainment|video|films?|media|distribution|)"
                       R"(releasing|home)\b)[^()\[\]]*$)"),
        kCaseless);
    return tail;
}

// Four digits from 1900 to 2099 standing alone, so "500" or "12000" is no year.
const QRegularExpression& Year() {
    static const QRegularExpression year(QStringLiteral(R"(\b(?:19|20)\d\d\b)"));
    return year;
}

// Separators left dangling at either end, or doubled in the middle, once words are gone.
QString Tidy(QString text) {
    // Order matters here. Empty brackets go first. Simplifying to single spaces lets the doubled
    // pattern see runs like "A - - B", which becomes "A - B". Separators left at either end are
    // then cut.
    static const QRegularExpression emptyBrackets(QStringLiteral(R"(\(\s*\)|\[\s*\])"));
    static const QRegularExpression doubled(QStringLiteral(R"(\s[-–—+/|](?:\s+[-–—+/|])+\s)"));
    static const QRegularExpression ends(QStringLiteral(R"(^[\s\-–—+/,;:&|]+|[\s\-–—+/,;:&|]+$)"));
    text.replace(emptyBrackets, QStringLiteral(" "));
    text = text.simplified();
    text.replace(doubled, QStringLiteral(" - "));
    text.replace(ends, QString());
    return text.simplified();
}

// The tests run in the order Blu-ray, HD DVD, DVD. "HD DVD" also matches the DVD pattern, and
// "Blu-ray + DVD" matches both, so the first test to succeed decides.
MediaType MediaNamed(const QString& text) {
    static const QRegularExpression bluRay(
        QStringLiteral(R"(\bblu-?ray\b|\b4k\b|\buhd\b|\bultra\s+hd\b)"), kCaseless);
    static const QRegularExpression hdDvd(QStringLiteral(R"(\bhd[- ]?dvd\b)"), kCaseless);
    static const QRegularExpression dvd(QStringLiteral(R"(\bdvds?\b)"), kCaseless);
    if (text.contains(bluRay)) return MediaType::BluRay;
    if (text.contains(hdDvd)) return MediaType::HdDvd;
    if (text.contains(dvd)) return MediaType::Dvd;
    return MediaType::Unknown;
}

}  // namespace

QString MediaEntry(MediaType media) {
    switch (media) {
        case MediaType::Dvd:
            return QStringLiteral("DVD");
        case MediaType::HdDvd:
            return QStringLiteral("HD DVD");
        case MediaType::BluRay:
            return QStringLiteral("Blu-Ray");
        case MediaType::Unknown:
            break;
    }
    return {};
}

// This compares against exactly what MediaEntry returns, so the two stay inverse. The comparison
// is case-sensitive, so "dvd" gives Unknown.
MediaType MediaOfEntry(const QString& entry) {
    for (const MediaType media : {MediaType::Dvd, MediaType::HdDvd, MediaType::BluRay})
        if (entry == MediaEntry(media)) return media;
    return MediaType::Unknown;
}

ShopListing ReadShopListing(const QString& listingTitle, const QString& category) {
    // Cutting to kListingLimit first means no pattern ever runs over an overlong text.
    const QString listing = listingTitle.left(kListingLimit).simplified();
    ShopListing read;
    read.media = MediaNamed(listing);
    // The category is consulted only when the title names no media.
    if (read.media == MediaType::Unknown) read.media = MediaNamed(category.left(kListingLimit));

    // Brackets first: a year is taken out, a bracket of packaging words goes whole.
    QString text;
    // from marks the first character of listing not yet copied into text, which rebuilds the
    // listing with each packaging bracket turned into a space.
    qsizetype from = 0;
    for (const QRegularExpressionMatch& bracket : Bracket().globalMatch(listing)) {
        text += listing.mid(from, bracket.capturedStart() - from);
        from = bracket.capturedEnd();
        const QString inside = bracket.hasCaptured(1) ? bracket.captured(1) : bracket.captured(2);
        // For example, "[Blu-ray]" leaves an empty rest, which Fillers accepts, so the bracket
        // goes. "(1999)" leaves "1999"; once the year is removed the rest is empty, so year is
        // 1999. "(500)" leaves "500", which is no year, so the bracket is kept.
        QString rest = QString(inside).remove(PackagingWords());
        const QRegularExpressionMatch year = Year().match(rest);
        // Only the first year is removed, so "(1999 2000)" still holds "2000", fails Fillers and
        // is kept whole with no year stored.
        if (year.hasMatch()) rest.remove(year.capturedStart(), year.capturedLength());
        if (rest.contains(Fillers())) {
            // When several brackets each hold a year, each overwrites the last, so the final such
            // bracket's year wins.
            if (year.hasMatch()) read.year = year.captured().toInt();
            // A space rather than nothing keeps the words on either side of the bracket apart.
            text += u' ';
        } else {
            text += bracket.captured(0);
        }
    }
    text += listing.mid(from);

    // This also strips packaging words inside brackets kept above, since it runs over the whole
    // rebuilt text.
    text.remove(PackagingWords());
    // Tidy runs first so that a bracket emptied above, such as what is left of "([DVD])", is gone
    // before the studio pattern looks for the end of the text; that pattern stops at any bracket
    // character.
    text = Tidy(text);
    // The match runs from the " by " to the end of the text. "The Matrix By Warner Home Video"
    // becomes "The Matrix", while "Stand by Me" keeps its "by" because "Me" holds no studio word.
    text.remove(StudioTail());
    read.title = Tidy(text);
    return read;
}

// No category is passed because the category only affects the media, so the title is the same one
// ReadShopListing gives.
QString CleanShopTitle(const QString& listing) {
    return ReadShopListing(listing).title;
}

}  // namespace barcode
