/*
 * Reads TMDb's configuration answer into an image base and poster sizes, picks a size for a wanted
 * width, and builds poster addresses from base, size and path. PosterSize and PosterUrl keep no
 * state: the size string one returns goes between the base and the path in the other. The
 * configuration can also be kept in a small JSON file, and KeptImageConfiguration takes back what
 * KeepImageConfiguration wrote only for the same site and only within kImageConfigurationAge of
 * its fetch time.
 */
#include "lookup/tmdb/tmdbimages.h"

#include "lookup/tmdb/tmdberrors.h"
#include "shell/programfolder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

#include <cstdlib>

namespace tmdb {

namespace {

// A kept file larger than this is refused, so a replaced or damaged file is never read whole.
constexpr qint64 kKeptFileLimit = 64 * 1024;
// Caps the sizes read, from both a fresh answer and the kept file.
constexpr int kMaxSizes = 32;

// The sizes as text, at most kMaxSizes of them.
QStringList SizesOf(const QJsonValue& sizes) {
    QStringList out;
    for (const QJsonValue& size : sizes.toArray()) {
        if (out.size() == kMaxSizes) break;
        // Entries that are not strings, or are empty, are dropped.
        if (size.isString() && !size.toString().isEmpty()) out.append(size.toString());
    }
    return out;
}

}  // namespace

Result<ImageConfiguration> ReadImageConfiguration(const QByteArray& answer) {
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(answer, &parse);
    // Fields are read even when parsing failed; fromJson then gives an empty document, and the
    // parse error is reported first below.
    const QJsonObject images = document.object().value(QLatin1StringView("images")).toObject();
    ImageConfiguration configuration;
    configuration.baseUrl = images.value(QLatin1StringView("secure_base_url")).toString();
    if (configuration.baseUrl.isEmpty())
        configuration.baseUrl = images.value(QLatin1StringView("base_url")).toString();
    // An empty size list is not an error: PosterSize then gives "original".
    configuration.posterSizes = SizesOf(images.value(QLatin1StringView("poster_sizes")));
    if (parse.error != QJsonParseError::NoError || configuration.baseUrl.isEmpty())
        return Error{kUnreadableAnswerError, QStringLiteral("TMDb's answer could not be read (%1).")
                                                 .arg(parse.error != QJsonParseError::NoError
                                                          ? parse.errorString()
                                                          : QStringLiteral("no image address"))};
    return configuration;
}

QString PosterSize(const QStringList& posterSizes, int width) {
    // Only "w" followed by digits counts, so "original" or a height size is never picked by
    // distance. For 300 among w185 and w342 the distances are 115 and 42, giving w342; for 200
    // between w100 and w300 the tie goes to w300.
    static const QRegularExpression widthSize(QStringLiteral("^w([0-9]{1,5})$"));
    QString best;
    int bestDistance = 0;
    int bestWidth = 0;
    for (const QString& size : posterSizes) {
        const QRegularExpressionMatch match = widthSize.match(size);
        if (!match.hasMatch()) continue;
        const int sizeWidth = match.captured(1).toInt();
        const int distance = std::abs(sizeWidth - width);
        // best.isEmpty() takes the first width size whatever its distance, so the starting 0 of
        // bestDistance never decides.
        if (best.isEmpty() || distance < bestDistance ||
            (distance == bestDistance && sizeWidth > bestWidth)) {
            best = size;
            bestDistance = distance;
            bestWidth = sizeWidth;
        }
    }
    return best.isEmpty() ? QStringLiteral("original") : best;
}

bool IsPosterPath(const QString& posterPath) {
    // The first character after the slash cannot be a dot, which rejects "/.." and "/.name"; at
    // most 200 characters follow, and no second slash is allowed.
    static const QRegularExpression path(QStringLiteral("^/[A-Za-z0-9_-][A-Za-z0-9._-]{0,199}$"));
    return path.match(posterPath).hasMatch();
}

QUrl PosterUrl(const ImageConfiguration& images, const QString& size, const QString& posterPath) {
    if (!IsPosterPath(posterPath)) return {};
    QString base = images.baseUrl;
    // With the slash added, "…/t/p" and "…/t/p/" both give "…/t/p/w500/abc.jpg".
    if (!base.endsWith(u'/')) base += u'/';
    return QUrl(base + size + posterPath, QUrl::StrictMode);
}

QString ImageConfigurationFile() {
    return ScratchFile(QStringLiteral("tmdb-configuration.json"));
}

std::optional<ImageConfiguration> KeptImageConfiguration(const QString& site,
                                                         const QDateTime& now) {
    QFile file(ImageConfigurationFile());
    // The size is checked before reading, and only up to the limit is read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kKeptFileLimit) return std::nullopt;
    const QJsonObject kept = QJsonDocument::fromJson(file.read(kKeptFileLimit)).object();
    if (kept.value(QLatin1StringView("site")).toString() != site) return std::nullopt;
    const QDateTime fetched =
        QDateTime::fromString(kept.value(QLatin1StringView("fetched")).toString(), Qt::ISODate);
    // Fetched at noon with the 72-hour age: at noon plus 73 hours, the fetch time plus the age is
    // earlier than now, so the copy is refused.
    if (!fetched.isValid() || fetched > now ||
        fetched.addSecs(std::chrono::seconds(kImageConfigurationAge).count()) < now)
        return std::nullopt;
    ImageConfiguration images;
    images.baseUrl = kept.value(QLatin1StringView("base_url")).toString();
    images.posterSizes = SizesOf(kept.value(QLatin1StringView("poster_sizes")));
    if (images.baseUrl.isEmpty()) return std::nullopt;
    return images;
}

void KeepImageConfiguration(const QString& site, const ImageConfiguration& images,
                            const QDateTime& fetched) {
    const QJsonObject kept{
        {QLatin1StringView("site"), site},
        {QLatin1StringView("fetched"), fetched.toUTC().toString(Qt::ISODate)},
        {QLatin1StringView("base_url"), images.baseUrl},
        {QLatin1StringView("poster_sizes"), QJsonArray::fromStringList(images.posterSizes)},
    };
    // QSaveFile replaces the file only on commit, so a failed write leaves the earlier copy;
    // failures are not reported.
    QSaveFile file(ImageConfigurationFile());
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QJsonDocument(kept).toJson());
    file.commit();
}

}  // namespace tmdb
