/*
 * Writes a selection as plain text: the caption, a blank line, then one line per disc from
 * TextListLine, with the title or the year first. Rows are read forward only under one read
 * snapshot, and any read or write failure returns at once.
 */
#include "output/textlist.h"

#include "mainwin/selection/selection.h"
#include "output/linewriter.h"
#include "output/outputerrors.h"
#include "store/readsnapshot.h"
#include "store/recordset.h"

#include <QFile>

namespace output {

QString TextListLine(const QString& title, const QString& year, bool yearFirst) {
    return yearFirst ? year + QStringLiteral("  ") + title
                     : title + QStringLiteral("  (") + year + QLatin1Char(')');
}

Status WriteTextList(const QString& path, const QString& caption, const Selection& selection,
                     const Connection& connection) {
    // Lives until return, so it spans both the open and every row read.
    const ReadSnapshot snapshot(connection);
    Recordset rows;
    if (Status s = selection.open(rows, QStringLiteral("year, title"), connection,
                                  CursorType::ForwardOnly, LockType::ReadOnly);
        !s)
        return s;

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return FileWriteError(file);
    LineWriter lines(file);
    if (!lines.writeLine(caption) || !lines.writeLine(QString())) return FileWriteError(file);

    const bool yearFirst = selection.isYearFirst();
    // Columns are found by name once, before the loop, not by their position in the opened
    // columns.
    const int year = rows.FieldIndex(QStringLiteral("year"));
    const int title = rows.FieldIndex(QStringLiteral("title"));
    while (!rows.IsEOF()) {
        if (!lines.writeLine(TextListLine(rows.Text(title), rows.Text(year), yearFirst)))
            return FileWriteError(file);
        if (Status s = rows.MoveNext(); !s) return s;
    }
    if (!file.flush()) return FileWriteError(file);
    // The file's own close is only reached on success; failures rely on QFile's destructor to
    // close it.
    file.close();
    return {};
}

}  // namespace output
