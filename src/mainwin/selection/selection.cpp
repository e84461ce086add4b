/*
 * Builds the SQL text for a disc selection from its source, bound condition and sort keys, and
 * runs it through Recordset. selectFrom and orderBy are the two pieces every statement joins. The
 * string forms (statement, countStatement, sumOfPricesStatement) take selectFrom's default reading
 * and the plain title order. open, ids, firstMatch, count and sumOfPrices execute the Read form,
 * with a title order that depends on whether the database keeps title keys, and bind params() to
 * the condition's placeholders.
 */
#include "mainwin/selection/selection.h"

#include "store/connection.h"
#include "store/database.h"
#include "store/discindex.h"
#include "store/sqltext.h"
#include "store/textcompare.h"

// No condition, so no WHERE is added, and titleOrder picks IndexWalk whenever title keys are kept.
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

// An empty order gives false.
bool Selection::isYearFirst() const {
    return !m_order.empty() && m_order.front() == SortKey::Year;
}

QString Selection::selectFrom(const QString& columns, Reading reading) const {
    QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + m_source;
    // Without a condition, neither reading adds a WHERE.
    if (m_condition.sql.isEmpty()) return sql;
    if (reading == Reading::Shown) return sql + QStringLiteral(" WHERE ") + m_condition.sql;
    // Read, the condition is one term that no index can serve, so that the engine reads the
    // narrowest index holding every column the condition names, or else the table, from end
    // to end. Left as it is, "id > 0" (always true) would have it walk the whole table by id
    // instead of the search's narrow index. CASE tests the condition as WHERE does, stopping
    // at the first part that fails.
    return sql + QStringLiteral(" WHERE CASE WHEN ") + m_condition.sql +
           QStringLiteral(" THEN 1 END");
}

QString Selection::orderBy(TitleOrder titles) const {
    // No sort keys gives an empty string and an unordered statement. Otherwise the keys keep their
    // order: Year then Title gives " ORDER BY year, title" in plain order.
    if (m_order.empty()) return {};
    QStringList keys;
    for (SortKey key : m_order) keys << OrderExpression(key, titles);
    return QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", "));
}

QString Selection::statement() const {
    return statement(QStringLiteral("*"));
}

QString Selection::statement(const QString& columns) const {
    return selectFrom(columns) + orderBy(TitleOrder::Plain);
}

TitleOrder Selection::titleOrder(const Connection& connection) const {
    // Without title keys, titles sort by the title column. With them, an unconditioned selection
    // uses the IndexWalk expression, and a conditioned one uses SortAfter.
    if (!KeepsTitleKeys(connection)) return TitleOrder::Plain;
    return m_condition.sql.isEmpty() ? TitleOrder::IndexWalk : TitleOrder::SortAfter;
}

QString Selection::countStatement() const {
    return selectFrom(QStringLiteral("Count(*)"));
}

QString Selection::sumOfPricesStatement() const {
    return selectFrom(QStringLiteral("SUM(price)"));
}

Status Selection::open(Recordset& rows, const Connection& connection, CursorType cursor,
                       LockType lock) const {
    return open(rows, QStringLiteral("*"), connection, cursor, lock);
}

Status Selection::open(Recordset& rows, const QString& columns, const Connection& connection,
                       CursorType cursor, LockType lock) const {
    return rows.Open(selectFrom(columns, Reading::Read) + orderBy(titleOrder(connection)), params(),
                     connection, cursor, lock);
}

Result<std::vector<qint64>> Selection::ids(const Connection& connection) const {
    Recordset rows;
    if (Status s =
            open(rows, QStringLiteral("id"), connection, CursorType::Keyset, LockType::ReadOnly);
        !s)
        return s.error();
    // When the keyset holds as many keys as there are records, those keys are the ids already.
    if (qint64(rows.Keys().size()) == rows.RecordCount()) return rows.Keys();
    // A statement no keyset can hold is read row by row.
    std::vector<qint64> ids;
    // A failed MoveNext returns its error, and the ids gathered so far are dropped.
    while (!rows.IsEOF()) {
        ids.push_back(rows.Value(0).toLongLong());
        if (Status s = rows.MoveNext(); !s) return s.error();
    }
    return ids;
}

