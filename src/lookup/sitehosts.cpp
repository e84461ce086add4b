/*
 * Each function reads its site's address from the settings on every call.
 */
#include "lookup/sitehosts.h"

#include "shell/settingnames.h"

QString CatalogueSiteUrl() {
    return setting::CatalogueSite.read();
}

QString CatalogueImageSiteUrl() {
    return setting::CatalogueImageSite.read();
}
