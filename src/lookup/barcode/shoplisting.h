#pragma once

#include <QString>

#include <optional>

// A shop's listing title for a disc ("The Matrix (1999) [Blu-ray]"), read into the film's
// title, its year and the disc's media.
namespace barcode {

enum class MediaType { Unknown, Dvd, HdDvd, BluRay };

// The entry form's media entry for a media type: "DVD", "HD DVD", "Blu-Ray"; "" (the form's
// blank entry) for Unknown.
QString MediaEntry(MediaType media);
// The media type of a media entry; Unknown for any other text.
MediaType MediaOfEntry(const QString& entry);

struct ShopListing {
    QString title;            // the film's title, edition and packaging words removed
    std::optional<int> year;  // a year in brackets in the listing ("(1999)")
    MediaType media = MediaType::Unknown;

    friend bool operator==(const ShopListing&, const ShopListing&) = default;
};

// The listing's title without what names the packaging rather than the film: media
// ("[Blu-ray]", "(DVD)", "HD DVD", "4K Ultra HD"), editions ("Widescreen Edition",
// "Two-Disc Special Edition", "Collector's Edition"), "Full Screen", "2-Disc", "Steelbook",
// "Director's Cut", digital copies, region marks, a year in brackets, and a studio named after
// a closing " by " ("The Matrix By Warner Home Video"). A bracket that holds anything else is
// kept ("(500) Days of Summer"), and so is a subtitle ("Blade Runner: The Final Cut"). Empty
// when nothing but packaging words was listed.
QString CleanShopTitle(const QString& listing);

// The listing read whole. The media is the one the listing's title names, else the one its
// category names; Blu-ray before HD DVD before DVD, so "Blu-ray + DVD" is a Blu-ray and
// "4K Ultra HD" one too (the form has no entry of its own for it); Unknown when neither
// names one, since a lookup site also sells CDs and tapes under a barcode.
ShopListing ReadShopListing(const QString& listingTitle, const QString& category = {});

}  // namespace barcode
