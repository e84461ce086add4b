#include "update/versioncheck.h"

#include "shell/programfolder.h"
#include "update/vendorsite.h"
#include "update/version.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

#include <optional>

namespace {

// Error numbers as the rest of the program reports them.
constexpr int kFileAccessError = 75;  // the copy could not be written or read
constexpr int kInputPastEnd = 62;     // the file came back empty

// Runs the event loop until done() holds or the deadline passes.
template <typename Done>
void runUntil(const Done& done, QEventLoop& loop, const QDeadlineTimer& deadline) {
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    while (!done() && !deadline.hasExpired()) {
        timer.start(std::chrono::milliseconds(deadline.remainingTime()));
        loop.exec();
    }
}

Error timeLimitPassed() {
    return {QNetworkReply::TimeoutError,
            QStringLiteral("The vendor's site did not answer in time.")};
}

// Resolving first lets an unknown host fail at once instead of at the time limit.
Status resolveHost(const QString& host, const QDeadlineTimer& deadline) {
    if (QHostAddress address; address.setAddress(host)) return {};
    QEventLoop loop;
    QObject context;
    std::optional<QHostInfo> found;
    const int id = QHostInfo::lookupHost(host, &context, [&](const QHostInfo& info) {
        found = info;
        loop.quit();
    });
    runUntil([&] { return found.has_value(); }, loop, deadline);
    if (!found) {
        QHostInfo::abortHostLookup(id);
        return timeLimitPassed();
    }
    if (found->error() != QHostInfo::NoError || found->addresses().isEmpty())
        return Error{QNetworkReply::HostNotFoundError,
                     QStringLiteral("Host %1 not found: %2").arg(host, found->errorString())};
    return {};
}

QStringList splitLines(QString text) {
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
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
    static const QRegularExpression form(QStringLiteral("^\\d+\\.\\d+$"));
    return form.match(text).hasMatch();
}

}  // namespace

Result<VersionFile> FetchVersionFile(const QUrl& url, std::chrono::milliseconds timeLimit) {
    const QDeadlineTimer deadline(timeLimit);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1StringView("http") && scheme != QLatin1StringView("https")))
        return Error{QNetworkReply::ProtocolUnknownError,
                     QStringLiteral("Not a web address: %1").arg(url.toString())};
    if (Status resolved = resolveHost(url.host(), deadline); !resolved) return resolved.error();

    // Declared before the manager, which deletes the reply (and its connections) first.
    QByteArray body;
    bool truncated = false;
    bool finished = false;
    QEventLoop loop;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    QNetworkReply* reply = manager.get(request);
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        body += reply->readAll();
        if (body.size() > kVersionFileMaxBytes) {
            truncated = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    runUntil([&] { return finished; }, loop, deadline);
    if (!finished) {
        reply->abort();
        return timeLimitPassed();
    }

    VersionFile file;
    file.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    file.lastModified = QString::fromLatin1(reply->rawHeader("Last-Modified"));
    if (truncated) {
        file.truncated = true;
        return file;
    }
    if (file.httpStatus == 0)
        return Error{reply->error() == QNetworkReply::NoError ? QNetworkReply::UnknownNetworkError
                                                              : reply->error(),
                     reply->errorString()};
    body += reply->readAll();
    const bool pageInstead = file.httpStatus >= 400;
    if (body.isEmpty() && !pageInstead)
        return Error{kInputPastEnd, QStringLiteral("Input past end of file")};
    Result<QStringList> lines = saveAndReadBack(body);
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
    if (!file) {
        flags.SiteUnreachable = true;
        outcome.failure = file.error();
        return outcome;
    }
    outcome.fetched = true;
    outcome.verdict = JudgeVersionFile(*file, VersionText());
    if (!file->lines.isEmpty()) outcome.latestVersion = file->lines.first().trimmed();
    if (outcome.verdict != VersionVerdict::OtherVersion) flags.NoUpdate = true;
    return outcome;
}
