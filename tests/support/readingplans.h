#pragma once

#include "store/database.h"

#include <QStringList>

#include <sqlite3.h>

#include <string>

// How the engine reads each statement a connection runs, and its text.
class ReadingPlans {
public:
    explicit ReadingPlans(Database& db) : m_db(db) {
        sqlite3_trace_v2(db.handle(), SQLITE_TRACE_STMT, &ReadingPlans::traced, this);
    }
    ~ReadingPlans() { sqlite3_trace_v2(m_db.handle(), 0, nullptr, nullptr); }

    // The plan of the last statement whose text starts with `start`.
    std::string planOf(const char* start) {
        QString sql;
        for (const QString& seen : m_statements)
            if (seen.startsWith(QLatin1String(start))) sql = seen;
        sqlite3_trace_v2(m_db.handle(), 0, nullptr, nullptr);
        Result<Statement> explain = m_db.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        if (!explain) return "<error> " + explain.error().description.toStdString();
        std::string plan;
        while (*explain.value().nextRow() == Step::Row)
            plan += explain->value(3, ColumnKind::Text).toString().toStdString() + "|";
        return sql.toStdString() + " => " + plan;
    }

private:
    static int traced(unsigned, void* self, void* statement, void*) {
        char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
        static_cast<ReadingPlans*>(self)->m_statements << QString::fromUtf8(sql);
        sqlite3_free(sql);
        return 0;
    }
    Database& m_db;
    QStringList m_statements;
};
