// The TMDb client against a loopback site that answers as TMDb does.
#include "lookup/tmdb/tmdbclient.h"
#include "lookup/tmdb/tmdberrors.h"
#include "testenvironment.h"
#include "web/webaccess.h"
#include "webfixture.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <ostream>

static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using namespace tmdb;

// Made-up keys of the two kinds TMDb hands out.
const QString kApiKey = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kReadToken = QStringLiteral(
    "eyJhbGciOiJIUzI1NiJ9.eyJhdWQiOiIwMTIzNDU2Nzg5YWJjZGVmIn0.c2lnbmF0dXJlLW9mLXRoZS10b2tlbg");

QByteArray Answer(const char* name) {
    QFile file(qEnvironmentVariable("SHELVIO_TEST_DATA") + QStringLiteral("/tmdb/") +
               QLatin1StringView(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

const QByteArray kJson = "application/json;charset=utf-8";
const QByteArray kPoster = "\xFF\xD8\xFF\xE0 poster bytes";
const QByteArray kThumbnail = "\xFF\xD8\xFF\xE0 thumbnail bytes";

class TmdbClientTest : public TestEnvironment {
protected:
    Connection connection(const QString& key) const {
        return {.key = key, .site = m_site.siteUrl()};
    }
    // The requests made to one path (the query left out).
    QList<WebRequest> requestsTo(const QString& path) const {
        QList<WebRequest> out;
        for (const WebRequest& request : m_site.requests())
            if (request.path.section(u'?', 0, 0) == path) out.append(request);
        return out;
    }
    static QUrlQuery queryOf(const WebRequest& request) {
        return QUrlQuery(QUrl(request.path).query(QUrl::FullyEncoded));
    }
    // The site's pictures, and its configuration naming it as their base.
    void servePictures() {
        m_site.answerPrefix(
            "/3/configuration",
            {.body = Answer("configuration.json").replace("@SITE@", m_site.siteUrl().toUtf8()),
             .contentType = kJson});
        m_site.answerPrefix("/t/p/w500/", {.body = kPoster, .contentType = "image/jpeg"});
        m_site.answerPrefix("/t/p/w92/", {.body = kThumbnail, .contentType = "image/jpeg"});
    }

    WebFixture m_site;
};

TEST_F(TmdbClientTest, SearchAsksForTheTitleAndYearWithTheApiKeyAsAParameter) {
    m_site.answerPrefix("/3/search/movie",
                        {.body = Answer("search_alien.json"), .contentType = kJson});
    Client client(connection(kApiKey));
    // A title as users type them: "&", "+", "%", "#" and letters beyond ASCII.
    const QString title = QStringLiteral("Alien & Love + 100%41 #1 Caf\u00e9");
    const Result<QList<SearchHit>> hits = client.search(title, 1979);
    ASSERT_TRUE(hits.isOk()) << hits.error().description.toStdString();
    ASSERT_EQ(hits->size(), 3);
    EXPECT_EQ((*hits)[0].title, u"Alien");

    ASSERT_EQ(m_site.requests().size(), 1);
    const WebRequest& request = m_site.requests()[0];
    const QUrlQuery query = queryOf(request);
    // The site reads "+" as a blank: the title's own "+" must come encoded.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded), title);
    EXPECT_FALSE(query.queryItemValue(QStringLiteral("query"), QUrl::FullyEncoded).contains(u'+'));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("year")), u"1979");
    EXPECT_EQ(query.queryItemValue(QStringLiteral("include_adult")), u"false");
    EXPECT_EQ(query.queryItemValue(QStringLiteral("language")), u"en-US");
    EXPECT_EQ(query.queryItemValue(QStringLiteral("api_key")), kApiKey);
    EXPECT_FALSE(request.headers.contains("authorization"));

    // A year not known is not asked for.
    ASSERT_TRUE(client.search(QStringLiteral("Alien"), std::nullopt).isOk());
    EXPECT_FALSE(queryOf(m_site.requests().last()).hasQueryItem(QStringLiteral("year")));
}

TEST_F(TmdbClientTest, AReadAccessTokenGoesInTheHeaderAndNeverInTheAddress) {
    m_site.answerPrefix("/3/search/movie",
                        {.body = Answer("search_alien.json"), .contentType = kJson});
    m_site.answerPrefix("/3/movie/348", {.body = Answer("movie_348.json"), .contentType = kJson});
    Client client(connection(QLatin1Char(' ') + kReadToken + QLatin1Char('\n')));
    ASSERT_TRUE(client.search(QStringLiteral("Alien"), std::nullopt).isOk());
    ASSERT_TRUE(client.details(348).isOk());
    ASSERT_EQ(m_site.requests().size(), 2);
    for (const WebRequest& request : m_site.requests()) {
        EXPECT_EQ(request.headers.value("authorization"), "Bearer " + kReadToken.toLatin1());
        EXPECT_FALSE(request.path.contains(kReadToken));
        EXPECT_FALSE(queryOf(request).hasQueryItem(QStringLiteral("api_key")));
    }
}

TEST_F(TmdbClientTest, EmptyResultsAreAnEmptyList) {
    m_site.answerPrefix("/3/search/movie",
                        {.body = Answer("search_empty.json"), .contentType = kJson});
    Client client(connection(kApiKey));
    const Result<QList<SearchHit>> hits = client.search(QStringLiteral("Zzzyzx"), 2001);
    ASSERT_TRUE(hits.isOk());
    EXPECT_TRUE(hits->isEmpty());
}

TEST_F(TmdbClientTest, DetailsComeInOneRequestWithTheUsersCountrysRating) {
    m_site.answerPrefix("/3/movie/348", {.body = Answer("movie_348.json"), .contentType = kJson});
    Client american(connection(kApiKey));
    const Result<Film> film = american.details(348);
    ASSERT_TRUE(film.isOk()) << film.error().description.toStdString();
    EXPECT_EQ(film->title, u"Alien");
    EXPECT_EQ(film->rating, u"NR");
    EXPECT_EQ(film->runTime, u"117 min.");
    ASSERT_EQ(m_site.requests().size(), 1);
    EXPECT_EQ(queryOf(m_site.requests()[0])
                  .queryItemValue(QStringLiteral("append_to_response"), QUrl::FullyDecoded),
              u"credits,release_dates,external_ids");

    Connection canada = connection(kApiKey);
    canada.country = QStringLiteral("CA");
    canada.language = QStringLiteral("fr-CA");
    Client canadian(canada);
    const Result<Film> there = canadian.details(348);
    ASSERT_TRUE(there.isOk());
    EXPECT_EQ(there->rating, u"PG");
    EXPECT_EQ(queryOf(m_site.requests().last()).queryItemValue(QStringLiteral("language")),
              u"fr-CA");
}

TEST_F(TmdbClientTest, PostersComeFromTheConfiguredBaseWhichIsAskedForOnce) {
    servePictures();
    {
        Client client(connection(kApiKey));
        const Result<QByteArray> poster =
            client.poster(QStringLiteral("/vfrQk5IPloGg1v9Rzbh2Eg3VGyM.jpg"));
        ASSERT_TRUE(poster.isOk()) << poster.error().description.toStdString();
        EXPECT_EQ(*poster, kPoster);
        const Result<QByteArray> thumbnail =
            client.thumbnail(QStringLiteral("/r1x5JGpyqZU8PYhbs4UcrO1Xb6x.jpg"));
        ASSERT_TRUE(thumbnail.isOk());
        EXPECT_EQ(*thumbnail, kThumbnail);
    }
    // Another client (the next lookup) takes the kept configuration.
    Client later(connection(kApiKey));
    ASSERT_TRUE(later.poster(QStringLiteral("/r1x5JGpyqZU8PYhbs4UcrO1Xb6x.jpg")).isOk());

    EXPECT_EQ(requestsTo(QStringLiteral("/3/configuration")).size(), 1);
    EXPECT_EQ(requestsTo(QStringLiteral("/t/p/w500/vfrQk5IPloGg1v9Rzbh2Eg3VGyM.jpg")).size(), 1);
    EXPECT_EQ(requestsTo(QStringLiteral("/t/p/w92/r1x5JGpyqZU8PYhbs4UcrO1Xb6x.jpg")).size(), 1);
    EXPECT_EQ(requestsTo(QStringLiteral("/t/p/w500/r1x5JGpyqZU8PYhbs4UcrO1Xb6x.jpg")).size(), 1);
    // The pictures need no key, and the kept file holds none.
    for (const WebRequest& request : m_site.requests())
        if (request.path.startsWith(u"/t/p/")) {
            EXPECT_FALSE(request.path.contains(kApiKey));
        }
    QFile kept(ImageConfigurationFile());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_FALSE(kept.readAll().contains(kApiKey.toLatin1()));
}

TEST_F(TmdbClientTest, AnOldUnreadableOrOtherSitesConfigurationIsAskedForAgain) {
    servePictures();
    const QString path = QStringLiteral("/vfrQk5IPloGg1v9Rzbh2Eg3VGyM.jpg");
    ASSERT_TRUE(Client(connection(kApiKey)).poster(path).isOk());
    QFile file(ImageConfigurationFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject kept = QJsonDocument::fromJson(file.readAll()).object();
    file.close();

    auto keep = [&](const QByteArray& content) {
        QFile out(ImageConfigurationFile());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
    };
    auto with = [&](const char* name, const QString& value) {
        QJsonObject changed = kept;
        changed.insert(QLatin1StringView(name), value);
        return QJsonDocument(changed).toJson();
    };
    const QDateTime now = QDateTime::currentDateTimeUtc();
    struct Case {
        const char* what;
        QByteArray content;
        int requests;  // configuration requests the next poster makes
    };
    const Case cases[] = {
        {"two days old", with("fetched", now.addDays(-2).toString(Qt::ISODate)), 0},
        {"four days old", with("fetched", now.addDays(-4).toString(Qt::ISODate)), 1},
        {"from the future", with("fetched", now.addDays(1).toString(Qt::ISODate)), 1},
        {"another site", with("site", QStringLiteral("https://api.themoviedb.org")), 1},
        {"unreadable", "{\"site\": ", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        keep(c.content);
        const qsizetype before = requestsTo(QStringLiteral("/3/configuration")).size();
        const Result<QByteArray> poster = Client(connection(kApiKey)).poster(path);
        ASSERT_TRUE(poster.isOk()) << poster.error().description.toStdString();
        EXPECT_EQ(requestsTo(QStringLiteral("/3/configuration")).size() - before, c.requests);
    }
}

TEST_F(TmdbClientTest, TooManyRequestsWaitsAsAskedThenTriesAgain) {
    m_site.answerPrefix("/3/movie/348", {.status = 429,
                                         .body = Answer("error_429.json"),
                                         .contentType = kJson,
                                         .headers = {{"Retry-After", "1"}}});
    Client client(connection(kApiKey));
    QList<int> told;
    client.waiting = [&](int seconds) {
        told.append(seconds);
        // TMDb answers once the wait is over.
        m_site.answerPrefix("/3/movie/348",
                            {.body = Answer("movie_348.json"), .contentType = kJson});
    };
    const Result<Film> film = client.details(348);
    ASSERT_TRUE(film.isOk()) << film.error().description.toStdString();
    EXPECT_EQ(film->id, 348);
    EXPECT_EQ(told, QList<int>{1});
    EXPECT_EQ(m_site.requests().size(), 2);
}

TEST_F(TmdbClientTest, TooManyRequestsAfterTheRetriesIsAnErrorInWords) {
    m_site.answerPrefix("/3/search/movie", {.status = 429,
                                            .body = Answer("error_429.json"),
                                            .contentType = kJson,
                                            .headers = {{"Retry-After", "0"}}});
    Client client(connection(kApiKey));
    QList<int> told;
    client.waiting = [&](int seconds) { told.append(seconds); };
    const Result<QList<SearchHit>> hits = client.search(QStringLiteral("Alien"), std::nullopt);
    ASSERT_FALSE(hits.isOk());
    EXPECT_EQ(hits.error().number, kTooManyRequestsError);
    EXPECT_EQ(hits.error().description,
              u"TMDb still asks to wait after 3 tries: it is getting too many requests. Try "
              u"again in a minute.");
    EXPECT_EQ(told, (QList<int>{0, 0}));
    EXPECT_EQ(m_site.requests().size(), 1 + kTooManyRequestsRetries);
}

TEST_F(TmdbClientTest, ALongWaitIsCutShortAndCanBeCancelled) {
    m_site.answerPrefix(
        "/3/search/movie",
        {.status = 429, .contentType = kJson, .headers = {{"Retry-After", "3600"}}});
    Client client(connection(kApiKey));
    QList<int> told;
    client.waiting = [&](int seconds) {
        told.append(seconds);
        QTimer::singleShot(0, [&client] { client.cancel(); });  // the window is closed
    };
    const Result<QList<SearchHit>> hits = client.search(QStringLiteral("Alien"), std::nullopt);
    ASSERT_FALSE(hits.isOk());
    EXPECT_EQ(hits.error().number, kWebCancelledError);
    EXPECT_EQ(told, QList<int>{kLongestRetryWait});
    EXPECT_EQ(m_site.requests().size(), 1);
}

TEST_F(TmdbClientTest, EachKindOfFailureSaysWhatWentWrong) {
    struct Case {
        const char* what;
        WebAnswer answer;
        int number;
        const char* description;  // "" when only the number is checked
    };
    const Case cases[] = {
        {"a refused key",
         {.status = 401, .body = Answer("error_401.json"), .contentType = kJson},
         kKeyRefusedError,
         "TMDb refused the key. Check the key in the settings window."},
        {"malformed JSON",
         {.body = Answer("malformed.json"), .contentType = kJson},
         kUnreadableAnswerError,
         ""},
        {"a page where data was asked for",
         {.body = Answer("error_page.html")},
         kErrorPageError,
         "TMDb answered with a web page instead of data (HTTP status 200). The site may be "
         "down; try again later."},
        {"an error page",
         {.status = 502, .body = Answer("error_page.html")},
         kErrorPageError,
         "TMDb answered with a web page instead of data (HTTP status 502). The site may be "
         "down; try again later."},
        {"an error in TMDb's words",
         {.status = 404,
          .body =
              R"({"status_code":34,"status_message":"The resource you requested could not be found."})",
          .contentType = kJson},
         kWebFailedError,
         "TMDb answered with error 404: The resource you requested could not be found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_site.answerPrefix("/3/movie/", c.answer);
        Client client(connection(kApiKey));
        const Result<Film> film = client.details(348);
        ASSERT_FALSE(film.isOk());
        EXPECT_EQ(film.error().number, c.number) << film.error().description.toStdString();
        if (*c.description) {
            EXPECT_EQ(film.error().description, QString::fromUtf8(c.description));
        }
    }
}

TEST_F(TmdbClientTest, TheKeyIsInNoErrorText) {
    // Qt's own texts name the whole address, the key with it.
    m_site.answerPrefix("/3/search/movie",
                        {.status = 401, .body = Answer("error_401.json"), .contentType = kJson});
    m_site.answerPrefix("/3/movie/", {.status = 404, .contentType = ""});
    Connection unreachable = connection(kApiKey);
    unreachable.site = WebFixture::UnreachableSiteUrl();
    Connection offTheWeb = connection(kApiKey);
    offTheWeb.site = QStringLiteral("ftp://127.0.0.1");

    Client client(connection(kApiKey));
    Client nobody(unreachable);
    Client ftp(offTheWeb);
    const Error errors[] = {
        client.search(QStringLiteral("Alien"), std::nullopt).error(),
        client.details(348).error(),
        nobody.search(QStringLiteral("Alien"), std::nullopt).error(),
        ftp.details(348).error(),
    };
    for (const Error& error : errors) {
        SCOPED_TRACE(error.description.toStdString());
        EXPECT_FALSE(error.description.isEmpty());
        EXPECT_FALSE(error.description.contains(kApiKey, Qt::CaseInsensitive));
    }
    EXPECT_EQ(errors[0].number, kKeyRefusedError);
    EXPECT_EQ(errors[1].number, kWebFailedError);
    EXPECT_EQ(errors[2].number, kWebFailedError);
    EXPECT_TRUE(errors[2].description.startsWith(u"TMDb could not be reached: "));
}

TEST_F(TmdbClientTest, NoUsableKeyOrPosterPathAsksNothing) {
    servePictures();
    struct Case {
        const char* what;
        QString key;
        int number;
    };
    const Case cases[] = {
        {"no key", QString(), kNoKeyError},
        {"blanks", QStringLiteral("  "), kNoKeyError},
        {"a header smuggled in", kApiKey + QStringLiteral("\r\nX-Other: 1"), kKeyFormError},
        {"a parameter smuggled in", kApiKey + QStringLiteral("&include_adult=true"), kKeyFormError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Client client(connection(c.key));
        const Result<QList<SearchHit>> hits = client.search(QStringLiteral("Alien"), std::nullopt);
        ASSERT_FALSE(hits.isOk());
        EXPECT_EQ(hits.error().number, c.number);
        EXPECT_FALSE(hits.error().description.contains(kApiKey));
    }
    EXPECT_EQ(Client(connection(QString()))
                  .search(QStringLiteral("Alien"), std::nullopt)
                  .error()
                  .description,
              u"No TMDb key is set. Enter your key in the settings window.");

    Client client(connection(kApiKey));
    for (const char* path : {"", "//elsewhere.example/x.jpg", "/a/../../x.jpg"}) {
        SCOPED_TRACE(path);
        const Result<QByteArray> poster = client.poster(QString::fromUtf8(path));
        ASSERT_FALSE(poster.isOk());
        EXPECT_EQ(poster.error().number, kNoPosterError);
    }
    EXPECT_TRUE(m_site.requests().isEmpty());
}

}  // namespace
