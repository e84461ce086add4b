#pragma once

#include "shell/result.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QThreadPool>
#include <QWaitCondition>

#include <optional>
#include <vector>

// The small covers of the web page: made from the stored covers on worker threads, and a
// record of what each was made from, so that an unchanged cover is not converted again.
namespace output {

// What each thumbnail in a folder was made from: the disc's id and the fingerprint of its
// stored cover (the cover's length in bytes, which the catalogue tells without reading it).
class ThumbnailRecord {
public:
    // The record kept in `folder`; an unreadable or foreign record counts as empty, so every
    // thumbnail is made again.
    static ThumbnailRecord Load(const QString& folder);

    bool isCurrent(qint64 id, qint64 fingerprint) const;
    bool contains(qint64 id) const { return m_made.contains(id); }
    void made(qint64 id, qint64 fingerprint);
    void forget(qint64 id);
    // Replaces the file whole when anything changed since it was loaded.
    Status save() const;

private:
    QString m_path;
    QHash<qint64, qint64> m_made;
    bool m_changed = false;
};

// Converts covers into thumbnails of 100 x 142 on a few worker threads. Only a few covers
// wait at a time: add() blocks until one is done when the queue is full. What is done is
// handed back on the calling thread by takeDone() and finish().
class ThumbnailMaker {
public:
    struct Done {
        qint64 id = 0;
        qint64 fingerprint = 0;
        std::optional<Error> error;
    };

    ThumbnailMaker();
    ~ThumbnailMaker();  // waits for the covers under way
    ThumbnailMaker(const ThumbnailMaker&) = delete;
    ThumbnailMaker& operator=(const ThumbnailMaker&) = delete;

    // Queues the conversion of `cover` into the JPEG file `target`.
    void add(qint64 id, qint64 fingerprint, QByteArray cover, const QString& target);
    // The conversions finished since the last call, without waiting.
    std::vector<Done> takeDone();
    // Waits for every queued conversion and returns those not yet taken.
    std::vector<Done> finish();

private:
    QThreadPool m_pool;
    QMutex m_mutex;
    QWaitCondition m_finishedOne;
    int m_underWay = 0;
    qint64 m_bytesUnderWay = 0;
    std::vector<Done> m_done;
};

// The largest stored cover the export converts; a stored cover is a JPEG of 360 x 510, some
// tens of kilobytes.
inline constexpr qint64 kMaxCoverBytes = 32 * 1024 * 1024;

}  // namespace output
