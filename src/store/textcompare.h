#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <QString>

// Text comparison of the catalogue: letter case never matters, for any letter (é = É).
// Letters sort by the plain letters they are written with: accents and strokes are left
// out (É → E, Ł → L, Ō → O) and joined letters are spelt out (Æ → AE, Œ → OE, ß → SS), so
// "Æon Flux" files under A. Only texts that are the same after that are told apart by their
// accents, which sort next to their base letter: e < é < f.

// <0, 0 or >0, as strcmp. Both texts are UTF-8.
int CompareCatalogueText(std::string_view a, std::string_view b);

// The title key: the text as the comparison above sees it first, in lower case, accents
// left out and joined letters spelt out. Keys in byte order are texts in catalogue order,
// ties aside; a key is never longer than twice its text. Malformed bytes stand as U+FFFD.
std::string TitleKey(std::string_view text);
QString TitleKey(const QString& text);

// The text with its letter case folded and nothing else changed: two texts the comparison
// calls equal have the same folded text.
std::string FoldedText(std::string_view text);
QString FoldedText(const QString& text);

// A key whose byte order is the catalogue order of the texts, ties included: for sorting
// many texts with one key each instead of comparing them again and again.
std::string CatalogueSortKey(const QString& text);

// The engine's LIKE: '%' any run of characters, '_' exactly one character, letter case
// ignored as above. escape, when non-zero, makes the next pattern character literal.
bool MatchesLikePattern(std::string_view pattern, std::string_view text, char32_t escape = 0);
