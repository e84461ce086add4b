#include "lookup/sitehosts.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "testenvironment.h"

#include <gtest/gtest.h>

namespace {

class SiteHostsTest : public TestEnvironment {};

TEST_F(SiteHostsTest, SettingOrBuiltInSiteWithoutTrailingSlash) {
    EXPECT_EQ(CatalogueSiteUrl(), QStringLiteral("https://www.dvdempire.com"));
    EXPECT_EQ(CatalogueImageSiteUrl(), QStringLiteral("https://images.dvdempire.com"));
    CreateSettingsKey();
    WriteSetting(setting::CatalogueSite, QStringLiteral(" http://127.0.0.1:8080/ "));
    WriteSetting(setting::CatalogueImageSite, QStringLiteral("pictures.example.org"));
    EXPECT_EQ(CatalogueSiteUrl(), QStringLiteral("http://127.0.0.1:8080"));
    EXPECT_EQ(CatalogueImageSiteUrl(), QStringLiteral("https://pictures.example.org"));
}

}  // namespace
