// The fetcher's own rules. What the HTTP getter's tests already show through it (bodies,
// forms, failures, the size limit by bytes received, the time limit, one request at a time)
// is not repeated here.
#include "web/fetcher.h"
#include "webfixture.h"

#include <QEventLoop>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>

static void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}

namespace {

using namespace std::chrono_literals;
using Outcome = FetchResult::Outcome;

// A time limit no test waits for: a fetch that waited for it would hang the test.
constexpr std::chrono::milliseconds kNoLimitInSight = std::chrono::hours(1);

class FetcherTest : public ::testing::Test {
protected:
    FetchResult fetch(const QUrl& address, int redirectLimit = kRedirectLimit) {
        return m_fetcher.fetchAndWait(
            {.address = address, .timeLimit = kNoLimitInSight, .redirectLimit = redirectLimit});
    }

    WebFixture m_site;
    Fetcher m_fetcher;
};

// A local file that a fetch must never read.
class LocalFile {
public:
    LocalFile() {
        m_file.open();
        m_file.write("not for the web");
        m_file.flush();
    }
    QUrl url() const { return QUrl::fromLocalFile(m_file.fileName()); }

private:
    QTemporaryFile m_file;
};

TEST_F(FetcherTest, AddressesOffTheWebAreRefusedUnfetched) {
    const LocalFile local;
    const QUrl addresses[] = {
        QUrl(QStringLiteral("nowhere")),
        local.url(),
        QUrl(QStringLiteral("data:text/plain,hello")),
        QUrl(QStringLiteral("ftp://127.0.0.1/file")),
        QUrl(QStringLiteral("http:///no-host")),
    };
    for (const QUrl& address : addresses) {
        SCOPED_TRACE(address.toString().toStdString());
        const FetchResult result = fetch(address);
        EXPECT_EQ(result.outcome, Outcome::Refused);
        EXPECT_TRUE(result.body.isEmpty());
        EXPECT_FALSE(result.errorText.isEmpty());
        EXPECT_FALSE(m_fetcher.isRunning());
    }
    EXPECT_TRUE(m_site.requests().isEmpty());
}

TEST_F(FetcherTest, RedirectsAreFollowedUpToTheLimit) {
    // /hop/n redirects to /hop/n-1; /hop/0 is the page.
    m_site.answer("/hop/0", {.body = "arrived"});
    for (int hop = 1; hop <= 4; ++hop)
        m_site.answer(
            QStringLiteral("/hop/%1").arg(hop),
            {.status = 302, .headers = {{"Location", "/hop/" + QByteArray::number(hop - 1)}}});
    m_site.answer("/loop", {.status = 302, .headers = {{"Location", "/loop"}}});

    const FetchResult three = fetch(m_site.url("/hop/3"), 3);
    ASSERT_EQ(three.outcome, Outcome::Answered) << three.errorText.toStdString();
    EXPECT_EQ(three.body, QByteArray("arrived"));
    EXPECT_EQ(three.url, m_site.url("/hop/0"));

    const FetchResult four = fetch(m_site.url("/hop/4"), 3);
    EXPECT_EQ(four.outcome, Outcome::Failed);
    EXPECT_EQ(four.networkError, QNetworkReply::TooManyRedirectsError);

    // A site that sends the fetch round in circles is left after the program's limit.
    m_site.answer("/count", {.body = "x"});
    const qsizetype before = m_site.requests().size();
    const FetchResult loop = fetch(m_site.url("/loop"));
    EXPECT_EQ(loop.outcome, Outcome::Failed);
    EXPECT_EQ(m_site.requests().size() - before, kRedirectLimit + 1);
}

TEST_F(FetcherTest, RedirectsStayOnTheWebAndNeverStepDownFromHttps) {
    WebFixture secure(WebFixture::Https);
    const LocalFile local;
    secure.answer("/page", {.body = "secure page"});
    secure.answer("/to-https", {.status = 302, .headers = {{"Location", "/page"}}});
    secure.answer("/to-http",
                  {.status = 302, .headers = {{"Location", m_site.url("/page").toEncoded()}}});
    m_site.answer("/page", {.body = "plain page"});
    m_site.answer("/up",
                  {.status = 302, .headers = {{"Location", secure.url("/page").toEncoded()}}});
    m_site.answer("/to-file", {.status = 302, .headers = {{"Location", local.url().toEncoded()}}});

    struct Case {
        const char* what;
        QUrl address;
        QByteArray body;  // "" when the redirect must not be followed
    };
    const Case cases[] = {
        {"HTTPS to HTTPS", secure.url("/to-https"), "secure page"},
        {"HTTP up to HTTPS", m_site.url("/up"), "secure page"},
        {"HTTPS down to HTTP", secure.url("/to-http"), ""},
        {"HTTP to a local file", m_site.url("/to-file"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FetchResult result = fetch(c.address);
        if (c.body.isEmpty()) {
            EXPECT_FALSE(result.isAnswered());
            EXPECT_TRUE(result.body.isEmpty());
        } else {
            ASSERT_EQ(result.outcome, Outcome::Answered) << result.errorText.toStdString();
            EXPECT_EQ(result.body, c.body);
        }
    }
    // Nothing went to the plain site's page: the step down was refused before it was made.
    for (const WebRequest& request : m_site.requests()) EXPECT_NE(request.path, u"/page");
}

TEST_F(FetcherTest, AnnouncedLengthOverTheLimitEndsTheFetchBeforeTheBody) {
    // The answer announces more than the limit and sends one byte: only the announced length
    // can make it too large. Its status and headers still come with the result.
    m_site.answer("/big", {.body = "x",
                           .headers = {{"Content-Length", "2000"}, {"Last-Modified", "today"}},
                           .sendsLength = false});
    const FetchResult result = m_fetcher.fetchAndWait(
        {.address = m_site.url("/big"), .sizeLimit = 1000, .timeLimit = kNoLimitInSight});
    EXPECT_EQ(result.outcome, Outcome::TooLarge);
    EXPECT_TRUE(result.body.isEmpty());
    EXPECT_EQ(result.httpStatus, 200);
    EXPECT_EQ(result.header("last-modified"), QByteArray("today"));
}

TEST_F(FetcherTest, StartReturnsAtOnceAndEveryFetchIsReportedOnce) {
    m_site.answer("/slow", {.body = "slow", .delay = 200ms});
    m_site.answer("/page", {.body = "page"});
    QList<FetchResult> reports;
    QEventLoop loop;
    QObject::connect(&m_fetcher, &Fetcher::finished, &loop, [&](const FetchResult& result) {
        reports.append(result);
        loop.quit();
    });

    m_fetcher.start({.address = m_site.url("/slow")});
    EXPECT_TRUE(m_fetcher.isRunning());
    EXPECT_TRUE(reports.isEmpty());
    m_fetcher.start({.address = m_site.url("/page")});  // ends the slow one
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].outcome, Outcome::Cancelled);

    loop.exec();
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[1].outcome, Outcome::Answered);
    EXPECT_EQ(reports[1].body, QByteArray("page"));
    QTest::qWait(300);  // the slow answer would have come by now
    EXPECT_EQ(reports.size(), 2);
}

