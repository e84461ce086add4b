#pragma once

#include "shell/result.h"

#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
class Database;

// What the program keeps beside the discs so that a large catalogue never has to be read
// whole for what the columns alone cannot find fast:
//   dvd.titlekey  each title's key (TitleKey), indexed with the title itself: every list by
//                 title reads that index in order, and a title's start is a range of it
//   dvd_genre     one row for each entry of each disc's genre list, by its folded name: the
//                 discs that carry a genre, found without reading the others
// Triggers stored in the file note every disc whose title or genres change in dvd_stale,
// whatever program changes it. The program's own triggers, kept on its connection only (they
// call its functions, which other programs lack), bring a noted disc's keys up to date at
// once; a disc another program changed stays noted until the program next opens the file.

// The text functions the kept keys are made with, registered on a connection:
//   shelvio_title_key(text)   TitleKey(text); '' for NULL, so that no key is ever NULL
//   shelvio_genre_keys(list)  the folded entries of a genre list as a JSON array
void RegisterDiscIndexFunctions(sqlite3* db);

// The entries of a genre list: each text after a "~", up to the next one; empty ones are
// left out.
std::vector<std::string_view> GenreEntries(std::string_view list);

// Adds the title key, the genre table and the triggers to a catalogue that lacks them, and
// fills them. Runs inside the caller's transaction.
Status AddDiscIndexes(Database& database);

// Whether the catalogue keeps the title key (one from before it, opened read-only, does not).
bool HasTitleKey(Database& database);

// Puts the program's own triggers on the connection, when the catalogue has the kept keys;
// nothing otherwise. Safe to call again.
void KeepDiscIndexes(Database& database);

// Brings up to date the keys of every disc another program changed, or that lost its key;
// triggers that were dropped are made again and every key rebuilt. Cheap when nothing is
// out of date: two lookups in indexes and two in the schema. All of it or none.
Status RepairDiscIndexes(Database& database);
