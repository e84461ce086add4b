/*
 * Tests StartupUpdateCheck, FetchVersionFile and VendorFileUrl against local WebFixture sites
 * named in the VendorSite setting. StartupUpdateCheck takes the shared UpdateFlags, a callback
 * that receives the splash status text and bar position, and a time limit; its outcome says
 * whether the file was fetched, what it held and why a fetch failed. Across the cases NoUpdate is
 * set when the site answered with nothing newer, and SiteUnreachable when no usable file came
 * back, including an empty one.
 */
#include "update/versioncheck.h"
#include "shell/programfolder.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "testenvironment.h"
#include "update/vendorsite.h"
#include "update/version.h"
#include "webfixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace std::chrono_literals;

namespace {

// A missing file reads as "<missing>" so it cannot compare equal to an empty expected body.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class StartupUpdateCheckTest : public TestEnvironment {
protected:
    void SetUp() override {
        TestEnvironment::SetUp();
        CreateSettingsKey();
    }

    void pointAt(const QString& site) { WriteSetting(setting::VendorSite, site); }

    // Runs the check and records what the splash was told.
    StartupCheckOutcome check(std::chrono::milliseconds limit = 4s) {
        return StartupUpdateCheck(
            flags,
            [this](const QString& text, int x2) {
                // Each splash update is recorded in order so tests can count them and read their
                // values.
                shown.push_back({text, x2});
            },
            limit);
    }

    static QString copyPath() { return ProgramFile(QString(kVersionCopyName)); }

    UpdateFlags flags;
    std::vector<std::pair<QString, int>> shown;
};

TEST_F(StartupUpdateCheckTest, OtherVersionOnTheSiteIsOffered) {
    const QByteArray file = "9.99\r\nFaster covers.\r\nNew skins.\r\n";
    WebFixture site;
    // Answering any path under "/" lets the single recorded request show which file the check
    // asked for.
    site.answerPrefix(u"/", {.body = file});
    pointAt(site.siteUrl());
    // An earlier, longer copy must not leave a tail behind.
    QFile old(copyPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(500, 'x'));
    old.close();

    const StartupCheckOutcome outcome = check();

    ASSERT_EQ(site.requests().size(), 1);
    EXPECT_EQ(site.requests()[0].method, "GET");
    EXPECT_EQ(site.requests()[0].path, QStringLiteral("/Shelvio.txt"));
    ASSERT_TRUE(outcome.fetched) << outcome.failure.description.toStdString();
    EXPECT_EQ(outcome.verdict, VersionVerdict::OtherVersion);
    EXPECT_EQ(outcome.latestVersion, QStringLiteral("9.99"));
    EXPECT_FALSE(flags.NoUpdate);
    EXPECT_FALSE(flags.SiteUnreachable);
    // The copy holds exactly the fetched bytes, so the 500-byte file written before was replaced
    // whole, not overwritten in place.
    EXPECT_EQ(readFile(copyPath()), file);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, QStringLiteral("Checking for updates..."));
    // 3200 is the bar position passed to the splash, the same one the splash tests use.
    EXPECT_EQ(shown[0].second, 3200);
}

// Answers that reach the site but offer nothing: the main window opens, and the site
// still counts as reachable.
TEST_F(StartupUpdateCheckTest, AnswersThatOfferNothing) {
    struct Case {
        const char* what;
        WebAnswer answer;
        VersionVerdict verdict;
    };
    // Line ends, a missing line end and a UTF-8 byte-order mark do not hide the running version;
    // HTML, binary noise, error statuses even with version-like text, and a 300 KiB body all count
    // as no version file.
    const Case cases[] = {
        {"running version, LF line ends",
         {.status = 200, .body = VersionText().toUtf8() + "\nSame.\n"},
         VersionVerdict::SameVersion},
        {"running version, no line end",
         {.status = 200, .body = VersionText().toUtf8()},
         VersionVerdict::SameVersion},
        {"running version after a byte-order mark",
         {.status = 200, .body = "\xEF\xBB\xBF" + VersionText().toUtf8() + "\r\n"},
         VersionVerdict::SameVersion},
        {"error page with a doctype",
         {.status = 200, .body = "<!DOCTYPE html>\n<html><body>Oops</body></html>\n"},
         VersionVerdict::NotVersionFile},
        {"garbage",
         {.status = 200, .body = QByteArray("\x01\x02zz\xff\xfe\nrm -rf /\n")},
         VersionVerdict::NotVersionFile},
        {"not found",
         {.status = 404, .body = "<html><body>Not Found</body></html>"},
         VersionVerdict::NotVersionFile},
        {"error status whose text reads like a version",
         {.status = 503, .body = "9.99\nBack soon\n"},
         VersionVerdict::NotVersionFile},
        {"much too large",
         {.status = 200, .body = "9.99\n" + QByteArray(300 * 1024, '7')},
         VersionVerdict::NotVersionFile},
    };
    for (const Case& c : cases) {
        WebFixture site;
        site.answerPrefix(u"/", c.answer);
        pointAt(site.siteUrl());
        // flags is cleared per case so each case shows only its own NoUpdate.
        flags = {};
        const StartupCheckOutcome outcome = check();
        EXPECT_TRUE(outcome.fetched) << c.what;
        EXPECT_EQ(outcome.verdict, c.verdict) << c.what;
        EXPECT_TRUE(flags.NoUpdate) << c.what;
        EXPECT_FALSE(flags.SiteUnreachable) << c.what;
    }
}

