/*
 * Turns a Fetcher's outcome into the getter's Result. OpenURL blocks in fetchAndWait, maps each
 * outcome to an error number, and keeps the answer's headers for GetHeader. OpenURLText decodes
 * the bytes using the Content-Type header that the same call kept.
 */
#include "web/webaccess.h"

#include "web/webtext.h"

Result<QByteArray> WebAccess::OpenURL(const QUrl& address, const QByteArray& postBody,
                                      std::chrono::milliseconds timeLimit, qint64 sizeLimit) {
    // The busy check comes first, so a nested call made from fetchAndWait's event loop fails at
    // once without clearing the running fetch's headers.
    if (isBusy()) return Error{kWebBusyError, QStringLiteral("Still executing last request")};
    m_lastHeaders.clear();
    FetchRequest request{.address = address, .sizeLimit = sizeLimit, .timeLimit = timeLimit};
    // An empty body means a GET: only a non-empty one sets postBody and makes the request a POST.
    if (!postBody.isEmpty()) request.postBody = postBody;
    FetchResult result = m_fetcher.fetchAndWait(request);

    using Outcome = FetchResult::Outcome;
    switch (result.outcome) {
        case Outcome::Answered:
            m_lastHeaders = std::move(result.headers);
            return std::move(result.body);
        // Timeouts and cancels leave the headers cleared, so GetHeader then returns "" for every
        // name.
        case Outcome::TimedOut:
            return Error{kWebTimeoutError, result.errorText};
        case Outcome::Cancelled:
            return Error{kWebCancelledError, result.errorText};
        case Outcome::TooLarge:
            m_lastHeaders = std::move(result.headers);
            return Error{kWebTooLargeError, result.errorText};
        case Outcome::Failed:
        case Outcome::Refused:
            break;
    }
    m_lastHeaders = std::move(result.headers);
    return Error{kWebFailedError, result.errorText};
}

Result<QString> WebAccess::OpenURLText(const QUrl& address, std::chrono::milliseconds timeLimit,
                                       qint64 sizeLimit) {
    Result<QByteArray> body = OpenURL(address, {}, timeLimit, sizeLimit);
    if (!body) return body.error();
    return DecodeWebText(*body, GetHeader(QStringLiteral("Content-Type")).toLatin1());
}

QString WebAccess::GetHeader(const QString& name) const {
    const QByteArray wanted = name.toLatin1().toLower();
    for (const auto& [header, value] : m_lastHeaders)
        if (header.toLower() == wanted) return QString::fromLatin1(value);
    return {};
}
