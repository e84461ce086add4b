/*
 * Turns TMDb's JSON answers into the entry form's values with free functions that share no state.
 * ReadObject parses the bytes and insists on a top-level object, so every reader fails the same
 * way through Unreadable. ReadSearchHits and ReadFilm then pick out fields, and a missing or
 * wrongly typed field becomes empty rather than an error. ReadFilm passes a country's
 * certification through CertificationOf and RatingEntryFor to get a rating-list entry. MatchGenres
 * stands apart: it takes the genre names ReadFilm gathered and the catalogue's names, and tries
 * each name as it stands before any alias.
 */
#include "lookup/tmdb/tmdbfilm.h"

#include "editor/entryrules.h"
#include "lookup/titlepage.h"
#include "lookup/tmdb/tmdberrors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <limits>

namespace tmdb {

namespace {

// Every reader's failure carries kUnreadableAnswerError; only the reason in parentheses differs.
Error Unreadable(const QString& why) {
    return Error{kUnreadableAnswerError,
                 QStringLiteral("TMDb's answer could not be read (%1).").arg(why)};
}

// A parse error and a top-level array or scalar both fail here, so callers can read fields of the
// object without checking the document again.
Result<QJsonObject> ReadObject(const QByteArray& answer) {
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(answer, &parse);
    if (parse.error != QJsonParseError::NoError) return Unreadable(parse.errorString());
    if (!document.isObject()) return Unreadable(QStringLiteral("no object"));
    return document.object();
}

// "1999-03-31" -> 1999; none for an empty or odd date.
std::optional<int> YearOf(const QJsonValue& date) {
    // toString gives "" for a number or null, so a non-string date yields none. "1999-03-31" gives
    // 1999, "abcd-01-01" fails toInt, and "0000-01-01" is refused by the year <= 0 test.
    const QString text = date.toString();
    if (text.size() < 4) return std::nullopt;
    bool ok = false;
    const int year = QStringView(text).left(4).toInt(&ok);
    if (!ok || year <= 0) return std::nullopt;
    return year;
}

// Only a JSON number counts as an id; a string such as "603", or no id at all, gives 0, which
// callers treat as no film.
qint64 IdOf(const QJsonValue& id) {
    return id.isDouble() ? id.toInteger() : 0;
}

// TMDb's names the catalogue may spell otherwise, each with the catalogue's other names in
// order of preference; every name is looked for as it stands first.
struct GenreAlias {
    QLatin1StringView tmdb;
    QLatin1StringView catalogue[2];
};
// An empty second slot marks an alias with only one catalogue spelling; MatchGenres skips it.
constexpr GenreAlias kGenreAliases[] = {
    {QLatin1StringView("Science Fiction"),
     {QLatin1StringView("Sci-Fi"), QLatin1StringView("SciFi")}},
    {QLatin1StringView("Music"), {QLatin1StringView("Musical"), {}}},
    {QLatin1StringView("Family"), {QLatin1StringView("Children"), {}}},
    {QLatin1StringView("History"), {QLatin1StringView("Historical"), {}}},
    {QLatin1StringView("Thriller"), {QLatin1StringView("Suspense"), {}}},
};

// The catalogue's entry for one name, as the catalogue spells it; "" when it has none.
QString CatalogueEntry(const QString& name, const QStringList& catalogueEntries) {
    // The first entry equal to the name, ignoring case, is returned in the catalogue's own
    // spelling.
    for (const QString& entry : catalogueEntries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    return {};
}

}  // namespace

// A missing "results" key is an error, but an empty array is a plain empty list.
Result<QList<SearchHit>> ReadSearchHits(const QByteArray& answer) {
    const Result<QJsonObject> object = ReadObject(answer);
    if (!object) return object.error();
    const QJsonValue results = object->value(QLatin1StringView("results"));
    if (!results.isArray()) return Unreadable(QStringLiteral("no results"));
    QList<SearchHit> hits;
    for (const QJsonValue& value : results.toArray()) {
        // The limit counts kept hits, so entries skipped for a bad id let later ones in.
        if (hits.size() == kMaxSearchHits) break;
        const QJsonObject film = value.toObject();
        SearchHit hit;
        hit.id = IdOf(film.value(QLatin1StringView("id")));
        if (hit.id <= 0) continue;  // nothing to ask the details of
        hit.title = film.value(QLatin1StringView("title")).toString();
        hit.year = YearOf(film.value(QLatin1StringView("release_date")));
        hit.posterPath = film.value(QLatin1StringView("poster_path")).toString();
        hits.append(hit);
    }
    return hits;
}

QString CertificationOf(const QJsonObject& details, const QString& country) {
    const QJsonArray countries = details.value(QLatin1StringView("release_dates"))
                                     .toObject()
                                     .value(QLatin1StringView("results"))
                                     .toArray();
    QJsonArray releases;
    // Only the first block whose country matches, ignoring case, is used; with none, releases
    // stays empty and the result is "".
    for (const QJsonValue& entry : countries) {
        const QJsonObject object = entry.toObject();
        if (object.value(QLatin1StringView("iso_3166_1"))
                .toString()
                .compare(country, Qt::CaseInsensitive) == 0) {
            releases = object.value(QLatin1StringView("release_dates")).toArray();
            break;
        }
    }
    // Physical, digital, theatrical; 0 stands for any.
    for (const int type : {5, 4, 3, 0}) {
        for (const QJsonValue& release : releases) {
            const QJsonObject object = release.toObject();
            if (type != 0 && object.value(QLatin1StringView("type")).toInt() != type) continue;
            const QString certification =
                object.value(QLatin1StringView("certification")).toString().trimmed();
            // A blank certification is passed over, so an empty physical entry does not hide a
            // filled theatrical one.
            if (!certification.isEmpty()) return certification;
        }
    }
    return {};
}

QString RatingEntryFor(const QString& certification) {
    const QString wanted = certification.trimmed();
    if (wanted.isEmpty()) return {};
    // The unrated spellings are mapped to "NR" before the list is searched.
    for (const QLatin1StringView unrated :
         {QLatin1StringView("Unrated"), QLatin1StringView("Not Rated")})
        if (wanted.compare(unrated, Qt::CaseInsensitive) == 0) return QStringLiteral("NR");
    // Entries are trimmed only for the comparison, so "R" finds the entry "R " and returns it with
    // its padding, as the form stores it.
    for (const QString& entry : entry::RatingEntries())
        if (!entry.isEmpty() && entry.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}

Result<Film> ReadFilm(const QByteArray& answer, const QString& country) {
    const Result<QJsonObject> read = ReadObject(answer);
    if (!read) return read.error();
    const QJsonObject& details = *read;
    Film film;
    film.id = IdOf(details.value(QLatin1StringView("id")));
    // A positive id is the one field required; every other field may be missing and stays empty.
    if (film.id <= 0) return Unreadable(QStringLiteral("no film"));
    film.title = details.value(QLatin1StringView("title")).toString();
    film.year = YearOf(details.value(QLatin1StringView("release_date")));
    const int minutes = details.value(QLatin1StringView("runtime")).toInt();
    // A runtime of 0 or none leaves runTime "". For 136 the text "136 mins" is handed to
    // RunTimeText.
    if (minutes > 0) film.runTime = titlepage::RunTimeText(QStringLiteral("%1 mins").arg(minutes));
    film.rating = RatingEntryFor(CertificationOf(details, country));
    film.synopsis = details.value(QLatin1StringView("overview")).toString();
    film.posterPath = details.value(QLatin1StringView("poster_path")).toString();

    const QJsonObject credits = details.value(QLatin1StringView("credits")).toObject();
    for (const QJsonValue& member : credits.value(QLatin1StringView("crew")).toArray()) {
        // The cap is tested before each crew member, so at most kMaxDirectors names are taken.
        if (film.directors.size() == kMaxDirectors) break;
        const QJsonObject object = member.toObject();
        const QString name = object.value(QLatin1StringView("name")).toString().trimmed();
        // The job must be exactly "Director", letter case included, and each name is taken once.
        if (object.value(QLatin1StringView("job")).toString() == u"Director" && !name.isEmpty() &&
            !film.directors.contains(name))
            film.directors.append(name);
    }
    // The cast by billing order (one without an order last), kept in the answer's order
    // among equals.
    struct Billed {
        // An order is kept as qint64 so that a member without one can take the largest value and
        // sort after every real order.
        qint64 order;
        QString name;
    };
    QList<Billed> cast;
    for (const QJsonValue& member : credits.value(QLatin1StringView("cast")).toArray()) {
        const QJsonObject object = member.toObject();
        const QString name = object.value(QLatin1StringView("name")).toString().trimmed();
        if (name.isEmpty()) continue;
        const QJsonValue order = object.value(QLatin1StringView("order"));
        cast.append(
            {order.isDouble() ? order.toInteger() : std::numeric_limits<qint64>::max(), name});
    }
    // stable_sort keeps the answer's order among equal orders, including all members without an
    // order.
    std::stable_sort(cast.begin(), cast.end(),
                     [](const Billed& a, const Billed& b) { return a.order < b.order; });
    for (const Billed& billed : cast) {
        if (film.cast.size() == kCastCount) break;
        // Duplicates are removed after sorting, so each name keeps its best billing and a repeat
        // does not use up a place.
        if (!film.cast.contains(billed.name)) film.cast.append(billed.name);
    }

    for (const QJsonValue& genre : details.value(QLatin1StringView("genres")).toArray()) {
        if (film.genres.size() == kMaxGenres) break;
        const QString name = genre.toObject().value(QLatin1StringView("name")).toString().trimmed();
        // Genres are not deduplicated here; MatchGenres keeps each entry and each unmatched name
        // once.
        if (!name.isEmpty()) film.genres.append(name);
    }

    QString imdb = details.value(QLatin1StringView("external_ids"))
                       .toObject()
                       .value(QLatin1StringView("imdb_id"))
                       .toString();
    // The top-level imdb_id is read only when external_ids has none.
    if (imdb.isEmpty()) imdb = details.value(QLatin1StringView("imdb_id")).toString();
    film.imdbId = imdb.trimmed();
    return film;
}

GenreMatch MatchGenres(const QStringList& tmdbGenres, const QStringList& catalogueEntries) {
    GenreMatch match;
    for (const QString& name : tmdbGenres) {
        // A name that is in the catalogue itself never reaches the aliases: "Thriller" with
        // "Thriller" in the catalogue stays "Thriller" even if "Suspense" is there too.
        QString entry = CatalogueEntry(name, catalogueEntries);
        for (const GenreAlias& alias : kGenreAliases) {
            if (!entry.isEmpty()) break;
            if (name.compare(alias.tmdb, Qt::CaseInsensitive) != 0) continue;
            // Aliases are tried in order: "Science Fiction" with a catalogue of "scifi" and
            // "Sci-Fi" gives "Sci-Fi".
            for (const QLatin1StringView other : alias.catalogue) {
                if (other.isEmpty()) continue;
                entry = CatalogueEntry(other, catalogueEntries);
                if (!entry.isEmpty()) break;
            }
        }
        if (entry.isEmpty()) {
            if (!match.unmatched.contains(name)) match.unmatched.append(name);
        } else if (!match.entries.contains(entry)) {
            match.entries.append(entry);
        }
    }
    return match;
}

}  // namespace tmdb
