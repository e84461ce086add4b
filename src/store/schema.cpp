#include "store/schema.h"

#include "store/catalogue.h"
#include "store/database.h"
#include "store/discindex.h"

#include <iterator>

namespace {

// One change of the catalogue's layout. `apply` runs inside the step's transaction.
struct SchemaStep {
    int version;  // the version the step brings the catalogue to
    // Whether the catalogue still works at the version before when the step fails.
    bool oldLayoutWorks;
    Status (*apply)(Catalogue&);
};

Status addAwardGenres(Catalogue& catalogue) {
    catalogue.renewMainRecordset();
    for (const QString& genre : AwardGenres()) {
        const QString insert = QStringLiteral("INSERT INTO genre (genre) VALUES ('%1')").arg(genre);
        if (Status s = catalogue.mainRecordset().Open(insert, catalogue.connection()); !s) return s;
    }
    return {};
}

// A yes/no value as the desktop database, and the programs converting from it, store one:
// a number (true is -1 there, 1 elsewhere: any number but 0), a number written as text, or
// a word ("True", "Yes", letter case aside).
bool IsYes(const QVariant& value) {
    if (value.isNull()) return false;
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1StringView("True"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1StringView("Yes"), Qt::CaseInsensitive) == 0)
        return true;
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    return isNumber && number != 0;
}

// Folds the best-picture flag of every disc into its genre list, then drops the column.
Status foldBestPicture(Catalogue& catalogue) {
    Recordset& walk = catalogue.mainRecordset();
    if (Status s = walk.Open(QStringLiteral("SELECT bestpic, genre FROM dvd"),
                             catalogue.connection(), CursorType::Dynamic, LockType::Optimistic);
        !s)
        return s;
    while (!walk.IsEOF()) {
        QString genres = walk.Text(QStringLiteral("genre")).trimmed();
        if (IsYes(walk.Value(QStringLiteral("bestpic"))))
            genres += QStringLiteral("~Academy Award: Best Picture");
        Status s = walk.SetValue(QStringLiteral("genre"), genres);
        if (s) s = walk.Update();
        if (s) s = walk.MoveNext();
        if (!s) return s;
    }
    // The column may already be gone; that is no failure.
    catalogue.renewMainRecordset();
    catalogue.mainRecordset()
        .Open(QStringLiteral("ALTER TABLE dvd DROP CONSTRAINT bestpic"), catalogue.connection())
        .ignore();
    catalogue.mainRecordset()
        .Open(QStringLiteral("ALTER TABLE dvd DROP COLUMN bestpic"), catalogue.connection())
        .ignore();
    return {};
}

// Catalogues from before the table of covers keep each cover in its disc's row; the store
// reads and writes that layout as it always did, so a failed move costs nothing.
Status moveCoversApart(Catalogue& catalogue) {
    Result<std::shared_ptr<Database>> opened = catalogue.connection().database();
    if (!opened) return opened.error();
    Database& db = **opened;
    const TableInfo* discs = db.table(QStringLiteral("dvd"));
    if (!discs || discs->find(QStringLiteral("cover")) < 0 || db.table(QStringLiteral("dvd_cover")))
        return {};
    return db.exec(QStringLiteral(
        "CREATE TABLE dvd_cover (\n"
        "    id INTEGER PRIMARY KEY,\n"
        "    cover BLOB\n"
        ");\n"
        "CREATE TRIGGER dvd_delete_cover AFTER DELETE ON dvd\n"
        "BEGIN\n"
        "    DELETE FROM dvd_cover WHERE id = OLD.id;\n"
        "END;\n"
        "INSERT INTO dvd_cover (id, cover) SELECT id, cover FROM dvd WHERE length(cover) > 0;\n"
        "UPDATE dvd SET cover = NULL WHERE cover IS NOT NULL;"));
}

// Catalogues from before the kept keys work as they are, only slower on a large collection,
// so a failed step costs nothing either.
Status addDiscIndexes(Catalogue& catalogue) {
    Result<std::shared_ptr<Database>> opened = catalogue.connection().database();
    if (!opened) return opened.error();
    return AddDiscIndexes(**opened);
}

