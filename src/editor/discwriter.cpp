#include "editor/discwriter.h"

#include "editor/entryrules.h"
#include "store/connection.h"
#include "store/database.h"
#include "store/discindex.h"
#include "store/recordset.h"
#include "store/sqltext.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kKeepStoredCover = QStringLiteral("DB");

// The whole cover file, read before anything of the row is touched.
Result<QByteArray> ReadCoverFile(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile()) return Error{53, QStringLiteral("File not found: ") + path};
    if (!file.open(QIODevice::ReadOnly))
        return Error{75, QStringLiteral("Path/File access error: ") + path};
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Error{75, QStringLiteral("Path/File access error: ") + path};
    // An empty file would store an empty picture that no view can show.
    if (bytes.isEmpty()) return Error{481, QStringLiteral("Invalid picture: ") + path};
    return bytes;
}

Status WriteFields(Recordset& rows, const DiscEntry& entry, const QLocale& locale) {
    const QString trimmedPrice = entry.price.trimmed();
    QVariant price;
    if (!trimmedPrice.isEmpty()) {
        const std::optional<double> amount = entry::ParsePrice(trimmedPrice, locale);
        if (!amount) return Error{13, QStringLiteral("Type mismatch")};
        price = *amount;
    }
    const std::pair<const char*, QVariant> fields[] = {
        {"title", entry.title},
        {"genre", entry.genreList},
        {"year", entry.year},
        {"rating", entry.rating.trimmed()},
        {"stars", entry.stars},
        {"director", entry.director},
        {"synop", entry.synop},
        {"notes", entry.notes},
        // A date that is no date is stored as none rather than refused.
        {"purch", entry.purchase.isValid() ? QVariant(entry.purchase) : QVariant()},
        {"runtime", entry.runtime},
        {"special", entry.special},
        {"price", price},
        {"owner", entry.owner},
        {"ratio", entry.ratio},
        {"libId", entry.libId},
        {"trailer", entry.trailer},
    };
    for (const auto& [name, value] : fields)
        if (Status s = rows.SetValue(QLatin1StringView(name), value); !s) return s;
    return rows.Update();
}

}  // namespace

DiscEntry ReadDiscEntry(const Recordset& rows, const QLocale& locale) {
    const auto text = [&rows](const char* name) { return rows.Text(QLatin1StringView(name)); };
    DiscEntry entry;
    entry.id = text("id");
    entry.libId = text("libId");
    entry.trailer = text("trailer");
    entry.title = text("title");
    entry.year = text("year");
    entry.stars = text("stars");
    entry.director = text("director");
    entry.synop = text("synop");
    entry.notes = text("notes");
    entry.runtime = text("runtime");
    entry.special = text("special");
    entry.owner = text("owner");
    entry.purchase = rows.Value(QStringLiteral("purch")).toDate();
    entry.rating = entry::RatingForDisplay(text("rating"));
    entry.ratio = text("ratio");
    if (entry.ratio.isEmpty()) entry.ratio = QStringLiteral(" ");
    const QVariant price = rows.Value(QStringLiteral("price"));
    bool isNumber = false;
    const double amount = price.isNull() ? 0.0 : price.toDouble(&isNumber);
    if (isNumber) entry.price = entry::CurrencyText(amount, locale);
    entry.genreList = text("genre").trimmed();
    return entry;
}

Status SetVals(Recordset& rows, const DiscEntry& entry, const QString& picDir,
               const QLocale& locale) {
    Status status;
    if (picDir != kKeepStoredCover) {
        Result<QByteArray> cover = ReadCoverFile(picDir);
        if (!cover) return cover.error();
        status = rows.SetValue(QStringLiteral("cover"), *cover);
    }
    if (status) status = WriteFields(rows, entry, locale);
    // A half-written row would otherwise be written by the next move.
    if (!status) rows.CancelUpdate().ignore();
    return status;
}

Status AddNewDisc(Recordset& rows, const DiscEntry& entry, const QString& picDir,
                  const QLocale& locale) {
    Status status = rows.AddNew();
    if (status) status = SetVals(rows, entry, picDir, locale);
    // The new row joins the end of the selection.
    if (status) status = rows.MoveLast();
    if (status && rows.Text(QStringLiteral("libId")).trimmed().isEmpty())
        status = rows.Update(QStringLiteral("libId"), rows.Text(QStringLiteral("id")));
    if (!status) rows.CancelUpdate().ignore();
    return status;
}

Result<bool> TitleTakenByAnother(Recordset& work, const Connection& connection,
                                 const QString& title, const QString& editedId) {
    if (work.IsOpen()) work.Close();
    // Titles equal but for letter case share their key: its index finds the few discs filed
    // under the same letters, and the title's own comparison decides among them.
    const Result<std::shared_ptr<Database>> db = connection.database();
    const bool keyed = db.isOk() && HasTitleKey(**db);
    const QString sameTitle =
        keyed ? QStringLiteral(
                    "SELECT id FROM dvd WHERE titlekey = shelvio_title_key(?1) AND "
                    "title = ?1")
              : QStringLiteral("SELECT id FROM dvd WHERE title = ?");
    if (Status s = work.Open(sameTitle, {title}, connection); !s) return s.error();
    // Every match counts: the edited disc itself may come first among its duplicates.
    while (!work.IsEOF()) {
        if (work.Text(QStringLiteral("id")) != editedId) return true;
        if (Status s = work.MoveNext(); !s) return s.error();
    }
    return false;
}

Result<bool> ReturnToDisc(Recordset& rows, const QString& id) {
    if (Status s = rows.Requery(); !s) return s.error();
    if (rows.IsBOF() && rows.IsEOF()) return false;
    // Only a number goes into the criterion; any other id is simply not found.
    bool isNumber = false;
    const qlonglong number = id.trimmed().toLongLong(&isNumber);
    if (isNumber) {
        if (Status s = rows.Find(QStringLiteral("id=") + QString::number(number)); !s)
            return s.error();
    } else if (Status s = rows.MoveLast(); !s) {
        return s.error();
    }
    if (rows.IsEOF())
        if (Status s = rows.MovePrevious(); !s) return s.error();
    return true;
}
