#pragma once

#include "shell/result.h"

#include <QByteArray>
#include <QString>

// The print action of a PDF: a viewer that opens the document offers to print it at once.
namespace output {

// The PDF at `path` with "/OpenAction << /Type /Action /S /Named /N /Print >>" in its
// document catalog, as the bytes of a whole new file.
Result<QByteArray> WithPrintAction(const QString& path);

}  // namespace output
