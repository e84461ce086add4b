#pragma once

#include "shell/result.h"

#include <QString>

#include <optional>
#include <vector>

class Catalogue;

// The catalogue's reference lists of owners and genres, as the settings window edits them.
// Statements run through the catalogue's work result set; names are bound to them, ids are
// numbers.

struct ReferenceEntry {
    qint64 id = 0;
    QString name;

    friend bool operator==(const ReferenceEntry&, const ReferenceEntry&) = default;
};

// The owners in the order the table gives them.
Result<std::vector<ReferenceEntry>> ReadOwners(Catalogue& catalogue);
// The genres in name order, names trimmed.
Result<std::vector<ReferenceEntry>> ReadGenres(Catalogue& catalogue);

Status AddOwner(Catalogue& catalogue, const QString& name);
// Renames the owner and every disc that names the old owner, all or nothing.
Status RenameOwner(Catalogue& catalogue, qint64 id, const QString& newName, const QString& oldName);
// Discs that name the owner keep the name.
Status DeleteOwner(Catalogue& catalogue, qint64 id);

Status AddGenre(Catalogue& catalogue, const QString& name);
// Renames the genre and the entry in every disc's genre list that carries the old name,
// all or nothing.
Status RenameGenre(Catalogue& catalogue, qint64 id, const QString& newName, const QString& oldName);
// Genre lists of discs keep the name.
Status DeleteGenre(Catalogue& catalogue, qint64 id);

// Why a name typed for an owner or a genre cannot be stored, or nothing when it can. A
// name needs more than blanks; a genre name cannot hold "~", which opens every entry of a
// disc's genre list: renaming a genre to "A~B" would split it in two on every disc.
std::optional<QString> OwnerNameRefusal(const QString& name);
std::optional<QString> GenreNameRefusal(const QString& name);

// A disc's genre list ("~Action~Drama") with its first entry equal to oldName (letter case
// ignored) replaced by newName; nothing when no entry is. An entry is the text between a
// "~" and the next "~" or the end, so "~Dramatic" never matches "Drama".
std::optional<QString> RenamedGenreList(const QString& list, const QString& oldName,
                                        const QString& newName);
