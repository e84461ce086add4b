/*
 * Turns a disc title into the index's search query, sorts a stored trailer into none, web address
 * or file, vets a local trailer file, and reads the index and trailer pages. Page reading runs in
 * levels: TrailerSearchForm fills the index's search, TrailerPageLinks lists the result page's
 * trailer pages, and PlayerEntries keeps a trailer page's player links, with IsPlayerLink choosing
 * them and PlayerEntry rewriting each address and text by site. PlayerUrl then decides what may be
 * opened. A link address with a scheme must use http or https. One without a scheme takes the
 * scheme of the configured site it starts with, or else whatever the https probe answers. No state
 * is shared apart from function-local static markers and patterns.
 */
#include "trailers/trailerrules.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace trailers {

namespace {

// A site's domain as links are matched against it; a site left blank names no link.
bool HoldsDomain(const QString& address, const TrailerSite& site) {
    const QString domain = site.domain();
    // The match is case-sensitive, so a link holding "VideoDetective.com" does not match a domain
    // kept as "videodetective.com".
    return !domain.isEmpty() && address.contains(domain);
}

// The list text the index and Total eClips players are known by: the link text from its fourth
// character up to the first carriage return from its fifth character on (or to its end).
QString PlayerLinkTitle(const QString& linkText) {
    // For "1. Alien\rx" the carriage return is found at 8, so the title is mid(3, 5), "Alien".
    // Without a carriage return the title is everything from index 3 on.
    const qsizetype lineEnd = linkText.indexOf(u'\r', 4);
    return lineEnd < 0 ? linkText.mid(3) : linkText.mid(3, lineEnd - 3);
}

// Total eClips' player for a "trailers-screenplay-<clip id>-…" link; none when the link
// carries no clip id.
std::optional<QString> TotalEClipsPlayer(const QString& href, const TrailerSite& site) {
    static const QString marker = QStringLiteral("screenplay-");
    const qsizetype markerAt = href.indexOf(marker);
    if (markerAt < 0) return std::nullopt;
    const qsizetype clipStart = markerAt + marker.size();
    // The search for the next hyphen starts two characters past the clip id's start, so a hyphen
    // at either of those two places stays in the id. For "screenplay-12345-x" the id is "12345".
    const qsizetype clipEnd = href.indexOf(u'-', clipStart + 2);
    const QString clipId =
        clipEnd < 0 ? href.mid(clipStart) : href.mid(clipStart, clipEnd - clipStart);
    // The id is empty only when nothing follows the marker.
    if (clipId.isEmpty()) return std::nullopt;
    // host() drops the site's scheme, so the player address built here carries none.
    return site.host() + QStringLiteral("/player/player.aspx?custid=102&clipid=") + clipId +
           QStringLiteral("&bitrateid=10&playerid=33&formatid=2");
}

// Video Detective's preview page for a link that names the published clip; none otherwise.
std::optional<QString> VideoDetectivePlayer(const QString& href, const TrailerSite& site) {
    const qsizetype clipAt = href.indexOf(QLatin1StringView("PublishedID="));
    if (clipAt < 0) return std::nullopt;
    // mid keeps "PublishedID=" and everything after it, later query parameters included. Only the
    // host is lower-cased.
    return site.host().toLower() + QStringLiteral("/trailer-preview.asp?") + href.mid(clipAt);
}

// Total eClips and index-player links are not tested here. PlayerEntry's "trailers-screenplay" and
// "trailer/me" branches therefore act only on links that also pass one of these tests, such as
// "VIDEO_TITLE".
bool IsPlayerLink(const QString& href, const TrailerSites& sites) {
    return href.contains(QLatin1StringView("/wmp-")) || href.contains(QLatin1StringView("/rp-")) ||
           href.contains(QLatin1StringView("/qt-")) || HoldsDomain(href, sites.videoDetective) ||
           HoldsDomain(href, sites.trailerHost) || href.contains(QLatin1StringView("VIDEO_TITLE"));
}

ResultEntry PlayerEntry(const WebLink& link, const TrailerSites& sites) {
    const QString& href = link.href;
    // The entry starts as the link's own address with blank text. A branch replaces the address
    // only when it can build a player address, so a failed rewrite keeps the link's address.
    ResultEntry entry{href, QString()};

    static const QString indexPlayerMarker = QStringLiteral("trailer/me");
    if (HoldsDomain(href, sites.videoDetective)) {
        if (const auto player = VideoDetectivePlayer(href, sites.videoDetective))
            entry.address = *player;
        entry.text = QStringLiteral("WinMedia - ") + sites.videoDetective.domain();
    } else if (href.contains(QLatin1StringView("trailers-screenplay"))) {
        if (const auto player = TotalEClipsPlayer(href, sites.totalEClips)) entry.address = *player;
        entry.text = PlayerLinkTitle(link.text);
    } else if (const qsizetype markerAt = href.indexOf(indexPlayerMarker); markerAt >= 0) {
        entry.address = sites.index.url + QStringLiteral("/video/trailers/me") +
                        href.mid(markerAt + indexPlayerMarker.size()) +
                        QStringLiteral("player?bitrate=");
        entry.text = PlayerLinkTitle(link.text);
    }

    // The link kinds name the player program; each rule in turn, so the last that fits stands.
    if (href.contains(QLatin1StringView("/wmp-")))
        entry.text = QStringLiteral("WinMedia - ") + link.text;
    // A link holding both "/wmp-" and "/rp-" is shown as "Real - …", because the later rule
    // overwrites the earlier one.
    if (href.contains(QLatin1StringView("/rp-")))
        entry.text = QStringLiteral("Real - ") + link.text;
    if (href.contains(QLatin1StringView("/qt-")))
        entry.text = QStringLiteral("QuickTime - ") + link.text;
    // Here the text names the host's domain rather than the link text, and it overrides any
    // earlier program label.
    if (HoldsDomain(href, sites.trailerHost))
        entry.text = QStringLiteral("WinMedia - ") + sites.trailerHost.domain();
    // For example, a "VIDEO_TITLE" link that no rule above labelled keeps its own link text.
    if (entry.text.isEmpty()) entry.text = link.text;
    return entry;
}

// "scheme:rest" at the start of an address; "www.site.com:8080/x" and "localhost:8080" are a
// host and its port, not a scheme.
QString SchemeOf(const QString& address) {
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]*):"));
    static const QRegularExpression port(QStringLiteral("^[0-9]+(?:[/?#]|$)"));
    const QRegularExpressionMatch match = scheme.match(address);
    if (!match.hasMatch()) return {};
    const qsizetype restAt = match.capturedEnd(0);
    // Digits followed by '/', '?', '#' or the end are read as a port. In "mailto:123abc" the
    // digits run into a letter, so "mailto" stays a scheme.
    if (port.match(address.mid(restAt)).hasMatch()) return {};
    return match.captured(1);
}

