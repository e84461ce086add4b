#pragma once

#include "shell/result.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <memory>

class QEventLoop;
class QNetworkAccessManager;
class QNetworkReply;

// The program's HTTP getter: one request at a time, answered in full, while the user
// interface stays alive. Every host it talks to comes from a settings value with a
// built-in default (see sitehosts.h).

inline constexpr std::chrono::milliseconds kWebTimeLimit{20000};

// The most one download may bring. A larger answer is stopped as soon as its Content-Length
// or the bytes received say so, and the download fails (kWebTooLargeError).
inline constexpr qint64 kPageSizeLimit = 5 * 1024 * 1024;
inline constexpr qint64 kCoverSizeLimit = 10 * 1024 * 1024;

// Error numbers of the getter.
inline constexpr int kWebBusyError = 35764;     // "Still executing last request"
inline constexpr int kWebFailedError = 35750;   // host unreachable, refused, HTTP error
inline constexpr int kWebTimeoutError = 35761;  // "Request timed out"
inline constexpr int kWebCancelledError = 35765;
inline constexpr int kWebTooLargeError = 35766;  // the answer passed the download's size limit

// The text of an answer's body in the charset its Content-Type names, else (for a page or
// an answer of no named type) the one its <meta> names, else UTF-8. A page labelled Latin-1 is read
// as Windows-1252, as browsers do.
QString DecodeWebText(const QByteArray& body, const QByteArray& contentType);

// The request every fetch makes: redirects followed (never from HTTPS to HTTP), no cache.
QNetworkRequest WebRequestFor(const QUrl& address);

// The body of a reply, read as it arrives. Once the reply's Content-Length or the bytes
// received pass `maxBytes`, the reply is aborted and what came is dropped. It is a child of
// the reply and goes with it.
class LimitedReplyBody : public QObject {
public:
    LimitedReplyBody(QNetworkReply* reply, qint64 maxBytes);
    bool tooLarge() const { return m_tooLarge; }
    // The whole body, once the reply has finished without passing the limit.
    QByteArray take();
    Error tooLargeError() const;

private:
    void read();
    void stop();

    QNetworkReply* m_reply;
    qint64 m_maxBytes;
    QByteArray m_body;
    bool m_tooLarge = false;
};

class WebAccess {
public:
    WebAccess();
    ~WebAccess();
    WebAccess(const WebAccess&) = delete;
    WebAccess& operator=(const WebAccess&) = delete;

    // The whole body of a GET (or, with a body, a POST form) as bytes. Fails on an
    // unreachable or refused host, an HTTP status of 400 or more, the time limit, a body
    // larger than sizeLimit bytes, a cancel, or while an earlier request of this getter is
    // still running (kWebBusyError: "an earlier request is still running").
    Result<QByteArray> OpenURL(const QUrl& address, const QByteArray& postBody = {},
                               std::chrono::milliseconds timeLimit = kWebTimeLimit,
                               qint64 sizeLimit = kPageSizeLimit);
    // The same, decoded as text (the charset the answer names, UTF-8 otherwise).
    Result<QString> OpenURLText(const QUrl& address,
                                std::chrono::milliseconds timeLimit = kWebTimeLimit,
                                qint64 sizeLimit = kPageSizeLimit);
    // A header of the last answer, "" when it had none.
    QString GetHeader(const QString& name) const;
    bool isBusy() const { return m_busy; }
    // Ends the running request (it fails with kWebCancelledError).
    void cancel();

private:
    bool m_busy = false;
    std::atomic<bool> m_cancelled{false};
    QList<QPair<QByteArray, QByteArray>> m_lastHeaders;
    std::unique_ptr<QNetworkAccessManager> m_manager;  // made on the first request
    QEventLoop* m_waiting = nullptr;                   // the loop of the running request
};
