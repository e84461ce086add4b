/*
 * Looks a barcode up on UPCitemdb's free lookup and turns each kind of reply into a product, into
 * none, or into an Error with a sentence for the user. lookUp checks the digits, fetches through
 * m_fetcher, and judges the reply in a fixed order: fetch failures, the daily limit, a rate-limit
 * answer, an unknown code, other HTTP errors, then an unreadable body. A rate-limit answer with a
 * short enough Retry-After is waited out once, in a local event loop. cancel() can end the wait
 * and also calls the fetcher's cancel. m_cancelled is cleared at the start of each lookUp.
 */
#include "lookup/barcode/upcitemdb.h"

#include "lookup/barcode/barcodeerrors.h"
#include "lookup/barcode/barcodenumber.h"
#include "shell/settingnames.h"
#include "web/webaccess.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTimer>
#include <QUrlQuery>

namespace barcode {

namespace {

// Texts the site sends are cut to this before they reach a message or the form.
constexpr qsizetype kTextLimit = 500;
// A reset time further off than this is taken for a wrong one.
constexpr qint64 kLongestResetSeconds = 2 * 24 * 3600;

// The site base is read from the setting on every call, and QUrlQuery adds the digits as the upc
// parameter.
QUrl LookupUrl(const QString& digits) {
    QUrl url(setting::UpcSite.read() + QStringLiteral("/prod/trial/lookup"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("upc"), digits);
    url.setQuery(query);
    return url;
}

// The seconds a Retry-After asks for: a number of seconds or an HTTP date.
std::optional<qint64> RetryAfterSeconds(const FetchResult& answer) {
    // A plain number is taken as seconds, and a negative one is refused. Anything else is read as
    // an RFC 2822 date and becomes its distance from now, clamped to 0 when the date is past. "30"
    // gives 30; a date 90 seconds ahead gives 90.
    const QByteArray value = answer.header("Retry-After").trimmed();
    if (value.isEmpty()) return std::nullopt;
    bool isNumber = false;
    const qint64 seconds = value.toLongLong(&isNumber);
    if (isNumber) return seconds >= 0 ? std::optional(seconds) : std::nullopt;
    const QDateTime at = QDateTime::fromString(QString::fromLatin1(value), Qt::RFC2822Date);
    if (!at.isValid()) return std::nullopt;
    return std::max<qint64>(0, QDateTime::currentDateTimeUtc().secsTo(at));
}

// When the day's lookups come back, from X-RateLimit-Reset (seconds since 1970), when it
// names a time soon to come.
std::optional<QDateTime> LimitReset(const FetchResult& answer) {
    bool isNumber = false;
    // A missing header fails toLongLong and gives none. A reset in the past, or more than
    // kLongestResetSeconds (172800) ahead, is also dropped, so the message falls back to
    // "tomorrow".
    const qint64 epoch = answer.header("X-RateLimit-Reset").trimmed().toLongLong(&isNumber);
    if (!isNumber) return std::nullopt;
    const QDateTime at = QDateTime::fromSecsSinceEpoch(epoch);
    const qint64 ahead = QDateTime::currentDateTimeUtc().secsTo(at);
    if (ahead <= 0 || ahead > kLongestResetSeconds) return std::nullopt;
    return at;
}

QString Seconds(qint64 count) {
    // This gives "1 second" for one and "N seconds" otherwise, so 0 reads "0 seconds".
    return count == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(count);
}

Error DailyLimitError(const FetchResult& answer) {
    if (const std::optional<QDateTime> reset = LimitReset(answer))
        return {kUpcDailyLimitError,
                QStringLiteral("UPCitemdb's free lookups are used up for today (100 a day); try "
                               "again after %1 or type the title.")
                    .arg(QLocale().toString(reset->toLocalTime(), QLocale::ShortFormat))};
    return {kUpcDailyLimitError,
            QStringLiteral("UPCitemdb's free lookups are used up for today (100 a day); try again "
                           "tomorrow or type the title.")};
}

Error TooFastError(std::optional<qint64> seconds) {
    if (seconds)
        return {kUpcTooFastError,
                QStringLiteral("UPCitemdb asks for a pause between lookups; wait %1, then try "
                               "again.")
                    .arg(Seconds(*seconds))};
    return {kUpcTooFastError,
            QStringLiteral("UPCitemdb asks for a pause between lookups; wait a minute, then try "
                           "again.")};
}

Error UnreadableError() {
    return {kUpcUnreadableError,
            QStringLiteral("UPCitemdb's answer could not be read; try again later or type the "
                           "title.")};
}

// A failure of the fetch itself, before any answer of the site could be read.
std::optional<Error> FetchError(const FetchResult& answer) {
    using Outcome = FetchResult::Outcome;
    switch (answer.outcome) {
        case Outcome::Answered:
            return std::nullopt;
        case Outcome::Failed:
            // A nonzero status means the site answered with an error. Returning none lets lookUp
            // read that body for a code and message. Only status 0 reports the fetch's own error
            // text, cut to kTextLimit.
            if (answer.httpStatus != 0) return std::nullopt;  // the site's own error answer
            return Error{kUpcFailedError,
                         QStringLiteral("UPCitemdb could not be reached (%1); check the "
                                        "connection or type the title.")
                             .arg(answer.errorText.left(kTextLimit))};
        case Outcome::Refused:
            return Error{kUpcFailedError, QStringLiteral("The barcode lookup was refused: %1")
                                              .arg(answer.errorText.left(kTextLimit))};
        case Outcome::TooLarge:
            return Error{kWebTooLargeError,
                         QStringLiteral("UPCitemdb's answer was larger than a lookup answer can "
                                        "be; type the title.")};
        case Outcome::TimedOut:
            return Error{kWebTimeoutError,
                         QStringLiteral("UPCitemdb did not answer in time; try again later or "
                                        "type the title.")};
        case Outcome::Cancelled:
            return Error{kWebCancelledError, QStringLiteral("The barcode lookup was cancelled.")};
    }
    // This is reached only for an outcome value outside the listed enumerators.
    return std::nullopt;
}

std::optional<QJsonObject> JsonObject(const QByteArray& body) {
    QJsonParseError problem;
    const QJsonDocument document = QJsonDocument::fromJson(body, &problem);
    // A parse error, or a top-level array or scalar, gives none; lookUp then treats the code as
    // empty.
    if (problem.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object();
}

QString Text(const QJsonObject& object, QLatin1StringView key) {
    // A missing key or a non-string value gives an empty string. The value is cut to kTextLimit
    // before trimming.
    return object.value(key).toString().left(kTextLimit).trimmed();
}

}  // namespace

QString WaitText(int seconds) {
    return QStringLiteral("UPCitemdb asks for a pause; looking up again in %1...")
        .arg(Seconds(seconds));
}

Result<std::optional<UpcItem>> UpcItemDb::lookUp(const QString& digits) {
    // The digits are checked before any request, so a refused barcode costs none of the day's
    // lookups.
    if (const std::optional<BarcodeProblem> problem = ProblemOf(digits))
        return Error{kBarcodeRefusedError, ProblemText(digits, *problem)};
    // Clearing the flag here keeps a cancel() from an earlier lookup from ending this one.
    m_cancelled = false;
    const FetchRequest request{
        .address = LookupUrl(digits), .sizeLimit = kUpcAnswerSizeLimit, .timeLimit = kUpcTimeLimit};
    // The loop runs at most twice. waited is false on the first pass and true after the continue,
    // and every other path returns, so a second rate-limit answer fails instead of waiting again.
    for (bool waited = false;; waited = true) {
        const FetchResult answer = m_fetcher.fetchAndWait(request);
        if (std::optional<Error> failed = FetchError(answer)) return *failed;
        const std::optional<QJsonObject> json = JsonObject(answer.body);
        const QString code = json ? Text(*json, QLatin1StringView("code")) : QString();

        // EXCEED_LIMIT is tested before the 429 check, so a daily-limit answer that also carries
        // HTTP 429 is reported as the daily limit and not waited out.
        if (code == u"EXCEED_LIMIT") return DailyLimitError(answer);
        if (answer.httpStatus == 429 || code == u"TOO_FAST") {
            const std::optional<qint64> seconds = RetryAfterSeconds(answer);
            // A missing or unreadable Retry-After, or one over kUpcLongestWait, fails at once. For
            // example, "Retry-After: 5" is waited out, while "Retry-After: 30" is not.
            if (waited || !seconds || *seconds > kUpcLongestWait.count())
                return TooFastError(seconds);
            // The notice, when one is set, is told before the wait starts, so the form can show
            // WaitText.
            if (m_waitNotice) m_waitNotice(int(*seconds));
            // wait returns false only when cancel() has set m_cancelled.
            if (!wait(std::chrono::seconds(*seconds)))
                return Error{kWebCancelledError,
                             QStringLiteral("The barcode lookup was cancelled.")};
            continue;
        }
        // A code the site finds no product for; the user types the title as without a lookup.
        if (code == u"INVALID_UPC") return std::optional<UpcItem>();
        // Any other error answer fails with its status and, when the body holds one, the site's
        // message.
        if (!answer.isAnswered()) {
            const QString said = json ? Text(*json, QLatin1StringView("message")) : QString();
            return Error{kUpcFailedError,
                         said.isEmpty()
                             ? QStringLiteral("UPCitemdb answered with an error (HTTP %1); try "
                                              "again later or type the title.")
                                   .arg(answer.httpStatus)
                             : QStringLiteral("UPCitemdb answered with an error (HTTP %1: %2); "
                                              "try again later or type the title.")
                                   .arg(answer.httpStatus)
                                   .arg(said)};
        }
        // A successful answer counts only when it is a JSON object with code "OK" and an items
        // array; anything else is unreadable.
        if (!json || code != u"OK" || !json->value(QLatin1StringView("items")).isArray())
            return UnreadableError();

        const QJsonArray items = json->value(QLatin1StringView("items")).toArray();
        // Only the first item is used. No items, or a first item with no title, means the site
        // knows no product, which gives none and not an error.
        if (items.isEmpty()) return std::optional<UpcItem>();
        const QJsonObject first = items.first().toObject();
        UpcItem item{.listing = {},
                     .title = Text(first, QLatin1StringView("title")),
                     .brand = Text(first, QLatin1StringView("brand")),
                     .category = Text(first, QLatin1StringView("category"))};
        if (item.title.isEmpty()) return std::optional<UpcItem>();
        // The site's category is passed too, so it supplies the media when the title names none.
        item.listing = ReadShopListing(item.title, item.category);
        return std::optional(item);
    }
}

// A nested event loop keeps the user interface handling events during the pause. The timer's
// context is the loop, so it cannot fire on a loop that is gone. m_waiting lets cancel() quit the
// loop early. The result is false whenever m_cancelled was set, whether cancel() ended the wait or
// came before it.
bool UpcItemDb::wait(std::chrono::seconds pause) {
    QEventLoop loop;
    m_waiting = &loop;
    QTimer::singleShot(pause, &loop, &QEventLoop::quit);
    loop.exec();
    m_waiting = nullptr;
    return !m_cancelled;
}

void UpcItemDb::cancel() {
    // The flag is set before the loop is quit, so wait() sees it as soon as exec() returns.
    m_cancelled = true;
    if (m_waiting) m_waiting->quit();
    m_fetcher.cancel();
}

}  // namespace barcode
