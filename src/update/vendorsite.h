#pragma once

#include "shell/settingnames.h"

#include <QLatin1StringView>
#include <QString>
#include <QUrl>

// The vendor's web site, used when the VendorSite setting is empty.
inline constexpr QLatin1StringView kDefaultVendorSite = setting::VendorSite.fallback;

// The site's root: the VendorSite setting, or the built-in default when it is empty.
// A bare host name ("updates.example.org") means HTTPS on that host.
QUrl VendorSiteUrl();

// A file at the site's root, such as "Shelvio.txt".
QUrl VendorFileUrl(const QString& fileName);
