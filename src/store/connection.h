#pragma once

#include "shell/result.h"
#include "store/database.h"

#include <QString>

#include <memory>

enum class CursorLocation { Server = 2, Client = 3 };
enum class ObjectState { Closed = 0, Open = 1 };

// "Provider=SQLite; Data Source=" + path + ";" — and back.
QString ConnectionStringFor(const QString& path);
QString DataSourceOf(const QString& connectionString);

// The catalogue connection. An empty connection string is the program-wide mark that
// the catalogue is not available.
class Connection {
public:
    QString ConnectionString() const { return m_connectionString; }
    void SetConnectionString(const QString& text) { m_connectionString = text; }
    CursorLocation GetCursorLocation() const { return m_cursorLocation; }
    void SetCursorLocation(CursorLocation location) { m_cursorLocation = location; }

    // Opens the file the connection string names; never creates one. A failure is
    // kept and reported by every later use of the connection.
    Status Open(const QString& userName = {}, const QString& password = {});
    void Close();
    ObjectState State() const { return IsOpen() ? ObjectState::Open : ObjectState::Closed; }
    bool IsOpen() const { return m_database && m_database->isOpen(); }

    // Runs a statement of the program's dialect that returns no rows, with values for its
    // '?' marks, one for each mark.
    Status Execute(const QString& sql, const SqlParams& params = {});
    Status BeginTrans();
    Status CommitTrans();
    Status RollbackTrans();

    // For result sets: the open file, or the reason there is none.
    Result<std::shared_ptr<Database>> database() const;

private:
    QString m_connectionString;
    CursorLocation m_cursorLocation = CursorLocation::Server;
    std::shared_ptr<Database> m_database;
    std::optional<Error> m_openError;
};

// Translates a statement of the program's dialect for the given catalogue file.
Result<QString> TranslateFor(Database& database, const QString& sql);
