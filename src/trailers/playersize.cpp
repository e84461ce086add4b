#include "trailers/playersize.h"

#include <QStringList>
#include <QtMath>

namespace trailers {

namespace {

// The window around a player element adds this much to the element, in twips.
constexpr int kElementExtraHeight = 1400;
constexpr int kElementExtraWidth = 800;
// A player this many times wider than high is a banner, not a player.
constexpr int kWidestPlayerRatio = 3;

// A saved size is a window's: a number that could not be one is not used.
std::optional<int> SavedTwips(const QString& text) {
    bool ok = false;
    const int twips = text.trimmed().toInt(&ok);
    if (!ok || twips <= 0) return std::nullopt;
    return twips;
}

bool NamesSite(const QString& address, const TrailerSite& site) {
    const QString domain = site.domain();
    // A site left blank names nothing (every address contains "").
    return !domain.isEmpty() && address.contains(domain, Qt::CaseInsensitive);
}

}  // namespace

std::optional<TwipsSize> SavedPlayerSize(const QString& trailerHW) {
    const QStringList parts = trailerHW.split(QLatin1Char(';'));
    if (parts.size() < 2) return std::nullopt;
    const std::optional<int> height = SavedTwips(parts[0]);
    const std::optional<int> width = SavedTwips(parts[1]);
    if (!height || !width) return std::nullopt;
    return TwipsSize{*height, *width};
}

std::optional<TwipsSize> SitePlayerSize(const QString& documentAddress, const TrailerSites& sites) {
    if (NamesSite(documentAddress, sites.totalEClips)) return TwipsSize{6255, 7740};
    if (NamesSite(documentAddress, sites.videoDetective)) return TwipsSize{5985, 5145};
    if (NamesSite(documentAddress, sites.trailerHost)) return TwipsSize{5910, 5280};
    return std::nullopt;
}

bool IsPlayerElement(const QString& id, QSize renderedPixels) {
    const QString name = id.toUpper();
    if (name != QLatin1StringView("PLAYER") && name != QLatin1StringView("VIDEO-PLAYER-CONTAINER"))
        return false;
    // Width over height below three, without dividing by a height of 0.
    return renderedPixels.width() > 0 &&
           renderedPixels.width() < kWidestPlayerRatio * qint64(renderedPixels.height());
}

TwipsSize PlayerElementWindowSize(QSize elementPixels, double twipsPerPixelX,
                                  double twipsPerPixelY) {
    return {qRound(elementPixels.height() * twipsPerPixelY) + kElementExtraHeight,
            qRound(elementPixels.width() * twipsPerPixelX) + kElementExtraWidth};
}

QString TrailerHWText(TwipsSize size) {
    return QStringLiteral("%1;%2;0;0").arg(size.height).arg(size.width);
}

QString ShownTrailerHWText(TwipsSize size) {
    return QStringLiteral("%1;%2").arg(size.height).arg(size.width);
}

}  // namespace trailers
