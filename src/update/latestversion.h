#pragma once

#include "shell/result.h"
#include "update/schedule.h"

#include <QString>

// What the updater window shows of the latest version on the vendor's site.
struct LatestVersion {
    QString version;      // the version file's first line
    QString dateText;     // from Last-Modified: "mm/dd/yyyy  hh:mm AM/PM" or "Not Available"
    QString description;  // the further lines, joined with CR LF
};

// The date the updater shows for a Last-Modified value. A value longer than 10 characters
// loses its first 5 and its last 4 ("Tue, 15 Nov 1994 08:12:31 GMT" reads
// "15 Nov 1994 08:12:31"); a shorter one is read as it is. A value that is no date shows
// "Not Available".
QString LastModifiedDateText(const QString& lastModified);

// The updater window's check: fetches the version file (saved as verinfo.txt) and compares
// its first line with `shownVersion`. Clears flags.NoUpdate, then sets it when that version
// is the latest or a web page came back; another version is returned. Sets
// flags.SiteUnreachable, and returns no failure, when the site did not answer or the file was
// empty. Any other failure is returned for the error box.
Result<LatestVersion> FetchLatestVersion(UpdateFlags& flags, const QString& shownVersion);
