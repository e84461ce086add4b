#include "output/print/printlist.h"

#include "editor/entryrules.h"
#include "mainwin/selection/selection.h"
#include "output/linewriter.h"
#include "output/outputerrors.h"
#include "output/print/listpage.h"
#include "output/print/listpdf.h"
#include "output/print/printaction.h"
#include "store/readsnapshot.h"
#include "store/recordset.h"

#include <QDir>
#include <QImage>
#include <QLocale>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>

namespace output {

namespace {

const QString kHistoryStatement =
    QStringLiteral("SELECT title, chkname, chkout, chkin FROM history ORDER BY chkout");
constexpr qint64 kProgressEvery = 256;

// The rows of a list read, and the page written from them, not yet in place.
struct ListRead {
    std::vector<ListRow> rows;
    std::optional<QString> total;
    bool cancelled = false;
};

Status OpenRows(ListPrint kind, const Selection& selection, const Connection& connection,
                Recordset& rows) {
    if (kind == ListPrint::History)
        return rows.Open(kHistoryStatement, connection, CursorType::Static, LockType::ReadOnly);
    return selection.open(rows, QStringLiteral("year, title, price, libid"), connection,
                          CursorType::Static, LockType::ReadOnly);
}

// Reads the list's rows in one read transaction and writes each as a line of the page.
// `progress` hears the rows read so far of how many there are.
Result<ListRead> ReadList(ListPrint kind, const Selection& selection, const Connection& connection,
                          QSaveFile& page, const std::function<bool(qint64, qint64)>& progress) {
    const QLocale locale;
    const ReadSnapshot snapshot(connection);
    Recordset rows;
    if (Status s = OpenRows(kind, selection, connection, rows); !s) return s.error();

    LineWriter lines(page);
    for (const QString& line : ListPageHead(kind))
        if (!lines.writeLine(line)) return FileWriteError(page);

    ListRead read;
    const qint64 count = std::max<qint64>(rows.RecordCount(), 0);
    read.rows.reserve(static_cast<size_t>(count));
    while (!rows.IsEOF()) {
        ListRow row =
            kind == ListPrint::History
                ? LoanRow(rows.Value(0), rows.Value(1), rows.Value(2), rows.Value(3), locale)
                : DiscRow(kind, rows.Value(0), rows.Value(1), rows.Value(2), rows.Value(3), locale);
        if (!lines.writeLine(ListPageLine(kind, row))) return FileWriteError(page);
        read.rows.push_back(std::move(row));
        if (read.rows.size() % kProgressEvery == 0 &&
            !progress(static_cast<qint64>(read.rows.size()), count)) {
            read.cancelled = true;
            return read;
        }
        if (Status s = rows.MoveNext(); !s) return s.error();
    }
    rows.Close();
    // A short list, read before the first report, can still be cancelled here.
    if (!progress(static_cast<qint64>(read.rows.size()), count)) {
        read.cancelled = true;
        return read;
    }

    if (kind == ListPrint::WithPrice) {
        // The sum of the selection's prices, over the same rows, with no order.
        Recordset work;
        const Result<QVariant> sum = selection.sumOfPrices(work, connection);
        if (!sum) return sum.error();
        read.total = entry::CurrencyText(sum->isNull() ? 0.0 : sum->toDouble(), locale);
        if (!lines.writeLine(ListPageTotalLine(*read.total))) return FileWriteError(page);
    }
    if (!lines.writeLine(ListPageEnd())) return FileWriteError(page);
    return read;
}

Error CouldNotWrite(const QString& path, const QString& why) {
    return {kFileAccessError,
            QStringLiteral("The file %1 could not be written: %2").arg(path, why)};
}

}  // namespace

Result<PrintOutcome> PrintList(const ListPrintRequest& request, const Selection& selection,
                               const Connection& connection, const PrintObserver& observer) {
    const QDir program(request.programFolder);
    PrintOutcome outcome;
    outcome.pdf = program.filePath(QStringLiteral("Shelvio.pdf"));

    // Reading, laying out and drawing each count for a third of a row's way.
    qint64 expected = 0;
    const auto report = [&](qint64 steps) {
        return !observer.progress || observer.progress(steps / 3, expected);
    };

    const QString www = program.filePath(QStringLiteral("www"));
    const QString images = www + QStringLiteral("/images");
    if (!QDir().mkpath(images)) {
        return Error{kPathNotFoundError,
                     QStringLiteral("The folder %1 could not be created.").arg(images)};
    }
    // The page is put in place only with the PDF: a cancelled print leaves the last one.
    QSaveFile page(www + QStringLiteral("/index.htm"));
    if (!page.open(QIODevice::WriteOnly)) return FileWriteError(page);

    Result<ListRead> read =
        ReadList(request.kind, selection, connection, page, [&](qint64 done, qint64 total) {
            expected = total;
            return report(done);
        });
    if (!read) return read.error();
    if (read->cancelled) {
        outcome.cancelled = true;
        return outcome;
    }
    const std::vector<ListRow>& rows = read->rows;
    outcome.rows = static_cast<qint64>(rows.size());
    expected = outcome.rows;

    // Drawn into a file of its own beside Shelvio.pdf, which is replaced only when the new
    // one is whole.
    QTemporaryFile draft(program.filePath(QStringLiteral("Shelvio-XXXXXX.pdf")));
    if (!draft.open()) return CouldNotWrite(draft.fileTemplate(), draft.errorString());

    ListPdfContent content;
    content.kind = request.kind;
    content.page = request.page;
    content.title = ListPrintTitle(request.kind, request.caption, outcome.rows);
    content.date = QLocale().toString(request.today, QLocale::ShortFormat);
    content.count = outcome.rows;
    content.total = read->total;
    content.logo = QImage(program.filePath(QStringLiteral("Shelvio.jpg")));
    {
        QPdfWriter writer(&draft);
        writer.setCreator(QStringLiteral("Shelvio"));
        writer.setTitle(content.title);
        const Result<std::optional<int>> pages =
            DrawListPdf(writer, content, rows,
                        [&](qint64 done, qint64) { return report(outcome.rows + done); });
        if (!pages) return pages.error();
        if (!pages->has_value()) {
            outcome.cancelled = true;
            return outcome;
        }
        outcome.pages = **pages;
    }
    if (!draft.flush()) return CouldNotWrite(draft.fileName(), draft.errorString());

    const Result<QByteArray> printable = WithPrintAction(draft.fileName());
    if (!printable) return printable.error();
    QSaveFile pdf(outcome.pdf);
    if (!pdf.open(QIODevice::WriteOnly) || pdf.write(*printable) != printable->size())
        return FileWriteError(pdf);
    if (!page.commit()) return FileWriteError(page);
    if (!pdf.commit()) return FileWriteError(pdf);
    return outcome;
}

}  // namespace output
