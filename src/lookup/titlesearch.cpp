#include "lookup/titlesearch.h"

namespace titlesearch {

namespace {

bool IsHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// A value placed in the search address as it stands, except for the characters that would
// change the request itself: "&" would start another parameter, "#" would cut the rest off,
// "+" would reach the site as a blank, and a "%" that starts no escape would make the address
// parser escape every "%" (and so the "%20" blanks) a second time.
QString AddressValue(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'&') {
            out += u"%26";
        } else if (c == u'#') {
            out += u"%23";
        } else if (c == u'+') {
            out += u"%2B";
        } else if (c == u'%' && !(i + 2 < value.size() && IsHexDigit(value.at(i + 1)) &&
                                  IsHexDigit(value.at(i + 2)))) {
            out += u"%25";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

QString WithoutMovedArticles(const QString& title) {
    QString query = title;
    query.remove(QStringLiteral(", The"));
    query.remove(QStringLiteral(", A"));
    return query;
}

QString TitleQuery(const QString& title) {
    return WithoutMovedArticles(title).replace(u' ', QStringLiteral("%20"));
}

QString SectionCode(const QString& media) {
    if (media == u"DVD") return QStringLiteral("4");
    if (media == u"HD DVD") return QStringLiteral("68");
    if (media == u"Blu-Ray") return QStringLiteral("69");
    return media;
}

QUrl SearchPageUrl(const QString& siteUrl, const QString& query, const QString& code) {
    // Tolerant parsing keeps the query's own escapes ("%20") as they are.
    return QUrl(siteUrl + QStringLiteral("/Exec/v5_search_item.asp?string=") + AddressValue(query) +
                    QStringLiteral("&site_id=") + AddressValue(code),
                QUrl::TolerantMode);
}

QList<ResultEntry> MatchingResults(const WebDocument& page, const QString& query) {
    QString wanted = query;
    wanted.replace(QStringLiteral("%20"), QStringLiteral(" "));
    QList<ResultEntry> results;
    for (const WebLink& link : page.links()) {
        const bool isItem = link.href.contains(u"item_id=") && link.href.contains(u"v4_item.asp") &&
                            !link.href.contains(u"tab=");
        if (!isItem) continue;
        if (link.text.trimmed().isEmpty()) continue;
        if (!link.text.contains(wanted, Qt::CaseInsensitive)) continue;
        results.append({link.href, link.text});
    }
    return results;
}

QString TitleFromChosenResult(const QString& chosen) {
    const qsizetype bracket = chosen.indexOf(u'(');
    if (bracket < 0) return chosen;
    QString title = chosen.left(bracket).trimmed();
    if (title.startsWith(u"The ")) title = (title.mid(3) + QStringLiteral(", The")).trimmed();
    if (title.startsWith(u"A ")) title = (title.mid(1) + QStringLiteral(", A")).trimmed();
    return title;
}

}  // namespace titlesearch
