#pragma once

#include <QString>
#include <QVariantList>

// The values a statement of the program's dialect binds to its '?' marks, in the order the
// marks stand. A bound value is only ever data: quotes, LIKE wildcards, NUL characters or
// SQL words in it never change what the statement means.
using SqlParams = QVariantList;

// A statement, or a Find criterion, with the values for its marks.
struct BoundSql {
    QString sql;
    SqlParams params;

    friend bool operator==(const BoundSql&, const BoundSql&) = default;
};
