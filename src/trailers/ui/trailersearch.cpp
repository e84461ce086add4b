#include "trailers/ui/trailersearch.h"

#include "lookup/lookupsession.h"
#include "shell/services.h"
#include "trailers/trailerrules.h"
#include "trailers/trailersites.h"
#include "trailers/ui/trailerlistwindow.h"
#include "trailers/ui/trailerplayer.h"
#include "web/fetcher.h"

#include <QScopeGuard>

using namespace trailers;

namespace {

// The last search, so that searching the same title again shows its list at once. It is the
// trailer search's own: a title search for the same word never finds a trailer list.
struct LastTrailerSearch {
    QString query;               // "" when nothing is kept
    QList<ResultEntry> results;  // the last list shown
    TrailerListLevel level = TrailerListLevel::Titles;
    QString chosenTitle;  // the trailer page chosen last, the players' heading
};

LastTrailerSearch& lastSearch() {
    static LastTrailerSearch search;
    return search;
}

// How long the question whether a host answers on https may take.
constexpr std::chrono::milliseconds kHttpsProbeLimit{5000};

QString notFoundMessage() {
    return QStringLiteral("Trailer could not be found.");
}

QString connectionMessage() {
    return QStringLiteral(
        "Internet connection or website used\r\n"
        "to retrieve data is currently down.\r\n\r\n"
        "Please confirm your internet connection\r\n"
        "is up and try again shortly.");
}

bool hasResults(const QList<ResultEntry>& results) {
    return !results.isEmpty() && !results.first().address.trimmed().isEmpty();
}

// Whether `host` answers on https at all: any answer, even an error status, says it does.
bool answersOnHttps(const QString& host) {
    Fetcher probe;
    const FetchResult result =
        probe.fetchAndWait({.address = QUrl(QStringLiteral("https://") + host + QLatin1Char('/')),
                            .sizeLimit = 64 * 1024,
                            .timeLimit = kHttpsProbeLimit});
    using Outcome = FetchResult::Outcome;
    return result.outcome == Outcome::Answered || result.outcome == Outcome::TooLarge ||
           (result.outcome == Outcome::Failed && result.httpStatus != 0);
}

// Plays a web address in the player, over the main window; an address that is not http or
// https is refused with a message.
void playAddress(TrailerSearchHost& host, const QString& address) {
    TrailerDisc* disc = host.trailerDisc();
    if (!disc) return;
    const Result<QUrl> url = PlayerUrl(address, TrailerSites::FromSettings(), answersOnHttps);
    if (!url) {
        ShowInfo(url.error().description);
        return;
    }
    PlayTrailer(*url, *disc, host.trailerWindow());
}

// The disc's own trailer: a web address plays in the player, a video file opens with the
// desktop's player. Nothing else is opened: the text may have come from anywhere.
void playStoredTrailer(TrailerSearchHost& host, const QString& stored) {
    if (ClassifyStoredTrailer(stored) == StoredTrailerKind::WebAddress) {
        playAddress(host, stored);
        return;
    }
    if (const Status file = CheckTrailerFile(stored); !file) {
        ShowInfo(file.error().description);
        return;
    }
    ShellOpen(stored, {}, QStringLiteral("Open"), 1);
}

// A player chosen from the second level: played, or written into the entry form. A player on
// the further trailer host is its page's own player link.
void goToPlayer(TrailerSearchHost& host, const QString& address) {
    QString player = address;
    if (IsTrailerHostAddress(address, TrailerSites::FromSettings())) {
        LookupSession& session = TheLookupSession();
        std::optional<QString> found;
        {
            BusyPointer busy;
            session.LoadPage(address);
            found = TrailerHostPlayer(session.WebDocument);
        }
        if (!found) {
            ShowInfo(QStringLiteral("Trailer is no longer available."));
            return;
        }
        player = *found;
    }
    if (host.isEntryForm()) {
        host.setTrailerAddress(player);
        return;
    }
    TheLookupSession().LoadPage(QStringLiteral("stop"));
    playAddress(host, player);
}

// Shows a list and acts on the row chosen: a trailer page lists its players, a player plays.
void showList(TrailerSearchHost& host, TrailerListLevel level) {
    LastTrailerSearch& last = lastSearch();
    const std::optional<ResultEntry> chosen = ChooseTrailer(
        {last.results, level, host.isEntryForm(), last.chosenTitle}, host.trailerWindow());
    if (!chosen) return;
    last.chosenTitle = chosen->text;
    if (level == TrailerListLevel::Titles)
        ListTrailerPlayers(host, chosen->address);
    else
        goToPlayer(host, chosen->address);
}

// What the index gave for a query: its trailer pages, or why there are none.
struct IndexAnswer {
    QList<ResultEntry> found = {};
    QString message = {};             // an information message instead of a list
    std::optional<Error> error = {};  // the index page could not be searched
};

IndexAnswer searchIndex(const QString& query) {
    LookupSession& session = TheLookupSession();
    BusyPointer busy;
    session.LoadPage(QStringLiteral("stop"));
    session.LoadPage(TrailerSites::FromSettings().index.url +
                     QStringLiteral("/Sections/Trailers/"));
    if (session.IsSiteUnreachable()) return {.message = connectionMessage()};
    const Result<WebForm> form = TrailerSearchForm(session.WebDocument, query);
    if (!form) return {.error = form.error()};
    session.SubmitForm(*form);
    session.LoadPage({});
    if (session.IsSiteUnreachable() ||
        session.WebDocument.bodyInnerHtml().contains(QLatin1StringView("Cannot find server")))
        return {.message = connectionMessage()};
    if (IsAbortedSearchPage(session.WebDocument)) return {.message = notFoundMessage()};
    return {.found = TrailerPageLinks(session.WebDocument)};
}

}  // namespace

