#include "webfixture.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

QByteArray reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

QByteArray httpAnswer(const WebAnswer& answer) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' +
                      reasonPhrase(answer.status) + "\r\n";
    if (!answer.contentType.isEmpty()) head += "Content-Type: " + answer.contentType + "\r\n";
    for (const auto& [name, value] : answer.headers) head += name + ": " + value + "\r\n";
    if (answer.sendsLength)
        head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    return head + answer.body;
}

// One request read from a connection: its head, then as much body as Content-Length says.
// Empty until the whole request is there.
std::optional<WebRequest> takeRequest(QByteArray& received) {
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    if (headEnd < 0) return std::nullopt;
    const QList<QByteArray> lines = received.left(headEnd).split('\n');
    WebRequest request;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.path = QString::fromLatin1(requestLine.value(1));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (received.size() < headEnd + 4 + length) return std::nullopt;
    request.body = received.mid(headEnd + 4, length);
    received.remove(0, headEnd + 4 + length);
    return request;
}

}  // namespace

WebFixture::WebFixture() {
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            auto received = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
                *received += socket->readAll();
                if (const std::optional<WebRequest> request = takeRequest(*received))
                    serve(socket, *request);
            });
        }
    });
}

QString WebFixture::siteUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

QUrl WebFixture::url(QAnyStringView pathAndQuery) const {
    return QUrl(siteUrl() + pathAndQuery.toString());
}

void WebFixture::answer(QAnyStringView pathAndQuery, const WebAnswer& answer) {
    m_exact.insert(pathAndQuery.toString(), answer);
}

void WebFixture::answerPrefix(QAnyStringView prefix, const WebAnswer& answer) {
    m_prefixes.append({prefix.toString(), answer});
}

const WebAnswer* WebFixture::answerFor(const QString& path) const {
    if (const auto exact = m_exact.constFind(path); exact != m_exact.cend()) return &*exact;
    const WebAnswer* best = nullptr;
    qsizetype bestLength = -1;
    for (const auto& [prefix, answer] : m_prefixes) {
        if (path.startsWith(prefix) && prefix.size() > bestLength) {
            best = &answer;
            bestLength = prefix.size();
        }
    }
    return best;
}

void WebFixture::serve(QTcpSocket* socket, const WebRequest& request) {
    m_requests.append(request);
    static const WebAnswer kNotFound{.status = 404, .body = "Not Found"};
    const WebAnswer* found = answerFor(request.path);
    const WebAnswer& answer = found ? *found : kNotFound;
    if (answer.silent) return;
    const QByteArray bytes = httpAnswer(answer);
    auto send = [socket, bytes] {
        socket->write(bytes);
        socket->disconnectFromHost();
    };
    if (answer.delay.count() > 0)
        QTimer::singleShot(answer.delay, socket, send);
    else
        send();
}

QString WebFixture::UnreachableSiteUrl() {
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}
