#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <optional>

// The one way the program fetches from the web. Every download (pages, covers, the version
// file, and what comes later) goes through a Fetcher, so every one keeps the same rules:
// - only http and https addresses, before and after every redirect, and never from HTTPS
//   down to HTTP;
// - at most redirectLimit redirects;
// - at most sizeLimit bytes: a larger answer is stopped as soon as its Content-Length or the
//   bytes received say so;
// - at most timeLimit from the start, whether anybody waits for it or not;
// - no cache read or written;
// - a cancel() ends it at once (connect any signal to it).
// All fetchers share the program's one network access manager.

inline constexpr std::chrono::milliseconds kWebTimeLimit{20000};
inline constexpr int kRedirectLimit = 20;  // as browsers allow

// The most one download may bring: pages, and covers (a cover may be larger than a page).
inline constexpr qint64 kPageSizeLimit = 5 * 1024 * 1024;
inline constexpr qint64 kCoverSizeLimit = 10 * 1024 * 1024;

struct FetchRequest {
    QUrl address;
    // A form's body (application/x-www-form-urlencoded): the request is a POST. None: a GET.
    std::optional<QByteArray> postBody = std::nullopt;
    qint64 sizeLimit = kPageSizeLimit;
    std::chrono::milliseconds timeLimit = kWebTimeLimit;
    int redirectLimit = kRedirectLimit;
    // Headers of the request (an API's key, what it should answer in). They go with the first
    // request and with each redirect to the same site (scheme, host and port), never to
    // another site.
    QList<QPair<QByteArray, QByteArray>> headers = {};
};

struct FetchResult {
    enum class Outcome {
        Answered,   // the site answered with a success status; body holds the whole answer
        Failed,     // an error status (body: the error page) or no answer (httpStatus 0)
        Refused,    // an address or a redirect off the web or down from HTTPS: never fetched
        TooLarge,   // the answer passed sizeLimit; body is empty
        TimedOut,   // timeLimit passed first
        Cancelled,  // cancel(), or a newer fetch on the same fetcher
    };
    Outcome outcome = Outcome::Failed;
    QNetworkReply::NetworkError networkError = QNetworkReply::NoError;
    QString errorText;                             // why, for every outcome but Answered
    int httpStatus = 0;                            // 0 while no answer came
    QUrl url;                                      // where the answer came from, after redirects
    QList<QPair<QByteArray, QByteArray>> headers;  // of the answer, as sent
    QByteArray body;                               // what came (empty when TooLarge)

    bool isAnswered() const { return outcome == Outcome::Answered; }
    // A header of the answer (the name without regard to case), "" when it had none.
    QByteArray header(QByteArrayView name) const;
};

// One fetch at a time, asynchronous: start() returns at once and finished() reports the
// outcome, exactly once for every fetch started. fetchAndWait() is the blocking form for a
// caller that must wait: it runs a local event loop, so the user interface stays alive.
class Fetcher : public QObject {
    Q_OBJECT
public:
    explicit Fetcher(QObject* parent = nullptr);
    ~Fetcher() override;  // ends a running fetch without reporting it

    // Starts a fetch. A fetch still running is cancelled first. A refused address is
    // reported before start() returns.
    void start(const FetchRequest& request);
    bool isRunning() const { return m_reply != nullptr; }
    // Starts a fetch and runs the event loop until it ends. A cancel() or a newer start()
    // made meanwhile (from the event loop) ends it as Cancelled.
    FetchResult fetchAndWait(const FetchRequest& request);

public Q_SLOTS:
    // Ends the running fetch as Cancelled; nothing happens when none runs.
    void cancel();

Q_SIGNALS:
    void finished(const FetchResult& result);
    // Bytes of the answer received so far, and its announced length (-1 when the site sent
    // none), each time more bytes of a success answer arrive.
    void progress(qint64 received, qint64 total);

private:
    void send(const QUrl& address, const std::optional<QByteArray>& postBody);
    void readBody();
    void checkLength();
    void replyFinished();
    void followRedirect(int status, const QUrl& target);
    void endTooLarge();
    void end(FetchResult::Outcome outcome, QNetworkReply::NetworkError error, const QString& text);

    QPointer<QNetworkReply> m_reply;
    FetchRequest m_request;
    QUrl m_currentUrl;  // the address the running request has reached
    int m_redirects = 0;
    FetchResult m_result;
    QTimer m_timeLimit;
};
