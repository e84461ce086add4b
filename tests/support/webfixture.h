#pragma once

#include <QAnyStringView>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <chrono>
#include <memory>

// A small web site on 127.0.0.1 for tests, served from the test's own thread (the code
// under test keeps the event loop running while it waits, so the site answers meanwhile).
//
//   WebFixture site;
//   site.answer("/Exec/v4_item.asp?item_id=1", {.body = html});
//   site.answerPrefix("/gen/movies/", {.body = jpeg, .contentType = "image/jpeg"});
//   site.answer("/slow", {.body = "late", .delay = 500ms});
//   site.answer("/never", {.silent = true});
//   site.answer("/big", {.body = bytes, .chunks = 20, .chunkInterval = 30ms});
//   WriteSetting(setting::CatalogueSite, site.siteUrl());
//   WebFixture secure(WebFixture::Https);  // "https://127.0.0.1:<port>", trusted by this process
//
// Paths are written as they are sent ("/find.asp?words=Blade+Runner"). A path nobody
// answers gets 404 "Not Found"; a second answer for a path replaces the first.

// Every member has a default, so an answer names only what it needs.
struct WebAnswer {
    int status = 200;
    QByteArray body = {};
    QByteArray contentType = "text/html; charset=utf-8";  // "" sends none
    QList<QPair<QByteArray, QByteArray>> headers = {};    // further headers, e.g. Location
    std::chrono::milliseconds delay{0};                   // waited before answering
    bool silent = false;                                  // reads the request, never answers
    bool sendsLength = true;  // false: no Content-Length, the closed connection ends the body
    // A slow body: sent in this many pieces, chunkInterval apart (the head with the first).
    int chunks = 1;
    std::chrono::milliseconds chunkInterval{0};
    // The connection closes after this many pieces, the rest of the announced body unsent.
    int closeAfterChunks = -1;
};

struct WebRequest {
    QByteArray method;  // "GET", "POST"
    QString path;       // the path and query as sent: "/Exec/search.asp?string=Alien"
    QByteArray body;
    QHash<QByteArray, QByteArray> headers;  // names in lower case
};

class WebFixture : public QObject {
public:
    enum Scheme { Http, Https };
    // Listening on a free port of 127.0.0.1. An HTTPS site shows a certificate of its own for
    // 127.0.0.1, which this process then trusts.
    explicit WebFixture(Scheme scheme = Http);

    QString siteUrl() const;  // "http://127.0.0.1:<port>" (or https), no trailing "/"
    QUrl url(QAnyStringView pathAndQuery) const;  // siteUrl() + pathAndQuery

    // The answer to exactly this path and query.
    void answer(QAnyStringView pathAndQuery, const WebAnswer& answer);
    // The answer to every path that starts with `prefix` (an exact answer comes first, then
    // the longest prefix).
    void answerPrefix(QAnyStringView prefix, const WebAnswer& answer);

    // Every request received so far, in order of arrival.
    const QList<WebRequest>& requests() const { return m_requests; }

    // An address where nothing listens (a port just closed): connections are refused.
    static QString UnreachableSiteUrl();

private:
    void accept();
    void serve(class QTcpSocket* socket, const WebRequest& request);
    const WebAnswer* answerFor(const QString& path) const;

    Scheme m_scheme;
    std::unique_ptr<QTcpServer> m_server;
    QHash<QString, WebAnswer> m_exact;
    QList<QPair<QString, WebAnswer>> m_prefixes;
    QList<WebRequest> m_requests;
};
