/*
 * Tests LookupSession::LoadPage against a local WebFixture. A non-empty address loads and parses a
 * page into WebDocument, an empty one waits for an answer SubmitForm started, and "stop" ends any
 * running load. LoadPage returns only when the load ends, timers keep firing meanwhile, and a load
 * ends at the time limit, at the size limit, on a newer load or on cancelLoad. On failure the
 * document is empty but carries the failed address. Tests set a one-hour limit where only another
 * cause should end the wait.
 */
#include "lookup/lookupsession.h"
#include "webfixture.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

// Failures show the text rather than its bytes.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}

namespace {

using namespace std::chrono_literals;

// A minimal page whose one link carries the given text; its relative href lets a test check that
// it is resolved against the page's address.
QByteArray pageWithLink(const char* linkText) {
    return QByteArray("<html><body><a href=\"/Exec/v4_item.asp?item_id=1\">") + linkText +
           "</a></body></html>";
}

// A time limit no test waits for: a load that waited for its limit instead of returning
// would hang the test until the suite's watch ends it.
constexpr std::chrono::milliseconds kNoLimitInSight = std::chrono::hours(1);

class PageLoaderTest : public ::testing::Test {
protected:
    // An absolute address on the fixture, used both to load and to compare with the document's
    // url.
    QString address(const char* path) const { return m_site.url(path).toString(); }
    // Gives empty text when the document has no links, so a failed or empty load compares with
    // QString().
    QString firstLinkText() const {
        const QList<WebLink>& links = m_session.WebDocument.links();
        return links.isEmpty() ? QString() : links[0].text;
    }

