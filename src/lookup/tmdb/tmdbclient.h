#pragma once

#include "lookup/tmdb/tmdbfilm.h"
#include "lookup/tmdb/tmdbimages.h"
#include "shell/result.h"
#include "shell/settingnames.h"
#include "web/fetcher.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrlQuery>

#include <functional>
#include <optional>

class QEventLoop;

// The Movie Database's API (v3) as a lookup source. Each call blocks until TMDb has answered,
// with the event loop running, so the user interface stays alive; every request goes through
// the program's fetcher and its limits.
//
// The key is the user's own: a v4 "API Read Access Token" (it starts with "eyJ") is sent as
// an "Authorization: Bearer" header, a v3 "API Key" as the api_key parameter. No error text
// of this client holds the key.
namespace tmdb {

// How often a request answered "429 Too Many Requests" is sent again, and the longest wait
// before each time (TMDb's Retry-After, in seconds, cut to this).
inline constexpr int kTooManyRequestsRetries = 2;
inline constexpr int kLongestRetryWait = 10;

// A text setting's value, or its default while the user has set none.
inline QString SettingOrDefault(const TextSetting& text) {
    const QString value = text.read().trimmed();
    return value.isEmpty() ? QString(text.fallback) : value;
}

struct Connection {
    QString key;
    QString site = setting::TmdbSite.read();                     // "https://api.themoviedb.org"
    QString language = SettingOrDefault(setting::TmdbLanguage);  // "en-US"; "" leaves TMDb's own
    QString country = SettingOrDefault(setting::TmdbCountry);    // whose rating; "" is "US"
};

class Client {
public:
    explicit Client(Connection connection);

    // Told before each wait TMDb asks for (429), with the seconds waited, so that a window can
    // say so.
    std::function<void(int seconds)> waiting;

    // The films whose title matches, of `year` when it is known; an empty list when none does.
    Result<QList<SearchHit>> search(const QString& title, std::optional<int> year);
    // One film's details, credits and certifications.
    Result<Film> details(qint64 id);
    // A film's poster at the size nearest kPosterWidth, as the image bytes TMDb sends.
    Result<QByteArray> poster(const QString& posterPath);
    // The same at the size nearest kThumbnailWidth, for a list of results.
    Result<QByteArray> thumbnail(const QString& posterPath);

    // Ends the running request or wait; it fails with kWebCancelledError. Nothing happens when
    // none runs.
    void cancel();

private:
    // The answer of an API request: its path ("/3/movie/603") and parameters, with the key.
    Result<QByteArray> callApi(const QString& path, QUrlQuery parameters);
    Result<QByteArray> fetchImage(const QString& posterPath, int width);
    Result<ImageConfiguration> imageConfiguration();
    // A fetch, sent again after each 429 as long as retries remain; its errors in words. A 401
    // of an API call (not of a picture) is the key refused.
    Result<QByteArray> fetch(FetchRequest request, bool apiCall);
    bool waitSeconds(int seconds);
    QString withoutKey(QString text) const;

    Connection m_connection;
    Fetcher m_fetcher;
    std::optional<ImageConfiguration> m_images;
    QEventLoop* m_wait = nullptr;
    bool m_cancelled = false;
};

}  // namespace tmdb
