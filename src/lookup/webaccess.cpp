/*
 * Fetches one HTTP answer at a time by running a local event loop until the reply finishes, the
 * time limit passes or cancel() quits it, so events keep being handled while the request waits. A
 * LimitedReplyBody, parented to the reply, collects the body as it arrives and aborts the reply
 * once the declared length or the bytes received pass the limit. OpenURL keeps the answer's raw
 * headers for GetHeader, and OpenURLText hands the bytes and the Content-Type header to
 * DecodeWebText, which takes the charset from the header, then from the page itself, then falls
 * back on UTF-8.
 */
#include "lookup/webaccess.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>

#include <memory>
#include <utility>

namespace {

// Windows-1252's letters at 0x80-0x9F; the rest of the code page is Latin-1.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes exactly one UTF-16 unit per byte, which is why the string can be sized up front: bytes
// 0x80 to 0x9F go through the table, and every other byte keeps its own value as its code point,
// so 0xE9 becomes U+00E9.
QString fromWindows1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = byte >= 0x80 && byte < 0xA0 ? QChar(kWindows1252High[byte - 0x80])
                                             : QChar(char16_t(byte));
    }
    return text;
}

// Compares exact bytes, so the label must already be lower-cased; charsetOf, the HTML sniffing and
// the meta search all lower-case what they pass in.
bool isLatin1Label(const QByteArray& charset) {
    static const QByteArrayList kLabels = {"iso-8859-1",   "iso8859-1", "latin1",   "l1",
                                           "windows-1252", "cp1252",    "us-ascii", "ascii",
                                           "iso_8859-1",   "x-cp1252"};
    return kLabels.contains(charset);
}

// Takes the first charset parameter, quoted or not, lower-cased: 'text/html; charset="ISO-8859-1"'
// gives "iso-8859-1". Gives an empty array when the header names none.
QByteArray charsetOf(const QByteArray& contentType) {
    static const QRegularExpression kCharset(QStringLiteral("charset\\s*=\\s*[\"']?([^\"';\\s]+)"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = kCharset.match(QString::fromLatin1(contentType));
    return match.hasMatch() ? match.captured(1).toLatin1().toLower() : QByteArray();
}

QString decodeAs(const QByteArray& body, const QByteArray& charset) {
    // A label Qt does not know falls back on UTF-8 rather than failing, so an unknown charset
    // never loses the answer.
    if (isLatin1Label(charset)) return fromWindows1252(body);
    QStringDecoder decoder(charset.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid()) decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(body);
}

}  // namespace

QString DecodeWebText(const QByteArray& body, const QByteArray& contentType) {
    QByteArray charset = charsetOf(contentType);
    // The body is only searched when the header names no charset and the answer is HTML or has no
    // Content-Type, so a text/plain answer without a charset goes straight to UTF-8.
    if (charset.isEmpty() && (contentType.isEmpty() || contentType.toLower().contains("html"))) {
        // The page names its charset itself; a byte order mark wins over everything.
        QStringDecoder sniffed = QStringDecoder::decoderForHtml(body);
        if (sniffed.isValid()) {
            charset = QByteArray(sniffed.name()).toLower();
        } else {
            static const QRegularExpression kMeta(
                QStringLiteral("<meta[^>]+charset\\s*=\\s*[\"']?([^\"'>;\\s/]+)"),
                QRegularExpression::CaseInsensitiveOption);
            // Only the first 1024 bytes are searched, read as Latin-1 so every byte maps to a
            // character and the tag's ASCII matches whatever the page's real charset is.
            const auto match = kMeta.match(QString::fromLatin1(body.left(1024)));
            if (match.hasMatch()) charset = match.captured(1).toLatin1().toLower();
        }
    }
    if (charset.isEmpty()) charset = "utf-8";
    QString text = decodeAs(body, charset);
    // A leading U+FEFF is dropped so callers that compare or trim the start of the text don't meet
    // an invisible first character.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

QNetworkRequest WebRequestFor(const QUrl& address) {
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    return request;
}

// The metaDataChanged connection lets a declared Content-Length stop the download before any of
// the body is read; both connections end with this object when the reply is deleted.
LimitedReplyBody::LimitedReplyBody(QNetworkReply* reply, qint64 maxBytes)
    : QObject(reply), m_reply(reply), m_maxBytes(maxBytes) {
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_maxBytes) stop();
    });
    connect(reply, &QNetworkReply::readyRead, this, &LimitedReplyBody::read);
}

