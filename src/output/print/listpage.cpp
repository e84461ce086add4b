/*
 * Turns a disc's or a loan's fields into a ListRow of display text, then each row into one HTML
 * table line of the printed list page. Cell text stays unescaped in ListRow and is escaped only
 * when a line is built, and the PDF drawer uses the same rows. The history has its own head, with
 * fixed column widths and a heading row, while the other lists share one head. The caller writes
 * the head, the lines, an optional total line and the end, in that order.
 */
#include "output/print/listpage.h"

#include "editor/entryrules.h"
#include "output/webpage.h"
#include "store/dialect.h"

#include <QDate>

#include <cmath>

namespace output {

namespace {

// The history's head sets 10pt cells with no padding; the other lists use 20pt with 2 px padding
// and no body margins.
const QString kHistoryHead = QStringLiteral(
    R"(<html><head><meta http-equiv="Content-Type" content="text/html; charset=utf-8"><title>Shelvio</title><style><!--td  {font-family:Arial; font-size:10pt; border-bottom:1px solid #000000}--></style></head><body><table border=0 width=800 cellspacing=0 cellpadding=0>)");
const QString kHistoryHeadings = QStringLiteral(
    R"(<TR><TD width=400><B>Title</B></TD><TD width=200><B>Borrower</B></TD><TD width=100><B>Out</B></TD><TD width=100><B>In</B></TD><TR>)");
const QString kListHead = QStringLiteral(
    R"(<html><head><meta http-equiv="Content-Type" content="text/html; charset=utf-8"><title>Shelvio</title><style><!--body  {margin-top: 0; margin-left: 0; margin-right: 0} td  {font-family:Arial; font-size:20pt; border-bottom:1px solid #000000}--></style></head><body><table border=0 width=800 cellspacing=0 cellpadding=2>)");
const QString kNoBreakSpace = QStringLiteral("&nbsp;");

QString PlainText(const QVariant& value) {
    // A null value becomes an empty string instead of whatever toString would give for it.
    return value.isNull() ? QString() : value.toString();
}

QString TitleAndYear(const QVariant& title, const QVariant& year) {
    // "Alien" and 1979 give "Alien  (1979)"; a null year still leaves "Alien  ()".
    return PlainText(title) + QStringLiteral("  (") + PlainText(year) + QLatin1Char(')');
}

// An empty cell holds a blank, as a table cell without content would vanish.
QString CellOrBlank(const QString& text) {
    // Text of blanks alone also counts as empty.
    return text.trimmed().isEmpty() ? kNoBreakSpace : HtmlEscaped(text);
}

bool IsNumberType(const QVariant& value) {
    // Only numeric variant types count; a number held as text goes through ParsePrice instead.
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
    }
}

}  // namespace

int CellCount(ListPrint kind) {
    // The counts match the cells DiscRow and LoanRow fill.
    switch (kind) {
        case ListPrint::Titles:
            return 1;
        case ListPrint::WithPrice:
        case ListPrint::WithLibraryId:
            return 2;
        case ListPrint::History:
            return 4;
    }
    // Reached only for a value outside the enum.
    return 1;
}

QString LibraryIdText(const QString& libid) {
    const QString trimmed = libid.trimmed();
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    // Non-numbers, infinities, NaN and magnitudes over 1e15 come back exactly as given, untrimmed.
    // The bound keeps llround within qint64.
    if (!ok || !std::isfinite(value) || std::fabs(value) > 1e15) return libid;
    // A number is shown whole, as the "000" format rounds it.
    const qint64 whole = std::llround(value);
    const QString digits =
        QStringLiteral("%1").arg(whole < 0 ? -whole : whole, 3, 10, QLatin1Char('0'));
    return whole < 0 ? QLatin1Char('-') + digits : digits;
}

QString PriceCellText(const QVariant& price, const QLocale& locale) {
    // A price that is neither a number nor text the locale can parse shows "-", as a null price
    // does.
    if (price.isNull()) return QStringLiteral("-");
    if (IsNumberType(price)) return entry::CurrencyText(price.toDouble(), locale);
    const std::optional<double> amount = entry::ParsePrice(price.toString(), locale);
    return amount ? entry::CurrencyText(*amount, locale) : QStringLiteral("-");
}

