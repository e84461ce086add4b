#include "output/textlist.h"

#include "mainwin/selection/selection.h"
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
    const ReadSnapshot snapshot(connection);
    Recordset rows;
    if (Status s = selection.open(rows, QStringLiteral("year, title"), connection,
                                  CursorType::ForwardOnly, LockType::ReadOnly);
        !s)
        return s;

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return FileWriteError(file);
    const auto writeLine = [&file](const QString& line) {
        const QByteArray bytes = line.toUtf8() + "\r\n";
        return file.write(bytes) == bytes.size();
    };
    if (!writeLine(caption) || !writeLine(QString())) return FileWriteError(file);

    const bool yearFirst = selection.isYearFirst();
    const int year = rows.FieldIndex(QStringLiteral("year"));
    const int title = rows.FieldIndex(QStringLiteral("title"));
    while (!rows.IsEOF()) {
        if (!writeLine(TextListLine(rows.Text(title), rows.Text(year), yearFirst)))
            return FileWriteError(file);
        if (Status s = rows.MoveNext(); !s) return s;
    }
    if (!file.flush()) return FileWriteError(file);
    file.close();
    return {};
}

}  // namespace output
