/*
 * Tests the blocking web getter against a local test site: each test registers answers on the
 * fixture's paths, calls OpenURL or OpenURLText, and checks the Result, the headers kept from the
 * last answer and the requests the site saw. One WebAccess serves every request in a test, so
 * several tests also check that it is idle afterwards and that a later request still works after a
 * failure, timeout or cancel. Timers started before a blocking call fire while that call waits,
 * which is how the busy and cancel tests act during a running request.
 */
#include "web/webaccess.h"
#include "webfixture.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

// Failures show the text rather than its bytes.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}

namespace {

using namespace std::chrono_literals;

// gtest builds a fresh fixture for each test; m_site is declared first, so it is constructed
// before m_web and destroyed after it.
class WebAccessTest : public ::testing::Test {
protected:
    WebFixture m_site;
    WebAccess m_web;
};

TEST_F(WebAccessTest, BodyArrivesWholeAsBytes) {
    // The length is given explicitly because the literal holds a zero byte, where a plain char*
    // constructor would stop.
    const QByteArray picture("\xFF\xD8\x00\x01jpeg\xFF\xD9", 10);
    m_site.answer("/gen/movies/12h.jpg", {.body = picture, .contentType = "image/jpeg"});
    const Result<QByteArray> body = m_web.OpenURL(m_site.url("/gen/movies/12h.jpg"));
    ASSERT_TRUE(body.isOk()) << body.error().description.toStdString();
    EXPECT_EQ(*body, picture);
    // The header is asked for in lower case while the fixture sent it as the content type, so the
    // lookup must not depend on the spelling of the name.
    EXPECT_EQ(m_web.GetHeader(QStringLiteral("content-type")), QStringLiteral("image/jpeg"));
    EXPECT_FALSE(m_web.isBusy());
}

TEST_F(WebAccessTest, TextIsDecodedByTheCharsetTheAnswerNames) {
    struct Case {
        const char* what;
        QByteArray contentType;
        QByteArray body;
        QString text;
    };
    // The charset can come from the header, quoted or not, from a meta tag in the page, or from a
    // byte order mark that is dropped; with none of these the bytes are read as UTF-8, and a
    // Latin-1 label still turns the quote bytes into curly quotes.
    const Case cases[] = {
        {"UTF-8 named", "text/plain; charset=utf-8", "caf\xC3\xA9", QStringLiteral("café")},
        {"nothing named is UTF-8", "text/plain", "caf\xC3\xA9", QStringLiteral("café")},
        {"Latin-1 named, with Windows quotes", "text/html; charset=ISO-8859-1",
         "caf\xE9 \x93hi\x94", QStringLiteral("café “hi”")},
        {"quoted charset", "text/html; charset=\"windows-1252\"", "\x80", QStringLiteral("€")},
        {"the page names it", "text/html",
         "<html><head><meta charset=\"iso-8859-1\"></head>caf\xE9",
         QStringLiteral("<html><head><meta charset=\"iso-8859-1\"></head>café")},
        {"byte order mark", "text/plain", "\xEF\xBB\xBFok", QStringLiteral("ok")},
    };
    for (const Case& c : cases) {
        // Every case reuses one path, so each answer must replace the one before for the case to
        // see its own body.
        m_site.answer("/page", {.body = c.body, .contentType = c.contentType});
        const Result<QString> text = m_web.OpenURLText(m_site.url("/page"));
        ASSERT_TRUE(text.isOk()) << c.what;
        EXPECT_EQ(*text, c.text) << c.what;
    }
}

TEST_F(WebAccessTest, HeaderOfTheLastAnswer) {
    m_site.answer(
        QStringLiteral("/Shelvio.txt"),
        {.body = "3.10", .headers = {{"Last-Modified", "Wed, 21 Oct 2015 07:28:00 GMT"}}});
    m_site.answer("/plain", {.body = "x"});
    ASSERT_TRUE(m_web.OpenURL(m_site.url("/Shelvio.txt")).isOk());
    // Asked for as "Last-modified" but sent as "Last-Modified", so header names match without
    // regard to case.
    EXPECT_EQ(m_web.GetHeader(QStringLiteral("Last-modified")),
              QStringLiteral("Wed, 21 Oct 2015 07:28:00 GMT"));
    ASSERT_TRUE(m_web.OpenURL(m_site.url("/plain")).isOk());
    // A header missing from the newest answer reads as an empty string, so headers never carry
    // over from an earlier request.
    EXPECT_EQ(m_web.GetHeader(QStringLiteral("Last-modified")), QString());
}

TEST_F(WebAccessTest, FormIsPostedWithItsBody) {
    m_site.answer("/find.asp", {.body = "found"});
    // A second argument makes the request a POST that carries that body as a URL-encoded form.
    const Result<QByteArray> body = m_web.OpenURL(m_site.url("/find.asp"), "words=Alien&site=4");
    ASSERT_TRUE(body.isOk());
    EXPECT_EQ(*body, QByteArray("found"));
    // Exactly one request shows that nothing else was sent.
    ASSERT_EQ(m_site.requests().size(), 1);
    const WebRequest& request = m_site.requests()[0];
    EXPECT_EQ(request.method, QByteArray("POST"));
    EXPECT_EQ(request.body, QByteArray("words=Alien&site=4"));
    EXPECT_EQ(request.headers.value("content-type"),
              QByteArray("application/x-www-form-urlencoded"));
}

TEST_F(WebAccessTest, RedirectIsFollowed) {
    // The Location is relative and has a query; both must survive the redirect for the second
    // answer to be found.
    m_site.answer("/old", {.status = 302, .headers = {{"Location", "/new?x=1"}}});
    m_site.answer("/new?x=1", {.body = "moved here"});
    const Result<QByteArray> body = m_web.OpenURL(m_site.url("/old"));
    ASSERT_TRUE(body.isOk()) << body.error().description.toStdString();
    EXPECT_EQ(*body, QByteArray("moved here"));
}

TEST_F(WebAccessTest, FailuresAreErrorsWithADescription) {
    m_site.answer("/broken", {.status = 500, .body = "oops"});
    struct Case {
        const char* what;
        QUrl address;
    };
    // A 404, a 500, a refused connection and an address with no scheme all have to end as
    // kWebFailedError with some text.
    const Case cases[] = {
        {"missing page", m_site.url("/nothing-here")},
        {"server error", m_site.url("/broken")},
        {"nobody listening", QUrl(WebFixture::UnreachableSiteUrl() + QStringLiteral("/x"))},
        {"not a web address", QUrl(QStringLiteral("nowhere"))},
    };
    for (const Case& c : cases) {
        const Result<QByteArray> body = m_web.OpenURL(c.address);
        ASSERT_FALSE(body.isOk()) << c.what;
        // Not the time limit's error: the failure ended the request, not the wait.
        EXPECT_EQ(body.error().number, kWebFailedError) << c.what;
        EXPECT_FALSE(body.error().description.isEmpty()) << c.what;
        EXPECT_FALSE(m_web.isBusy()) << c.what;
    }
}

TEST_F(WebAccessTest, AnswerLargerThanTheSizeLimitFails) {
    struct Case {
        const char* what;
        qint64 bodySize;
        bool sendsLength;
        qint64 limit;
        bool fits;
    };
    // The limit is inclusive; each size is tried with and without a Content-Length, so the limit
    // must hold on the bytes that arrive, not only on the announced length.
    const Case cases[] = {
        {"exactly the limit", 1000, true, 1000, true},
        {"exactly the limit, no length sent", 1000, false, 1000, true},
        {"one byte over", 1001, true, 1000, false},
        {"one byte over, no length sent", 1001, false, 1000, false},
        {"much more, no length sent", 3'000'000, false, 1000, false},
        {"a page one byte over five megabytes", kPageSizeLimit + 1, true, kPageSizeLimit, false},
    };
    // Used after the loop to show that the getter still works once an oversized answer has been
    // refused.
    m_site.answer("/after", {.body = "fine"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray sent(c.bodySize, 'x');
        m_site.answer("/big", {.body = sent, .sendsLength = c.sendsLength});
        // The arguments are an empty post body (so a GET), a time limit of 10 seconds and the
        // case's size limit.
        const Result<QByteArray> body = m_web.OpenURL(m_site.url("/big"), {}, 10s, c.limit);
        if (c.fits) {
            ASSERT_TRUE(body.isOk());
            EXPECT_EQ(*body, sent);
        } else {
            ASSERT_FALSE(body.isOk());
            EXPECT_EQ(body.error().number, kWebTooLargeError);
        }
        EXPECT_FALSE(m_web.isBusy());
    }
    // Pages are held to five megabytes unless the caller says otherwise.
    m_site.answer("/big", {.body = QByteArray(kPageSizeLimit + 1, 'x')});
    EXPECT_EQ(m_web.OpenURL(m_site.url("/big")).error().number, kWebTooLargeError);
    EXPECT_EQ(*m_web.OpenURL(m_site.url("/after")), QByteArray("fine"));
}

TEST_F(WebAccessTest, AnswerLaterThanTheTimeLimitIsNotWaitedFor) {
    // It would come in the end: only the limit keeps it from being taken.
    m_site.answer("/late", {.body = "late", .delay = 10s});
    m_site.answer("/after", {.body = "fine"});
    QElapsedTimer clock;
    clock.start();
    // The answer is 10 seconds late and the limit is 300 ms.
    const Result<QByteArray> body = m_web.OpenURL(m_site.url("/late"), {}, 300ms);
    ASSERT_FALSE(body.isOk());
    EXPECT_EQ(body.error().number, kWebTimeoutError);
    EXPECT_EQ(body.error().description, QStringLiteral("Request timed out"));
    // At least 290 ms must pass, which allows 10 ms of timer slack and shows the call did not give
    // up early.
    EXPECT_GE(clock.elapsed(), 290);
    // The getter is free again.
    EXPECT_TRUE(m_web.OpenURL(m_site.url("/after")).isOk());
}

TEST_F(WebAccessTest, SecondRequestWhileOneRunsFailsAtOnce) {
    m_site.answer("/slow", {.body = "slow answer", .delay = 400ms});
    // Held in an optional because the timer callback fills it; has_value proves that the callback
    // ran while the first call was blocking.
    std::optional<Result<QByteArray>> second;
    bool busyMeanwhile = false;
    bool firstStillRunning = false;
    QObject context;
    // After 30 ms the first request is still waiting for its 400 ms answer, so this second call
    // meets a busy getter.
    QTimer::singleShot(30ms, &context, [&] {
        busyMeanwhile = m_web.isBusy();
        second = m_web.OpenURL(m_site.url("/slow"));
        firstStillRunning = m_web.isBusy();  // the second did not wait for the first
    });
    const Result<QByteArray> first = m_web.OpenURL(m_site.url("/slow"));

    ASSERT_TRUE(second.has_value());
    EXPECT_TRUE(busyMeanwhile);
    ASSERT_FALSE(second->isOk());
    EXPECT_EQ(second->error().number, kWebBusyError);
    EXPECT_EQ(second->error().description, QStringLiteral("Still executing last request"));
    EXPECT_TRUE(firstStillRunning);
    ASSERT_TRUE(first.isOk());
    EXPECT_EQ(*first, QByteArray("slow answer"));
    // A single request at the site shows that the refused second call sent nothing.
    EXPECT_EQ(m_site.requests().size(), 1);
}

TEST_F(WebAccessTest, CancelEndsTheRunningRequest) {
    // A silent answer never replies, so only the cancel can end this request.
    m_site.answer("/never", {.silent = true});
    m_site.answer("/after", {.body = "fine"});
    QObject context;
    QTimer::singleShot(50ms, &context, [&] { m_web.cancel(); });
    const Result<QByteArray> body = m_web.OpenURL(m_site.url("/never"));
    ASSERT_FALSE(body.isOk());
    EXPECT_EQ(body.error().number, kWebCancelledError);
    // A cancel belongs to the request it ended, not to the next one.
    const Result<QByteArray> next = m_web.OpenURL(m_site.url("/after"));
    ASSERT_TRUE(next.isOk());
    EXPECT_EQ(*next, QByteArray("fine"));
}

}  // namespace
