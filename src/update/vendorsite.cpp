#include "update/vendorsite.h"

#include "shell/settingnames.h"
#include "shell/sitesetting.h"

QUrl VendorSiteUrl() {
    QUrl url(SiteSetting(setting::VendorSite, kDefaultVendorSite), QUrl::StrictMode);
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/'))) url.setPath(path + QLatin1Char('/'));
    return url;
}

QUrl VendorFileUrl(const QString& fileName) {
    return VendorSiteUrl().resolved(QUrl(fileName));
}
