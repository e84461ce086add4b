#pragma once

#include "lookup/titlesearch.h"
#include "lookup/webdocument.h"
#include "web/fetcher.h"

#include <QList>
#include <QObject>
#include <QString>

#include <chrono>

class QEventLoop;

// What the title search and the trailer search work with while the program runs: the hidden
// page loader with the document it last loaded, and the results the searches share.
// The program has one (TheLookupSession()); tests make their own.
class LookupSession : public QObject {
    Q_OBJECT
public:
    explicit LookupSession(QObject* parent = nullptr);
    ~LookupSession() override;

    // The document last loaded (empty before the first load).
    ::WebDocument WebDocument;
    QList<ResultEntry> WebResults;
    QString LastWebQuery;  // the query that filled WebResults; "" when nothing is cached
    QString LookupMode;    // "New" while the result window serves the entry form
    QString ChosenTitle;   // the display text of the result the user picked
    // Forgets the results, so that the next search loads its page again.
    void clearResults();

    // The page loader: fetches a page and parses it into WebDocument, and returns as soon as
    // it is parsed. The user interface stays alive meanwhile.
    //
    // Loads `address` into WebDocument. "" waits for a load that is already running (a
    // submitted form) and captures it; "stop" ends any running load and keeps the document
    // there is. Nothing is reported: a page that cannot be had leaves an empty document
    // (with the address as its url), which the readers find nothing in. A second load while
    // one runs ends the first one.
    void LoadPage(const QString& address);
    // Starts loading a submitted form's answer; LoadPage("") then waits for it.
    void SubmitForm(const WebForm& form);
    // Whether a load is running now.
    bool IsPageLoading() const { return m_fetcher.isRunning(); }
    // Whether the last load ended without an answer from the site (no connection, no such
    // host, the time limit): what a browser shows as "Cannot find server". A site that
    // answers with an error page has been reached.
    bool IsSiteUnreachable() const { return m_siteUnreachable; }

    // How long a load may take from its start (kWebTimeLimit unless a test shortens it), and
    // the largest page it takes (kPageSizeLimit unless a test changes it); a larger or later
    // page leaves an empty document, as a page that cannot be had does.
    void setPageTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }
    void setPageSizeLimit(qint64 limit) { m_sizeLimit = limit; }

public Q_SLOTS:
    // Ends a running load early and leaves an empty document; the trailer player's window
    // sends it when it closes. Nothing happens when no load runs.
    void cancelLoad();

private:
    void start(const FetchRequest& request);
    void wait();
    void fetched(const FetchResult& result);
    // What the readers see of a page that could not be had: nothing, at its address.
    void leaveEmptyDocument();

    Fetcher m_fetcher;
    QUrl m_address;
    quint64 m_generation = 0;
    bool m_siteUnreachable = false;
    QList<QEventLoop*> m_waiters;  // of the LoadPage calls waiting now, outermost first
    std::chrono::milliseconds m_timeLimit = kWebTimeLimit;
    qint64 m_sizeLimit = kPageSizeLimit;
};

// The program's lookup session, made on first use. It goes before the application object,
// and ends a load still running then.
LookupSession& TheLookupSession();
