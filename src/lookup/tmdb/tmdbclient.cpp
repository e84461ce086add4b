/*
 * A client for TMDb's data API and image server that blocks its caller while a Fetcher runs each
 * request. search, details, poster and thumbnail first reset the cancel flag. Data calls then go
 * through callApi, which checks the key's form and attaches it as a bearer header or as an api_key
 * parameter. All requests then go through fetch, which retries after HTTP 429 for the time
 * Retry-After asks, and turns each outcome into bytes or an Error with a fixed code. Posters need
 * the image configuration, which the client keeps after the first read and which is also kept per
 * site. Messages that could quote the key pass through withoutKey.
 */
#include "lookup/tmdb/tmdbclient.h"

#include "lookup/tmdb/tmdberrors.h"
#include "web/webaccess.h"

#include <QDateTime>
#include <QEventLoop>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace tmdb {

namespace {

// Limits on a key's length, checked before anything is sent, and on how many characters of TMDb's
// message an error repeats.
constexpr int kLongestKey = 1024;
constexpr int kLongestSiteMessage = 300;
// What stands for the key wherever a text would show it.
constexpr char16_t kKeyStandIn[] = u"\u2026";

// None is an empty key; Malformed is a key that is too long or holds a character outside the
// allowed set.
enum class KeyKind { None, ReadAccessToken, ApiKey, Malformed };

// A key is sent as it is, in a header or an address, so it may hold only the characters
// TMDb's keys and tokens are made of.
KeyKind KindOf(const QString& key) {
    static const QRegularExpression keyCharacters(QStringLiteral("^[A-Za-z0-9._-]+$"));
    if (key.isEmpty()) return KeyKind::None;
    // A key that passes the checks is classed by its prefix alone: one starting "eyJ" is sent as a
    // bearer token, and any other as an api_key parameter.
    if (key.size() > kLongestKey || !keyCharacters.match(key).hasMatch()) return KeyKind::Malformed;
    return key.startsWith(QLatin1StringView("eyJ")) ? KeyKind::ReadAccessToken : KeyKind::ApiKey;
}

// A parameter's value percent-encoded whole: QUrlQuery alone would leave "+" (a blank to the
// site) and a "%" that happens to be followed by two hex digits as they are.
void AddParameter(QUrlQuery& query, const QString& name, const QString& value) {
    // For example, "a+b" is sent as "a%2Bb", and "100%25" as "100%2525".
    query.addQueryItem(name, QString::fromLatin1(QUrl::toPercentEncoding(value)));
}

// A web page where data was asked for: a site's or a proxy's error page.
bool IsWebPage(const FetchResult& result) {
    // Either an HTML content type, or a first non-blank byte of "<" within the first 256 bytes,
    // marks a web page. An all-blank start does not.
    if (result.header("Content-Type").toLower().contains("text/html")) return true;
    const QByteArray start = result.body.left(256).trimmed();
    return start.startsWith('<');
}

Error ErrorPage(int httpStatus) {
    return Error{kErrorPageError,
                 QStringLiteral("TMDb answered with a web page instead of data (HTTP status %1). "
                                "The site may be down; try again later.")
                     .arg(httpStatus)};
}

// TMDb's own words about an error ({"status_code": 7, "status_message": "…"}); "" when the
// answer has none.
QString SiteMessage(const QByteArray& body) {
    // A body that is not a JSON object gives an empty object and so "". simplified folds line
    // breaks and runs of blanks.
    const QString message = QJsonDocument::fromJson(body)
                                .object()
                                .value(QLatin1StringView("status_message"))
                                .toString()
                                .simplified();
    return message.left(kLongestSiteMessage);
}

// The seconds Retry-After asks for, cut to kLongestRetryWait; 1 when it names none.
int RetryAfterSeconds(const FetchResult& result) {
    bool ok = false;
    // "Retry-After: 5" waits 5 s. A text that toInt cannot read, or a negative number, gives 1.
    // "0" is kept, and then no wait happens.
    const int seconds = result.header("Retry-After").trimmed().toInt(&ok);
    if (!ok || seconds < 0) return 1;
    return std::min(seconds, kLongestRetryWait);
}

}  // namespace

Client::Client(Connection connection) : m_connection(std::move(connection)) {
    // The key is trimmed once here, so every later check and request uses the trimmed key.
    // Trailing slashes are stripped so that paths starting with "/" join without doubling.
    m_connection.key = m_connection.key.trimmed();
    while (m_connection.site.endsWith(u'/')) m_connection.site.chop(1);
    // A blank country falls back to "US", which is the country details passes to ReadFilm.
    if (m_connection.country.trimmed().isEmpty()) m_connection.country = QStringLiteral("US");
}

