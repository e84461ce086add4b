#include "cataloguebuilder.h"

#include "store/database.h"
#include "store/discindex.h"
#include "store/schema.h"

#include <QFile>

#include <sqlite3.h>

// The schema lives in this static library's resource, which must be registered by hand.
static void initCatalogueResource() {
    Q_INIT_RESOURCE(catalogue);
}

namespace {

QString resourceText(const QString& name) {
    initCatalogueResource();
    QFile file(QStringLiteral(":/catalogue/") + name);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

}  // namespace

Status CreateCatalogueFile(const QString& path, bool withSeed) {
    if (QFile::exists(path))
        return Error{kEngineErrorNumber, QStringLiteral("File already exists: ") + path};
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        const Error error{kEngineErrorNumber, QString::fromUtf8(sqlite3_errmsg(raw))};
        sqlite3_close(raw);
        return error;
    }
    RegisterCatalogueText(raw);
    const QString schema = resourceText(QStringLiteral("schema.sql"));
    if (schema.isEmpty()) {
        sqlite3_close(raw);
        QFile::remove(path);
        return Error{kEngineErrorNumber,
                     QStringLiteral("The catalogue schema is missing from the build.")};
    }
    QString script = QStringLiteral("BEGIN;\n") + schema;
    if (withSeed) script += resourceText(QStringLiteral("seed.sql"));
    // A new file has the latest layout: no upgrade step is left for it.
    script += QStringLiteral("\nPRAGMA user_version = %1;").arg(kCatalogueVersion);
    script += QStringLiteral("\nCOMMIT;");
    char* message = nullptr;
    const int rc = sqlite3_exec(raw, script.toUtf8().constData(), nullptr, nullptr, &message);
    Status status;
    if (rc != SQLITE_OK) status = Error{kEngineErrorNumber, QString::fromUtf8(message)};
    sqlite3_free(message);
    sqlite3_close(raw);
    if (status) {
        // The keys kept beside the discs are made by the store, as an upgrade makes them.
        Result<std::shared_ptr<Database>> db = Database::open(path);
        status = db ? AddDiscIndexes(**db) : Status(db.error());
    }
    if (!status) QFile::remove(path);
    return status;
}
