/*
 * Checks how a shop's listing line and its optional category are read into a title, an optional
 * year and a media type, and how those media types map to the entry form's media entries. Each
 * table case goes through ReadShopListing and has its three fields compared. CleanShopTitle, given
 * the listing alone, must then give the same title. Two further tests pin that the listing's own
 * media outranks its category, and that MediaEntry and MediaOfEntry convert the three known media
 * both ways.
 */
#include "lookup/barcode/shoplisting.h"
#include "editor/entryrules.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace barcode {
// This printer sits in namespace barcode so googletest finds it by argument-dependent lookup and
// prints a MediaType as its form entry name.
static void PrintTo(MediaType media, std::ostream* out) {
    *out << '"' << MediaEntry(media).toStdString() << '"';
}
}  // namespace barcode

namespace {

using namespace barcode;

TEST(ReadShopListing, KeepsTheFilmAndItsYearAndTakesTheMediaFromTheListing) {
    // Each case gives the listing text, the shop's category (empty when none), the expected title,
    // the year when the listing states one, and the media. For example, "1917 (2019) [Blu-ray]"
    // keeps 1917 as the title and 2019 as the year. "(500) Days of Summer" keeps its leading
    // parentheses. A CDs category gives Unknown, and "Blu-ray Disc" alone leaves no title at all.
    const struct {
        const char16_t* listing;
        const char16_t* category;
        const char16_t* title;
        std::optional<int> year;
        MediaType media;
    } cases[] = {
        {u"The Matrix [Blu-ray]", u"", u"The Matrix", {}, MediaType::BluRay},
        {u"The Dark Knight (Blu-ray + DVD + Digital)",
         u"",
         u"The Dark Knight",
         {},
         MediaType::BluRay},
        {u"Casablanca (Two-Disc Special Edition) (DVD)", u"", u"Casablanca", {}, MediaType::Dvd},
        {u"The Matrix By Warner Home Video",
         u"Media > DVDs & Videos",
         u"The Matrix",
         {},
         MediaType::Dvd},
        {u"Stand by Me (DVD)", u"", u"Stand by Me", {}, MediaType::Dvd},
        {u"Serenity [HD DVD]", u"", u"Serenity", {}, MediaType::HdDvd},
        {u"Jaws (1975) [Blu-ray]", u"", u"Jaws", 1975, MediaType::BluRay},
        {u"1917 (2019) [Blu-ray]", u"", u"1917", 2019, MediaType::BluRay},
        {u"Stand By Me [DVD, 1986]", u"", u"Stand By Me", 1986, MediaType::Dvd},
        {u"Gladiator (Widescreen Edition) - DVD", u"", u"Gladiator", {}, MediaType::Dvd},
        {u"The Shawshank Redemption - Full Screen Edition - DVD",
         u"",
         u"The Shawshank Redemption",
         {},
         MediaType::Dvd},
        {u"Alien Collector's Edition Widescreen DVD", u"", u"Alien", {}, MediaType::Dvd},
        {u"Blade Runner: The Final Cut (2-Disc Special Edition) [Blu-ray]",
         u"",
         u"Blade Runner: The Final Cut",
         {},
         MediaType::BluRay},
        {u"(500) Days of Summer [Blu-ray]", u"", u"(500) Days of Summer", {}, MediaType::BluRay},
        {u"Dune (4K Ultra HD + Blu-ray + Digital) (Steelbook)",
         u"",
         u"Dune",
         {},
         MediaType::BluRay},
        {u"Kingdom of Heaven (Director's Cut) (Four-Disc Special Edition)",
         u"Movies & TV > DVD",
         u"Kingdom of Heaven",
         {},
         MediaType::Dvd},
        {u"Harry Potter and the Deathly Hallows, Part 2 (Blu-ray 3D + Blu-ray + DVD + Digital "
         u"Copy)",
         u"",
         u"Harry Potter and the Deathly Hallows, Part 2",
         {},
         MediaType::BluRay},
        {u"Toy Story 3 (Blu-ray/DVD Combo + Digital Copy) [Region A]",
         u"",
         u"Toy Story 3",
         {},
         MediaType::BluRay},
        {u"Amelie (Widescreen) (Bilingual) [Import]", u"", u"Amelie", {}, MediaType::Unknown},
        {u"The Departed 2-Disc Special Edition Widescreen",
         u"Media > DVDs & Videos",
         u"The Departed",
         {},
         MediaType::Dvd},
        {u"Thriller 25th Anniversary Edition",
         u"Media > Music > CDs",
         u"Thriller",
         {},
         MediaType::Unknown},
        {u"Blu-ray Disc", u"", u"", {}, MediaType::BluRay},
    };
    for (const auto& c : cases) {
        const QString listing = QString::fromUtf16(c.listing);
        const ShopListing read = ReadShopListing(listing, QString::fromUtf16(c.category));
        EXPECT_EQ(read.title, QString::fromUtf16(c.title)) << listing.toStdString();
        EXPECT_EQ(read.year, c.year) << listing.toStdString();
        EXPECT_EQ(read.media, c.media) << listing.toStdString();
        // CleanShopTitle gets no category yet must agree with ReadShopListing, so no category in
        // the table changes the title.
        EXPECT_EQ(CleanShopTitle(listing), read.title) << listing.toStdString();
    }
}

// "[Blu-ray]" in the listing wins over a DVD category.
TEST(ReadShopListing, TheListingsOwnMediaComesBeforeItsCategorys) {
    EXPECT_EQ(
        ReadShopListing(QStringLiteral("Heat [Blu-ray]"), QStringLiteral("Media > DVDs & Videos"))
            .media,
        MediaType::BluRay);
}

TEST(MediaEntry, NamesTheEntryFormsOwnMediaEntries) {
    const QStringList& formEntries = entry::MediaEntries();
    // Each of the three known media must name an entry in the form's list and read back as itself.
    // Unknown names no entry, and an entry outside the three, such as "VHS", reads as Unknown.
    for (const MediaType media : {MediaType::Dvd, MediaType::HdDvd, MediaType::BluRay}) {
        EXPECT_TRUE(formEntries.contains(MediaEntry(media))) << MediaEntry(media).toStdString();
        EXPECT_EQ(MediaOfEntry(MediaEntry(media)), media);
    }
    EXPECT_EQ(MediaEntry(MediaType::Unknown), QString());
    EXPECT_EQ(MediaOfEntry(QStringLiteral("VHS")), MediaType::Unknown);
}

}  // namespace
