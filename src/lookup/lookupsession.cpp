#include "lookup/lookupsession.h"

#include "shell/appobject.h"
#include "web/webtext.h"

#include <QEventLoop>

LookupSession::LookupSession(QObject* parent) : QObject(parent) {
    // A page is parsed when it arrives, whether or not anybody is waiting for it then.
    connect(&m_fetcher, &Fetcher::finished, this, &LookupSession::fetched);
}

LookupSession::~LookupSession() = default;

void LookupSession::clearResults() {
    WebResults.clear();
    LastWebQuery.clear();
}

void LookupSession::LoadPage(const QString& address) {
    if (address == u"stop") {
        m_fetcher.cancel();
        return;
    }
    if (!address.isEmpty()) start({.address = QUrl(address)});
    wait();
}

void LookupSession::SubmitForm(const WebForm& form) {
    if (form.method == u"POST")
        start({.address = form.submitUrl(), .postBody = form.postBody()});
    else
        start({.address = form.submitUrl()});
}

void LookupSession::cancelLoad() {
    if (!IsPageLoading()) return;
    m_fetcher.cancel();
    leaveEmptyDocument();
}

void LookupSession::start(const FetchRequest& request) {
    // A load still running is ended (cancelled: its document is not touched) before the
    // new one counts.
    m_fetcher.cancel();
    ++m_generation;
    m_address = request.address;
    FetchRequest limited = request;
    limited.sizeLimit = m_sizeLimit;
    limited.timeLimit = m_timeLimit;
    m_fetcher.start(limited);
}

// Runs the event loop until the running load has its document or a newer load starts; a load
// ends by itself at its time limit, or when it is cancelled.
void LookupSession::wait() {
    if (!IsPageLoading()) return;
    const quint64 generation = m_generation;
    QEventLoop loop;
    m_waiters.append(&loop);
    while (IsPageLoading() && generation == m_generation) loop.exec();
    m_waiters.removeOne(&loop);
}

void LookupSession::fetched(const FetchResult& result) {
    using Outcome = FetchResult::Outcome;
    if (result.outcome != Outcome::Cancelled)
        m_siteUnreachable = result.outcome == Outcome::TimedOut ||
                            result.outcome == Outcome::Refused ||
                            (result.outcome == Outcome::Failed && result.httpStatus == 0);
    if (result.isAnswered()) {
        const QString page = DecodeWebText(result.body, result.header("Content-Type"));
        WebDocument = ::WebDocument::Parse(page.toUtf8(), result.url);
    } else if (result.outcome != Outcome::Cancelled) {
        // Failed, refused, too large or too late; a stopped load keeps the document.
        leaveEmptyDocument();
    }
    for (QEventLoop* loop : std::as_const(m_waiters)) loop->quit();
}

void LookupSession::leaveEmptyDocument() {
    ::WebDocument empty;
    empty.setUrl(m_address);
    WebDocument = empty;
}

LookupSession& TheLookupSession() {
    return AppObject<LookupSession>();
}
