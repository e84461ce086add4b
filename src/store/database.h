#pragma once

#include "shell/result.h"
#include "store/boundsql.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// How the program reads and writes a column, from its declared type.
enum class ColumnKind { Integer, Real, Text, Date, Boolean, Blob, Other };
ColumnKind KindOfDeclaredType(const QString& declaredType);

struct ColumnInfo {
    QString name;
    ColumnKind kind = ColumnKind::Other;
    // The table that holds this column's values apart from the rows, one row per row that
    // has a value, keyed by the row's id; empty when the value is in the row itself.
    QString apartIn;
};

struct TableInfo {
    QString name;
    std::vector<ColumnInfo> columns;  // in stored order
    // The order "SELECT *" lists the columns in. The cover picture is declared last, but
    // it is listed where the catalogue's documented order has it: before the loan columns.
    // The disc's title key, which the program keeps for itself, is left out.
    QStringList documentedOrder() const;
    int find(const QString& column) const;  // case-insensitive; -1 when absent
    bool hasApartColumns() const;
};

// Generic failure number of the engine, as the error box shows it.
inline constexpr int kEngineErrorNumber = -2147467259;

// The last failure of the engine on a connection, as the error box shows it.
Error EngineError(sqlite3* db);

// The values given for a statement do not match its '?' marks.
Error ParameterMismatch(int marks, qsizetype values);

// What a step through a statement's rows came to (an engine failure is an error instead).
enum class Step { Row, End };

// A compiled statement; finalised when destroyed.
class Statement {
public:
    Statement() = default;
    explicit Statement(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    Statement(Statement&& other) noexcept : m_stmt(other.m_stmt) { other.m_stmt = nullptr; }
    Statement& operator=(Statement&& other) noexcept;
    ~Statement();

    sqlite3_stmt* handle() const { return m_stmt; }
    bool isValid() const { return m_stmt != nullptr; }
    int columnCount() const;
    QString columnName(int i) const;
    // The declared type of a result column that is a plain table column, else "".
    QString declaredType(int i) const;
    void bind(int index, const QVariant& value);  // 1-based, as the engine counts
    // The highest mark number of the statement: marks are numbered 1 and up.
    int parameterCount() const;
    // Binds params[i] to mark i + 1, for the marks the statement has; a statement made from
    // part of a longer one may have only some of them.
    void bindParams(const SqlParams& params);
    void reset();
    // Steps to the next row: Step::Row while there is one, Step::End past the last. A
    // failure of the engine (a damaged file, an overflow) is an error, never an end.
    Result<Step> nextRow();
    // The value of a column of the current row, as the column's kind reads it.
    QVariant value(int i, ColumnKind kind) const;
    bool isNull(int i) const;

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// One open catalogue file, with the catalogue's text comparison registered.
class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing file; never creates one.
    static Result<std::shared_ptr<Database>> open(const QString& path, bool readOnly = false);

    bool isOpen() const { return m_db != nullptr; }
    void close();
    sqlite3* handle() const { return m_db; }
    QString path() const { return m_path; }

    // Compiles one statement of the engine's SQL.
    Result<Statement> prepare(const QString& sql);
    // Runs one or more statements of the engine's SQL that return no rows.
    Status exec(const QString& sql);
    // Steps a statement that returns no rows to its end.
    Status run(Statement& statement);
    // The last failure of the engine, as the error box shows it.
    Error lastError() const;
    // Whether the engine finds the file sound; otherwise what it found, as an error.
    Status checkIntegrity();

    // The table's columns, or nothing when there is no such table. Cached until the
    // schema changes.
    const TableInfo* table(const QString& name);
    void forgetSchema() { m_tables.clear(); }
    qint64 lastInsertId() const;

private:
    Database() = default;
    std::optional<TableInfo> readTable(const QString& name);
    sqlite3* m_db = nullptr;
    QString m_path;
    QHash<QString, std::optional<TableInfo>> m_tables;
};

// Registers the catalogue's case-insensitive comparison and LIKE on a connection.
void RegisterCatalogueText(sqlite3* db);
