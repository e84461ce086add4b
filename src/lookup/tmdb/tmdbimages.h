#pragma once

#include "shell/result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <optional>

// Where TMDb's pictures are: the image base and sizes of its configuration answer, and the
// copy of them the program keeps for some days, as TMDb asks its users to.
namespace tmdb {

// How long a kept configuration serves before it is asked for again.
inline constexpr std::chrono::hours kImageConfigurationAge{3 * 24};
// The widths wanted: the cover's, and the results list's small poster.
inline constexpr int kPosterWidth = 500;
inline constexpr int kThumbnailWidth = 92;

struct ImageConfiguration {
    QString baseUrl;          // "https://image.tmdb.org/t/p/"
    QStringList posterSizes;  // "w92", "w500", "original"
};

// GET /3/configuration: images.secure_base_url (base_url when it has none) and
// images.poster_sizes.
Result<ImageConfiguration> ReadImageConfiguration(const QByteArray& answer);

// The poster size nearest `width` pixels wide ("w500" for 500 among w92..w780; of two as near,
// the larger); "original" when no size gives a width.
QString PosterSize(const QStringList& posterSizes, int width);

// Whether a poster path is one TMDb gives ("/abc.jpg"): only letters, digits and ". _ -"
// after the leading "/", so that it stays a file at the image base.
bool IsPosterPath(const QString& posterPath);

// base + size + path; an invalid address when the path is not a poster path.
QUrl PosterUrl(const ImageConfiguration& images, const QString& size, const QString& posterPath);

// The kept configuration: a small JSON file in the cache folder with the API's site and the
// time it was fetched.
QString ImageConfigurationFile();
// The kept configuration of `site`; none when there is none, it cannot be read, it is of
// another site, or it was fetched more than kImageConfigurationAge before `now` (or after
// it: a clock put back).
std::optional<ImageConfiguration> KeptImageConfiguration(const QString& site, const QDateTime& now);
// Keeps a configuration (a file that cannot be written only means asking again next time).
void KeepImageConfiguration(const QString& site, const ImageConfiguration& images,
                            const QDateTime& fetched);

}  // namespace tmdb
