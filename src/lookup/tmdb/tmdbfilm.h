#pragma once

#include "shell/result.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// TMDb's answers read into what the entry form needs: plain functions from the answer's bytes.
// Every answer is JSON (TMDb API v3); one that is not, or not of the documented shape, is an
// error (kUnreadableAnswerError). Lists are cut to what the form can use.
namespace tmdb {

// The most search results read from one answer (TMDb sends 20 a page).
inline constexpr int kMaxSearchHits = 20;
// The cast the form takes: the first ones by billing order.
inline constexpr int kCastCount = 8;
// The most directors and genres taken from one film.
inline constexpr int kMaxDirectors = 10;
inline constexpr int kMaxGenres = 20;

// One film of a search's results.
struct SearchHit {
    qint64 id = 0;
    QString title;
    std::optional<int> year;  // from release_date; none when TMDb has no date
    QString posterPath;       // "/abc.jpg"; "" when the film has no poster
};

// One film's details, as the entry form takes them.
struct Film {
    qint64 id = 0;
    QString title;  // as TMDb gives it: the article rule is the form's
    std::optional<int> year;
    QString runTime;  // "136 min."; "" when TMDb does not know it
    QString rating;   // an entry of the form's rating list ("R ", "PG-13", "NR", "")
    QStringList directors;
    QStringList cast;  // at most kCastCount, in billing order
    QString synopsis;
    QStringList genres;  // TMDb's genre names (see MatchGenres)
    QString imdbId;      // "tt0133093"; "" when TMDb has none
    QString posterPath;
};

// GET /3/search/movie: the results, in TMDb's order; an empty list when nothing matched.
Result<QList<SearchHit>> ReadSearchHits(const QByteArray& answer);
// GET /3/movie/{id}?append_to_response=credits,release_dates,external_ids. The rating is the
// certification of `country` (ISO 3166-1, "US").
Result<Film> ReadFilm(const QByteArray& answer, const QString& country);

// The certification a country gave a film, from the details' release_dates: that of the
// physical release (type 5) first, then the digital (4), then the theatrical (3), then any;
// the first one that is not empty. "" when the country has none.
QString CertificationOf(const QJsonObject& details, const QString& country);
// A certification as the entry form's rating list has it: "G" -> "G ", "R" -> "R ",
// "PG-13" -> "PG-13"; "NR", "Unrated" and "Not Rated" -> "NR"; anything else "".
QString RatingEntryFor(const QString& certification);

// TMDb's genre names matched with the catalogue's genres: `entries` are the catalogue's own
// names (as `catalogueEntries` spells them, each once, in TMDb's order), `unmatched` TMDb's
// names that found none. Letter case is ignored.
struct GenreMatch {
    QStringList entries;
    QStringList unmatched;
};
GenreMatch MatchGenres(const QStringList& tmdbGenres, const QStringList& catalogueEntries);

}  // namespace tmdb
