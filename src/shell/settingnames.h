#pragma once

#include "shell/settings.h"

#include <QLatin1StringView>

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
// The skin a first start chooses, a folder of the program's "Skins" folder.
inline constexpr QLatin1StringView DefaultSkinFolder{"Default - Orange"};
// Where the entry form's find button looks a title up.
inline constexpr QLatin1StringView SourceCatalogueSite{"Catalogue Site"};
inline constexpr QLatin1StringView SourceTmdb{"TMDb"};
inline constexpr QLatin1StringView SourceChoices[] = {SourceCatalogueSite, SourceTmdb};

inline constexpr QLatin1StringView TipChoices[] = {
    QLatin1StringView("Actors"),   QLatin1StringView("Aspect Ratio"), QLatin1StringView("Director"),
    QLatin1StringView("Genre"),    QLatin1StringView("Library ID"),   QLatin1StringView("Notes"),
    QLatin1StringView("Rating"),   QLatin1StringView("Run Time"),     QLatin1StringView("Stars"),
    QLatin1StringView("Synopsis"), QLatin1StringView("Year")};
inline constexpr QLatin1StringView ViewChoices[] = {ViewNormal, ViewThumb};
inline constexpr QLatin1StringView ScreenChoices[] = {ScreenFull, ScreenWide};
inline constexpr QLatin1StringView PageChoices[] = {PageLetter, PageA4};
}  // namespace settingvalue

