/*
 * Wraps one Fetcher as the updater's download. The fetcher's progress is thinned to one report per
 * kProgressInterval. Its single finished result becomes a written file, an error signal, or a
 * critical message when the start itself is refused. BeginDownload sets m_starting while
 * Fetcher::start runs, so a refusal emitted synchronously from start is told apart from one that a
 * redirect causes later.
 */
#include "update/updatedownload.h"

#include "shell/services.h"
#include "update/installer.h"

#include <QFile>

namespace {

// An installer may take a while on a slow line; the limit only stops one that hangs.
constexpr std::chrono::milliseconds kDownloadTimeLimit{std::chrono::hours(2)};

}  // namespace

QString UpdateErrorTitle() {
    return QStringView(kAppName).toString() + QStringLiteral(" Update Error");
}

QString DownloadStartErrorText(const QString& description) {
    return QStringLiteral("Error downloading update.\n\nError Description: ") + description;
}

UpdateDownload::UpdateDownload(QObject* parent)
    : QObject(parent), m_sizeLimit(kInstallerMaxBytes), m_timeLimit(kDownloadTimeLimit) {
    connect(&m_fetcher, &Fetcher::progress, this, &UpdateDownload::progressed);
    connect(&m_fetcher, &Fetcher::finished, this, &UpdateDownload::finished);
}

void UpdateDownload::setLimits(qint64 sizeLimit, std::chrono::milliseconds timeLimit) {
    m_sizeLimit = sizeLimit;
    m_timeLimit = timeLimit;
}

void UpdateDownload::BeginDownload(const QUrl& url, const QString& saveFile) {
    m_saveFile = saveFile;
    m_began = true;
    // Invalidated so that the last report of an earlier download never holds back the first report
    // of this one.
    m_sinceProgress.invalidate();
    m_starting = true;
    m_fetcher.start({.address = url, .sizeLimit = m_sizeLimit, .timeLimit = m_timeLimit});
    m_starting = false;
}

void UpdateDownload::CancelDownload(const QString& saveFile) {
    if (saveFile == m_saveFile) m_fetcher.cancel();
}

void UpdateDownload::progressed(qint64 received, qint64 total) {
    // An unknown total (the fetcher sends -1) gives no report. The last chunk always passes the
    // interval check, so the window sees the full count.
    if (total <= 0) return;
    const bool last = received >= total;
    if (!last && m_sinceProgress.isValid() && m_sinceProgress.elapsed() < kProgressInterval.count())
        return;
    m_sinceProgress.start();
    Q_EMIT DownloadProgress(received, total, m_saveFile);
}

void UpdateDownload::finished(const FetchResult& result) {
    using Outcome = FetchResult::Outcome;
    switch (result.outcome) {
        // A cancelled download reports nothing, as CancelDownload promises.
        case Outcome::Cancelled:
            return;
        case Outcome::Refused:
            if (!m_starting) {  // a redirect off the web or down to HTTP, later on
                Q_EMIT DownloadError(m_saveFile);
                return;
            }
            Services().showMessage({.icon = MessageIcon::Critical,
                                    .title = UpdateErrorTitle(),
                                    .text = DownloadStartErrorText(result.errorText)});
            return;
        case Outcome::Answered:
            break;
        default:
            Q_EMIT DownloadError(m_saveFile);
            return;
    }
    if (result.body.isEmpty()) {
        Q_EMIT DownloadError(m_saveFile);
        return;
    }
    // The old file is removed first, and a failed write removes the partial file too, so no
    // half-written installer is left on disk.
    QFile::remove(m_saveFile);
    QFile out(m_saveFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(result.body) != result.body.size() ||
        !out.flush()) {
        out.close();
        QFile::remove(m_saveFile);
        Q_EMIT DownloadError(m_saveFile);
        return;
    }
    out.close();
    Q_EMIT DownloadComplete(result.body.size(), m_saveFile);
}