TEST_F(FetcherTest, AnySignalCancelsTheRunningFetch) {
    m_site.answer("/never", {.silent = true});
    QTimer closing;
    closing.setSingleShot(true);
    QObject::connect(&closing, &QTimer::timeout, &m_fetcher, &Fetcher::cancel);
    closing.start(50ms);
    const FetchResult result = fetch(m_site.url("/never"));
    EXPECT_EQ(result.outcome, Outcome::Cancelled);
    EXPECT_FALSE(m_fetcher.isRunning());
}

TEST_F(FetcherTest, RequestHeadersGoOnlyToTheSiteTheyWereMeantFor) {
    // The same site: its redirect carries the header too. Another site (another port of the
    // same address is another site) never sees it.
    WebFixture other;
    other.answer("/page", {.body = "elsewhere"});
    m_site.answer("/page", {.body = "here"});
    m_site.answer("/hop", {.status = 302, .headers = {{"Location", "/page"}}});
    m_site.answer("/away",
                  {.status = 302, .headers = {{"Location", other.url("/page").toEncoded()}}});
    const QList<QPair<QByteArray, QByteArray>> headers = {{"Authorization", "Bearer secret"},
                                                          {"Accept", "application/json"}};

    const FetchResult same = m_fetcher.fetchAndWait(
        {.address = m_site.url("/hop"), .timeLimit = kNoLimitInSight, .headers = headers});
    ASSERT_EQ(same.outcome, Outcome::Answered);
    ASSERT_EQ(m_site.requests().size(), 2);
    for (const WebRequest& request : m_site.requests()) {
        EXPECT_EQ(request.headers.value("authorization"), QByteArray("Bearer secret"));
        EXPECT_EQ(request.headers.value("accept"), QByteArray("application/json"));
    }

    const FetchResult away = m_fetcher.fetchAndWait(
        {.address = m_site.url("/away"), .timeLimit = kNoLimitInSight, .headers = headers});
    ASSERT_EQ(away.outcome, Outcome::Answered);
    EXPECT_EQ(away.body, QByteArray("elsewhere"));
    EXPECT_EQ(m_site.requests().last().headers.value("authorization"), QByteArray("Bearer secret"));
    ASSERT_EQ(other.requests().size(), 1);
    EXPECT_FALSE(other.requests()[0].headers.contains("authorization"));
    EXPECT_FALSE(other.requests()[0].headers.contains("accept"));
}

}  // namespace