// Whether a bare address is on the site: it starts with the site's host, up to a path, query
// or fragment.
bool NamesSite(const QString& bareAddress, const TrailerSite& site) {
    const QString host = site.host();
    if (host.isEmpty() || !bareAddress.startsWith(host, Qt::CaseInsensitive)) return false;
    if (bareAddress.size() == host.size()) return true;
    const QChar next = bareAddress.at(host.size());
    return next == u'/' || next == u'?' || next == u'#';
}

Error RefusedAddress(const QString& address) {
    return {kTrailerAddressRefusedError,
            QStringLiteral("Shelvio plays trailers from web addresses (http or https) only:\r\n") +
                address};
}

Error AddressWithoutSite(const QString& address) {
    return {kTrailerAddressRefusedError,
            QStringLiteral("The trailer address names no web site:\r\n") + address};
}

// The address as a web address the player may open, or the error that says why not.
Result<QUrl> WebUrl(const QString& text, const QString& shown) {
    const QUrl url(text, QUrl::TolerantMode);
    // An address with no authority, such as "http:/t", parses as valid but has no host.
    if (!url.isValid() || url.host().isEmpty()) return AddressWithoutSite(shown);
    const QString scheme = url.scheme();
    // This checks QUrl's own reading of the scheme, which it lower-cases.
    if (scheme != u"http" && scheme != u"https") return RefusedAddress(shown);
    return url;
}

}  // namespace

QString TrailerQuery(const QString& title) {
    // The articles step runs first. Then '&' becomes "and" with no spaces added ("A&B" gives
    // "AandB"), and every comma left is dropped.
    QString query = titlesearch::WithoutMovedArticles(title);
    query.replace(u'&', QStringLiteral("and"));
    query.remove(u',');
    return query;
}

StoredTrailerKind ClassifyStoredTrailer(const QString& stored) {
    const QString text = stored.trimmed().toUpper();
    if (text.isEmpty()) return StoredTrailerKind::None;
    // "trailers.com/x" counts as a web address, and "D:\clips\a.wmv" counts as a file.
    if (text.contains(QLatin1StringView(".COM")) || text.startsWith(QLatin1StringView("WWW")) ||
        text.startsWith(QLatin1StringView("HTT")))
        return StoredTrailerKind::WebAddress;
    return StoredTrailerKind::File;
}

