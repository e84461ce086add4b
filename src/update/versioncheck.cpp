/*
 * Fetches the vendor's version file, keeps a copy of it in the program folder and judges its first
 * line against the running version. FetchVersionFile waits on Fetcher::fetchAndWait and turns
 * timeouts, refusals and missing answers into errors. It then reads the lines back from the saved
 * copy. JudgeVersionFile compares them, and StartupUpdateCheck runs both at start-up and turns the
 * outcome into UpdateFlags.
 */
#include "update/versioncheck.h"

#include "shell/programfolder.h"
#include "update/vendorsite.h"
#include "update/version.h"
#include "web/fetcher.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// Error numbers as the rest of the program reports them.
constexpr int kFileAccessError = 75;  // the copy could not be written or read
constexpr int kInputPastEnd = 62;     // the file came back empty

Error timeLimitPassed() {
    return {QNetworkReply::TimeoutError,
            QStringLiteral("The vendor's site did not answer in time.")};
}

QStringList splitLines(QString text) {
    // A leading byte-order mark is dropped so that the first line can equal a version such as
    // "2.31".
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    // A final line break would otherwise leave an empty last line; "2.31\r\nNotes\r\n" yields two
    // lines.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// The copy in the program folder is replaced, then read back: the lines come from it.
Result<QStringList> saveAndReadBack(const QByteArray& body) {
    const QString path = ProgramFile(QString(kVersionCopyName));
    QFile::remove(path);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(body) != body.size() || !out.flush())
        return Error{kFileAccessError, QStringLiteral("Path/File access error")};
    out.close();
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return Error{kFileAccessError, QStringLiteral("Path/File access error")};
    return splitLines(QString::fromUtf8(in.readAll()));
}

bool isVersionText(const QString& text) {
    // Digits, a dot, then digits: "2.31" passes, while "2.31b" and "v2.31" do not.
    static const QRegularExpression form(QStringLiteral("^\\d+\\.\\d+$"));
    return form.match(text).hasMatch();
}

}  // namespace

Result<VersionFile> FetchVersionFile(const QUrl& url, std::chrono::milliseconds timeLimit) {
    Fetcher fetcher;
    const FetchResult fetched = fetcher.fetchAndWait(
        {.address = url, .sizeLimit = kVersionFileMaxBytes, .timeLimit = timeLimit});
    // A timeout returns at once, keeping no status or header.
    if (fetched.outcome == FetchResult::Outcome::TimedOut) return timeLimitPassed();

    VersionFile file;
    file.httpStatus = fetched.httpStatus;
    file.lastModified = QString::fromLatin1(fetched.header("Last-Modified"));
    // A too-large answer comes back as a file with no lines, not as an error; JudgeVersionFile
    // then calls it NotVersionFile.
    if (fetched.outcome == FetchResult::Outcome::TooLarge) {
        file.truncated = true;
        return file;
    }
    // No answer at all, or an address the fetcher would not follow; an error status is an
    // answer (a page came instead).
    if (file.httpStatus == 0 || fetched.outcome == FetchResult::Outcome::Refused)
        return Error{fetched.networkError == QNetworkReply::NoError
                         ? QNetworkReply::UnknownNetworkError
                         : fetched.networkError,
                     fetched.errorText};
    // An error status with an empty body still succeeds with an empty line list, so the answer is
    // judged rather than counted as an unreachable site.
    const bool pageInstead = file.httpStatus >= 400;
    if (fetched.body.isEmpty() && !pageInstead)
        return Error{kInputPastEnd, QStringLiteral("Input past end of file")};
    Result<QStringList> lines = saveAndReadBack(fetched.body);
    if (!lines) return lines.error();
    file.lines = std::move(lines).value();
    return file;
}

VersionVerdict JudgeVersionFile(const VersionFile& file, const QString& runningVersion) {
    if (file.truncated || file.httpStatus >= 400 || file.lines.isEmpty())
        return VersionVerdict::NotVersionFile;
    const QString latest = file.lines.first().trimmed();
    if (latest.contains(QLatin1StringView("<!DOCTYPE"), Qt::CaseInsensitive))
        return VersionVerdict::NotVersionFile;
    // Equality is checked before the form, so a running version outside the digits-dot-digits
    // pattern is still recognised as current.
    if (latest == runningVersion) return VersionVerdict::SameVersion;
    // Anything but a version (a page without a doctype, stray text) is no usable file.
    if (!isVersionText(latest)) return VersionVerdict::NotVersionFile;
    return VersionVerdict::OtherVersion;
}

StartupCheckOutcome StartupUpdateCheck(UpdateFlags& flags, const CheckProgress& show,
                                       std::chrono::milliseconds timeLimit) {
    if (show) show(QString(kCheckingForUpdatesText), kStartupCheckProgress);
    StartupCheckOutcome outcome;
    const Result<VersionFile> file =
        FetchVersionFile(VendorFileUrl(QString(kVersionFileName)), timeLimit);
    // Only a failed fetch marks the site unreachable; an answered error page sets NoUpdate through
    // its verdict instead.
    if (!file) {
        flags.SiteUnreachable = true;
        outcome.failure = file.error();
        return outcome;
    }
    outcome.fetched = true;
    outcome.verdict = JudgeVersionFile(*file, VersionText());
    // The first line is kept even when the verdict is NotVersionFile.
    if (!file->lines.isEmpty()) outcome.latestVersion = file->lines.first().trimmed();
    if (outcome.verdict != VersionVerdict::OtherVersion) flags.NoUpdate = true;
    return outcome;
}
