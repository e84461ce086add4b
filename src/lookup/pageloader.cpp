#include "lookup/pageloader.h"

#include "shell/appobject.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

namespace {

// How often a waiting load looks at WebCancel (a plain flag that cannot signal).
constexpr std::chrono::milliseconds kCancelPoll{25};

// Fetches one page at a time and parses it into TheWebDocument() when it arrives, whether or
// not anybody is waiting for it then.
class PageLoader : public QObject {
public:
    explicit PageLoader(QObject* parent) : QObject(parent) {}

    bool isLoading() const { return m_reply != nullptr; }

    void start(const QUrl& address, const QByteArray& postBody = {}, bool post = false) {
        stop();
        ++m_generation;
        m_address = address;
        QNetworkRequest request = WebRequestFor(address);
        if (post) {
            request.setHeader(QNetworkRequest::ContentTypeHeader,
                              QByteArrayLiteral("application/x-www-form-urlencoded"));
            m_reply = m_manager.post(request, postBody);
        } else {
            m_reply = m_manager.get(request);
        }
        QNetworkReply* reply = m_reply;
        auto* body = new LimitedReplyBody(reply, PageSizeLimit());  // goes with the reply
        connect(reply, &QNetworkReply::finished, this,
                [this, reply, body] { finished(reply, body); });
    }

    // Ends the running load, if any; the document stays as it is.
    void stop() {
        if (QNetworkReply* reply = m_reply) {
            m_reply = nullptr;
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
        }
        wakeWaiters();
    }

    // Runs the event loop until the running load has its document, a newer load starts, the
    // time limit passes or WebCancel turns true. A load that gives up leaves an empty
    // document.
    void wait() {
        if (!isLoading()) return;
        const quint64 generation = m_generation;
        const bool cancelledBefore = WebCancel();
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        limit.setTimerType(Qt::PreciseTimer);
        connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        QTimer cancelWatch;
        connect(&cancelWatch, &QTimer::timeout, &loop, [&] {
            if (WebCancel() && !cancelledBefore) loop.quit();
        });
        limit.start(PageLoadTimeLimit());
        cancelWatch.start(kCancelPoll);
        m_waiters.append(&loop);
        while (isLoading() && generation == m_generation && limit.isActive() &&
               !(WebCancel() && !cancelledBefore))
            loop.exec();
        m_waiters.removeOne(&loop);
        if (isLoading() && generation == m_generation) giveUp();
    }

private:
    void finished(QNetworkReply* reply, LimitedReplyBody* body) {
        reply->deleteLater();
        if (reply != m_reply) return;
        m_reply = nullptr;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray bytes = body->take();
        if (body->tooLarge() || reply->error() != QNetworkReply::NoError || status >= 400) {
            leaveEmptyDocument();
        } else {
            const QString page = DecodeWebText(bytes, reply->rawHeader("Content-Type"));
            TheWebDocument() = WebDocument::Parse(page.toUtf8(), reply->url());
        }
        wakeWaiters();
    }

    void giveUp() {
        stop();
        leaveEmptyDocument();
    }

    // What the readers see of a page that could not be had: nothing, at its address.
    void leaveEmptyDocument() {
        WebDocument empty;
        empty.setUrl(m_address);
        TheWebDocument() = empty;
    }

    void wakeWaiters() {
        for (QEventLoop* loop : std::as_const(m_waiters)) loop->quit();
    }

    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    QUrl m_address;
    quint64 m_generation = 0;
    QList<QEventLoop*> m_waiters;  // of the LoadPage calls waiting now, outermost first
};

PageLoader& Loader() {
    return AppObject<PageLoader>();
}

}  // namespace

WebDocument& TheWebDocument() {
    static WebDocument document;
    return document;
}

bool& WebCancel() {
    static bool cancel = false;
    return cancel;
}

std::chrono::milliseconds& PageLoadTimeLimit() {
    static std::chrono::milliseconds limit = kWebTimeLimit;
    return limit;
}

qint64& PageSizeLimit() {
    static qint64 limit = kPageSizeLimit;
    return limit;
}

void LoadPage(const QString& address) {
    PageLoader& loader = Loader();
    if (address == u"stop") {
        loader.stop();
        return;
    }
    if (!address.isEmpty()) loader.start(QUrl(address));
    loader.wait();
}

void SubmitForm(const WebForm& form) {
    if (form.method == u"POST")
        Loader().start(form.submitUrl(), form.postBody(), true);
    else
        Loader().start(form.submitUrl());
}

bool IsPageLoading() {
    return Loader().isLoading();
}
