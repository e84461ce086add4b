/*
 * Tests barcode lookup through a local web fixture and the cache file behind it. BarcodeLookupTest
 * points the UPC site setting at the fixture and counts the requests the fixture receives, which
 * shows which lookups the cache answered. Found listings and misses are kept, failures are not,
 * and a barcode's UPC-A and EAN-13 forms share one entry. BarcodeCacheTest drives BarcodeCache
 * directly with explicit times. It checks that a miss expires after a day unless a film id was set
 * for it, and that a size cap drops the oldest entry both in memory and in the file.
 */
#include "lookup/barcode/barcodecache.h"
#include "lookup/barcode/barcodeerrors.h"
#include "lookup/barcode/barcodelookup.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "testenvironment.h"
#include "webfixture.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using namespace barcode;

const QString kMatrix = QStringLiteral("883929162901");
// The request path the fixture answers for kMatrix; its upc parameter carries the 12-digit form.
const QString kMatrixPath = QStringLiteral("/prod/trial/lookup?upc=883929162901");
// The listing the lookup tests expect back from found.json.
const ShopListing kMatrixListing{QStringLiteral("The Matrix"), 1999, MediaType::BluRay};

// Reads a canned answer from the test data directory; a file that will not open fails the current
// test, naming the file.
QByteArray Fixture(const char* name) {
    QFile file(QStringLiteral(SHELVIO_UPC_DATA "/") + QLatin1StringView(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Wraps a data file as a JSON answer; the status defaults to 200, and the daily-limit test passes
// 429.
WebAnswer Json(const char* name, int status = 200) {
    return {.status = status, .body = Fixture(name), .contentType = "application/json"};
}

class BarcodeLookupTest : public TestEnvironment {
protected:
    void SetUp() override {
        TestEnvironment::SetUp();
        // Each test writes the fixture's address as the UPC site setting before any BarcodeLookup
        // is made, so its requests reach the fixture.
        CreateSettingsKey();
        WriteSetting(setting::UpcSite, site.siteUrl());
    }

    QString cacheFile() const { return tempPath(QStringLiteral("cache/barcodes.json")); }

    // Unwraps a successful lookup; a failed one fails the test with its description and counts as
    // no listing.
    std::optional<ShopListing> lookUp(BarcodeLookup& lookup, const QString& digits) {
        const Result<std::optional<ShopListing>> found = lookup.lookUp(digits);
        EXPECT_TRUE(found.isOk()) << found.error().description.toStdString();
        return found.isOk() ? *found : std::nullopt;
    }

    WebFixture site;
};

TEST_F(BarcodeLookupTest, ABarcodeResolvedOnceIsNeverAskedAgainInEitherForm) {
    site.answer(kMatrixPath, Json("found.json"));
    BarcodeLookup lookup(cacheFile());
    EXPECT_EQ(lookUp(lookup, kMatrix), kMatrixListing);
    EXPECT_EQ(lookUp(lookup, kMatrix), kMatrixListing);
    EXPECT_EQ(lookUp(lookup, u'0' + kMatrix), kMatrixListing);  // its EAN-13 form
    // Three lookups, one of them in EAN-13 form, cost a single request.
    EXPECT_EQ(site.requests().size(), 1);
}

TEST_F(BarcodeLookupTest, AMissIsKeptSoAHeldScannerDoesNotSpendTheDailyLookups) {
    site.answer(kMatrixPath, Json("empty.json"));
    BarcodeLookup lookup(cacheFile());
    // Five scans of a barcode with no listing make one request: the first empty answer is cached
    // as a miss.
    for (int scan = 0; scan < 5; ++scan) EXPECT_EQ(lookUp(lookup, kMatrix), std::nullopt);
    EXPECT_EQ(site.requests().size(), 1);
}

TEST_F(BarcodeLookupTest, AFailureIsNotKept) {
    // A 429 answer must surface as the daily-limit error number and must not be cached, so once
    // the answer becomes found.json, asking again makes a second request.
    site.answer(kMatrixPath, Json("exceed_limit.json", 429));
    BarcodeLookup lookup(cacheFile());
    const Result<std::optional<ShopListing>> limited = lookup.lookUp(kMatrix);
    ASSERT_FALSE(limited.isOk());
    EXPECT_EQ(limited.error().number, kUpcDailyLimitError);
    site.answer(kMatrixPath, Json("found.json"));
    EXPECT_EQ(lookUp(lookup, kMatrix), kMatrixListing);
    EXPECT_EQ(site.requests().size(), 2);
}

TEST_F(BarcodeLookupTest, TheCacheAndTheChosenFilmOutliveTheLookup) {
    site.answer(kMatrixPath, Json("found.json"));
    {
        BarcodeLookup lookup(cacheFile());
        EXPECT_EQ(lookUp(lookup, kMatrix), kMatrixListing);
        lookup.remember(kMatrix, 603);
    }
    // Once the first lookup has gone out of scope, a new one over the same file answers without a
    // request and recalls the id 603 remembered for it. A barcode never stored gives id 0.
    BarcodeLookup restarted(cacheFile());
    EXPECT_EQ(lookUp(restarted, kMatrix), kMatrixListing);
    EXPECT_EQ(restarted.tmdbIdOf(kMatrix), 603);
    EXPECT_EQ(restarted.tmdbIdOf(QStringLiteral("012569593701")), 0);
    EXPECT_EQ(site.requests().size(), 1);
}

TEST_F(BarcodeLookupTest, ADamagedCacheFileIsIgnoredAndWrittenAnew) {
    QDir().mkpath(tempPath(QStringLiteral("cache")));
    // Three damaged contents: JSON cut short, binary bytes, and valid JSON of the wrong shape.
    // Each must be ignored, cost a fresh request, and be replaced by a file that a plain
    // BarcodeCache reads back with the listing and id 0.
    const QByteArray damaged[] = {"{\"version\":1,\"barcodes\":[{\"ean\":\"08839", "\x89PNG\r\n",
                                  "[1,2,3]"};
    for (const QByteArray& bytes : damaged) {
        QFile file(cacheFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        // Counting from the requests made so far keeps each round independent of the earlier ones.
        const qsizetype asked = site.requests().size();
        site.answer(kMatrixPath, Json("found.json"));
        BarcodeLookup lookup(cacheFile());
        EXPECT_EQ(lookUp(lookup, kMatrix), kMatrixListing);
        EXPECT_EQ(site.requests().size(), asked + 1);

        BarcodeCache rewritten(cacheFile());
        EXPECT_EQ(rewritten.find(kMatrix), (CachedBarcode{kMatrixListing, 0}));
    }
}

class BarcodeCacheTest : public TestEnvironment {
protected:
    QString cacheFile() const { return tempPath(QStringLiteral("barcodes.json")); }
    // A fixed UTC start, so expiry is tested by adding hours and days rather than by waiting on
    // the clock.
    const QDateTime start = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
};

TEST_F(BarcodeCacheTest, AMissIsForgottenAfterADayUnlessAFilmWasChosenForIt) {
    BarcodeCache cache(cacheFile());
    cache.storeMiss(kMatrix, start);
    cache.storeMiss(QStringLiteral("012569593701"), start);
    cache.setTmdbId(QStringLiteral("012569593701"), 11, start);
    // At 23 hours the miss is still cached, with no listing and id 0; at 25 hours find gives
    // nullopt, so the barcode would be looked up again. The miss given id 11 still answers after
    // 30 days.
    EXPECT_EQ(cache.find(kMatrix, start.addSecs(23 * 3600)), (CachedBarcode{std::nullopt, 0}));
    EXPECT_EQ(cache.find(kMatrix, start.addSecs(25 * 3600)), std::nullopt);
    EXPECT_EQ(cache.find(QStringLiteral("012569593701"), start.addDays(30)),
              (CachedBarcode{std::nullopt, 11}));
}

TEST_F(BarcodeCacheTest, AFullCacheDropsTheOldestAndStaysSoOnDisk) {
    const QString codes[] = {QStringLiteral("012569593701"), QStringLiteral("883929162901"),
                             QStringLiteral("025192113970"), QStringLiteral("097361085722")};
    {
        // With a cap of three, four entries stored one second apart leave out the first and
        // oldest; reloading with the same cap shows the file holds the same three.
        BarcodeCache cache(cacheFile(), 3);
        for (int i = 0; i < 4; ++i)
            cache.storeFound(codes[i],
                             {QStringLiteral("Film %1").arg(i), std::nullopt, MediaType::Dvd},
                             start.addSecs(i));
        EXPECT_EQ(cache.size(), 3);
        EXPECT_EQ(cache.find(codes[0], start), std::nullopt);
    }
    BarcodeCache reloaded(cacheFile(), 3);
    EXPECT_EQ(reloaded.size(), 3);
    EXPECT_EQ(reloaded.find(codes[0], start), std::nullopt);
    EXPECT_EQ(
        reloaded.find(codes[3], start),
        (CachedBarcode{ShopListing{QStringLiteral("Film 3"), std::nullopt, MediaType::Dvd}, 0}));
}

}  // namespace
