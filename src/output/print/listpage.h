#pragma once

#include "output/print/printlist.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>

// The printed lists' rows as text, and the web page (www/index.htm) they are written to
// before they go on paper.
namespace output {

// One row of a printed list as it is shown, unescaped. The cells used depend on the list:
//   titles:           "title  (year)"
//   with library ID:  library ID, "title  (year)"
//   with price:       title, price
//   history:          title, borrower, out, in
struct ListRow {
    std::array<QString, 4> cells;
};

int CellCount(ListPrint kind);

// A numeric library ID padded to three digits ("7" -> "007"); any other text unchanged.
QString LibraryIdText(const QString& libid);
// A price in the locale's currency format, or "-" when it is not a number.
QString PriceCellText(const QVariant& price, const QLocale& locale);
// A loan's date in the locale's short form; "" when blank, the stored text when it is no date.
QString LoanDateText(const QVariant& date, const QLocale& locale);

// The disc lists' row from a disc's year, title, price and library ID.
ListRow DiscRow(ListPrint kind, const QVariant& year, const QVariant& title, const QVariant& price,
                const QVariant& libid, const QLocale& locale);
// The history's row from a loan's title, borrower, out and in dates ("OUT" while not back).
ListRow LoanRow(const QVariant& title, const QVariant& borrower, const QVariant& out,
                const QVariant& in, const QLocale& locale);

// The page's lines: the head (one line, two for the history with its column headings), one
// line per row, the price list's total line, the end.
QStringList ListPageHead(ListPrint kind);
QString ListPageLine(ListPrint kind, const ListRow& row);
QString ListPageTotalLine(const QString& total);
QString ListPageEnd();

}  // namespace output
