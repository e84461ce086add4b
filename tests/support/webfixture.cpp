#include "webfixture.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {

// The HTTPS site's certificate for 127.0.0.1 and its key, made for these tests only (valid
// 2000 to 2100). Only a test process that starts an HTTPS site trusts it.
constexpr char kCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBXDCCAQKgAwIBAgIBATAKBggqhkjOPQQDAjAUMRIwEAYDVQQDDAkxMjcuMC4w
LjEwIBcNMDAwMTAxMDAwMDAwWhgPMjEwMDAxMDEwMDAwMDBaMBQxEjAQBgNVBAMM
CTEyNy4wLjAuMTBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABJmcxLYIcA996/xJ
QZGONxLYbn/crh9XCYhyG1+42K1XfZjYKp6PG5rkNYprs9ruWjC0RNRSiiyG+fB8
ls4PdSyjQzBBMA8GA1UdEQQIMAaHBH8AAAEwDwYDVR0TAQH/BAUwAwEB/zAdBgNV
HQ4EFgQUZowM0PKrNYueKNxdlUke4tN8gkswCgYIKoZIzj0EAwIDSAAwRQIhANUy
IqnUJTKfSqO7TQCEl4G5sTYFTb6GJw84szs5Y4OTAiAkTWuG7lHjjMPC3Oq+FGLX
TNtyevbAPPisdbR2k4UvaQ==
-----END CERTIFICATE-----
)";
constexpr char kPrivateKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgu3PRAeA7fbEywKbZ
C5cySYQddQgxmMWeqrlxCnDWNImhRANCAASZnMS2CHAPfev8SUGRjjcS2G5/3K4f
VwmIchtfuNitV32Y2Cqejxua5DWKa7Pa7lowtETUUooshvnwfJbOD3Us
-----END PRIVATE KEY-----
)";

// A server that speaks TLS with the certificate above, which from now on this process trusts.
std::unique_ptr<QTcpServer> secureServer() {
    const QSslCertificate certificate(QByteArray(kCertificate), QSsl::Pem);
    QSslConfiguration client = QSslConfiguration::defaultConfiguration();
    if (!client.caCertificates().contains(certificate)) {
        client.addCaCertificate(certificate);
        QSslConfiguration::setDefaultConfiguration(client);
    }
    QSslConfiguration serving = QSslConfiguration::defaultConfiguration();
    serving.setLocalCertificate(certificate);
    serving.setPrivateKey(QSslKey(QByteArray(kPrivateKey), QSsl::Ec, QSsl::Pem));
    serving.setPeerVerifyMode(QSslSocket::VerifyNone);
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(serving);
    return server;
}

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

WebFixture::WebFixture(Scheme scheme)
    : m_scheme(scheme),
      m_server(scheme == Https ? secureServer() : std::make_unique<QTcpServer>()) {
    m_server->listen(QHostAddress::LocalHost, 0);
    // A TLS connection becomes pending only once its handshake is done.
    connect(m_server.get(), &QTcpServer::newConnection, this, &WebFixture::accept);
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &WebFixture::accept);
}

void WebFixture::accept() {
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
            *received += socket->readAll();
            if (const std::optional<WebRequest> request = takeRequest(*received))
                serve(socket, *request);
        });
    }
}

QString WebFixture::siteUrl() const {
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(m_scheme == Https ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_server->serverPort());
}

QUrl WebFixture::url(QAnyStringView pathAndQuery) const {
    return QUrl(siteUrl() + pathAndQuery.toString());
}

void WebFixture::answer(QAnyStringView pathAndQuery, const WebAnswer& answer) {
    m_exact.insert(pathAndQuery.toString(), answer);
}

void WebFixture::answerPrefix(QAnyStringView prefix, const WebAnswer& answer) {
    const QString path = prefix.toString();
    for (auto& [known, answered] : m_prefixes)
        if (known == path) {
            answered = answer;  // a second answer replaces the first
            return;
        }
    m_prefixes.append({path, answer});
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
    const qsizetype headSize = bytes.size() - answer.body.size();
    // The pieces to send: the head with the body's first piece, then the others.
    QList<QByteArray> pieces;
    const int count = std::max(answer.chunks, 1);
    const qsizetype pieceSize = (answer.body.size() + count - 1) / count;
    for (int i = 0; i < count; ++i) {
        QByteArray piece = answer.body.mid(i * pieceSize, pieceSize);
        if (i == 0) piece.prepend(bytes.left(headSize));
        pieces.append(piece);
    }
    if (answer.closeAfterChunks >= 0)
        pieces.resize(std::min<qsizetype>(answer.closeAfterChunks, pieces.size()));
    auto sendFrom = std::make_shared<std::function<void(qsizetype)>>();
    *sendFrom = [socket, pieces, interval = answer.chunkInterval,
                 weak = std::weak_ptr(sendFrom)](qsizetype next) {
        if (next < pieces.size()) socket->write(pieces[next]);
        if (next + 1 >= pieces.size()) {
            socket->disconnectFromHost();
            return;
        }
        QTimer::singleShot(interval, socket, [self = weak.lock(), next] { (*self)(next + 1); });
    };
    auto send = [sendFrom] { (*sendFrom)(0); };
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
