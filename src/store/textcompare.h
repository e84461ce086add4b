#pragma once

#include <cstddef>
#include <string_view>

// Text comparison of the catalogue: letter case never matters, for any letter (é = É).
// Accents do matter, but sort next to their base letter: e < é < f.

// <0, 0 or >0, as strcmp. Both texts are UTF-8.
int CompareCatalogueText(std::string_view a, std::string_view b);

// The engine's LIKE: '%' any run of characters, '_' exactly one character, letter case
// ignored as above. escape, when non-zero, makes the next pattern character literal.
bool MatchesLikePattern(std::string_view pattern, std::string_view text, char32_t escape = 0);
