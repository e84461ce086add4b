#include "web/fetcher.h"

#include "shell/appobject.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <utility>

namespace {

// The program's one network access manager. It goes before the application object, while
// Qt's HTTP thread still handles the aborts that fetchers leave behind.
QNetworkAccessManager& network() {
    return AppObject<QNetworkAccessManager>();
}

bool isWebAddress(const QUrl& address) {
    const QString scheme = address.scheme();
    return address.isValid() && !address.host().isEmpty() &&
           (scheme == u"http" || scheme == u"https");
}

// A redirect is followed only to the web, and never from HTTPS down to HTTP.
bool redirectAllowed(const QUrl& from, const QUrl& to) {
    return isWebAddress(to) && !(from.scheme() == u"https" && to.scheme() == u"http");
}

// Redirects are followed here, one request per step, so that each step is checked against
// the rules (and Qt's own following, which sends a step again on several connections when
// the site closes each one, is not used).
QNetworkRequest networkRequest(const QUrl& address, bool post,
                               const QList<QPair<QByteArray, QByteArray>>& headers) {
    QNetworkRequest out(address);
    for (const auto& [name, value] : headers) out.setRawHeader(name, value);
    out.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::ManualRedirectPolicy);
    out.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    out.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    if (post)
        out.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    return out;
}

// One site: scheme, host and port alike. A request's own headers (a key) stay on it.
bool sameSite(const QUrl& a, const QUrl& b) {
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(-1) == b.port(-1);
}

bool isRedirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

QByteArray FetchResult::header(QByteArrayView name) const {
    for (const auto& [header, value] : headers)
        if (name.compare(header, Qt::CaseInsensitive) == 0) return value;
    return {};
}

Fetcher::Fetcher(QObject* parent) : QObject(parent) {
    m_timeLimit.setSingleShot(true);
    m_timeLimit.setTimerType(Qt::PreciseTimer);
    connect(&m_timeLimit, &QTimer::timeout, this, [this] {
        end(FetchResult::Outcome::TimedOut, QNetworkReply::TimeoutError,
            QStringLiteral("Request timed out"));
    });
}

Fetcher::~Fetcher() {
    if (QNetworkReply* reply = std::exchange(m_reply, nullptr)) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void Fetcher::start(const FetchRequest& request) {
    cancel();
    m_request = request;
    m_redirects = 0;
    m_result = {};
    m_result.url = request.address;
    if (!isWebAddress(request.address)) {
        end(FetchResult::Outcome::Refused, QNetworkReply::ProtocolUnknownError,
            QStringLiteral("Not a web address: %1").arg(request.address.toString()));
        return;
    }
    send(request.address, request.postBody);
    m_timeLimit.start(request.timeLimit);
}

void Fetcher::send(const QUrl& address, const std::optional<QByteArray>& postBody) {
    m_currentUrl = address;
    const bool ownSite = sameSite(address, m_request.address);
    const QNetworkRequest sent = networkRequest(
        address, postBody.has_value(), ownSite ? m_request.headers : decltype(m_request.headers){});
    QNetworkReply* reply = postBody ? network().post(sent, *postBody) : network().get(sent);
    m_reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, &Fetcher::checkLength);
    connect(reply, &QNetworkReply::readyRead, this, &Fetcher::readBody);
    connect(reply, &QNetworkReply::finished, this, &Fetcher::replyFinished);
}

FetchResult Fetcher::fetchAndWait(const FetchRequest& request) {
    cancel();  // reported before this wait begins, so that its report is not taken for this one's
    std::optional<FetchResult> result;
    QEventLoop loop;
    const QMetaObject::Connection reported =
        connect(this, &Fetcher::finished, &loop, [&](const FetchResult& outcome) {
            if (result) return;
            result = outcome;
            loop.quit();
        });
    start(request);
    while (!result) loop.exec();
    disconnect(reported);
    return std::move(*result);
}

void Fetcher::cancel() {
    if (isRunning())
        end(FetchResult::Outcome::Cancelled, QNetworkReply::OperationCanceledError,
            QStringLiteral("Request cancelled"));
}

void Fetcher::checkLength() {
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > m_request.sizeLimit) endTooLarge();
}

void Fetcher::readBody() {
    if (!m_reply) return;
    const QByteArray arrived = m_reply->read(m_request.sizeLimit + 1 - m_result.body.size());
    m_result.body += arrived;
    if (m_result.body.size() > m_request.sizeLimit) return endTooLarge();
    if (arrived.isEmpty()) return;
    // A redirect's or an error's own page is no progress of the answer.
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status >= 300) return;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    Q_EMIT progress(m_result.body.size(), length.isValid() ? length.toLongLong() : -1);
}

void Fetcher::replyFinished() {
    readBody();            // what the reply still holds
    if (!m_reply) return;  // it was too large
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl target = m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (isRedirectStatus(status) && !target.isEmpty()) return followRedirect(status, target);
    const QNetworkReply::NetworkError error = m_reply->error();
    if (error == QNetworkReply::NoError)
        end(FetchResult::Outcome::Answered, error, QString());
    else
        end(FetchResult::Outcome::Failed, error, m_reply->errorString());
}

void Fetcher::followRedirect(int status, const QUrl& target) {
    const QUrl to = m_currentUrl.resolved(target);
    if (++m_redirects > m_request.redirectLimit) {
        end(FetchResult::Outcome::Failed, QNetworkReply::TooManyRedirectsError,
            QStringLiteral("Too many redirects"));
        return;
    }
    if (!redirectAllowed(m_currentUrl, to)) {
        end(FetchResult::Outcome::Refused, QNetworkReply::InsecureRedirectError,
            QStringLiteral("Redirect to %1 refused").arg(to.toString()));
        return;
    }
    QNetworkReply* done = std::exchange(m_reply, nullptr);
    done->disconnect(this);
    done->deleteLater();
    m_result.body.clear();  // the redirect's own page
    // 307 and 308 repeat the request as it was; the others fetch the new address, as
    // browsers do.
    const bool repeat = status == 307 || status == 308;
    send(to, repeat ? m_request.postBody : std::nullopt);
}

void Fetcher::endTooLarge() {
    end(FetchResult::Outcome::TooLarge, QNetworkReply::UnknownContentError,
        QStringLiteral("The answer is larger than %1 bytes").arg(m_request.sizeLimit));
}

void Fetcher::end(FetchResult::Outcome outcome, QNetworkReply::NetworkError error,
                  const QString& text) {
    m_timeLimit.stop();
    FetchResult result = std::exchange(m_result, {});
    if (QNetworkReply* reply = std::exchange(m_reply, nullptr)) {
        result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.headers = reply->rawHeaderPairs();
        result.url = reply->url();
        reply->disconnect(this);
        if (!reply->isFinished()) reply->abort();
        reply->deleteLater();
    }
    result.outcome = outcome;
    result.networkError = error;
    result.errorText = text;
    if (outcome == FetchResult::Outcome::TooLarge) result.body.clear();
    Q_EMIT finished(result);
}
