/*
 * Readers that take the entry form's fields from a parsed catalogue item page. Most of them search
 * the body markup or body text for fixed labels and markers, and cut the value at the next tag or
 * section label. The cast, directors and genres readers also go through the page's link list: they
 * keep the links whose address marks them as people or categories and whose text appears inside
 * the right section. Helpers in the anonymous namespace decode a few character references, find
 * where a section ends and map category names onto the form's genre names. Where a label is found
 * but its value cannot be cut out, the reader returns an Error with a fixed code.
 */
#include "lookup/titlepage.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace titlepage {

namespace {

// Fixed codes carried in the Error values: 5 when a value cannot be cut out, 91 when the synopsis
// column is missing from the next table.
constexpr int kInvalidArgument = 5;
constexpr int kObjectNotSet = 91;

Error InvalidArgument() {
    return Error{kInvalidArgument, QStringLiteral("Invalid procedure call or argument")};
}

// The markup's character references that the page writer uses, as the characters they stand
// for; one pass, so that a written-out "&amp;lt;" stays the text "&lt;".
QString PlainText(const QString& markup) {
    // Only these six references are turned into characters; any other reference, such as
    // "&eacute;", is copied as written.
    static const std::array<std::pair<QLatin1StringView, QLatin1StringView>, 6> kReferences{{
        {QLatin1StringView("&amp;"), QLatin1StringView("&")},
        {QLatin1StringView("&lt;"), QLatin1StringView("<")},
        {QLatin1StringView("&gt;"), QLatin1StringView(">")},
        {QLatin1StringView("&quot;"), QLatin1StringView("\"")},
        {QLatin1StringView("&#39;"), QLatin1StringView("'")},
        {QLatin1StringView("&nbsp;"), QLatin1StringView(" ")},
    }};
    QString out;
    out.reserve(markup.size());
    // The scan runs once from left to right and moves i past each replaced reference, so output
    // text is never scanned again: "&amp;lt;" gives "&" and then copies "lt;", which makes "&lt;".
    for (qsizetype i = 0; i < markup.size();) {
        bool replaced = false;
        if (markup.at(i) == u'&') {
            for (const auto& [reference, character] : kReferences) {
                if (QStringView(markup).mid(i).startsWith(reference)) {
                    out += character;
                    i += reference.size();
                    replaced = true;
                    break;
                }
            }
        }
        // An "&" that starts none of the references is copied like any other character.
        if (!replaced) out += markup.at(i++);
    }
    return out;
}

// The first of `markers` (in order of preference, not of position) found in `html` at or
// after `from`; -1 when none is.
qsizetype SectionEnd(const QString& html, qsizetype from,
                     std::initializer_list<QStringView> markers) {
    // Markers are tried in list order, so an earlier marker found far away wins over a later
    // marker found sooner.
    for (QStringView marker : markers) {
        const qsizetype at = html.indexOf(marker, from, Qt::CaseInsensitive);
        if (at >= 0) return at;
    }
    return -1;
}

// The names of the people's links that appear in the section opened by `startMarker`, each
// once, "Name, Name". A name that occurs in one already taken (the same person listed again,
// or a shorter name inside a longer one) is left out.
QString SectionNames(const WebDocument& page, const QString& html, QStringView startMarker,
                     std::initializer_list<QStringView> endMarkers) {
    // Letter case is ignored for the start marker, as it is for the end markers.
    qsizetype start = html.indexOf(startMarker, 0, Qt::CaseInsensitive);
    if (start < 0) return {};
    // When no end marker follows the start, the section cannot be bounded, and no names are given.
    qsizetype end = SectionEnd(html, start, endMarkers);
    if (end < 0) return {};
    QString names;
    for (const WebLink& link : page.links()) {
        // Only links whose address holds "v4_list_cast" count as people. Cast and directors use
        // the same filter, and the section bounds decide which list a link falls into.
        if (!link.href.contains(u"v4_list_cast", Qt::CaseInsensitive)) continue;
        // A link without text (a photograph) names nobody.
        if (link.text.trimmed().isEmpty()) continue;
        // A name counts only where its text is followed directly by a closing tag. The search
        // starts just after the previous name that was taken.
        const qsizetype at =
            html.indexOf(link.text + QStringLiteral("</"), start, Qt::CaseInsensitive);
        // names.contains is a substring test on the joined text, so "Ann" is skipped once "Anne
        // Lee" is in. A name that occurs only after the section end is dropped.
        if (at < 0 || end < 0 || at >= end || names.contains(link.text)) continue;
        // Later links are looked for only after this name. So with links in the order B, A, where
        // A comes first on the page, A's search starts past B and misses A.
        start = at + 1;
        end = SectionEnd(html, start, endMarkers);
        names += link.text + QStringLiteral(", ");
    }
    // Drops the trailing ", ". On an empty string chop does nothing, so a section with no names
    // gives "".
    names.chop(2);
    return names;
}

// Maps an upper-cased category to the form's genre name by exact match. A category that is not
// listed, such as "WESTERN", passes through unchanged and checks a form entry only if one has that
// spelling.
QString GenreFor(const QString& category) {
    static const std::array<std::pair<QLatin1StringView, QLatin1StringView>, 21> kGenres{{
        {QLatin1StringView("ANIMATION"), QLatin1StringView("ANIMATION")},
        {QLatin1StringView("ANIMATED ANIMALS"), QLatin1StringView("ANIMATION")},
        {QLatin1StringView("ANIMATED FEATURE FILMS"), QLatin1StringView("ANIMATION")},
        {QLatin1StringView("ANIME"), QLatin1StringView("ANIME")},
        {QLatin1StringView("ACTION"), QLatin1StringView("ACTION")},
        {QLatin1StringView("ADVENTURE"), QLatin1StringView("ACTION")},
        {QLatin1StringView("COMEDY"), QLatin1StringView("COMEDY")},
        {QLatin1StringView("SLAPSTICK"), QLatin1StringView("COMEDY")},
        {QLatin1StringView("DRAMA"), QLatin1StringView("DRAMA")},
        // Spelt as the list has always had it: "ROMANCE" is not in it and so stays itself.
        {QLatin1StringView("ROMAMNCE"), QLatin1StringView("DRAMA")},
        {QLatin1StringView("FAMILY"), QLatin1StringView("FAMILY")},
        {QLatin1StringView("FOREIGN"), QLatin1StringView("FOREIGN")},
        {QLatin1StringView("HORROR"), QLatin1StringView("HORROR")},
        {QLatin1StringView("ZOMBIES"), QLatin1StringView("HORROR")},
        {QLatin1StringView("VAMPIRES"), QLatin1StringView("HORROR")},
        {QLatin1StringView("WEREWOLVES"), QLatin1StringView("HORROR")},
        {QLatin1StringView("MUSIC"), QLatin1StringView("MUSIC")},
        {QLatin1StringView("SCIENCE"), QLatin1StringView("SCI-FI")},
        {QLatin1StringView("SCIENCE FICTION"), QLatin1StringView("SCI-FI")},
        {QLatin1StringView("THRILLERS"), QLatin1StringView("SUSPENSE")},
        {QLatin1StringView("TELEVISION"), QLatin1StringView("TV")},
    }};
    for (const auto& [text, genre] : kGenres) {
        if (category == text) return genre;
    }
    return category;
}

}  // namespace