void SearchTrailers(TrailerSearchHost& host, const QString& title) {
    // The page loads keep the windows alive, so the key or the button can come again.
    static bool running = false;
    if (running) return;
    running = true;
    const auto done = qScopeGuard([] { running = false; });
    if (!host.isEntryForm()) {
        host.prepareForTrailers();
        if (const QString stored = host.storedTrailer().trimmed(); !stored.isEmpty()) {
            playStoredTrailer(host, stored);
            return;
        }
    }
    LastTrailerSearch& last = lastSearch();
    const QString query = TrailerQuery(title);
    // The same title again shows the list shown last, at its own level, without loading.
    if (!query.isEmpty() && query == last.query) {
        if (!hasResults(last.results)) {
            ShowInfo(notFoundMessage());
            last.query.clear();
            return;
        }
        showList(host, last.level);
        return;
    }
    last = {query, {}, TrailerListLevel::Titles, {}};
    // The pointer is the normal one again before any message.
    const IndexAnswer answer = searchIndex(query);
    if (answer.error) return ShowError(answer.error->number, answer.error->description);
    if (!answer.message.isEmpty()) return ShowInfo(answer.message);
    last.results = answer.found;
    if (!hasResults(last.results)) {
        ShowInfo(notFoundMessage());
        return;
    }
    showList(host, TrailerListLevel::Titles);
}

void ListTrailerPlayers(TrailerSearchHost& host, const QString& address) {
    LastTrailerSearch& last = lastSearch();
    {
        BusyPointer busy;
        LookupSession& session = TheLookupSession();
        session.LoadPage(address);
        last.results = PlayerEntries(session.WebDocument, TrailerSites::FromSettings());
    }
    // An empty list keeps one blank row, which the list window reports.
    if (last.results.isEmpty()) last.results = {ResultEntry{}};
    last.level = TrailerListLevel::Players;
    showList(host, TrailerListLevel::Players);
}

void ForgetTrailerSearch() {
    lastSearch() = {};
}