// Works while another call is blocked: quitting m_wait ends a Retry-After wait at once, and the
// fetcher's cancel ends a running request. The flag stays set until the next public call resets
// it.
void Client::cancel() {
    m_cancelled = true;
    if (m_wait) m_wait->quit();
    m_fetcher.cancel();
}

// Letter case is ignored, so the key is hidden even when it is echoed in another case. An empty
// key replaces nothing.
QString Client::withoutKey(QString text) const {
    if (!m_connection.key.isEmpty())
        text.replace(m_connection.key, QString::fromUtf16(kKeyStandIn), Qt::CaseInsensitive);
    return text;
}

// Resetting m_cancelled first means a cancel left over from an earlier call does not end this one.
Result<QList<SearchHit>> Client::search(const QString& title, std::optional<int> year) {
    m_cancelled = false;
    QUrlQuery parameters;
    // The year is added only when given; include_adult is always sent as false.
    AddParameter(parameters, QStringLiteral("query"), title.trimmed());
    if (year) AddParameter(parameters, QStringLiteral("year"), QString::number(*year));
    AddParameter(parameters, QStringLiteral("include_adult"), QStringLiteral("false"));
    const Result<QByteArray> answer = callApi(QStringLiteral("/3/search/movie"), parameters);
    if (!answer) return answer.error();
    return ReadSearchHits(*answer);
}

Result<Film> Client::details(qint64 id) {
    m_cancelled = false;
    QUrlQuery parameters;
    // One request brings the credits, release dates and external ids along with the details, so a
    // film needs a single call.
    AddParameter(parameters, QStringLiteral("append_to_response"),
                 QStringLiteral("credits,release_dates,external_ids"));
    const Result<QByteArray> answer = callApi(QStringLiteral("/3/movie/%1").arg(id), parameters);
    if (!answer) return answer.error();
    return ReadFilm(*answer, m_connection.country.trimmed());
}

Result<QByteArray> Client::poster(const QString& posterPath) {
    m_cancelled = false;
    return fetchImage(posterPath, kPosterWidth);
}

Result<QByteArray> Client::thumbnail(const QString& posterPath) {
    m_cancelled = false;
    return fetchImage(posterPath, kThumbnailWidth);
}

// The checks run cheapest first: an empty or unfit path fails before any network use, then the
// configuration is read, and only then the picture. The quoted path is cut to 200 characters.
Result<QByteArray> Client::fetchImage(const QString& posterPath, int width) {
    if (posterPath.isEmpty())
        return Error{kNoPosterError, QStringLiteral("TMDb has no poster for this film.")};
    if (!IsPosterPath(posterPath))
        return Error{kNoPosterError, QStringLiteral("TMDb gave a poster address that is not a "
                                                    "picture's: %1")
                                         .arg(withoutKey(posterPath.left(200)))};
    const Result<ImageConfiguration> images = imageConfiguration();
    if (!images) return images.error();
    // The picture goes through fetch with apiCall false, so a 401 here is reported as a general
    // error, not as a refused key.
    const QUrl address = PosterUrl(*images, PosterSize(images->posterSizes, width), posterPath);
    return fetch({.address = address, .sizeLimit = kCoverSizeLimit}, false);
}

// Three levels: the copy this client holds, then a kept copy for this site that
// KeptImageConfiguration returns at the current UTC time, then a /3/configuration request.
Result<ImageConfiguration> Client::imageConfiguration() {
    if (m_images) return *m_images;
    if (std::optional<ImageConfiguration> kept =
            KeptImageConfiguration(m_connection.site, QDateTime::currentDateTimeUtc())) {
        m_images = std::move(kept);
        return *m_images;
    }
    const Result<QByteArray> answer = callApi(QStringLiteral("/3/configuration"), {});
    // A failed request or an unreadable answer keeps nothing, so the next call asks again.
    if (!answer) return answer.error();
    Result<ImageConfiguration> images = ReadImageConfiguration(*answer);
    if (!images) return images.error();
    KeepImageConfiguration(m_connection.site, *images, QDateTime::currentDateTimeUtc());
    m_images = *images;
    return images;
}