QString LoanDateText(const QVariant& date, const QLocale& locale) {
    // A stored QDate is formatted directly, and an invalid one shows as blank.
    if (date.typeId() == QMetaType::QDate)
        return date.toDate().isValid() ? locale.toString(date.toDate(), QLocale::ShortFormat)
                                       : QString();
    const QString text = PlainText(date).trimmed();
    if (text.isEmpty()) return {};
    // Text that ParseDialectDate cannot read is shown trimmed, as stored.
    if (const std::optional<QDate> parsed = ParseDialectDate(text))
        return locale.toString(*parsed, QLocale::ShortFormat);
    return text;
}

ListRow DiscRow(ListPrint kind, const QVariant& year, const QVariant& title, const QVariant& price,
                const QVariant& libid, const QLocale& locale) {
    ListRow row;
    switch (kind) {
        case ListPrint::WithLibraryId:
            row.cells[0] = LibraryIdText(PlainText(libid));
            row.cells[1] = TitleAndYear(title, year);
            break;
        case ListPrint::WithPrice:
            // The price list shows the title without its year.
            row.cells[0] = PlainText(title);
            row.cells[1] = PriceCellText(price, locale);
            break;
        case ListPrint::Titles:
        // History rows are normally built by LoanRow; here the history kind gets the title and
        // year.
        case ListPrint::History:
            row.cells[0] = TitleAndYear(title, year);
            break;
    }
    return row;
}

ListRow LoanRow(const QVariant& title, const QVariant& borrower, const QVariant& out,
                const QVariant& in, const QLocale& locale) {
    ListRow row;
    row.cells[0] = PlainText(title);
    // A blank borrower becomes empty, so the page later shows a non-breaking space for it.
    row.cells[1] = PlainText(borrower).trimmed().isEmpty() ? QString() : PlainText(borrower);
    row.cells[2] = LoanDateText(out, locale);
    const QString back = LoanDateText(in, locale);
    // An empty in-date means the disc is still lent.
    row.cells[3] = back.isEmpty() ? QStringLiteral("OUT") : back;
    return row;
}

QStringList ListPageHead(ListPrint kind) {
    // Two entries here, so the caller must write every element of the list.
    if (kind == ListPrint::History) return {kHistoryHead, kHistoryHeadings};
    return {kListHead};
}

QString ListPageLine(ListPrint kind, const ListRow& row) {
    const auto& c = row.cells;
    switch (kind) {
        case ListPrint::Titles:
            // The disc lists escape cells as they are, so an empty cell stays empty. Only the
            // history pads its borrower and out-date with CellOrBlank; its in-date is never empty
            // after LoanRow.
            return QStringLiteral("<TR><TD>") + HtmlEscaped(c[0]) + QStringLiteral("</TD></TR>");
        case ListPrint::WithLibraryId:
            // The three spaces after the library ID are matched by the PDF's three blanks in the
            // ID column's width.
            return QStringLiteral("<TR><TD>") + HtmlEscaped(c[0]) +
                   QStringLiteral("&nbsp;&nbsp;&nbsp;</TD><TD>") + HtmlEscaped(c[1]) +
                   QStringLiteral("</TD></TR>");
        case ListPrint::WithPrice:
            return QStringLiteral("<TR><TD>") + HtmlEscaped(c[0]) +
                   QStringLiteral("</TD><TD align=right>") + HtmlEscaped(c[1]) +
                   QStringLiteral("</TD></TR>");
        case ListPrint::History:
            return QStringLiteral("<TR><TD width=400>") + HtmlEscaped(c[0]) +
                   QStringLiteral("</TD><TD width=200>") + CellOrBlank(c[1]) +
                   QStringLiteral("</TD><TD width=100>") + CellOrBlank(c[2]) +
                   QStringLiteral("</TD><TD width=100>") + HtmlEscaped(c[3]) +
                   QStringLiteral("</TD><TR>");
    }
    return {};
}

QString ListPageTotalLine(const QString& total) {
    // Both cells are right-aligned and bold, lining the total up under the price column.
    return QStringLiteral(
               "<TR><TD align=right><B>Total:&nbsp;&nbsp;&nbsp;&nbsp;</B></TD><TD "
               "align=right><B>") +
           HtmlEscaped(total) + QStringLiteral("</B></TD></TR>");
}

QString ListPageEnd() {
    // Closes the table and page opened by ListPageHead.
    return QStringLiteral("</table></body></html>");
}

}  // namespace output
