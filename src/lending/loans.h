#pragma once

#include "shell/result.h"
#include "store/boundsql.h"

#include <QDate>
#include <QString>

class Catalogue;

// Lending a disc and taking it back. A loan is kept twice: on the disc's own row (out,
// outto) and as one record of the history table.

// The longest borrower's name the check-out dialog takes. The store's text columns have no
// width of their own; this keeps a name to what the history window and the printed
// history can show.
inline constexpr int kBorrowerNameLength = 50;

// The title a loan record keeps: "Heat (2004)"; a disc without a year gives "Heat ()".
QString LoanTitle(const QString& title, const QString& year);

// The statement that records the return of disc `id`, lent on `out`, on `today`, with its
// values. It touches only the loan still open: an earlier loan of the disc from the same
// day that came back already keeps its own return date.
BoundSql CheckInStatement(qint64 id, const QDate& out, const QDate& today);

// Lends the current disc of the main selection: a new loan record, and the disc's out and
// outto set through the main selection. Both are written or neither.
Status CheckOutDisc(Catalogue& catalogue, const QDate& out, const QString& borrower);

// Takes the current disc of the main selection back on `today`: its open loan record gets
// the return date and the disc's out and outto are cleared. Both are written or neither.
Status CheckInDisc(Catalogue& catalogue, const QDate& today);
