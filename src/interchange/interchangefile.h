#pragma once

#include "shell/result.h"

#include <QByteArray>
#include <QString>

namespace interchange {

// A file that is not what it claims, as the user reads it: the file's name and the first
// problem found ("Collection.xml cannot be read: line 12: the element DVD is not closed").
Error FileProblem(const QString& path, const QString& problem);

// A file that cannot be written, as the user reads it: its name and why.
Error WriteProblem(const QString& path, const QString& why);

// The whole file, or why not: a missing or unreadable file, or one larger than the readers
// take (kMostFileBytes).
Result<QByteArray> ReadWholeFile(const QString& path);

}  // namespace interchange
