#pragma once

#include "shell/result.h"

#include <QString>

class Database;

// What names a disc outside the catalogue: the barcode on its case (the digits) and the media
// it names ("DVD", "HD DVD", "Blu-Ray"), and its entries in The Movie Database (0: none) and
// IMDb ("tt0133093").
struct DiscRefs {
    QString barcode;
    qint64 tmdbId = 0;
    QString imdbId;
    QString media;

    bool isEmpty() const {
        return barcode.isEmpty() && tmdbId == 0 && imdbId.isEmpty() && media.isEmpty();
    }
    bool operator==(const DiscRefs&) const = default;
};

// The disc's references; empty ones for a disc without any, or in a catalogue from before
// they were kept.
Result<DiscRefs> ReadDiscRefs(Database& db, qint64 discId);
// Keeps the disc's references (empty ones remove its row). A catalogue from before they were
// kept takes none, and that is no failure.
Status WriteDiscRefs(Database& db, qint64 discId, const DiscRefs& refs);
