#include "update/vendorsite.h"

#include "shell/settingnames.h"
#include "shell/settings.h"

QUrl VendorSiteUrl() {
    QString site = ReadSetting(setting::VendorSite).trimmed();
    if (site.isEmpty()) site = kDefaultVendorSite;
    if (!site.contains(QLatin1StringView("://"))) site.prepend(QLatin1StringView("https://"));
    QUrl url(site, QUrl::StrictMode);
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/'))) url.setPath(path + QLatin1Char('/'));
    return url;
}

QUrl VendorFileUrl(const QString& fileName) {
    return VendorSiteUrl().resolved(QUrl(fileName));
}
