#include "lookup/sitehosts.h"

#include "shell/settingnames.h"
#include "shell/sitesetting.h"

QString CatalogueSiteUrl() {
    return SiteSetting(setting::CatalogueSite, QLatin1StringView("https://www.dvdempire.com"));
}

QString CatalogueImageSiteUrl() {
    return SiteSetting(setting::CatalogueImageSite,
                       QLatin1StringView("https://images.dvdempire.com"));
}