// Searches the markup, not the text, so the label must match the markup as written. For example,
// label "Length:" over "Length: 124 mins<br>" gives "124 mins".
Result<QString> PageValue(const WebDocument& page, const QString& label) {
    const QString html = page.bodyInnerHtml();
    const qsizetype at = html.indexOf(label, 0, Qt::CaseInsensitive);
    if (at < 0) return QString();
    const qsizetype from = at + label.size();
    const qsizetype tag = html.indexOf(u'<', from);
    // A label that is found with no tag after it gives an error rather than the rest of the page.
    if (tag < 0) return InvalidArgument();
    return PlainText(html.mid(from, tag - from)).trimmed();
}

// Replaces every occurrence, case-sensitively; "MINS" stays as it is.
QString RunTimeText(const QString& length) {
    QString text = length;
    return text.replace(QStringLiteral("mins"), QStringLiteral("min."));
}

Result<People> ReadCastAndDirectors(const WebDocument& page) {
    const QString html = page.bodyInnerHtml();
    People people;
    // The cast ends at Writers, Producers, Directors or Artists, whichever is found first in that
    // order of preference. The directors end at Artists, or else at Browse.
    people.cast = SectionNames(
        page, html, u"<b>Actors:</b>",
        {u"<b>Writers:</b>", u"<b>Producers:</b>", u"<b>Directors:</b>", u"<b>Artists:</b>"});
    people.directors =
        SectionNames(page, html, u"<b>Directors:</b>", {u"<b>Artists:</b>", u"<b>Browse</b>"});
    // Always a value: a missing section gives "" for that list, never an error.
    return people;
}