// The values kept under the program's settings key: name, kind and default (see
// SettingKind). A default the program computes (a path in the program folder) is written by
// the code that needs it and is "" here.
namespace setting {
// Path of the skin folder, ending with a separator; a first start writes the default skin.
inline constexpr TextSetting Skin{QLatin1StringView("Skin"), {}};
// The catalogue and its backup; the first connection writes the program folder's files.
inline constexpr TextSetting DBPath{QLatin1StringView("DBPath"), {}};
inline constexpr TextSetting DBKPath{QLatin1StringView("DBKPath"), {}};
// Proposed for a new disc; the search window writes the first owner when it is empty.
inline constexpr TextSetting DefOwner{QLatin1StringView("DefOwner"), {}};
inline constexpr FlagSetting Remote{QLatin1StringView("Remote"), QLatin1StringView("0")};
// What the thumbnail tool tips show; "" (the library ID there, "Year" in the settings window).
inline constexpr ChoiceSetting Tip{QLatin1StringView("Tip"), {}, settingvalue::TipChoices};
inline constexpr ChoiceSetting View{QLatin1StringView("View"), settingvalue::ViewNormal,
                                    settingvalue::ViewChoices};
inline constexpr ChoiceSetting Screen{QLatin1StringView("Screen"), settingvalue::ScreenFull,
                                      settingvalue::ScreenChoices};
// Seconds between slides as typed ("1" to "60"); the slide show dialog checks the number.
inline constexpr TextSetting SlideSec{QLatin1StringView("SlideSec"), QLatin1StringView("3")};
inline constexpr FlagSetting SlideLoop{QLatin1StringView("SlideLoop"), QLatin1StringView("1")};
// Each slide of the thumbnail view moves a disc ("True") or a page ("False"); not set, the
// show moves a page and its dialog proposes a disc.
inline constexpr YesNoSetting SlideThumb{QLatin1StringView("SlideThumb"), {}};
inline constexpr ChoiceSetting PgSize{QLatin1StringView("PgSize"), settingvalue::PageLetter,
                                      settingvalue::PageChoices};
// Print margins in inches, as decimal text.
inline constexpr TextSetting mrgTop{QLatin1StringView("mrgTop"), QLatin1StringView("0.25")};
inline constexpr TextSetting mrgBtm{QLatin1StringView("mrgBtm"), QLatin1StringView("0.25")};
inline constexpr TextSetting mrgLft{QLatin1StringView("mrgLft"), QLatin1StringView("0.25")};
inline constexpr TextSetting mrgRt{QLatin1StringView("mrgRt"), QLatin1StringView("0.25")};
// The picture to store as the cover of the disc being entered, or "DB" to keep the stored one.
inline constexpr TextSetting PicDir{QLatin1StringView("PicDir"), {}};
inline constexpr TextSetting VobDir{QLatin1StringView("VobDir"), {}};
// The update schedule, one of the Update… texts: anything else checks never. The start-up
// writes the default, with today as UpdateDt, when it is empty.
inline constexpr TextSetting Update{QLatin1StringView("Update"), settingvalue::UpdateAtStartup};
// The last update check; not set or unreadable, there was none.
inline constexpr DateSetting UpdateDt{QLatin1StringView("UpdateDt"), {}};
// The source of the entry form's find button; the catalogue site until the user has a TMDb key.
inline constexpr ChoiceSetting LookupSource{QLatin1StringView("LookupSource"),
                                            settingvalue::SourceCatalogueSite,
                                            settingvalue::SourceChoices};
// The country whose certification TMDb's rating is taken from (ISO 3166-1, "US"), and the
// language its titles and overviews come in (a language tag, "en-US").
inline constexpr TextSetting TmdbCountry{QLatin1StringView("TmdbCountry"),
                                         QLatin1StringView("US")};
inline constexpr TextSetting TmdbLanguage{QLatin1StringView("TmdbLanguage"),
                                          QLatin1StringView("en-US")};

// Web hosts, so a user can follow a site that moves and tests can point at a local server.
inline constexpr SiteAddressSetting CatalogueSite{QLatin1StringView("CatalogueSite"),
                                                  QLatin1StringView("https://www.dvdempire.com")};
inline constexpr SiteAddressSetting CatalogueImageSite{
    QLatin1StringView("CatalogueImageSite"), QLatin1StringView("https://images.dvdempire.com")};
// The trailer index and the trailer sites its pages point at.
inline constexpr SiteAddressSetting TrailerSite{QLatin1StringView("TrailerSite"),
                                                QLatin1StringView("https://www.imdb.com")};
inline constexpr SiteAddressSetting VideoDetectiveSite{
    QLatin1StringView("VideoDetectiveSite"), QLatin1StringView("https://www.videodetective.com")};
inline constexpr SiteAddressSetting TotalEClipsSite{
    QLatin1StringView("TotalEClipsSite"), QLatin1StringView("https://www.totaleclips.com")};
inline constexpr SiteAddressSetting TrailerHostSite{
    QLatin1StringView("TrailerHostSite"), QLatin1StringView("https://www.movie-list.com")};
// The Movie Database's API (its images' address comes from its own configuration answer), and
// the barcode lookup of UPCitemdb's free plan.
inline constexpr SiteAddressSetting TmdbSite{QLatin1StringView("TmdbSite"),
                                             QLatin1StringView("https://api.themoviedb.org")};
inline constexpr SiteAddressSetting UpcSite{QLatin1StringView("UpcSite"),
                                            QLatin1StringView("https://api.upcitemdb.com")};
inline constexpr SiteAddressSetting VendorSite{QLatin1StringView("VendorSite"),
                                               QLatin1StringView("https://www.shelvio.com")};
// Where the About box sends a user who needs help: a web page (a bare host name means HTTPS).
inline constexpr SiteAddressSetting SupportSite{
    QLatin1StringView("SupportSite"), QLatin1StringView("https://www.shelvio.com/support")};
// The installer at the vendor's site (its detached signature beside it, the name + ".sig"),
// and the vendor's Ed25519 public key (base64) that signature must verify with. Not set, the
// built-in values hold; a test site sets its own key.
inline constexpr TextSetting InstallerFile{QLatin1StringView("InstallerFile"),
                                           QLatin1StringView("Shelvio-setup.run")};
inline constexpr TextSetting VendorKey{
    QLatin1StringView("VendorKey"),
    QLatin1StringView("3mJN8CencSDiO0fLLigxEKbevsQ1kgIuCakFVf2HRsc=")};
}  // namespace setting
