#pragma once

#include <QLatin1StringView>

// Names of the values kept under the program's settings key. Every value is text;
// the empty text means "not set".
namespace setting {
inline constexpr QLatin1StringView Skin{"Skin"};
inline constexpr QLatin1StringView DBPath{"DBPath"};
inline constexpr QLatin1StringView DBKPath{"DBKPath"};
inline constexpr QLatin1StringView DefOwner{"DefOwner"};
inline constexpr QLatin1StringView Remote{"Remote"};
inline constexpr QLatin1StringView Tip{"Tip"};
inline constexpr QLatin1StringView View{"View"};
inline constexpr QLatin1StringView Screen{"Screen"};
inline constexpr QLatin1StringView SlideSec{"SlideSec"};
inline constexpr QLatin1StringView SlideLoop{"SlideLoop"};
inline constexpr QLatin1StringView SlideThumb{"SlideThumb"};
inline constexpr QLatin1StringView PgSize{"PgSize"};
inline constexpr QLatin1StringView mrgTop{"mrgTop"};
inline constexpr QLatin1StringView mrgBtm{"mrgBtm"};
inline constexpr QLatin1StringView mrgLft{"mrgLft"};
inline constexpr QLatin1StringView mrgRt{"mrgRt"};
inline constexpr QLatin1StringView PicDir{"PicDir"};
inline constexpr QLatin1StringView VobDir{"VobDir"};
inline constexpr QLatin1StringView Update{"Update"};
inline constexpr QLatin1StringView UpdateDt{"UpdateDt"};

// Web hosts: settings with built-in defaults, so tests can point them at a local server.
inline constexpr QLatin1StringView CatalogueSite{"CatalogueSite"};
inline constexpr QLatin1StringView CatalogueImageSite{"CatalogueImageSite"};
inline constexpr QLatin1StringView TrailerSite{"TrailerSite"};
inline constexpr QLatin1StringView VideoDetectiveSite{"VideoDetectiveSite"};
inline constexpr QLatin1StringView TotalEClipsSite{"TotalEClipsSite"};
inline constexpr QLatin1StringView TrailerHostSite{"TrailerHostSite"};
inline constexpr QLatin1StringView VendorSite{"VendorSite"};
}  // namespace setting

// Fixed texts of some values.
namespace settingvalue {
inline constexpr QLatin1StringView ViewNormal{"Normal"};
inline constexpr QLatin1StringView ViewThumb{"Thumb"};
inline constexpr QLatin1StringView ScreenFull{"Full Screen"};
inline constexpr QLatin1StringView ScreenWide{"Widescreen"};
inline constexpr QLatin1StringView PageLetter{"Letter"};
inline constexpr QLatin1StringView PageA4{"A4"};
inline constexpr QLatin1StringView PicDirKeepStored{"DB"};
inline constexpr QLatin1StringView UpdateAtStartup{"At Startup"};
inline constexpr QLatin1StringView UpdateEvery2Weeks{"Every 2 Weeks"};
inline constexpr QLatin1StringView UpdateEveryMonth{"Every Month"};
inline constexpr QLatin1StringView UpdateNever{"Never"};
inline constexpr QLatin1StringView True{"True"};
inline constexpr QLatin1StringView False{"False"};
// Defaults written when the value is first needed.
inline constexpr QLatin1StringView DefaultSlideSec{"3"};
inline constexpr QLatin1StringView DefaultSlideLoop{"1"};
inline constexpr QLatin1StringView DefaultMargin{"0.25"};
inline constexpr QLatin1StringView DefaultSkinFolder{"Default - Orange"};
}  // namespace settingvalue