    WebFixture m_site;
    LookupSession m_session;
};

TEST_F(PageLoaderTest, WaitingOrStoppingWithNothingLoadedReturnsAtOnce) {
    m_session.setPageTimeLimit(kNoLimitInSight);
    // With no submitted form and no load running, both the empty address and "stop" must return at
    // once; under the one-hour limit a wait would hang.
    m_session.LoadPage(QString());
    m_session.LoadPage(QStringLiteral("stop"));
    EXPECT_TRUE(m_session.WebDocument.isEmpty());
    EXPECT_FALSE(m_session.IsPageLoading());
}

TEST_F(PageLoaderTest, PageIsParsedIntoTheDocument) {
    m_site.answer("/item", {.body = pageWithLink("Alien")});
    m_session.LoadPage(address("/item"));  // the first load sets the network up
    EXPECT_EQ(firstLinkText(), QStringLiteral("Alien"));
    EXPECT_EQ(m_session.WebDocument.url().toString(), address("/item"));
    EXPECT_EQ(m_session.WebDocument.links()[0].href, address("/Exec/v4_item.asp?item_id=1"));
    EXPECT_FALSE(m_session.IsPageLoading());

    // Clearing the document first shows that the link comes from the second load, not the first.
    m_session.WebDocument = WebDocument();
    m_session.LoadPage(address("/item"));
    EXPECT_EQ(firstLinkText(), QStringLiteral("Alien"));
}

TEST_F(PageLoaderTest, PageIsReadInTheCharsetItNames) {
    // The body holds byte 0xE9; read as ISO-8859-1, the charset the header names, it becomes é.
    m_site.answer("/latin", {.body = pageWithLink("Am\xE9lie"),
                             .contentType = "text/html; charset=iso-8859-1"});
    m_session.LoadPage(address("/latin"));
    EXPECT_EQ(firstLinkText(), QStringLiteral("Amélie"));
}

TEST_F(PageLoaderTest, PageThatCannotBeHadLeavesAnEmptyDocumentAtItsAddress) {
    m_site.answer("/good", {.body = pageWithLink("Before")});
    m_site.answer("/broken", {.status = 500, .body = pageWithLink("Oops")});
    const QString unreachable = WebFixture::UnreachableSiteUrl() + QStringLiteral("/item");
    m_session.setPageTimeLimit(kNoLimitInSight);
    // Four failures: a path the fixture has no answer for, a 500 answer with a body, an address
    // WebFixture gives as unreachable, and text that is no address. Each follows a good load, so
    // an empty document shows the failing load replaced it.
    for (const QString& failing :
         {address("/missing"), address("/broken"), unreachable, QStringLiteral("nowhere")}) {
        m_session.LoadPage(address("/good"));
        ASSERT_EQ(firstLinkText(), QStringLiteral("Before"));
        m_session.LoadPage(failing);
        EXPECT_TRUE(m_session.WebDocument.isEmpty()) << failing.toStdString();
        // The document's url is the failed address, not the earlier good one.
        EXPECT_EQ(m_session.WebDocument.url(), QUrl(failing));
    }
}

TEST_F(PageLoaderTest, PageLargerThanTheSizeLimitLeavesAnEmptyDocument) {
    // A page of exactly `size` bytes, its link first.
    const auto page = [](qint64 size) {
        QByteArray html = pageWithLink("Whole");
        // Pads with spaces up to the size asked for.
        return html + QByteArray(size - html.size(), ' ');
    };
    struct Case {
        const char* what;
        qint64 limit;
        QByteArray body;
        bool sendsLength;
        bool loads;
    };
    // With the length sent, exactly kPageSizeLimit bytes loads and one more does not. With no
    // length, a 500-byte limit gives the same split, 500 loading and 501 not. Every case keeps the
    // address and ends with nothing loading.
    const Case cases[] = {
        {"five megabytes", kPageSizeLimit, page(kPageSizeLimit), true, true},
        {"one byte more", kPageSizeLimit, page(kPageSizeLimit + 1), true, false},
        {"one byte more, no length sent", 500, page(501), false, false},
        {"the limit, no length sent", 500, page(500), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_session.setPageSizeLimit(c.limit);
        m_session.WebDocument = WebDocument();
        m_site.answer("/page", {.body = c.body, .sendsLength = c.sendsLength});
        m_session.LoadPage(address("/page"));
        EXPECT_EQ(firstLinkText(), c.loads ? QStringLiteral("Whole") : QString());
        EXPECT_EQ(m_session.WebDocument.url().toString(), address("/page"));
        EXPECT_FALSE(m_session.IsPageLoading());
    }
}

TEST_F(PageLoaderTest, EmptyAddressWaitsForTheSubmittedFormsAnswer) {
    // Two forms: a GET whose hidden field must travel with the typed words, and a POST whose value
    // must be form-encoded in the body.
    m_site.answer("/search",
                  {.body = "<form action=\"/results.asp\"><input name=words>"
                           "<input type=hidden name=site value=4></form>"
                           "<form action=\"/post.asp\" method=post><input name=q></form>"});
    // The 100 ms delay keeps the GET answer pending after SubmitForm, so the empty-address load
    // must wait for it. The path shows the space sent as + and the hidden field after words.
    m_site.answer("/results.asp?words=Blade+Runner&site=4",
                  {.body = pageWithLink("Blade Runner"), .delay = 100ms});
    m_site.answer("/post.asp", {.body = pageWithLink("Posted")});
    m_session.LoadPage(address("/search"));
    ASSERT_EQ(m_session.WebDocument.forms().size(), 2);

    WebForm form = m_session.WebDocument.forms()[0];
    form.setValue(QStringLiteral("words"), QStringLiteral("Blade Runner"));
    m_session.SubmitForm(form);
    EXPECT_TRUE(m_session.IsPageLoading());
    m_session.LoadPage(QString());
    EXPECT_EQ(firstLinkText(), QStringLiteral("Blade Runner"));
    EXPECT_FALSE(m_session.IsPageLoading());

    m_session.LoadPage(address("/search"));
    form = m_session.WebDocument.forms()[1];
    form.setValue(QStringLiteral("q"), QStringLiteral("a&b"));
    m_session.SubmitForm(form);
    m_session.LoadPage(QString());
    EXPECT_EQ(firstLinkText(), QStringLiteral("Posted"));
    const WebRequest& posted = m_site.requests().last();
    EXPECT_EQ(posted.method, QByteArray("POST"));
    // The & in the value is sent as %26, so it is not read as a field separator.
    EXPECT_EQ(posted.body, QByteArray("q=a%26b"));
}

TEST_F(PageLoaderTest, StopEndsTheRunningLoadAndKeepsTheDocument) {
    m_site.answer("/kept", {.body = pageWithLink("Kept")});
    m_site.answer("/later", {.body = pageWithLink("Later"), .delay = 200ms});
    m_session.LoadPage(address("/kept"));
    // A bare GET form aimed at a 200 ms page starts a load that is still running when stop is
    // asked.
    WebForm form;
    form.method = QStringLiteral("GET");
    form.action = m_site.url("/later");
    m_session.SubmitForm(form);
    ASSERT_TRUE(m_session.IsPageLoading());

    m_session.LoadPage(QStringLiteral("stop"));
    EXPECT_FALSE(m_session.IsPageLoading());
    QTest::qWait(300);  // the stopped answer never lands
    EXPECT_EQ(firstLinkText(), QStringLiteral("Kept"));
}

TEST_F(PageLoaderTest, NewerLoadEndsAnOlderSlowOne) {
    m_site.answer("/slow", {.body = pageWithLink("Slow"), .delay = 600ms});
    m_site.answer("/fast", {.body = pageWithLink("Fast")});
    m_session.setPageTimeLimit(kNoLimitInSight);
    QObject context;
    // The timer fires 50 ms into the slow load while LoadPage is still waiting. The fast load
    // started from it ends the slow one, so the outer call returns with Fast, and after 700 ms the
    // slow answer has still not replaced it.
    QTimer::singleShot(50ms, &context, [&] { m_session.LoadPage(address("/fast")); });
    m_session.LoadPage(address("/slow"));
    EXPECT_FALSE(m_session.IsPageLoading());
    EXPECT_EQ(firstLinkText(), QStringLiteral("Fast"));
    QTest::qWait(700);  // the slow answer would have come by now
    EXPECT_EQ(firstLinkText(), QStringLiteral("Fast"));
}

TEST_F(PageLoaderTest, UserInterfaceStaysAliveDuringASlowLoad) {
    m_site.answer("/slow", {.body = pageWithLink("Slow"), .delay = 300ms});
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(20ms);
    // Ticks come every 20 ms during a 300 ms load, and at least five show timers were served while
    // LoadPage waited.
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] { ++ticks; });
    ticker.start();
    m_session.LoadPage(address("/slow"));
    EXPECT_GE(ticks, 5);
    EXPECT_EQ(firstLinkText(), QStringLiteral("Slow"));
}

