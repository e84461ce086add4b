#pragma once

#include "web/fetcher.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>

// The updater's background download of one file: it reads an address as bytes, always from
// the network, reports its progress while bytes arrive, and writes the file only once the
// whole answer is there (so the file holds exactly the received bytes, or is not written).
class UpdateDownload : public QObject {
    Q_OBJECT
public:
    explicit UpdateDownload(QObject* parent = nullptr);

    // At most this many bytes, and this long in all.
    void setLimits(qint64 sizeLimit, std::chrono::milliseconds timeLimit);

    // Starts reading `url`, to be saved as `saveFile`. An address that cannot be fetched at
    // all is reported in a critical message ("Error downloading update. …").
    void BeginDownload(const QUrl& url, const QString& saveFile);
    // Ends the download of `saveFile`, if it is the one running; nothing is reported.
    void CancelDownload(const QString& saveFile);

    // Set once a download has started (the window's "Began" mark).
    bool began() const { return m_began; }
    bool isRunning() const { return m_fetcher.isRunning(); }

Q_SIGNALS:
    // As bytes arrive, whenever the whole size is known; at least every kProgressInterval
    // while they keep coming.
    void DownloadProgress(qint64 curBytes, qint64 maxBytes, const QString& saveFile);
    // The whole file arrived and has been written to saveFile.
    void DownloadComplete(qint64 maxBytes, const QString& saveFile);
    // The download ended without the file: no data, an error status, a broken connection,
    // a size or time limit, or a file that could not be written. Nothing is left on disk.
    void DownloadError(const QString& saveFile);

private:
    void progressed(qint64 received, qint64 total);
    void finished(const FetchResult& result);

    Fetcher m_fetcher;
    QString m_saveFile;
    qint64 m_sizeLimit;
    std::chrono::milliseconds m_timeLimit;
    bool m_began = false;
    bool m_starting = false;  // inside BeginDownload: a refusal means it could not start
    QElapsedTimer m_sinceProgress;
};

// Progress is told at most this often, so a fast download does not flood the window.
inline constexpr std::chrono::milliseconds kProgressInterval{50};

// The critical message of a download that cannot start: its title after the program's, and
// its text before the failure's description.
QString UpdateErrorTitle();  // "Shelvio Update Error"
QString DownloadStartErrorText(const QString& description);
