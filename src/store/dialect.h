#pragma once

#include "shell/result.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// Translates a statement of the desktop-database dialect the program writes into the
// engine's SQL, in one place:
//   #10/15/2003#          → '2003-10-15' (dates are stored as text, year first)
//   SELECT TOP n …        → SELECT … LIMIT n (refused beside a LIMIT of the same query,
//                           and in a query combining SELECTs with UNION, EXCEPT, INTERSECT)
//   len(x)                → length(x)
//   DELETE * FROM t       → DELETE FROM t
//   ALTER TABLE t DROP CONSTRAINT c → DROP INDEX c
//   a & b                 → a || b
//   "text", [name]        → 'text', [name] (`name` when the name holds a "]")
//   'a<NUL>b'             → ('a' || char(0) || 'b'): the engine reads text only to a NUL
//   SELECT * FROM t       → the columns listed in the table's documented order, where it
//                           differs from the stored one or a column is kept apart
//   a column kept apart   → (SELECT c FROM store WHERE store.id = t.id), named c in a
//                           select list (see apartcolumns.h)
//   ?                     → ?1, ?2 …: each mark numbered as the engine numbers it (one more
//                           than the highest before it), so that a statement made from part
//                           of this one binds each value to its own mark
// A trailing ';' is accepted; anything after it is refused, and "--" or "/*" never
// become comments.

// Where a table keeps one of its columns.
struct ColumnPlace {
    bool exists = false;  // the table has the column
    QString name;         // the column's name as the table declares it
    QString apartIn;      // the table holding its values apart, or empty (see TableInfo)
};

class SchemaLookup {
public:
    virtual ~SchemaLookup() = default;
    // The columns "SELECT *" must list, when the stored order differs from the
    // documented one or a column is kept apart; nothing otherwise.
    virtual std::optional<QStringList> starColumns(const QString& table) const = 0;
    // Nothing is known of a column unless told.
    virtual ColumnPlace columnPlace(const QString& /*table*/, const QString& /*column*/) const {
        return {};
    }
};

Result<QString> TranslateStatement(const QString& sql, const SchemaLookup* schema = nullptr);

// A date of the dialect: month/day/year (two-digit years: 00-29 → 2000s), or year-month-day.
std::optional<QDate> ParseDialectDate(const QString& text);

// The pieces of a single-table SELECT without grouping that a keyset cursor needs, read
// from translated text.
struct SimpleSelect {
    QStringList items;  // the select list, one entry per column expression ("*" kept)
    QString table;      // the table's name as written
    QString alias;      // its alias, or empty
    QString tail;       // everything after the table (WHERE …, ORDER BY …, LIMIT …)
};
std::optional<SimpleSelect> ParseSimpleSelect(const QString& translatedSql);
