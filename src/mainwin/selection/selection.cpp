#include "mainwin/selection/selection.h"

#include "store/connection.h"

Selection Selection::CompleteList() {
    return Selection(QString(kCompleteListCaption), {}, {SortKey::Title});
}

Selection::Selection(QString caption, BoundSql condition, std::vector<SortKey> order,
                     QString source)
    : m_caption(std::move(caption)),
      m_source(std::move(source)),
      m_condition(std::move(condition)),
      m_order(std::move(order)) {}

Selection Selection::withCaption(QString caption) const {
    Selection renamed = *this;
    renamed.m_caption = std::move(caption);
    return renamed;
}

bool Selection::isYearFirst() const {
    return !m_order.empty() && m_order.front() == SortKey::Year;
}

QString Selection::selectFrom(const QString& columns) const {
    QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + m_source;
    if (!m_condition.sql.isEmpty()) sql += QStringLiteral(" WHERE ") + m_condition.sql;
    return sql;
}

QString Selection::orderBy() const {
    if (m_order.empty()) return {};
    QStringList keys;
    for (SortKey key : m_order) keys << OrderExpression(key);
    return QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", "));
}

QString Selection::statement() const {
    return statement(QStringLiteral("*"));
}

QString Selection::statement(const QString& columns) const {
    return selectFrom(columns) + orderBy();
}

QString Selection::countStatement() const {
    return selectFrom(QStringLiteral("Count(*)"));
}

QString Selection::sumOfPricesStatement() const {
    return selectFrom(QStringLiteral("SUM(price)"));
}

Status Selection::open(Recordset& rows, const Connection& connection, CursorType cursor,
                       LockType lock) const {
    return rows.Open(statement(), params(), connection, cursor, lock);
}

Status Selection::open(Recordset& rows, const QString& columns, const Connection& connection,
                       CursorType cursor, LockType lock) const {
    return rows.Open(statement(columns), params(), connection, cursor, lock);
}

Result<QVariant> Selection::firstValue(const QString& sql, Recordset& work,
                                       const Connection& connection) const {
    if (work.IsOpen()) work.Close();
    if (Status s = work.Open(sql, params(), connection); !s) return s.error();
    QVariant value = work.IsEOF() ? QVariant() : work.Value(0);
    work.Close();
    return value;
}

Result<qint64> Selection::count(Recordset& work, const Connection& connection) const {
    Result<QVariant> value = firstValue(countStatement(), work, connection);
    if (!value) return value.error();
    return value->toLongLong();
}

Result<QVariant> Selection::sumOfPrices(Recordset& work, const Connection& connection) const {
    return firstValue(sumOfPricesStatement(), work, connection);
}

QString OrderExpression(SortKey key) {
    switch (key) {
        case SortKey::Title:
            return QStringLiteral("title");
        case SortKey::LibraryId:
            return QStringLiteral("len(libid), libid");
        case SortKey::PurchaseDate:
            return QStringLiteral("purch desc");
        case SortKey::Year:
            return QStringLiteral("year");
        case SortKey::StarRating:
            return QStringLiteral("star5 desc");
    }
    return QStringLiteral("title");
}