TEST_F(StartupUpdateCheckTest, EmptyFileCountsAsUnreachable) {
    WebFixture site;
    site.answerPrefix(u"/", {});
    pointAt(site.siteUrl());
    const StartupCheckOutcome outcome = check();
    // An empty answer is treated like no answer: fetched is false and NoUpdate stays clear.
    EXPECT_FALSE(outcome.fetched);
    EXPECT_TRUE(flags.SiteUnreachable);
    EXPECT_FALSE(flags.NoUpdate);
}

TEST_F(StartupUpdateCheckTest, LateServerIsLeftAtTheTimeLimit) {
    // The file would come in the end: only the limit keeps it from being taken.
    WebFixture site;
    site.answerPrefix(u"/", {.body = VersionText().toUtf8(), .delay = 10s});
    pointAt(site.siteUrl());
    QElapsedTimer clock;
    clock.start();
    const StartupCheckOutcome outcome = check(300ms);
    // 250 rather than 300 leaves slack for timer accuracy; the single request shows nothing was
    // retried.
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_EQ(site.requests().size(), 1);
    EXPECT_FALSE(outcome.fetched);
    EXPECT_TRUE(flags.SiteUnreachable);
}

TEST_F(StartupUpdateCheckTest, EventLoopRunsWhileWaiting) {
    WebFixture site;
    site.answerPrefix(u"/", {.silent = true});
    pointAt(site.siteUrl());
    int ticks = 0;
    QTimer ticker;
    // The ticker fires every 20 ms; at least 5 ticks during the 300 ms wait on a silent site show
    // the check keeps the event loop turning rather than blocking.
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] { ++ticks; });
    ticker.start(20);
    (void)check(300ms);
    EXPECT_GE(ticks, 5);
}

TEST_F(StartupUpdateCheckTest, UnreachableSitesFailWithoutWaitingForTheLimit) {
    // Listening on port 0 picks a free port; closing it at once leaves an address where
    // connections are refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString refusing = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    // A name under .invalid never resolves, the closed port refuses, and ftp is not fetched over.
    for (const QString& where : {QStringLiteral("http://nonexistent.invalid"), refusing,
                                 QStringLiteral("ftp://127.0.0.1/")}) {
        pointAt(where);
        flags = {};
        // With a 10 s limit, an error other than TimeoutError shows each failure came on its own
        // before the limit.
        const StartupCheckOutcome outcome = check(10s);
        EXPECT_FALSE(outcome.fetched) << where.toStdString();
        // The failure's own error, not the time limit's.
        EXPECT_NE(outcome.failure.number, QNetworkReply::TimeoutError) << where.toStdString();
        EXPECT_TRUE(flags.SiteUnreachable) << where.toStdString();
        EXPECT_FALSE(flags.NoUpdate) << where.toStdString();
        EXPECT_FALSE(outcome.failure.description.isEmpty()) << where.toStdString();
    }
}

TEST_F(StartupUpdateCheckTest, UnreachableStaysSetAfterALaterGoodCheck) {
    // A good check does not clear an earlier SiteUnreachable; it only adds NoUpdate.
    flags.SiteUnreachable = true;
    WebFixture site;
    site.answerPrefix(u"/", {.body = VersionText().toUtf8()});
    pointAt(site.siteUrl());
    EXPECT_TRUE(check().fetched);
    EXPECT_TRUE(flags.SiteUnreachable);
    EXPECT_TRUE(flags.NoUpdate);
}

TEST_F(StartupUpdateCheckTest, FetchKeepsEveryLineAndTheLastModifiedHeader) {
    WebFixture site;
    site.answerPrefix(u"/", {.body = "3.10\r\nLine one\nLine two\r\n",
                             .headers = {{"Last-Modified", "Wed, 21 Oct 2015 07:28:00 GMT"}}});
    // FetchVersionFile splits on both CRLF and LF, drops the empty piece after the last line end,
    // and keeps the Last-Modified text unparsed.
    const Result<VersionFile> file =
        FetchVersionFile(QUrl(site.siteUrl() + QStringLiteral("/Shelvio.txt")), 4s);
    ASSERT_TRUE(file.isOk()) << file.error().description.toStdString();
    EXPECT_EQ(file->httpStatus, 200);
    EXPECT_EQ(file->lines, QStringList({QStringLiteral("3.10"), QStringLiteral("Line one"),
                                        QStringLiteral("Line two")}));
    EXPECT_EQ(file->lastModified, QStringLiteral("Wed, 21 Oct 2015 07:28:00 GMT"));
}

class VendorSiteTest : public TestEnvironment {};

TEST_F(VendorSiteTest, SettingOrBuiltInHost) {
    // With no settings key yet, the built-in kDefaultVendorSite is used.
    EXPECT_EQ(VendorFileUrl(QStringLiteral("Shelvio.txt")),
              QUrl(QString(kDefaultVendorSite) + QStringLiteral("/Shelvio.txt")));
    CreateSettingsKey();
    struct Case {
        const char* site;
        const char* file;
    };
    // A bare host name gets https, an address with its own scheme or path keeps it with the file
    // name appended, and a blank setting falls back to the built-in host.
    for (const Case c :
         {Case{"updates.example.org", "https://updates.example.org/Shelvio.txt"},
          Case{"http://127.0.0.1:8080", "http://127.0.0.1:8080/Shelvio.txt"},
          Case{"http://127.0.0.1:8080/shelvio", "http://127.0.0.1:8080/shelvio/Shelvio.txt"},
          Case{"  ", "https://www.shelvio.com/Shelvio.txt"}}) {
        WriteSetting(setting::VendorSite, QString::fromLatin1(c.site));
        EXPECT_EQ(VendorFileUrl(QStringLiteral("Shelvio.txt")).toString(),
                  QString::fromLatin1(c.file))
            << c.site;
    }
}

}  // namespace