TEST_F(PageLoaderTest, SlowSiteGivesUpAtTheTimeLimit) {
    // The page would come in the end: only the limit keeps it from being taken.
    m_site.answer("/late", {.body = pageWithLink("Late"), .delay = 10s});
    m_session.setPageTimeLimit(300ms);
    QElapsedTimer clock;
    clock.start();
    m_session.LoadPage(address("/late"));
    // The limit is 300 ms, and the check allows a 10 ms margin below it.
    EXPECT_GE(clock.elapsed(), 290);
    EXPECT_TRUE(m_session.WebDocument.isEmpty());
    EXPECT_EQ(m_session.WebDocument.url().toString(), address("/late"));
    EXPECT_FALSE(m_session.IsPageLoading());
}

TEST_F(PageLoaderTest, CancelSignalEndsTheLoad) {
    // The page would come in the end: only the cancel keeps it from being taken.
    m_site.answer("/late", {.body = pageWithLink("Late"), .delay = 10s});
    m_site.answer("/page", {.body = pageWithLink("Page")});
    m_session.setPageTimeLimit(kNoLimitInSight);
    // The trailer player's window closing, as any signal would.
    QTimer closing;
    closing.setSingleShot(true);
    // cancelLoad is a slot any signal can reach; here a single-shot timer fires 50 ms into a 10 s
    // load.
    QObject::connect(&closing, &QTimer::timeout, &m_session, &LookupSession::cancelLoad);
    closing.start(50ms);
    m_session.LoadPage(address("/late"));
    EXPECT_TRUE(m_session.WebDocument.isEmpty());
    EXPECT_EQ(m_session.WebDocument.url().toString(), address("/late"));
    EXPECT_FALSE(m_session.IsPageLoading());

    // A cancel that came while nothing loaded does not stop the next lookup, nor empty the
    // document there is.
    m_session.LoadPage(address("/page"));
    // A cancel while nothing loads must not carry over: the page just loaded keeps its link, and
    // the next load still completes.
    m_session.cancelLoad();
    EXPECT_EQ(firstLinkText(), QStringLiteral("Page"));
    m_session.WebDocument = WebDocument();
    m_session.LoadPage(address("/page"));
    EXPECT_EQ(firstLinkText(), QStringLiteral("Page"));
}

}  // namespace