QString ReadAspectRatio(const WebDocument& page) {
    // The plain "Widescreen" entry comes first, so that any more specific ratio matched later in
    // the loop overwrites it.
    static const std::array<std::pair<QLatin1StringView, QLatin1StringView>, 6> kRatios{{
        {QLatin1StringView("Widescreen"), QLatin1StringView("Widescreen (16x9)")},
        {QLatin1StringView("Widescreen 1.66:1"), QLatin1StringView("Widescreen - 1.66:1")},
        {QLatin1StringView("Widescreen 1.85:1"), QLatin1StringView("Widescreen - 1.85:1")},
        {QLatin1StringView("Widescreen 2.35:1"), QLatin1StringView("Widescreen - 2.35:1")},
        {QLatin1StringView("Widescreen 2.40:1"), QLatin1StringView("Widescreen - 2.40:1")},
        {QLatin1StringView("Widescreen 2.55:1"), QLatin1StringView("Widescreen - 2.55:1")},
    }};
    const QString html = page.bodyInnerHtml();
    // The label match is case-sensitive. Everything from the label to the end of the page is
    // searched, so a format text anywhere below the label counts.
    const qsizetype video = html.indexOf(u">Video:<");
    if (video < 0) return {};
    const QStringView rest = QStringView(html).mid(video);
    QString ratio;
    // Every format the page lists is tried; the most specific one, last in the list, wins.
    for (const auto& [text, entry] : kRatios) {
        // A page that lists both 1.85:1 and 2.35:1 gives "Widescreen - 2.35:1", the later table
        // entry, whatever order the page uses.
        if (rest.contains(text, Qt::CaseInsensitive)) ratio = entry;
    }
    // "Widescreen - 2.35:1" together with the standard format becomes "Wide - 2.35:1 & Full", and
    // plain "Widescreen" becomes "Wide (16x9) & Full". The standard format alone gives "Full
    // Screen (4x3)".
    if (rest.contains(u"Standard 1.33:1", Qt::CaseInsensitive)) {
        if (ratio.startsWith(u'W')) {
            ratio.replace(QStringLiteral("Widescreen"), QStringLiteral("Wide"));
            ratio += u" & Full";
        } else {
            ratio = QStringLiteral("Full Screen (4x3)");
        }
    }
    // When no known format appears below the video label, the result is "".
    return ratio;
}

Result<QString> ReadFeatures(const WebDocument& page) {
    // Reads the visible text rather than the markup, so tags between the label and the list do not
    // matter. Both label searches are case-sensitive.
    const QString text = page.bodyInnerText();
    const qsizetype label = text.indexOf(u"Features:");
    if (label < 0) return QString();
    const qsizetype start = label + 13;
    // "Features Not Specified" anywhere after the label, even past the next section, gives "".
    if (text.indexOf(u"Features Not Specified", start) >= 0) return QString();
    // The features run up to Video, or else Audio, or else Subtitles: the order of preference
    // picks the label, not its position.
    qsizetype next = text.indexOf(u"Video:", start);
    if (next < 0) next = text.indexOf(u"Audio:", start);
    if (next < 0) next = text.indexOf(u"Subtitles:", start);
    if (next < 0) return QString();
    const qsizetype end = next - 2;
    // When the next label comes too soon to leave any text between, the reader returns the
    // invalid-argument error.
    if (end < start) return InvalidArgument();
    return text.mid(start, end - start).trimmed();
}

