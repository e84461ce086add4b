/*
 * Exports a selection as a web page. It opens the selection's rows read-only, makes www and
 * www/images under the program folder, copies the drop-down script and the logo there, then
 * streams each row to a PageWriter while the local Thumbnails class queues a cover thumbnail for
 * that disc. Thumbnails keeps a ThumbnailRecord of the cover size each thumbnail was made from, so
 * only missing or changed covers are remade. The observer's progress callback may cancel after any
 * disc. The thumbnail record is finished and saved before a loop failure is returned.
 */
#include "output/webexport.h"

#include "mainwin/selection/selection.h"
#include "output/outputerrors.h"
#include "output/thumbnails.h"
#include "store/readsnapshot.h"
#include "store/recordset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace output {

namespace {

// The cover column is opened although Columns never reads it: Thumbnails takes its size and bytes
// from the same current row.
const QString kColumns = QStringLiteral(
    "id, title, year, rating, runtime, cover, director, stars, libid, synop, ratio, trailer");

// Puts a fresh copy of `source` at `target`, replacing an older one.
Status CopyReplacing(const QString& source, const QString& target) {
    // Checked before anything is removed, so a missing source gives a not-found error and leaves
    // the old copy at the target in place.
    if (!QFileInfo(source).isFile())
        return Error{kFileNotFoundError, QStringLiteral("The file %1 was not found.").arg(source)};
    // QFile::copy does not overwrite an existing file, so the old copy goes first; the removal's
    // result is unchecked, and if it fails the copy fails and reports it.
    QFile::remove(target);
    if (!QFile::copy(source, target)) {
        return Error{kFileAccessError,
                     QStringLiteral("The file %1 could not be copied to %2.").arg(source, target)};
    }
    // An installed file is read-only; its copy must not stop the next export replacing it.
    QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    return {};
}

// The field indexes of the export's columns, looked up once.
struct Columns {
    // Each index is resolved once from the recordset's field names, so read() looks every row's
    // fields up by number.
    explicit Columns(const Recordset& rows)
        : id(rows.FieldIndex(QStringLiteral("id"))),
          title(rows.FieldIndex(QStringLiteral("title"))),
          year(rows.FieldIndex(QStringLiteral("year"))),
          rating(rows.FieldIndex(QStringLiteral("rating"))),
          runtime(rows.FieldIndex(QStringLiteral("runtime"))),
          director(rows.FieldIndex(QStringLiteral("director"))),
          stars(rows.FieldIndex(QStringLiteral("stars"))),
          libid(rows.FieldIndex(QStringLiteral("libid"))),
          synop(rows.FieldIndex(QStringLiteral("synop"))),
          ratio(rows.FieldIndex(QStringLiteral("ratio"))),
          trailer(rows.FieldIndex(QStringLiteral("trailer"))) {}

    // Reads the row the recordset is on now: the id as a number, every other field as text.
    PageDisc read(const Recordset& rows) const {
        PageDisc disc;
        disc.id = rows.Value(id).toLongLong();
        disc.title = rows.Text(title);
        disc.year = rows.Text(year);
        disc.rating = rows.Text(rating);
        disc.runtime = rows.Text(runtime);
        disc.director = rows.Text(director);
        disc.stars = rows.Text(stars);
        disc.libid = rows.Text(libid);
        disc.synop = rows.Text(synop);
        disc.ratio = rows.Text(ratio);
        disc.trailer = rows.Text(trailer);
        return disc;
    }

    int id, title, year, rating, runtime, director, stars, libid, synop, ratio, trailer;
};

// The page's small covers: which need making, made on worker threads, and the record of
// what each was made from.
class Thumbnails {
public:
    // The observer is held by reference; the one passed to ExportWebPage outlives this local
    // object.
    Thumbnails(const QString& folder, const WebExportObserver& observer)
        : m_folder(folder), m_record(ThumbnailRecord::Load(folder)), m_observer(observer) {}

