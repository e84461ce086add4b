// Reading TMDb's answers into the entry form's values, with no web.
#include "lookup/tmdb/tmdbfilm.h"
#include "lookup/tmdb/tmdberrors.h"
#include "lookup/tmdb/tmdbimages.h"

#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <ostream>

static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
static void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{' << list.join(QStringLiteral("|")).toStdString() << '}';
}

namespace {

using namespace tmdb;

QByteArray Answer(const char* name) {
    QFile file(qEnvironmentVariable("SHELVIO_TEST_DATA") + QStringLiteral("/tmdb/") +
               QLatin1StringView(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

QStringList List(std::initializer_list<const char*> names) {
    QStringList out;
    for (const char* name : names) out.append(QString::fromUtf8(name));
    return out;
}

TEST(TmdbFilm, DetailsGiveEveryFieldOfTheForm) {
    const Result<Film> film = ReadFilm(Answer("movie_348.json"), QStringLiteral("US"));
    ASSERT_TRUE(film.isOk()) << film.error().description.toStdString();
    EXPECT_EQ(film->id, 348);
    EXPECT_EQ(film->title, u"Alien");
    EXPECT_EQ(film->year, 1979);
    EXPECT_EQ(film->runTime, u"117 min.");
    // The physical release's "NR" comes before the theatrical "R".
    EXPECT_EQ(film->rating, u"NR");
    // Listed twice, the director is taken once; an assistant director is none.
    EXPECT_EQ(film->directors, List({"Ridley Scott"}));
    // Eight, by billing order and not by the answer's order.
    EXPECT_EQ(film->cast,
              List({"Sigourney Weaver", "Tom Skerritt", "Veronica Cartwright", "Harry Dean Stanton",
                    "John Hurt", "Ian Holm", "Yaphet Kotto", "Helen Horton"}));
    EXPECT_TRUE(film->synopsis.startsWith(u"During its return to the earth"));
    EXPECT_EQ(film->genres, List({"Horror", "Science Fiction", "TV Movie"}));
    EXPECT_EQ(film->imdbId, u"tt0078748");
    EXPECT_EQ(film->posterPath, u"/vfrQk5IPloGg1v9Rzbh2Eg3VGyM.jpg");
}

TEST(TmdbFilm, TheRatingIsTheChosenCountrys) {
    const QByteArray answer = Answer("movie_348.json");
    struct Case {
        const char* country;
        const char* rating;
    };
    const Case cases[] = {
        {"US", "NR"}, {"us", "NR"}, {"CA", "PG"},  // no theatrical certification: the one there is
        {"GB", ""},                                // "15" is on no list of the form
        {"FR", ""},                                // no release there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        const Result<Film> film = ReadFilm(answer, QString::fromUtf8(c.country));
        ASSERT_TRUE(film.isOk());
        EXPECT_EQ(film->rating, QString::fromUtf8(c.rating));
    }
}

TEST(TmdbFilm, CertificationPrefersPhysicalThenDigitalThenTheatrical) {
    struct Case {
        const char* releases;  // the US entries of release_dates
        const char* certification;
    };
    const Case cases[] = {
        {R"([{"type":3,"certification":"R"},{"type":5,"certification":"NC-17"}])", "NC-17"},
        {R"([{"type":3,"certification":"R"},{"type":4,"certification":"PG-13"}])", "PG-13"},
        {R"([{"type":4,"certification":""},{"type":3,"certification":"R"}])", "R"},
        {R"([{"type":1,"certification":"PG"},{"type":3,"certification":""}])", "PG"},
        {R"([{"type":5,"certification":" "},{"type":2,"certification":"G"}])", "G"},
        {R"([{"type":3,"certification":""}])", ""},
        {R"([])", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.releases);
        const QByteArray details =
            QByteArray(R"({"release_dates":{"results":[{"iso_3166_1":"US","release_dates":)") +
            c.releases + "}]}}";
        EXPECT_EQ(CertificationOf(QJsonDocument::fromJson(details).object(), QStringLiteral("US")),
                  QString::fromUtf8(c.certification));
    }
}

TEST(TmdbFilm, CertificationsMapOntoTheFormsRatingList) {
    struct Case {
        const char* certification;
        const char* entry;
    };
    const Case cases[] = {
        {"G", "G "},        {"PG", "PG"},        {"PG-13", "PG-13"},  {"R", "R "},
        {"NC-17", "NC-17"}, {"nc-17", "NC-17"},  {" R ", "R "},       {"NR", "NR"},
        {"Unrated", "NR"},  {"Not Rated", "NR"}, {"not rated", "NR"}, {"", ""},
        {"15", ""},         {"TV-MA", ""},       {"X", ""},           {"PG-", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.certification);
        EXPECT_EQ(RatingEntryFor(QString::fromUtf8(c.certification)), QString::fromUtf8(c.entry));
    }
}

TEST(TmdbFilm, GenresMatchTheCataloguesOwnNames) {
    // The genres a new catalogue offers.
    const QStringList seeded =
        List({"Action",          "Adventure",    "Animation", "Biography", "Children",  "Comedy",
              "Crime",           "Documentary",  "Drama",     "Family",    "Fantasy",   "Foreign",
              "Horror",          "Martial Arts", "Music",     "Musical",   "Mystery",   "Romance",
              "Science Fiction", "Sports",       "Suspense",  "Thriller",  "TV Series", "War",
              "Western",         "Other"});
    // A catalogue that spells them its own way, in its own case.
    const QStringList own = List({"sci-fi", "Musical", "Suspense", "Children", "horror"});
    const QStringList allOfTmdb =
        List({"Action", "Adventure", "Animation", "Comedy", "Crime", "Documentary", "Drama",
              "Family", "Fantasy", "History", "Horror", "Music", "Mystery", "Romance",
              "Science Fiction", "TV Movie", "Thriller", "War", "Western"});

    struct Case {
        const char* what;
        QStringList tmdb;
        QStringList catalogue;
        QStringList entries;
        QStringList unmatched;
    };
    const Case cases[] = {
        {"every TMDb genre, new catalogue", allOfTmdb, seeded,
         List({"Action", "Adventure", "Animation", "Comedy", "Crime", "Documentary", "Drama",
               "Family", "Fantasy", "Horror", "Music", "Mystery", "Romance", "Science Fiction",
               "Thriller", "War", "Western"}),
         List({"History", "TV Movie"})},
        {"another catalogue's spelling",
         List({"Science Fiction", "Music", "Thriller", "Family", "Horror", "Mystery", "Drama"}),
         own, List({"sci-fi", "Musical", "Suspense", "Children", "horror"}),
         List({"Mystery", "Drama"})},
        {"two names for one entry, letter case", List({"thriller", "Mystery", "THRILLER"}),
         List({"Suspense"}), List({"Suspense"}), List({"Mystery"})},
        {"nothing to match", List({"Western"}), {}, {}, List({"Western"})},
        {"no genres", {}, seeded, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GenreMatch match = MatchGenres(c.tmdb, c.catalogue);
        EXPECT_EQ(match.entries, c.entries);
        EXPECT_EQ(match.unmatched, c.unmatched);
    }
}

TEST(TmdbFilm, SearchResultsKeepWhatTheListShows) {
    const Result<QList<SearchHit>> hits = ReadSearchHits(Answer("search_alien.json"));
    ASSERT_TRUE(hits.isOk());
    ASSERT_EQ(hits->size(), 3);
    EXPECT_EQ((*hits)[0].id, 348);
    EXPECT_EQ((*hits)[0].title, u"Alien");
    EXPECT_EQ((*hits)[0].year, 1979);
    EXPECT_EQ((*hits)[0].posterPath, u"/vfrQk5IPloGg1v9Rzbh2Eg3VGyM.jpg");
    // No date and no poster: neither is made up.
    EXPECT_EQ((*hits)[1].title, u"Alien: The Making Of");
    EXPECT_FALSE((*hits)[1].year.has_value());
    EXPECT_TRUE((*hits)[1].posterPath.isEmpty());
    EXPECT_EQ((*hits)[2].year, 1986);
}

TEST(TmdbFilm, OddAnswersAreErrorsAndOddFieldsAreLeftEmpty) {
    for (const QByteArray& answer :
         {Answer("malformed.json"), QByteArray("[]"), QByteArray(R"({"results":{}})"),
          QByteArray(""), Answer("error_page.html")}) {
        SCOPED_TRACE(answer.left(40).toStdString());
        const Result<QList<SearchHit>> hits = ReadSearchHits(answer);
        ASSERT_FALSE(hits.isOk());
        EXPECT_EQ(hits.error().number, kUnreadableAnswerError);
        EXPECT_FALSE(ReadFilm(answer, QStringLiteral("US")).isOk());
    }
    // A film of no number is no film; a film with nothing else is an empty one.
    EXPECT_FALSE(ReadFilm(R"({"title":"Alien"})", QStringLiteral("US")).isOk());
    const Result<Film> bare = ReadFilm(
        R"({"id":1,"runtime":0,"release_date":"","imdb_id":"tt1","credits":{"cast":"none"}})",
        QStringLiteral("US"));
    ASSERT_TRUE(bare.isOk());
    EXPECT_TRUE(bare->runTime.isEmpty());
    EXPECT_FALSE(bare->year.has_value());
    EXPECT_TRUE(bare->cast.isEmpty());
    EXPECT_TRUE(bare->rating.isEmpty());
    EXPECT_EQ(bare->imdbId, u"tt1");  // outside external_ids when TMDb puts it there
    // Searches give at most a page of results.
    QByteArray many = R"({"results":[)";
    for (int id = 1; id <= 50; ++id)
        many += (id > 1 ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(id) + "}";
    many += "]}";
    const Result<QList<SearchHit>> capped = ReadSearchHits(many);
    ASSERT_TRUE(capped.isOk());
    EXPECT_EQ(capped->size(), kMaxSearchHits);
}

TEST(TmdbImages, SizesAndAddresses) {
    const QStringList sizes = List({"w92", "w154", "w185", "w342", "w500", "w780", "original"});
    EXPECT_EQ(PosterSize(sizes, 500), u"w500");
    EXPECT_EQ(PosterSize(sizes, 92), u"w92");
    EXPECT_EQ(PosterSize(List({"w92", "w342", "w780", "original"}), 500), u"w342");
    EXPECT_EQ(PosterSize(List({"w400", "w600"}), 500), u"w600");  // as near: the larger
    EXPECT_EQ(PosterSize(List({"original"}), 500), u"original");
    EXPECT_EQ(PosterSize({}, 500), u"original");

    const ImageConfiguration images{QStringLiteral("https://image.tmdb.org/t/p"), sizes};
    EXPECT_EQ(PosterUrl(images, QStringLiteral("w500"), QStringLiteral("/abc.jpg")),
              QUrl(QStringLiteral("https://image.tmdb.org/t/p/w500/abc.jpg")));
    for (const char* path : {"abc.jpg", "//evil.example/x.jpg", "/../x.jpg", "/a?b.jpg", "/a b.jpg",
                             "/a/b.jpg", "/@evil.example", ""}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(IsPosterPath(QString::fromUtf8(path)));
        EXPECT_FALSE(PosterUrl(images, QStringLiteral("w500"), QString::fromUtf8(path)).isValid());
    }
}

}  // namespace
