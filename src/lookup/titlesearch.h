#pragma once

#include "lookup/webdocument.h"

#include <QList>
#include <QString>
#include <QUrl>

// The catalogue site's title search: the rules that need no window or network.

struct ResultEntry {
    QString address;  // blank: no result
    QString text;
};

namespace titlesearch {

// The title as the web sites are asked for it: every ", The" and every ", A" removed
// (case-sensitive), so "Matrix, The" is looked for as "Matrix".
QString WithoutMovedArticles(const QString& title);
// "Matrix, The" -> "Matrix"; "Lord of the Rings" -> "Lord%20of%20the%20Rings": every
// ", The" and ", A" removed and every blank made "%20" (case-sensitive).
QString TitleQuery(const QString& title);
// The site's section for a media entry: "DVD" 4, "HD DVD" 68, "Blu-Ray" 69; any other
// text is used as it stands.
QString SectionCode(const QString& media);
// siteUrl + "/Exec/v5_search_item.asp?string=" + query + "&site_id=" + code, kept as
// written (the query is already made for an address).
QUrl SearchPageUrl(const QString& siteUrl, const QString& query, const QString& code);
// The links of a result page that are catalogue items whose text holds the query (with
// "%20" as blanks, letter case ignored), in document order.
QList<ResultEntry> MatchingResults(const WebDocument& page, const QString& query);
// The entry form's title for a chosen result: the text before the first "(", trimmed, with
// a leading "The " or "A " moved to the end ("The Birds (Widescreen)" -> "Birds, The"); a
// text without "(" is taken whole.
QString TitleFromChosenResult(const QString& chosen);

}  // namespace titlesearch
