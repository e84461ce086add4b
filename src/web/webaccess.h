#pragma once

#include "shell/result.h"
#include "web/fetcher.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <chrono>

// The program's HTTP getter: one request at a time, answered in full, while the user
// interface stays alive. It fetches through a Fetcher and keeps its rules; every host it
// talks to comes from a settings value with a built-in default.

// Error numbers of the getter.
inline constexpr int kWebBusyError = 35764;     // "Still executing last request"
inline constexpr int kWebFailedError = 35750;   // host unreachable, refused, HTTP error
inline constexpr int kWebTimeoutError = 35761;  // "Request timed out"
inline constexpr int kWebCancelledError = 35765;
inline constexpr int kWebTooLargeError = 35766;  // the answer passed the download's size limit

class WebAccess {
public:
    // The whole body of a GET (or, with a body, a POST form) as bytes. Fails on an
    // unreachable or refused host, an address off the web, an HTTP status of 400 or more,
    // the time limit, a body larger than sizeLimit bytes, a cancel, or while an earlier
    // request of this getter is still running (kWebBusyError: "an earlier request is still
    // running").
    Result<QByteArray> OpenURL(const QUrl& address, const QByteArray& postBody = {},
                               std::chrono::milliseconds timeLimit = kWebTimeLimit,
                               qint64 sizeLimit = kPageSizeLimit);
    // The same, decoded as text (the charset the answer names, UTF-8 otherwise).
    Result<QString> OpenURLText(const QUrl& address,
                                std::chrono::milliseconds timeLimit = kWebTimeLimit,
                                qint64 sizeLimit = kPageSizeLimit);
    // A header of the last answer, "" when it had none.
    QString GetHeader(const QString& name) const;
    bool isBusy() const { return m_fetcher.isRunning(); }
    // Ends the running request (it fails with kWebCancelledError).
    void cancel() { m_fetcher.cancel(); }

private:
    Fetcher m_fetcher;
    QList<QPair<QByteArray, QByteArray>> m_lastHeaders;
};