void LimitedReplyBody::read() {
    if (m_tooLarge) return;
    // Asks for at most one byte more than the limit allows: with a limit of 100 and 95 held it
    // reads up to 6, so a 101-byte body reaches 101 and is stopped while one of exactly 100 is
    // kept.
    m_body += m_reply->read(m_maxBytes + 1 - m_body.size());
    if (m_body.size() > m_maxBytes) stop();
}

void LimitedReplyBody::stop() {
    if (m_tooLarge) return;
    m_tooLarge = true;
    // The collected bytes are dropped before the abort, so take() can never return a partial body.
    m_body = QByteArray();
    m_reply->abort();
}

QByteArray LimitedReplyBody::take() {
    // That read can itself pass the limit, which is why OpenURL checks tooLarge() again after
    // take().
    read();  // what the reply still holds
    return m_tooLarge ? QByteArray() : std::exchange(m_body, QByteArray());
}

Error LimitedReplyBody::tooLargeError() const {
    return {kWebTooLargeError,
            QStringLiteral("The answer is larger than %1 bytes").arg(m_maxBytes)};
}

WebAccess::WebAccess() = default;
WebAccess::~WebAccess() = default;

Result<QByteArray> WebAccess::OpenURL(const QUrl& address, const QByteArray& postBody,
                                      std::chrono::milliseconds timeLimit, qint64 sizeLimit) {
    // A call made while one waits, such as from a handler run inside the nested event loop, is
    // refused rather than queued.
    if (m_busy) return Error{kWebBusyError, QStringLiteral("Still executing last request")};
    m_busy = true;
    m_cancelled = false;
    m_lastHeaders.clear();
    if (!m_manager) m_manager = std::make_unique<QNetworkAccessManager>();

    QNetworkRequest request = WebRequestFor(address);
    std::unique_ptr<QNetworkReply> reply;
    if (postBody.isEmpty()) {
        reply.reset(m_manager->get(request));
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded"));
        reply.reset(m_manager->post(request, postBody));
    }
    // It must exist before the loop runs so that the reply's signals during the loop reach it; it
    // is deleted with the reply when the unique_ptr goes out of scope.
    auto* body = new LimitedReplyBody(reply.get(), sizeLimit);  // goes with the reply

    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    limit.start(timeLimit);
    // exec() is repeated while the reply runs, the timer is live and no cancel came, so the loop
    // only ends for one of those three reasons; m_waiting lets cancel() quit it.
    m_waiting = &loop;
    while (!reply->isFinished() && limit.isActive() && !m_cancelled) loop.exec();
    m_waiting = nullptr;
    m_busy = false;

    // A reply still running was ended by the timer or by cancel(); m_cancelled tells which.
    if (!reply->isFinished()) {
        reply->abort();
        if (m_cancelled) return Error{kWebCancelledError, QStringLiteral("Request cancelled")};
        return Error{kWebTimeoutError, QStringLiteral("Request timed out")};
    }
    // The headers are kept before the checks below, so GetHeader also works after a too-large or
    // HTTP-error answer.
    m_lastHeaders = reply->rawHeaderPairs();
    // Checked before the reply's error, because stop() aborts the reply and that abort would
    // otherwise be reported as a network failure.
    if (body->tooLarge()) return body->tooLargeError();
    // A reply with no HTTP status gives 0 here and passes this test.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status >= 400)
        return Error{kWebFailedError, reply->errorString()};
    QByteArray bytes = body->take();
    if (body->tooLarge()) return body->tooLargeError();
    return bytes;
}

Result<QString> WebAccess::OpenURLText(const QUrl& address, std::chrono::milliseconds timeLimit,
                                       qint64 sizeLimit) {
    Result<QByteArray> body = OpenURL(address, {}, timeLimit, sizeLimit);
    if (!body) return body.error();
    return DecodeWebText(*body, GetHeader(QStringLiteral("Content-Type")).toLatin1());
}

// The name is matched case-insensitively; when a header came twice, the first one wins.
QString WebAccess::GetHeader(const QString& name) const {
    const QByteArray wanted = name.toLatin1().toLower();
    for (const auto& [header, value] : m_lastHeaders)
        if (header.toLower() == wanted) return QString::fromLatin1(value);
    return {};
}

// Meant for a handler run inside OpenURL's event loop: quitting the loop makes OpenURL see the
// flag and return kWebCancelledError. With nothing running, the next OpenURL clears the flag.
void WebAccess::cancel() {
    m_cancelled = true;
    if (m_waiting) m_waiting->quit();
}
