#pragma once

#include "output/print/listpage.h"
#include "output/print/printlist.h"
#include "shell/result.h"

#include <QImage>
#include <QPageSize>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QPdfWriter;

// The printed lists laid out on PDF pages: a header and a footer on every page, the history
// in one column as a table, the disc lists in two columns with a rule between them.
namespace output {

// The paper of a paper name: Letter, or A4 for anything else; upright.
QPageSize ListPaper(const QString& paper);

// The title of the pages: "Checkout History", or the caption of the selection without the
// "Shelvio:  " in front and the "(N)" count behind.
QString ListPrintTitle(ListPrint kind, const QString& caption, qint64 count);

// The family the printed lists are set in: DejaVu Sans, Liberation Sans, or the system's
// sans-serif when neither is installed.
QString ListFontFamily();

struct ListPdfContent {
    ListPrint kind = ListPrint::Titles;
    PrintPage page;
    QString title;                 // in the header's band
    QString date;                  // at the header's right
    qint64 count = 0;              // "Total:  N" at the header's right
    std::optional<QString> total;  // the price list's sum, under its prices
    QImage logo;                   // the header's picture; a drawn one when null
};

// Lays `rows` out on the writer's pages (its page size is set here), then draws them.
// `progress` hears how many rows are done, measured and drawn, of twice their number;
// false ends the drawing at once. Returns the number of pages, nullopt when cancelled.
Result<std::optional<int>> DrawListPdf(
    QPdfWriter& writer, const ListPdfContent& content, const std::vector<ListRow>& rows,
    const std::function<bool(qint64 done, qint64 total)>& progress);

}  // namespace output
