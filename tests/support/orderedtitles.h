#pragma once

#include <iterator>

// Titles in catalogue order, each before the next: letters file under the plain letters they
// are written with (Æ as AE, Ł as L, accents left out), an accent tells apart only otherwise
// equal titles, articles and digits stand where they are written.
inline constexpr const char* kTitlesInCatalogueOrder[] = {
    "12 Angry Men", "2001: A Space Odyssey",
    "Abyss, The",   "Æon Flux",
    "Eclair",       "Éclair",
    "Eden",         "Łódź Stories",
    "Œdipus Rex",   "Ōkami",
    "Øresund",      "Straße",
    "The Matrix",   "zebra",
    "Zoë's Story",
};
inline constexpr int kTitlesInCatalogueOrderCount =
    static_cast<int>(std::size(kTitlesInCatalogueOrder));
