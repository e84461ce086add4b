#pragma once

#include "shell/result.h"
#include "update/schedule.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>

// The version file at the vendor's site, and the copy kept of it in the program folder.
inline constexpr QLatin1StringView kVersionFileName{"Shelvio.txt"};
inline constexpr QLatin1StringView kVersionCopyName{"verinfo.txt"};

// What the splash shows while the check runs, and where its progress bar stands (twips).
inline constexpr QLatin1StringView kCheckingForUpdatesText{"Checking for updates..."};
inline constexpr int kStartupCheckProgress = 3200;

// Start-up must not keep the user waiting for a slow or absent site.
inline constexpr std::chrono::milliseconds kStartupCheckTimeLimit{4000};

// The version file is a few lines; anything much larger is not it.
inline constexpr qint64 kVersionFileMaxBytes = 64 * 1024;

// The version file as fetched and read back from its copy.
struct VersionFile {
    int httpStatus = 0;      // the site's answer; 4xx and 5xx mean a page came instead
    QStringList lines;       // every line, without line ends; line 1 is the latest version
    QString lastModified;    // the response's Last-Modified header, as sent
    bool truncated = false;  // more than kVersionFileMaxBytes came; the fetch was stopped
};

// Fetches `url` and saves the answer as verinfo.txt in the program folder (the earlier
// copy deleted first), then reads the lines back from that copy. Plain HTTP or HTTPS.
// An unknown host fails at once; the whole fetch, host lookup included, gives up after
// timeLimit. The event loop runs while it waits.
// Fails when nothing usable came back: no connection, time limit, or an empty file.
Result<VersionFile> FetchVersionFile(const QUrl& url, std::chrono::milliseconds timeLimit);

enum class VersionVerdict {
    OtherVersion,    // the file names a version other than the running one: offer it
    SameVersion,     // the running version is the latest
    NotVersionFile,  // a web page, an error status or text that is no version
};

// Judges a fetched version file against the running version. The text is only compared.
VersionVerdict JudgeVersionFile(const VersionFile& file, const QString& runningVersion);

// Outcome of the start-up check.
struct StartupCheckOutcome {
    // False when the site could not be reached or the file not read.
    bool fetched = false;
    // When fetched: the verdict and the file's first line.
    VersionVerdict verdict = VersionVerdict::NotVersionFile;
    QString latestVersion;
    // Why, when not fetched; start-up never shows it.
    Error failure;
};

// How the splash shows the check: a status text and the progress bar's right end (twips).
using CheckProgress = std::function<void(const QString& status, int progressTwips)>;

// The start-up update check: shows "Checking for updates..." at 3200, fetches the version
// file from the vendor's site and compares its first line with VersionText(). Sets
// flags.NoUpdate when the running version is the latest or no usable file came, and
// flags.SiteUnreachable when the file could not be fetched or read (never clears it).
StartupCheckOutcome StartupUpdateCheck(
    UpdateFlags& flags, const CheckProgress& show = {},
    std::chrono::milliseconds timeLimit = kStartupCheckTimeLimit);