Status CheckTrailerFile(const QString& path) {
    // The file a link leads to is the one the desktop would open.
    const QString target = path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
    if (target.isEmpty())
        return Error{kTrailerFileNotFoundError,
                     QStringLiteral("The trailer file could not be found:\r\n") + path};
    const QFileInfo file(target);
    const QFileDevice::Permissions anyoneRuns = QFileDevice::ExeOwner | QFileDevice::ExeUser |
                                                QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // Folders are refused, and so is a file with any execute bit set. The message quotes the path
    // as given, not the link's target.
    if (!file.isFile() || (file.permissions() & anyoneRuns)) {
        return Error{
            kTrailerFileRefusedError,
            QStringLiteral("Shelvio opens only video files as trailers, and will not open:\r\n") +
                path};
    }
    return {};
}

Result<WebForm> TrailerSearchForm(const WebDocument& index, const QString& query) {
    constexpr qsizetype searchForm = 3;
    QList<WebForm> forms = index.forms();
    // A page with four forms or more passes. With three or fewer there is no index 3, and the
    // error is returned.
    if (forms.size() <= searchForm) {
        return Error{kNoTrailerSearchFormError,
                     QStringLiteral("The trailer index page has no trailer search.")};
    }
    WebForm form = forms.at(searchForm);
    form.setValue(QStringLiteral("words"), query);
    return form;
}

bool IsAbortedSearchPage(const WebDocument& page) {
    const QString body = page.bodyInnerHtml();
    // Both texts are matched case-sensitively against the body's inner markup.
    return body.contains(QLatin1StringView("Search aborted.")) ||
           body.contains(QLatin1StringView("Cannot find server"));
}

QList<ResultEntry> TrailerPageLinks(const WebDocument& page) {
    QList<ResultEntry> entries;
    // Repeated links are not merged; each one becomes its own row.
    for (const WebLink& link : page.links()) {
        if (link.href.contains(QLatin1StringView("Trailers?")))
            entries.append({link.href, link.text});
    }
    return entries;
}

QList<ResultEntry> PlayerEntries(const WebDocument& page, const TrailerSites& sites) {
    QList<ResultEntry> entries;
    for (const WebLink& link : page.links()) {
        if (IsPlayerLink(link.href, sites)) entries.append(PlayerEntry(link, sites));
    }
    return entries;
}

bool IsTrailerHostAddress(const QString& address, const TrailerSites& sites) {
    return HoldsDomain(address, sites.trailerHost);
}

std::optional<QString> TrailerHostPlayer(const WebDocument& page) {
    for (const WebLink& link : page.links()) {
        if (link.href.contains(QLatin1StringView("trailers/")) &&
            link.href.contains(QLatin1StringView("bb.asx")))
            return StoredTrailerAddress(link.href);
    }
    return std::nullopt;
}

QString StoredTrailerAddress(const QString& address) {
    QString stored = address;
    stored.remove(QStringLiteral("http://"));
    return stored;
}

Result<QUrl> PlayerUrl(const QString& address, const TrailerSites& sites,
                       const HttpsProbe& answersOnHttps) {
    const QString text = address.trimmed();
    if (text.isEmpty())
        return Error{kTrailerAddressRefusedError,
                     QStringLiteral("There is no trailer address to play.")};

    const QString scheme = SchemeOf(text).toLower();
    if (!scheme.isEmpty()) {
        if (scheme != u"http" && scheme != u"https") return RefusedAddress(text);
        return WebUrl(text, text);
    }

    // Stored without a scheme: the one of the configured site it is on, else what the host
    // answers on.
    for (const TrailerSite* site :
         {&sites.index, &sites.videoDetective, &sites.totalEClips, &sites.trailerHost}) {
        // Sites are tried in the order index, Video Detective, Total eClips, further host. A site
        // whose url has no http or https scheme falls through to the next, and so on to the probe.
        if (!NamesSite(text, *site)) continue;
        const QString siteScheme = SchemeOf(site->url).toLower();
        if (siteScheme == u"http" || siteScheme == u"https")
            return WebUrl(siteScheme + QStringLiteral("://") + text, text);
    }
    const QUrl named(QStringLiteral("http://") + text, QUrl::TolerantMode);
    if (!named.isValid() || named.host().isEmpty()) return AddressWithoutSite(text);
    const QString host =
        named.port() < 0 ? named.host() : named.host() + u':' + QString::number(named.port());
    const QString chosen = answersOnHttps && answersOnHttps(host) ? QStringLiteral("https://")
                                                                  : QStringLiteral("http://");
    return WebUrl(chosen + text, text);
}

}  // namespace trailers
