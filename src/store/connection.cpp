/*
 * Connection keeps a shared Database opened from the Data Source part of its connection string and
 * remembers why an open failed. It runs statements of the program's dialect: each is translated
 * against the open file's schema, prepared, checked against its values, bound and run.
 * DatabaseSchema answers the translator from Database's cached table lists. Transactions go to the
 * engine untranslated.
 */
#include "store/connection.h"

#include "store/dialect.h"

namespace {

constexpr QLatin1StringView kProvider{"Provider=SQLite; Data Source="};
constexpr QLatin1StringView kDataSource{"Data Source="};

class DatabaseSchema final : public SchemaLookup {
public:
    explicit DatabaseSchema(Database& database) : m_database(database) {}
    // Gives a list only when SELECT * must differ from stored order. Stored id, out, cover gives
    // id, cover, out, and a dvd table with titlekey loses a column. Otherwise it gives nothing, as
    // it does for an unknown table.
    std::optional<QStringList> starColumns(const QString& table) const override {
        const TableInfo* info = m_database.table(table);
        if (!info) return std::nullopt;
        const QStringList documented = info->documentedOrder();
        if (info->hasApartColumns() || documented.size() != qsizetype(info->columns.size()))
            return documented;
        for (size_t i = 0; i < info->columns.size(); ++i)
            if (documented[static_cast<qsizetype>(i)] != info->columns[i].name) return documented;
        return std::nullopt;
    }
    // An unknown table or column gives a default place; a found one gives its stored spelling and
    // its apart table.
    ColumnPlace columnPlace(const QString& table, const QString& column) const override {
        const TableInfo* info = m_database.table(table);
        const int index = info ? info->find(column) : -1;
        if (index < 0) return {};
        const ColumnInfo& found = info->columns[static_cast<size_t>(index)];
        return {true, found.name, found.apartIn};
    }

private:
    Database& m_database;
};

}  // namespace

// Round trip with DataSourceOf: path a;b.db gives "...Data Source=a;b.db;" and comes back as
// a;b.db, since only one trailing semicolon is cut.
QString ConnectionStringFor(const QString& path) {
    return kProvider + path + QLatin1Char(';');
}

QString DataSourceOf(const QString& connectionString) {
    const qsizetype start = connectionString.indexOf(kDataSource, 0, Qt::CaseInsensitive);
    if (start < 0) return {};
    QString path = connectionString.mid(start + kDataSource.size()).trimmed();
    if (path.endsWith(QLatin1Char(';'))) path.chop(1);
    return path;
}

// Closes first, so a reopen drops the earlier file; the user name and password are ignored.
Status Connection::Open(const QString&, const QString&) {
    Close();
    const QString path = DataSourceOf(m_connectionString);
    if (path.isEmpty()) {
        m_openError = Error{kEngineErrorNumber, QStringLiteral("No catalogue file is named.")};
        return *m_openError;
    }
    Result<std::shared_ptr<Database>> opened = Database::open(path);
    if (!opened) {
        m_openError = opened.error();
        return *m_openError;
    }
    m_database = std::move(opened).value();
    m_openError.reset();
    return {};
}

// Closes the shared Database itself, so any other holder of the pointer finds it closed too.
void Connection::Close() {
    if (m_database) m_database->close();
    m_database.reset();
}

// After a Close that followed a good open there is no kept failure, so the generic closed error
// comes back.
Result<std::shared_ptr<Database>> Connection::database() const {
    if (IsOpen()) return m_database;
    if (m_openError) return *m_openError;
    return Error{3704, QStringLiteral("Operation is not allowed when the object is closed.")};
}

Status Connection::Execute(const QString& sql, const SqlParams& params) {
    Result<std::shared_ptr<Database>> db = database();
    if (!db) return db.error();
    Result<QString> translated = TranslateFor(**db, sql);
    if (!translated) return translated.error();
    Result<Statement> statement = (*db)->prepare(*translated);
    if (!statement) return statement.error();
    // Counted before binding because bindParams quietly binds only as many values as there are
    // marks: 2 marks with 3 values is refused and nothing runs.
    if (statement->parameterCount() != params.size())
        return ParameterMismatch(statement->parameterCount(), params.size());
    statement.value().bindParams(params);
    return (*db)->run(statement.value());
}

Status Connection::BeginTrans() {
    Result<std::shared_ptr<Database>> db = database();
    return db ? (*db)->exec(QStringLiteral("BEGIN")) : Status(db.error());
}

Status Connection::CommitTrans() {
    Result<std::shared_ptr<Database>> db = database();
    return db ? (*db)->exec(QStringLiteral("COMMIT")) : Status(db.error());
}

Status Connection::RollbackTrans() {
    Result<std::shared_ptr<Database>> db = database();
    return db ? (*db)->exec(QStringLiteral("ROLLBACK")) : Status(db.error());
}

Result<QString> TranslateFor(Database& database, const QString& sql) {
    const DatabaseSchema schema(database);
    return TranslateStatement(sql, &schema);
}
