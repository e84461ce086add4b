#include "trailers/trailersites.h"

#include "shell/settingnames.h"

QString TrailerSite::host() const {
    const qsizetype schemeEnd = url.indexOf(QLatin1StringView("://"));
    // Everything after the first "://" is kept, a path included. A url without "://" is its own
    // host.
    return schemeEnd < 0 ? url : url.mid(schemeEnd + 3);
}

QString TrailerSite::domain() const {
    QString name = host();
    if (name.startsWith(QLatin1StringView("www."), Qt::CaseInsensitive)) name.remove(0, 4);
    return name;
}

TrailerSites TrailerSites::FromSettings() {
    return {{setting::TrailerSite.read()},
            {setting::VideoDetectiveSite.read()},
            {setting::TotalEClipsSite.read()},
            {setting::TrailerHostSite.read()}};
}
