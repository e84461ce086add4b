#include "store/readsnapshot.h"

#include "store/connection.h"
#include "store/database.h"

#include <sqlite3.h>

ReadSnapshot::ReadSnapshot(const Connection& connection) {
    Result<std::shared_ptr<Database>> database = connection.database();
    if (!database || sqlite3_get_autocommit((*database)->handle()) == 0) return;
    if ((*database)->exec(QStringLiteral("BEGIN")).isOk()) m_database = *database;
}

ReadSnapshot::~ReadSnapshot() {
    // A transaction that only read has nothing to lose: its end cannot fail in a way that
    // matters, and the next statement starts afresh either way.
    if (m_database && m_database->isOpen() && sqlite3_get_autocommit(m_database->handle()) == 0)
        m_database->exec(QStringLiteral("COMMIT")).ignore();
}
