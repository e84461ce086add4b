/*
 * Builds vendor-site addresses; the root gets a trailing slash so a resolved file name goes inside
 * its last folder.
 */
#include "update/vendorsite.h"

#include "shell/settingnames.h"

QUrl VendorSiteUrl() {
    QUrl url(setting::VendorSite.read(), QUrl::StrictMode);
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/'))) url.setPath(path + QLatin1Char('/'));
    return url;
}

QUrl VendorFileUrl(const QString& fileName) {
    return VendorSiteUrl().resolved(QUrl(fileName));
}