Result<QString> ReadSynopsis(const WebDocument& page) {
    // Walks every element in document order and looks only at tables. The first table that has a
    // cell whose trimmed text is exactly "Synopsis" fixes the column, and the next table supplies
    // the text.
    const QList<WebElement>& elements = page.all();
    qsizetype synopsisCell = -1;
    for (int i = 0; i < elements.size(); ++i) {
        if (elements.at(i).tagName.trimmed().toUpper() != u"TABLE") continue;
        const QStringList cells = page.cells(i);
        if (synopsisCell < 0) {
            for (qsizetype c = 0; c < cells.size(); ++c) {
                if (cells.at(c).trimmed() == u"Synopsis") {
                    synopsisCell = c;
                    break;
                }
            }
            // The heading's own table never supplies the text, even when it has more cells.
            continue;
        }
        // The text sits in the table after the heading's, in the heading's column.
        if (synopsisCell >= cells.size()) {
            // Returned when the next table is too short: for example, the heading is in cell 2 and
            // the next table has only two cells.
            return Error{kObjectNotSet,
                         QStringLiteral("Object variable or With block variable not set")};
        }
        return cells.at(synopsisCell).trimmed();
    }
    // No heading, or a heading in the last table, gives "".
    return QString();
}

// Keeps the form's list order and adds each entry at most once, whatever order or repeats the page
// has.
QStringList ReadGenres(const WebDocument& page, const QStringList& genreEntries) {
    const QString html = page.bodyInnerHtml();
    QList<bool> checked(genreEntries.size(), false);
    // Without a Browse heading no category link counts, and the result falls back to "Other" or to
    // nothing.
    const qsizetype browse = html.indexOf(u"<b>Browse</b>", 0, Qt::CaseInsensitive);
    if (browse >= 0) {
        for (const WebLink& link : page.links()) {
            if (!link.href.contains(u"v2_category.asp", Qt::CaseInsensitive)) continue;
            // A category link counts when its text appears anywhere after the Browse heading,
            // letter case ignored. The link itself need not sit there.
            if (html.indexOf(link.text, browse, Qt::CaseInsensitive) < 0) continue;
            // For example, "Zombies" becomes "HORROR" and checks a form entry "Horror", because
            // the entries are compared upper-cased.
            const QString genre = GenreFor(link.text.trimmed().toUpper());
            for (qsizetype i = 0; i < genreEntries.size(); ++i) {
                if (genreEntries.at(i).toUpper() == genre) checked[i] = true;
            }
        }
    }
    QStringList genres;
    for (qsizetype i = 0; i < genreEntries.size(); ++i) {
        if (checked.at(i)) genres.append(genreEntries.at(i));
    }
    // This test is exact and case-sensitive: an entry "other" does not give the fallback.
    if (genres.isEmpty() && genreEntries.contains(u"Other")) genres.append(QStringLiteral("Other"));
    return genres;
}

// For example, an address ending in "v4_item.asp?item_id=123" gives imageSiteUrl +
// "/gen/movies/123h.jpg". An address without "item_id=" gives an empty url.
QUrl CoverImageUrl(const QString& imageSiteUrl, const QString& itemAddress) {
    const qsizetype at = itemAddress.indexOf(u"item_id=");
    if (at < 0) return {};
    const QString itemId = itemAddress.mid(at + 8);
    return QUrl(imageSiteUrl + QStringLiteral("/gen/movies/") + itemId + QStringLiteral("h.jpg"),
                QUrl::TolerantMode);
}

}  // namespace titlepage
