#include "update/latestversion.h"

#include "update/vendorsite.h"
#include "update/versioncheck.h"

#include <QDateTime>
#include <QLocale>

#include <chrono>

namespace {

// The updater waits for its check while the user looks at the window.
constexpr std::chrono::milliseconds kCheckTimeLimit{20000};

// Every failure of the fetch but the copy in the program folder (which the error box
// reports) means the site could not be reached: no answer, the time limit, an empty file.
bool isUnreachable(const Error& error) {
    constexpr int kFileAccessError = 75;
    return error.number != kFileAccessError;
}

}  // namespace

QString LastModifiedDateText(const QString& lastModified) {
    QString text = lastModified;
    if (text.size() > 10) text = text.mid(5, text.size() - 5 - 4);
    text = text.trimmed();
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QDateTime when;
    for (const QString& format :
         {QStringLiteral("d MMM yyyy hh:mm:ss"), QStringLiteral("d MMM yyyy"),
          QStringLiteral("MM/dd/yyyy hh:mm:ss"), QStringLiteral("M/d/yyyy"),
          QStringLiteral("yyyy-MM-dd")}) {
        when = english.toDateTime(text, format);
        if (when.isValid()) break;
    }
    if (!when.isValid()) return QStringLiteral("Not Available");
    return english.toString(when, QStringLiteral("MM/dd/yyyy  hh:mm AP"));
}

Result<LatestVersion> FetchLatestVersion(UpdateFlags& flags, const QString& shownVersion) {
    // This check decides afresh: a schedule that was not due says nothing about the site.
    flags.NoUpdate = false;
    const Result<VersionFile> file =
        FetchVersionFile(VendorFileUrl(QString(kVersionFileName)), kCheckTimeLimit);
    if (!file) {
        if (!isUnreachable(file.error())) return file.error();
        flags.SiteUnreachable = true;
        return LatestVersion{};
    }
    const VersionVerdict verdict = JudgeVersionFile(*file, shownVersion);
    if (verdict != VersionVerdict::OtherVersion) {
        flags.NoUpdate = true;
        return LatestVersion{};
    }
    flags.NoUpdate = false;
    LatestVersion latest;
    latest.version = file->lines.first().trimmed();
    latest.dateText = LastModifiedDateText(file->lastModified);
    const QStringList rest = file->lines.mid(1);
    if (rest.join(QLatin1Char('\n')).contains(QLatin1StringView("<HTML>"), Qt::CaseInsensitive)) {
        flags.NoUpdate = true;  // a web page came back
        return LatestVersion{};
    }
    latest.description = rest.join(QStringLiteral("\r\n"));
    return latest;
}