    // Queues the disc's thumbnail when it is missing or its cover changed since it was made;
    // a disc whose cover was removed loses the thumbnail made from it.
    void update(qint64 id, const Recordset& rows) {
        // The file is named by the disc id, e.g. disc 42 gives <folder>/42.jpg, the same name the
        // page's img tags use.
        const QString target =
            m_folder + QLatin1Char('/') + QString::number(id) + QStringLiteral(".jpg");
        // The cover's stored byte size serves as the fingerprint; zero or less means the disc has
        // no cover.
        const qint64 fingerprint = rows.ActualSize(QStringLiteral("cover"));
        if (fingerprint <= 0) {
            // Only a thumbnail the record knows of is deleted; an unrecorded file of that name is
            // left alone.
            if (m_record.contains(id)) {
                QFile::remove(target);
                m_record.forget(id);
            }
            return;
        }
        // A file that is missing reads as size 0, so a deleted thumbnail is remade even when the
        // record still calls it current.
        if (m_record.isCurrent(id, fingerprint) && QFileInfo(target).size() > 0) return;
        m_record.forget(id);  // until the new one is made
        // The cover was already dropped from the record, so the next export tries it again; this
        // disc's page entry still points at images/<id>.jpg.
        if (fingerprint > kMaxCoverBytes) {
            report(Error{kInvalidPictureError,
                         QStringLiteral("The cover of disc %1 is too large to convert (%2 bytes).")
                             .arg(id)
                             .arg(fingerprint)});
            return;
        }
        m_maker.add(id, fingerprint, rows.Bytes(QStringLiteral("cover")), target);
        // Results that are already finished are taken after each add, so successes are recorded
        // and failures reported on this thread as the export goes.
        deliver(m_maker.takeDone());
    }

    // Waits for the thumbnails under way and keeps the record of them.
    Status finish() {
        // Runs even after a failed or cancelled loop, so queued thumbnails complete and the record
        // is saved either way.
        deliver(m_maker.finish());
        return m_record.save();
    }

private:
    // A made thumbnail is recorded with the fingerprint it was queued with; a failed one stays out
    // of the record and is retried next time.
    void deliver(const std::vector<ThumbnailMaker::Done>& done) {
        for (const ThumbnailMaker::Done& one : done) {
            if (one.error)
                report(*one.error);
            else
                m_record.made(one.id, one.fingerprint);
        }
    }
    void report(const Error& error) {
        if (m_observer.coverFailed) m_observer.coverFailed(error);
    }

    QString m_folder;
    ThumbnailRecord m_record;
    const WebExportObserver& m_observer;
    ThumbnailMaker m_maker;
};

}  // namespace

Result<WebExportOutcome> ExportWebPage(const WebExportRequest& request, const Selection& selection,
                                       const Connection& connection,
                                       const WebExportObserver& observer) {
    // Made before the selection is opened and kept until the function returns, so it spans the
    // whole read.
    const ReadSnapshot snapshot(connection);
    Recordset rows;
    if (Status s =
            selection.open(rows, kColumns, connection, CursorType::Static, LockType::ReadOnly);
        !s)
        return s.error();

    const QDir program(request.programFolder);
    const QString www = program.filePath(QStringLiteral("www"));
    const QString images = www + QStringLiteral("/images");
    // Also when www is there without its images folder, which would stop every export.
    if (!QDir().mkpath(images)) {
        return Error{kPathNotFoundError,
                     QStringLiteral("The folder %1 could not be created.").arg(images)};
    }
    // Both copies come before index.htm is opened, so a failed copy leaves any earlier page
    // untouched.
    if (Status s = CopyReplacing(program.filePath(QStringLiteral("dropdowncontent.js")),
                                 www + QStringLiteral("/dropdowncontent.js"));
        !s)
        return s.error();
    if (Status s = CopyReplacing(program.filePath(QStringLiteral("Shelvio.jpg")),
                                 images + QStringLiteral("/Shelvio.jpg"));
        !s)
        return s.error();

    WebExportOutcome outcome;
    outcome.page = www + QStringLiteral("/index.htm");
    QFile file(outcome.page);
    // Truncate makes a shorter new page replace a longer old one completely.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return FileWriteError(file);
    PageWriter page(file, request.layout);
    if (!page.writeHead(request.caption)) return FileWriteError(file);

    Thumbnails thumbnails(images, observer);
    const Columns columns(rows);
    const qint64 total = rows.RecordCount();
    std::optional<Error> failure;
    while (!rows.IsEOF()) {
        const PageDisc disc = columns.read(rows);
        thumbnails.update(disc.id, rows);
        if (!page.writeDisc(disc)) {
            failure = FileWriteError(file);
            break;
        }
        // Set only after a successful write, so on any break it counts the discs really on the
        // page.
        outcome.written = page.entries();
        if (observer.progress && !observer.progress(outcome.written, total)) {
            // The loop stops here, but the page still gets its closing line below.
            outcome.cancelled = true;
            break;
        }
        if (Status s = rows.MoveNext(); !s) {
            failure = s.error();
            break;
        }
    }
    // The rows are closed before waiting on the thumbnails, which already hold copies of their
    // cover bytes from Bytes().
    rows.Close();

    const Status kept = thumbnails.finish();
    // A loop failure returns before writeEnd, so the half-written page stays without its closing
    // line.
    if (failure) return *failure;
    if (!page.writeEnd() || !file.flush()) return FileWriteError(file);
    file.close();
    // A failed record save is returned only after the page is complete and closed.
    if (!kept) return kept.error();
    return outcome;
}

}  // namespace output
