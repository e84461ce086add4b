#include "shell/sitesetting.h"

#include "shell/settings.h"

QString SiteSetting(QAnyStringView name, QLatin1StringView fallback) {
    QString site = ReadSetting(name).trimmed();
    if (site.isEmpty()) site = fallback;
    if (!site.contains(QLatin1StringView("://"))) site.prepend(QLatin1StringView("https://"));
    while (site.endsWith(QLatin1Char('/'))) site.chop(1);
    return site;
}
