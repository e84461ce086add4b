#pragma once

#include "shell/result.h"
#include "store/sqltokens.h"

#include <QString>

class SchemaLookup;

// The key both a table and the table holding one of its columns apart name a row by.
inline constexpr QLatin1StringView kApartKey{"id"};

// Some columns are kept in a table of their own (TableInfo's apartIn), while statements
// still name them as columns of their table. In a SELECT, UPDATE or DELETE every reference
// to such a column becomes a look-up of its value:
//   cover, dvd.cover, d.[Cover]  →  (SELECT cover FROM dvd_cover WHERE dvd_cover.id = dvd.id)
// and a select-list item that was just the reference keeps its name ("… AS cover"); an
// item that was a longer expression keeps its text as its name where it has none.
// Statements that would write such a column (UPDATE … SET cover =, an INSERT naming it or
// naming no columns) are refused: a result set writes it, together with its row.
// Statements of other kinds and tables without such columns are left as they are.
Status RewriteApartColumns(Tokens& tokens, const SchemaLookup& schema);

// The look-up a reference becomes; `qualifier` is the table's name or alias.
QString ApartColumnExpression(const QString& column, const QString& store,
                              const QString& qualifier);
