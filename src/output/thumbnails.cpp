/*
 * Turns disc covers into small JPEG thumbnails on a thread pool and keeps a text record of the
 * fingerprint each disc's thumbnail was made from. ThumbnailRecord::Load reads thumbnails.txt,
 * made and forget change the map and mark it changed, and save rewrites the file only then.
 * ThumbnailMaker::add blocks while too much is under way and then queues Convert. Workers push
 * results that takeDone drains; finish waits for every job first.
 */
#include "output/thumbnails.h"

#include "editor/coverintake.h"
#include "output/outputerrors.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QThread>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace output {

namespace {

const QString kRecordName = QStringLiteral("thumbnails.txt");
const QByteArray kRecordHeading = "Shelvio thumbnails 1";
// A record of a million discs is some 20 MB; anything larger is not one of ours.
constexpr qint64 kMaxRecordBytes = 64 * 1024 * 1024;

// Covers waiting or being converted at once: enough to keep every worker busy.
int MaxUnderWay(int workers) {
    // With 4 workers, up to 10 covers may be waiting or converting at once.
    return workers * 2 + 2;
}
constexpr qint64 kMaxBytesUnderWay = 64 * 1024 * 1024;

ThumbnailMaker::Done Convert(qint64 id, qint64 fingerprint, const QByteArray& cover,
                             const QString& target) {
    ThumbnailMaker::Done done{id, fingerprint, std::nullopt};
    const QByteArray jpeg = cover::CoverJpeg(cover, QSize(cover::kSmallWidth, cover::kSmallHeight));
    // An empty result counts as an unreadable cover; the failure is carried in Done for this disc,
    // not raised.
    if (jpeg.isEmpty()) {
        done.error = Error{kInvalidPictureError,
                           QStringLiteral("The cover of disc %1 is not a picture that can be "
                                          "read; the page shows it without one.")
                               .arg(id)};
        return done;
    }
    // Written whole under another name and then renamed, so that an interrupted export
    // leaves no half picture; not forced to disk one by one, which would cost more than the
    // conversion (a thumbnail lost to a power cut is made again by a later export).
    const QString part = target + QStringLiteral(".part");
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(jpeg) != jpeg.size() ||
        !file.flush()) {
        done.error = FileWriteError(file);
        // Removes the .part file so a failed write leaves nothing beside the target.
        file.remove();
        return done;
    }
    file.close();
    std::error_code failure;
    // The paths go through UTF-16 so that names outside the local code page survive.
    std::filesystem::rename(std::filesystem::path(part.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), failure);
    if (failure) {
        done.error =
            Error{kFileAccessError, QStringLiteral("The file %1 could not be written: %2")
                                        .arg(target, QString::fromStdString(failure.message()))};
        QFile::remove(part);
    }
    return done;
}

}  // namespace

ThumbnailRecord ThumbnailRecord::Load(const QString& folder) {
    ThumbnailRecord record;
    record.m_path = QDir(folder).filePath(kRecordName);
    QFile file(record.m_path);
    // A missing, unreadable or oversized file gives an empty record, so every cover counts as not
    // yet made.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxRecordBytes) return record;
    if (file.readLine().trimmed() != kRecordHeading) return record;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().trimmed().split(' ');
        bool idOk = false, fingerprintOk = false;
        // A line that does not have exactly two space-separated fields, or whose fields are not
        // integers, is skipped. A later line for the same id overwrites an earlier one.
        if (fields.size() != 2) continue;
        const qint64 id = fields[0].toLongLong(&idOk);
        const qint64 fingerprint = fields[1].toLongLong(&fingerprintOk);
        if (idOk && fingerprintOk) record.m_made.insert(id, fingerprint);
    }
    return record;
}

bool ThumbnailRecord::isCurrent(qint64 id, qint64 fingerprint) const {
    const auto it = m_made.constFind(id);
    return it != m_made.cend() && *it == fingerprint;
}

void ThumbnailRecord::made(qint64 id, qint64 fingerprint) {
    // An unchanged pair leaves m_changed alone, so save can skip the write.
    if (isCurrent(id, fingerprint)) return;
    m_made.insert(id, fingerprint);
    m_changed = true;
}

void ThumbnailRecord::forget(qint64 id) {
    if (m_made.remove(id) > 0) m_changed = true;
}

Status ThumbnailRecord::save() const {
    if (!m_changed) return {};
    // Sorted by id, so the file's order does not depend on the map's iteration order.
    std::vector<std::pair<qint64, qint64>> sorted;
    sorted.reserve(static_cast<size_t>(m_made.size()));
    for (auto it = m_made.cbegin(); it != m_made.cend(); ++it) sorted.emplace_back(it.key(), *it);
    std::sort(sorted.begin(), sorted.end());

    QByteArray text = kRecordHeading + "\n";
    text.reserve(text.size() + static_cast<qsizetype>(sorted.size()) * 16);
    for (const auto& [id, fingerprint] : sorted)
        text += QByteArray::number(id) + ' ' + QByteArray::number(fingerprint) + '\n';
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return FileWriteError(file);
    return {};
}

ThumbnailMaker::ThumbnailMaker() {
    // At least one thread, even when the ideal count is reported as zero or less.
    m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

ThumbnailMaker::~ThumbnailMaker() {
    // Queued jobs capture this and lock m_mutex, so they must all end before the members go.
    m_pool.waitForDone();
}

void ThumbnailMaker::add(qint64 id, qint64 fingerprint, QByteArray cover, const QString& target) {
    const qint64 bytes = cover.size();
    {
        QMutexLocker lock(&m_mutex);
        // The byte cap applies only while something is under way, so a single cover over 64 MB
        // still starts once the pool is idle.
        while (m_underWay >= MaxUnderWay(m_pool.maxThreadCount()) ||
               (m_underWay > 0 && m_bytesUnderWay + bytes > kMaxBytesUnderWay))
            m_finishedOne.wait(&m_mutex);
        ++m_underWay;
        m_bytesUnderWay += bytes;
    }
    m_pool.start([this, id, fingerprint, bytes, cover = std::move(cover), target]() mutable {
        Done done = Convert(id, fingerprint, cover, target);
        cover = QByteArray();
        QMutexLocker lock(&m_mutex);
        m_done.push_back(std::move(done));
        --m_underWay;
        m_bytesUnderWay -= bytes;
        // Wakes every add that is blocked on either limit.
        m_finishedOne.wakeAll();
    });
}

std::vector<ThumbnailMaker::Done> ThumbnailMaker::takeDone() {
    QMutexLocker lock(&m_mutex);
    std::vector<Done> done;
    // The results are handed over in one step under the lock, leaving m_done empty.
    done.swap(m_done);
    return done;
}

std::vector<ThumbnailMaker::Done> ThumbnailMaker::finish() {
    m_pool.waitForDone();
    return takeDone();
}

}  // namespace output
