#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpServer>

// A web site on 127.0.0.1 for one test: every request gets the same canned answer, or
// none at all when the server is told to stay silent.
class FixtureServer : public QObject {
public:
    explicit FixtureServer(QByteArray answer, bool silent = false);

    // A complete HTTP/1.1 answer with the body's length and any further header lines.
    static QByteArray httpAnswer(int status, const QByteArray& body,
                                 const QByteArray& headers = {});

    bool isListening() const { return m_server.isListening(); }
    QString siteUrl() const;  // "http://127.0.0.1:<port>"
    QByteArray firstRequest() const { return m_firstRequest; }
    int requestCount() const { return m_requests; }

private:
    QTcpServer m_server;
    QByteArray m_answer;
    bool m_silent = false;
    QByteArray m_firstRequest;
    int m_requests = 0;
};
