#pragma once

#include "interchange/interchangedisc.h"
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

// The covers of a collection kept as picture files in a folder (DVD Profiler's images,
// GCstar's pictures), each read when its disc is written: ten thousand covers together are
// more than an import should hold. A disc names its cover by its path from the folder, which
// its reader has checked; a cover that has since become larger than a cover may be, or leads
// out of the folder, is refused.
class FolderCovers final : public CoverSource {
public:
    explicit FolderCovers(const QString& folder);
    Result<QByteArray> read(const QString& name) const override;

private:
    QString m_folder;  // its real path, past any symbolic link
};

}  // namespace interchange