Result<std::optional<qint64>> Selection::firstMatch(const BoundSql& criterion,
                                                    const Connection& connection) const {
    // TOP 1 under the selection's own order gives the first match as the list sorts it. Here the
    // order is IndexWalk whenever keys are kept, even with a condition. The criterion is bracketed
    // and joined with AND after the CASE term, or it stands alone after WHERE.
    QString sql = selectFrom(QStringLiteral("TOP 1 id"), Reading::Read);
    sql += (m_condition.sql.isEmpty() ? QStringLiteral(" WHERE (") : QStringLiteral(" AND (")) +
           criterion.sql + QLatin1Char(')') +
           orderBy(KeepsTitleKeys(connection) ? TitleOrder::IndexWalk : TitleOrder::Plain);
    Recordset first;
    // The selection's parameters come first, following the placeholder order: condition, then
    // criterion.
    if (Status s = first.Open(sql, params() + criterion.params, connection); !s) return s.error();
    // No matching row gives an empty optional, not an error.
    if (first.IsEOF()) return std::optional<qint64>();
    return std::optional<qint64>(first.Value(0).toLongLong());
}

Result<QVariant> Selection::firstValue(const QString& sql, Recordset& work,
                                       const Connection& connection) const {
    // work is shared: an earlier result on it is closed first, and on success it is closed again
    // once the one value is read.
    if (work.IsOpen()) work.Close();
    if (Status s = work.Open(sql, params(), connection); !s) return s.error();
    QVariant value = work.IsEOF() ? QVariant() : work.Value(0);
    work.Close();
    return value;
}

Result<qint64> Selection::count(Recordset& work, const Connection& connection) const {
    Result<QVariant> value =
        firstValue(selectFrom(QStringLiteral("Count(*)"), Reading::Read), work, connection);
    if (!value) return value.error();
    // A null value, as from an empty result, converts to 0.
    return value->toLongLong();
}

Result<QVariant> Selection::sumOfPrices(Recordset& work, const Connection& connection) const {
    return firstValue(selectFrom(QStringLiteral("SUM(price)"), Reading::Read), work, connection);
}

QString OrderExpression(SortKey key, TitleOrder titles) {
    switch (key) {
        case SortKey::Title:
            switch (titles) {
                case TitleOrder::Plain:
                    return QStringLiteral("title");
                case TitleOrder::IndexWalk:
                    return QStringLiteral("titlekey, title COLLATE BINARY");
                case TitleOrder::SortAfter:
                    return QStringLiteral("+titlekey, title COLLATE BINARY");
            }
            // Reached only for a TitleOrder outside the three cases; it falls through to the plain
            // "title" below.
            break;
        case SortKey::LibraryId:
            // Shorter ids sort first, so "9" comes before "10", which a plain text sort would
            // reverse.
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

bool KeepsTitleKeys(const Connection& connection) {
    Result<std::shared_ptr<Database>> db = connection.database();
    // False both when the database cannot be had and when it has no title key.
    return db && HasTitleKey(**db);
}

BoundSql TitleStartsWith(const QString& text, bool keyed) {
    // The text goes through LikeLiteral, with LikeEscapeClause giving its escape, and then a
    // trailing % matches every title that begins with it.
    BoundSql starts{QStringLiteral("title LIKE ?") + LikeEscapeClause(),
                    {LikeLiteral(text) + QLatin1Char('%')}};
    if (!keyed) return starts;
    // Every key that starts with the text's key lies below that key followed by the last
    // character there is.
    const QString key = TitleKey(text);
    const QString last = QString::fromUcs4(U"\U0010FFFF", 1);
    // The key range lets titlekey narrow the rows before LIKE checks the title itself. For key
    // "abc" the range runs from "abc" up to, but not including, "abc" followed by U+10FFFF. The
    // parameters follow the placeholder order.
    return {QStringLiteral("titlekey >= ? AND titlekey < ? AND ") + starts.sql,
            {key, key + last, starts.params.front()}};
}
