#pragma once

#include "trailers/trailersites.h"

#include <QSize>
#include <QString>

#include <optional>

// The trailer player window's size rules. Sizes are the window's outer size in twips, as a
// disc's trailerHW keeps them.
namespace trailers {

struct TwipsSize {
    int height = 0;
    int width = 0;
    bool operator==(const TwipsSize&) const = default;
};

// A saved trailerHW ("height;width;0;0", or "height;width" as the main window shows it): its
// first two numbers; none when blank or when they are not numbers.
std::optional<TwipsSize> SavedPlayerSize(const QString& trailerHW);

// The size a site's player needs, by the document's address: Total eClips 6255 x 7740,
// Video Detective 5985 x 5145, the further trailer host 5910 x 5280 (height x width); none for
// any other site, whose size comes from its player element.
std::optional<TwipsSize> SitePlayerSize(const QString& documentAddress, const TrailerSites& sites);

// Whether an element of the page is the player: its "id", upper-cased, is "PLAYER" or
// "VIDEO-PLAYER-CONTAINER", its rendered width is not 0 and its width is less than three
// times its height.
bool IsPlayerElement(const QString& id, QSize renderedPixels);

// The window around a player element of that rendered size: its height in twips plus 1400,
// its width in twips plus 800.
TwipsSize PlayerElementWindowSize(QSize elementPixels, double twipsPerPixelX,
                                  double twipsPerPixelY);

// What Set As Default stores in trailerHW: "height;width;0;0"; and what the main window then
// shows: "height;width".
QString TrailerHWText(TwipsSize size);
QString ShownTrailerHWText(TwipsSize size);

}  // namespace trailers