Result<QByteArray> Client::callApi(const QString& path, QUrlQuery parameters) {
    // The key's form is checked before anything is sent: a missing or malformed key gives its own
    // error and no request.
    switch (KindOf(m_connection.key)) {
        case KeyKind::None:
            return Error{kNoKeyError,
                         QStringLiteral("No TMDb key is set. Enter your key in the settings "
                                        "window.")};
        case KeyKind::Malformed:
            return Error{kKeyFormError,
                         QStringLiteral("The TMDb key holds characters no key has. Check the "
                                        "key in the settings window.")};
        case KeyKind::ReadAccessToken:
        case KeyKind::ApiKey:
            break;
    }
    // Language goes only into API calls, trimmed; a blank setting sends none.
    if (!m_connection.language.trimmed().isEmpty())
        AddParameter(parameters, QStringLiteral("language"), m_connection.language.trimmed());
    // The path is joined to the site as text, which needs the site without a trailing "/" (the
    // constructor sees to that) and the path starting with one.
    FetchRequest request{.address = QUrl(m_connection.site + path)};
    request.headers.append(qMakePair(QByteArray("Accept"), QByteArray("application/json")));
    if (KindOf(m_connection.key) == KeyKind::ReadAccessToken)
        request.headers.append(
            qMakePair(QByteArray("Authorization"), "Bearer " + m_connection.key.toLatin1()));
    else
        AddParameter(parameters, QStringLiteral("api_key"), m_connection.key);
    // setQuery replaces any query in the joined address with these parameters, including the key
    // when it is sent as api_key.
    request.address.setQuery(parameters);
    return fetch(request, true);
}

Result<QByteArray> Client::fetch(FetchRequest request, bool apiCall) {
    // retries counts the 429 answers waited out so far. Only the continue below repeats the loop;
    // every other path returns or breaks.
    for (int retries = 0;; ++retries) {
        FetchResult result = m_fetcher.fetchAndWait(request);
        // A cancel during the fetch wins over any outcome the fetcher reports.
        if (m_cancelled) break;
        // With kTooManyRequestsRetries N, the request is tried at most N+1 times, and the last 429
        // falls through to the checks below.
        if (result.httpStatus == 429 && retries < kTooManyRequestsRetries) {
            const int seconds = RetryAfterSeconds(result);
            if (waiting) waiting(seconds);
            // A cancel during the wait breaks out with the cancelled error and sends no further
            // request.
            if (!waitSeconds(seconds)) break;
            continue;
        }

        using Outcome = FetchResult::Outcome;
        switch (result.outcome) {
            case Outcome::Answered:
                if (IsWebPage(result)) return ErrorPage(result.httpStatus);
                return std::move(result.body);
            case Outcome::TimedOut:
                return Error{kWebTimeoutError, QStringLiteral("TMDb did not answer in time.")};
            case Outcome::Cancelled:
                return Error{kWebCancelledError, QStringLiteral("The TMDb lookup was cancelled.")};
            case Outcome::TooLarge:
                return Error{kWebTooLargeError, QStringLiteral("TMDb's answer is larger than %1 "
                                                               "bytes.")
                                                    .arg(request.sizeLimit)};
            case Outcome::Refused:
                // errorText may quote the address, which can hold the api_key, so it goes through
                // withoutKey.
                return Error{kWebFailedError, withoutKey(QStringLiteral("TMDb's address was "
                                                                        "refused: %1")
                                                             .arg(result.errorText))};
            case Outcome::Failed:
                break;
        }
        // No HTTP status came back at all, so the site was never reached.
        if (result.httpStatus == 0)
            return Error{
                kWebFailedError,
                withoutKey(QStringLiteral("TMDb could not be reached: %1").arg(result.errorText))};
        if (result.httpStatus == 429)
            return Error{kTooManyRequestsError,
                         QStringLiteral("TMDb still asks to wait after %1 tries: it is getting "
                                        "too many requests. Try again in a minute.")
                             .arg(kTooManyRequestsRetries + 1)};
        // A 401 means a refused key only for API calls; for image downloads it falls through to
        // the general error below.
        if (apiCall && result.httpStatus == 401)
            return Error{kKeyRefusedError,
                         QStringLiteral("TMDb refused the key. Check the key in the settings "
                                        "window.")};
        // An HTML error page gives the fixed message instead of quoting its markup.
        if (IsWebPage(result)) return ErrorPage(result.httpStatus);
        // TMDb's status_message is used first; without one, the fetcher's error text is used.
        // Either way the key is removed from the message.
        QString why = SiteMessage(result.body);
        if (why.isEmpty()) why = result.errorText;
        return Error{
            kWebFailedError,
            withoutKey(
                QStringLiteral("TMDb answered with error %1: %2").arg(result.httpStatus).arg(why))};
    }
    return Error{kWebCancelledError, QStringLiteral("The TMDb lookup was cancelled.")};
}

// Runs a nested event loop for the wait so that other events keep being handled, and m_wait lets
// cancel quit it early. Zero seconds returns at once. The result is false when a cancel came
// before or during the wait.
bool Client::waitSeconds(int seconds) {
    if (seconds > 0 && !m_cancelled) {
        QEventLoop loop;
        QTimer::singleShot(std::chrono::seconds(seconds), &loop, &QEventLoop::quit);
        m_wait = &loop;
        loop.exec();
        m_wait = nullptr;
    }
    return !m_cancelled;
}

}  // namespace tmdb
