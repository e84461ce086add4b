/*
 * Listens on a loopback port chosen by the system. For each connection it gathers bytes until the
 * blank line that ends the headers, then counts the request and keeps the first one's bytes.
 * Unless silent, it then writes the canned answer and closes the connection.
 */
#include "fixtureserver.h"

#include <QTcpSocket>

FixtureServer::FixtureServer(QByteArray answer, bool silent)
    : m_answer(std::move(answer)), m_silent(silent) {
    // Port 0 lets the system choose the port; siteUrl reads it back.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            auto received = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
                *received += socket->readAll();
                if (!received->contains("\r\n\r\n")) return;
                if (m_requests++ == 0) m_firstRequest = *received;
                received->clear();
                // A silent server counts the request but never answers, so the client waits until
                // it gives up.
                if (m_silent) return;
                socket->write(m_answer);
                socket->disconnectFromHost();
            });
        }
    });
}

QByteArray FixtureServer::httpAnswer(int status, const QByteArray& body,
                                     const QByteArray& headers) {
    return "HTTP/1.1 " + QByteArray::number(status) + " Canned\r\n" +
           "Content-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

QString FixtureServer::siteUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}