// The references are the program's own, kept apart from the discs: a catalogue without them
// works as it did, without the barcodes and the online entries.
Status addDiscReferences(Catalogue& catalogue) {
    Result<std::shared_ptr<Database>> opened = catalogue.connection().database();
    if (!opened) return opened.error();
    Database& db = **opened;
    if (db.table(QStringLiteral("dvd_ref"))) return {};
    return db.exec(
        QStringLiteral("CREATE TABLE dvd_ref (\n"
                       "    id INTEGER PRIMARY KEY,\n"
                       "    barcode TEXT,\n"
                       "    media TEXT,\n"
                       "    tmdbid INTEGER,\n"
                       "    imdbid TEXT\n"
                       ");\n"
                       "CREATE INDEX dvd_ref_barcode ON dvd_ref (barcode);\n"
                       "CREATE TRIGGER dvd_delete_ref AFTER DELETE ON dvd\n"
                       "BEGIN\n"
                       "    DELETE FROM dvd_ref WHERE id = OLD.id;\n"
                       "END;"));
}

constexpr SchemaStep kSteps[] = {
    {1, false, addAwardGenres}, {2, false, foldBestPicture},  {3, true, moveCoversApart},
    {4, true, addDiscIndexes},  {5, true, addDiscReferences},
};

constexpr bool numberedInOrder() {
    int expected = 1;
    for (const SchemaStep& step : kSteps)
        if (step.version != expected++) return false;
    return expected - 1 == kCatalogueVersion;
}
static_assert(numberedInOrder(), "the steps are numbered 1, 2, ... up to kCatalogueVersion");

Status recordVersion(Database& db, int version) {
    return db.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

// The version a file from before versions has reached, read from its content: the award
// genres are there once the first two steps have run.
Result<int> probeUnversioned(Catalogue& catalogue) {
    catalogue.renewMainRecordset();
    Recordset& probe = catalogue.mainRecordset();
    if (Status s = probe.Open(
            QStringLiteral("SELECT genre FROM genre WHERE genre='Academy Award: Best Actor'"),
            catalogue.connection(), CursorType::ForwardOnly, LockType::ReadOnly);
        !s)
        return s.error();
    const int version = probe.IsEOF() ? 0 : 2;
    catalogue.renewMainRecordset();
    return version;
}

// Runs one step in a transaction of its own; `recorded` is the version stored with it (none
// for a file from before versions).
Status runStep(Catalogue& catalogue, Database& db, const SchemaStep& step, bool recorded) {
    Connection& connection = catalogue.connection();
    if (Status s = connection.BeginTrans(); !s) return s;
    Status status = step.apply(catalogue);
    catalogue.renewMainRecordset();
    if (status && recorded) status = recordVersion(db, step.version);
    if (status) status = connection.CommitTrans();
    if (!status) connection.RollbackTrans().ignore();
    db.forgetSchema();  // a rolled-back step may have changed tables for a while
    return status;
}

}  // namespace

Result<int> CatalogueVersion(Database& database) {
    Result<Statement> pragma = database.prepare(QStringLiteral("PRAGMA user_version"));
    if (!pragma) return pragma.error();
    const Result<Step> step = pragma.value().nextRow();
    if (!step) return step.error();
    if (*step == Step::End) return 0;
    return static_cast<int>(pragma->value(0, ColumnKind::Integer).toLongLong());
}

Status RefuseNewerCatalogue(const Connection& connection) {
    Result<std::shared_ptr<Database>> db = connection.database();
    if (!db) return {};
    const Result<int> version = CatalogueVersion(**db);
    if (!version || *version <= kCatalogueVersion) return {};
    return Error{kEngineErrorNumber,
                 QStringLiteral("This catalogue was saved by a newer version of Shelvio (catalogue "
                                "version %1; this version reads up to %2). It is left unchanged: "
                                "open it with the newer version.")
                     .arg(*version)
                     .arg(kCatalogueVersion)};
}

Status UpgradeCatalogue(Catalogue& catalogue) {
    Result<std::shared_ptr<Database>> opened = catalogue.connection().database();
    if (!opened) return opened.error();
    Database& db = **opened;
    const Result<int> stored = CatalogueVersion(db);
    if (!stored) return stored.error();
    if (*stored > kCatalogueVersion) return RefuseNewerCatalogue(catalogue.connection());
    const bool unversioned = *stored == 0;
    int version = *stored;
    if (unversioned) {
        const Result<int> probed = probeUnversioned(catalogue);
        if (!probed) return probed.error();
        version = *probed;
    }
    for (const SchemaStep& step : kSteps) {
        if (step.version <= version) continue;
        // Later steps build on this one: a failure ends the upgrade here.
        if (Status s = runStep(catalogue, db, step, !unversioned); !s)
            return step.oldLayoutWorks ? Status() : s;
        version = step.version;
    }
    // A file that cannot be written (read-only, or busy) opens as it always did, unversioned.
    if (unversioned) recordVersion(db, kCatalogueVersion).ignore();
    return {};
}
