#pragma once

#include <QString>

// The outside sites, each a settings value with a built-in default, so that a user can
// follow a site that moves and tests can point at a server on 127.0.0.1. Each returns the
// scheme and host without a trailing "/": "https://www.dvdempire.com".
QString CatalogueSiteUrl();       // the catalogue's search and item pages
QString CatalogueImageSiteUrl();  // the catalogue's cover pictures
