/*
 * Tests the barcode lookup client against a local web fixture whose address is written into the
 * site setting before each test, so every lookUp is served canned JSON or HTML registered under a
 * request path. Each test registers an answer for kMatrixPath, calls lookUp and checks the Result:
 * a found item, an empty optional when there is no product, or an error number with its worded
 * description. The fixture's request log shows how often the client asked, which proves retries
 * after a 429 and refusals made before any request. A wait-notice callback records the seconds the
 * client announces before it pauses.
 */
#include "lookup/barcode/upcitemdb.h"
#include "lookup/barcode/barcodeerrors.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "testenvironment.h"
#include "web/webaccess.h"
#include "webfixture.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace barcode;

// A barcode whose request is kMatrixPath; the refusal test changes only its last digit.
const QString kMatrix = QStringLiteral("883929162901");
// Path and query the client is expected to request for kMatrix; an answer registered under any
// other path would not be served to this lookup.
const QString kMatrixPath = QStringLiteral("/prod/trial/lookup?upc=883929162901");

// Reads a canned answer file by name. A missing file fails the test through EXPECT_TRUE, but the
// test goes on with whatever readAll returns from the unopened file.
QByteArray Fixture(const char* name) {
    QFile file(QStringLiteral(SHELVIO_UPC_DATA "/") + QLatin1StringView(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Wraps a fixture file as a JSON answer with status 200 and no headers by default, so the
// rate-limit tests only pass the 429 and the headers they need.
WebAnswer Json(const char* name, int status = 200,
               QList<QPair<QByteArray, QByteArray>> headers = {}) {
    return {.status = status,
            .body = Fixture(name),
            .contentType = "application/json",
            .headers = std::move(headers)};
}

class UpcItemDbTest : public TestEnvironment {
protected:
    // The site setting must point at this test's fixture before any lookup. The pause test
    // rewrites it per case and the same client then asks the new fixture, so lookUp reads the
    // setting when it runs.
    void SetUp() override {
        TestEnvironment::SetUp();
        CreateSettingsKey();
        WriteSetting(setting::UpcSite, site.siteUrl());
        // Every wait the client announces is recorded, so tests can check both that it waited and
        // for how long.
        upc.setWaitNotice([this](int seconds) { notices.push_back(seconds); });
    }

    WebFixture site;
    UpcItemDb upc;
    // Seconds passed to each wait notice, in order; it stays empty when the client reports at once
    // instead of waiting.
    std::vector<int> notices;
};

TEST_F(UpcItemDbTest, AFoundProductIsReadFromItsListing) {
    site.answer(kMatrixPath, Json("found.json"));
    const Result<std::optional<UpcItem>> found = upc.lookUp(kMatrix);
    ASSERT_TRUE(found.isOk()) << found.error().description.toStdString();
    ASSERT_TRUE(found->has_value());
    const UpcItem& item = **found;
    // The shop listing keeps name, year and media type apart, while title keeps the site's whole
    // text with year and format marks.
    EXPECT_EQ(item.listing, (ShopListing{QStringLiteral("The Matrix"), 1999, MediaType::BluRay}));
    EXPECT_EQ(item.title, QStringLiteral("The Matrix (1999) [Blu-ray]"));
    EXPECT_EQ(item.brand, QStringLiteral("Warner Home Video"));
    EXPECT_EQ(item.category, QStringLiteral("Media > DVDs & Videos"));
    // A found product takes a single GET and no second request.
    ASSERT_EQ(site.requests().size(), 1);
    EXPECT_EQ(site.requests().first().method, "GET");
}

TEST_F(UpcItemDbTest, NoProductIsNoFailure) {
    // An empty result list and a 400 for an invalid code both mean no product: an ok Result
    // holding an empty optional, not an error.
    const WebAnswer answers[] = {Json("empty.json"), Json("invalid_upc.json", 400)};
    for (const WebAnswer& answer : answers) {
        // Each answer replaces the previous one for the same path on the shared fixture.
        site.answer(kMatrixPath, answer);
        const Result<std::optional<UpcItem>> found = upc.lookUp(kMatrix);
        ASSERT_TRUE(found.isOk()) << found.error().description.toStdString();
        EXPECT_FALSE(found->has_value()) << answer.status;
    }
}

TEST_F(UpcItemDbTest, TheDailyLimitIsSaidInWordsAndNotAskedAgain) {
    // A 429 with nothing remaining is the daily limit; the limit header here says 100.
    site.answer(kMatrixPath, Json("exceed_limit.json", 429,
                                  {{"X-RateLimit-Limit", "100"}, {"X-RateLimit-Remaining", "0"}}));
    const Result<std::optional<UpcItem>> found = upc.lookUp(kMatrix);
    ASSERT_FALSE(found.isOk());
    EXPECT_EQ(found.error().number, kUpcDailyLimitError);
    EXPECT_EQ(found.error().description,
              QStringLiteral("UPCitemdb's free lookups are used up for today (100 a day); try "
                             "again tomorrow or type the title."));
    // One request and no wait notice, so the daily limit is reported at once and never retried.
    EXPECT_EQ(site.requests().size(), 1);
    EXPECT_TRUE(notices.empty());
}

TEST_F(UpcItemDbTest, TheDailyLimitsResetTimeIsNamedWhenTheSiteSendsIt) {
    // A reset time three hours ahead in epoch seconds. No limit header is sent here, yet the text
    // still says 100 a day.
    const qint64 reset = QDateTime::currentSecsSinceEpoch() + 3 * 3600;
    site.answer(kMatrixPath, Json("exceed_limit.json", 429,
                                  {{"X-RateLimit-Remaining", "0"},
                                   {"X-RateLimit-Reset", QByteArray::number(reset)}}));
    const Result<std::optional<UpcItem>> found = upc.lookUp(kMatrix);
    ASSERT_FALSE(found.isOk());
    EXPECT_EQ(found.error().number, kUpcDailyLimitError);
    const QString text = found.error().description;
    // Only the start is compared, because the time that follows depends on the clock when the test
    // runs.
    EXPECT_TRUE(
        text.startsWith(u"UPCitemdb's free lookups are used up for today (100 a day); "
                        u"try again after "))
        << text.toStdString();
    // Once the site names a reset time, the fallback word is no longer used.
    EXPECT_FALSE(text.contains(u"tomorrow")) << text.toStdString();
}

TEST_F(UpcItemDbTest, AShortPauseAskedForIsWaitedOutOnceWithNotice) {
    // A 429 asking for a one-second pause, which the client waits out once before asking again.
    site.answer(kMatrixPath, Json("too_fast.json", 429, {{"Retry-After", "1"}}));
    // The site has its breath back once the lookup says it waits.
    upc.setWaitNotice([this](int seconds) {
        // The answer is swapped inside the notice, so the second request succeeds only if the
        // notice comes before the retry.
        notices.push_back(seconds);
        site.answer(kMatrixPath, Json("found.json"));
    });
    const Result<std::optional<UpcItem>> found = upc.lookUp(kMatrix);
    ASSERT_TRUE(found.isOk()) << found.error().description.toStdString();
    ASSERT_TRUE(found->has_value());
    EXPECT_EQ((*found)->listing.title, QStringLiteral("The Matrix"));
    // One notice of one second and two requests: a single wait followed by a single retry.
    EXPECT_EQ(notices, std::vector<int>{1});
    EXPECT_EQ(site.requests().size(), 2);
    // WaitText gives the notice wording for a number of seconds, with the singular form for one.
    EXPECT_EQ(WaitText(1), QStringLiteral("UPCitemdb asks for a pause; looking up again in 1 "
                                          "second..."));
}

// Each case ends in kUpcTooFastError. A 429 that comes again after the one-second wait, a pause of
// 60 seconds and a 429 with no Retry-After are all reported instead of waited out.
TEST_F(UpcItemDbTest, APauseAskedForAgainOrTooLongOrWithoutLengthIsReported) {
    const struct {
        QByteArray retryAfter;  // "" sends none
        int requests;
        std::vector<int> notices;
        const char16_t* text;
    } cases[] = {
        {"1",
         2,
         {1},
         u"UPCitemdb asks for a pause between lookups; wait 1 second, then try again."},
        {"60",
         1,
         {},
         u"UPCitemdb asks for a pause between lookups; wait 60 seconds, then try again."},
        {"", 1, {}, u"UPCitemdb asks for a pause between lookups; wait a minute, then try again."},
    };
    // Each case gets a fresh fixture and site setting so its request count starts at zero. The
    // one-second case answers 429 both times, so the client waits once, asks again and then gives
    // up.
    for (const auto& c : cases) {
        WebFixture fresh;
        WriteSetting(setting::UpcSite, fresh.siteUrl());
        notices.clear();
        QList<QPair<QByteArray, QByteArray>> headers;
        // An empty retryAfter sends no header at all, which is the case worded as a minute.
        if (!c.retryAfter.isEmpty()) headers.append({"Retry-After", c.retryAfter});
        fresh.answer(kMatrixPath, Json("too_fast.json", 429, headers));
        const Result<std::optional<UpcItem>> found = upc.lookUp(kMatrix);
        ASSERT_FALSE(found.isOk()) << c.retryAfter.constData();
        EXPECT_EQ(found.error().number, kUpcTooFastError);
        EXPECT_EQ(found.error().description, QString::fromUtf16(c.text));
        // Two requests only in the one-second case; 60 seconds and a missing length are reported
        // without any wait or notice.
        EXPECT_EQ(fresh.requests().size(), c.requests) << c.retryAfter.constData();
        EXPECT_EQ(notices, c.notices) << c.retryAfter.constData();
    }
}

// Malformed JSON, an HTML page with the default status, and a JSON OK without items are
// unreadable. An HTML error page with 502 names the status, a JSON 500 adds its message, and a
// body one byte over kUpcAnswerSizeLimit is refused as too large.
TEST_F(UpcItemDbTest, AnAnswerThatIsNoLookupAnswerFailsInWords) {
    const struct {
        WebAnswer answer;
        int number;
        const char16_t* text;
    } cases[] = {
        {Json("malformed.json"), kUpcUnreadableError,
         u"UPCitemdb's answer could not be read; try again later or type the title."},
        {{.body = Fixture("error_page.html")},
         kUpcUnreadableError,
         u"UPCitemdb's answer could not be read; try again later or type the title."},
        {{.status = 502, .body = Fixture("error_page.html")},
         kUpcFailedError,
         u"UPCitemdb answered with an error (HTTP 502); try again later or type the title."},
        {{.status = 500, .body = R"({"code":"INTERNAL","message":"Server error."})"},
         kUpcFailedError,
         u"UPCitemdb answered with an error (HTTP 500: Server error.); try again later or type "
         u"the title."},
        {{.body = R"({"code":"OK","total":1})"},
         kUpcUnreadableError,
         u"UPCitemdb's answer could not be read; try again later or type the title."},
        {{.body = QByteArray(kUpcAnswerSizeLimit + 1, ' ')},
         kWebTooLargeError,
         u"UPCitemdb's answer was larger than a lookup answer can be; type the title."},
    };
    for (const auto& c : cases) {
        // Each case replaces the fixture's answer for the same path before the lookup.
        site.answer(kMatrixPath, c.answer);
        const Result<std::optional<UpcItem>> found = upc.lookUp(kMatrix);
        ASSERT_FALSE(found.isOk()) << c.answer.status;
        EXPECT_EQ(found.error().number, c.number);
        EXPECT_EQ(found.error().description, QString::fromUtf16(c.text));
    }
}

// An unreachable site gives kUpcFailedError. Only the start of the text is checked, because the
// reason in brackets is not fixed by this test.
TEST_F(UpcItemDbTest, AnUnreachableSiteIsSaidSo) {
    WriteSetting(setting::UpcSite, WebFixture::UnreachableSiteUrl());
    const Result<std::optional<UpcItem>> found = upc.lookUp(kMatrix);
    ASSERT_FALSE(found.isOk());
    EXPECT_EQ(found.error().number, kUpcFailedError);
    EXPECT_TRUE(found.error().description.startsWith(u"UPCitemdb could not be reached ("))
        << found.error().description.toStdString();
}

TEST_F(UpcItemDbTest, ABarcodeWithAWrongCheckDigitIsNeverSent) {
    // Differs from kMatrix only in its last digit.
    const Result<std::optional<UpcItem>> found = upc.lookUp(QStringLiteral("883929162902"));
    ASSERT_FALSE(found.isOk());
    EXPECT_EQ(found.error().number, kBarcodeRefusedError);
    EXPECT_EQ(found.error().description,
              QStringLiteral("The barcode 883929162902 has a wrong check digit."));
    // The check digit is tested before any request, so the fixture's log stays empty.
    EXPECT_TRUE(site.requests().isEmpty());
}

}  // namespace
