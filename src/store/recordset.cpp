/*
 * Opens a query on a database connection, translated first by TranslateFor, in one of two forms.
 * When the translation is a simple select on one table, the recordset collects every matching
 * rowid up front and fetches each row by its key only when it is read. Such a keyset can also take
 * edits, which gather in m_pending until Update writes them. Any other query is read whole into
 * memory and can only be read. Every move flushes pending edits first. Statements are reset after
 * each use, so no engine statement stays active between calls.
 */
#include "store/recordset.h"

#include "store/apartcolumns.h"
#include "store/dialect.h"
#include "store/sqltokens.h"

#include <QDate>
#include <QDateTime>

#include <sqlite3.h>

#include <algorithm>
#include <unordered_set>

namespace {

// Each error carries a fixed number and message. openOn falls back to reading rows whole on number
// 3251, which notSupported and readOnly share.
Error closedError() {
    return {3704, QStringLiteral("Operation is not allowed when the object is closed.")};
}
Error noCurrentRow() {
    return {3021, QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                 "deleted. Requested operation requires a current record.")};
}
Error notFound(const QString& name) {
    return {3265, QStringLiteral("Item cannot be found in the collection corresponding to the "
                                 "requested name or ordinal: %1")
                      .arg(name)};
}
Error notSupported() {
    return {3251, QStringLiteral("Current Recordset does not support this operation.")};
}
Error readOnly() {
    return {3251, QStringLiteral("Current Recordset does not support updating. This may be a "
                                 "limitation of the provider, or of the selected locktype.")};
}
Error typeMismatch(const QString& field) {
    return {3421,
            QStringLiteral("Data type conversion error: the value does not fit the field '%1'.")
                .arg(field)};
}
Error backwardFetch() {
    return {-2147217884, QStringLiteral("Rowset does not support fetching backward.")};
}

// A select item as "expression [AS name]": the name it shows under, and the table column
// it reads when it is a plain column reference.
struct Item {
    QString expression;
    QString name;
    int column = -1;
};

// Compares tokens that already have their spaces removed with text that is tokenized here,
// skipping its spaces. Kinds must match, word text is compared without regard to case, and text
// that fails to tokenize never matches.
bool sameTokens(const Tokens& tokens, const QString& text) {
    Result<Tokens> expected = Tokenize(text);
    if (!expected) return false;
    size_t k = 0;
    for (const Token& t : *expected) {
        if (t.kind == TokenKind::Space) continue;
        if (k >= tokens.size() || tokens[k].kind != t.kind ||
            tokens[k].text.compare(t.text, Qt::CaseInsensitive) != 0)
            return false;
        ++k;
    }
    return k == tokens.size();
}

// Parses one select item. "d.Title AS T" gives expression "d.Title" and name "T". The item gets a
// table column when it is a bare name, or a name qualified by the table's name or alias. An item
// that matches a column kept apart, in the form the translation rewrote it to, is bound to that
// column as well.
Item readItem(const QString& text, const TableInfo& table, const QString& tableName,
              const QString& alias) {
    Item item{text, text, -1};
    Result<Tokens> tokenized = Tokenize(text);
    if (!tokenized) return item;
    Tokens tokens;
    for (const Token& t : *tokenized)
        if (t.kind != TokenKind::Space) tokens.push_back(t);
    const auto isName = [](const Token& t) {
        return t.kind == TokenKind::Word || t.kind == TokenKind::QuotedName;
    };
    // The size of at least 3 keeps an expression in front of "AS name".
    if (tokens.size() >= 3 && tokens[tokens.size() - 2].isWord(QLatin1StringView("AS")) &&
        isName(tokens.back())) {
        item.name = tokens.back().text;
        tokens.resize(tokens.size() - 2);
        item.expression = Render(tokens);
    } else if (tokens.size() >= 2 && isName(tokens.back()) && isName(tokens[tokens.size() - 2])) {
        item.name = tokens.back().text;  // "expression name" without AS
        tokens.resize(tokens.size() - 1);
        item.expression = Render(tokens);
    }
    const Token* columnToken = nullptr;
    if (tokens.size() == 1 && isName(tokens[0])) columnToken = &tokens[0];
    if (tokens.size() == 3 && isName(tokens[0]) && tokens[1].isSymbol(QLatin1StringView(".")) &&
        isName(tokens[2]) &&
        (tokens[0].text.compare(tableName, Qt::CaseInsensitive) == 0 ||
         tokens[0].text.compare(alias, Qt::CaseInsensitive) == 0))
        columnToken = &tokens[2];
    if (columnToken) {
        item.column = table.find(columnToken->text);
        // The name equals the expression only when the item gave no name of its own. In that case
        // "title" shows under the table's spelling, such as "Title".
        if (item.column >= 0 && item.name == item.expression)
            item.name = table.columns[static_cast<size_t>(item.column)].name;
    }
    // A column kept apart arrives as the look-up the translation made of it.
    for (size_t c = 0; c < table.columns.size() && item.column < 0; ++c) {
        const ColumnInfo& column = table.columns[c];
        if (column.apartIn.isEmpty() ||
            !sameTokens(tokens, ApartColumnExpression(column.name, column.apartIn,
                                                      alias.isEmpty() ? tableName : alias)))
            continue;
        item.column = static_cast<int>(c);
        if (item.name.compare(column.name, Qt::CaseInsensitive) == 0) item.name = column.name;
    }
    return item;
}

// Turns a value into its display text. NULL gives an empty string, a bool gives True or False, and
// a date gives M/d/yyyy (the 7th of March 2004 gives 3/7/2004). A double gives up to 15
// significant digits.
QString textOf(const QVariant& value) {
    if (value.isNull()) return {};
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("M/d/yyyy"));
        case QMetaType::Double:
            return QString::number(value.toDouble(), 'g', 15);
        default:
            return value.toString();
    }
}

}  // namespace

Recordset::Recordset() = default;
Recordset::~Recordset() {
    Close();
}

bool Recordset::IsOpen() const {
    // A recordset whose database was closed underneath it counts as closed, although its mode
    // stays set.
    return m_mode != Mode::Closed && m_db && m_db->isOpen();
}

// Shrinking m_keys frees the memory of a large keyset. Replacing m_fetch with an empty Statement
// releases the prepared fetch.
void Recordset::Close() {
    m_mode = Mode::Closed;
    m_fields.clear();
    m_keys.clear();
    m_keys.shrink_to_fit();
    m_rows.clear();
    m_row.clear();
    m_blobs.clear();
    m_pending.clear();
    m_chunkStarted.clear();
    m_edit = EditMode::None;
    m_fetch = Statement();
    m_params.clear();
    m_blobReads.clear();
    m_lengthReads.clear();
    m_rowLoaded = false;
    m_onDeletedRow = false;
    m_db.reset();
}

Status Recordset::Open(const QString& sql, const Connection& connection, CursorType cursor,
                       LockType lock) {
    return Open(sql, SqlParams(), connection, cursor, lock);
}

Status Recordset::Open(const QString& sql, const SqlParams& params, const Connection& connection,
                       CursorType cursor, LockType lock) {
    // Closing first means a failed open leaves the recordset closed, never holding the previous
    // query.
    Close();
    Result<std::shared_ptr<Database>> db = connection.database();
    if (!db) return db.error();
    return openOn(*db, sql, params, cursor, lock);
}

Status Recordset::openOn(const std::shared_ptr<Database>& db, const QString& sql,
                         const SqlParams& params, CursorType cursor, LockType lock) {
    Result<QString> translated = TranslateFor(*db, sql);
    if (!translated) return translated.error();
    Result<Statement> statement = db->prepare(*translated);
    if (!statement) return statement.error();
    if (statement->parameterCount() != params.size())
        return ParameterMismatch(statement->parameterCount(), params.size());
    // A statement without result columns, such as an UPDATE, is run at once, and the recordset
    // stays closed.
    if (statement->columnCount() == 0) {
        statement.value().bindParams(params);
        return db->run(statement.value());
    }

    // These values are stored before openKeyset runs because it reads m_db and m_params.
    m_db = db;
    m_source = sql;
    m_params = params;
    m_cursor = cursor;
    m_lock = lock;
    // No engine statement stays active between calls: an active one would hold back the
    // commit of every write until it ends.
    const bool updatable = lock == LockType::Optimistic && cursor != CursorType::ForwardOnly;
    Status status = openKeyset(*translated, updatable);
    // Sums, counts and joins have no keys of their own: they are read whole.
    if (!status.isOk() && status.error().number == 3251) status = openRows(statement.value());
    if (!status.isOk()) Close();
    return status;
}

// Reads every row of the statement into m_rows. Its fields have no table column, their kind comes
// from each column's declared type, and fetchIndex is the column's position. Rows mode is never
// updatable, because SetValue and AddNew require Keyset mode.
Status Recordset::openRows(Statement& statement) {
    statement.reset();
    statement.bindParams(m_params);
    m_fields.clear();
    for (int i = 0; i < statement.columnCount(); ++i)
        m_fields.push_back(
            {statement.columnName(i), -1, KindOfDeclaredType(statement.declaredType(i)), i, {}});
    int rc;
    while ((rc = sqlite3_step(statement.handle())) == SQLITE_ROW) {
        std::vector<QVariant> row;
        row.reserve(m_fields.size());
        for (const FieldDef& f : m_fields) row.push_back(statement.value(f.fetchIndex, f.kind));
        m_rows.push_back(std::move(row));
    }
    // A failing step leaves the rows read so far; openOn then closes the recordset.
    if (rc != SQLITE_DONE) return m_db->lastError();
    m_mode = Mode::Rows;
    m_position = 0;
    return {};
}

// Splits the select into a key query, "SELECT rowid FROM table [alias]" followed by the original
// tail, and a fetch statement that reads the chosen items of one row by its rowid. Keys are
// gathered in the order the tail gives, which is the order of the rows.
Status Recordset::openKeyset(const QString& translated, bool updatable) {
    const std::optional<SimpleSelect> select = ParseSimpleSelect(translated);
    if (!select) return notSupported();
    const TableInfo* table = m_db->table(select->table);
    if (!table) return notSupported();  // a view or a missing table: the engine says which
    m_table = table->name;
    const QString qualifier =
        select->alias.isEmpty() ? QuoteName(select->table) : QuoteName(select->alias);
    m_rowidName = qualifier + QStringLiteral(".rowid");

    // The select list, with "*" standing for the table's columns in their documented order.
    std::vector<Item> items;
    for (const QString& text : select->items) {
        if (text == QLatin1StringView("*")) {
            for (const QString& name : table->documentedOrder())
                items.push_back({QuoteName(name), name, table->find(name)});
        } else {
            items.push_back(readItem(text, *table, select->table, select->alias));
        }
    }
    // Each field's fetchIndex is its position in the fetch list, which is also its position in
    // m_fields. A blob column Cover is fetched as "length(Cover)", so m_row holds its length.
    QStringList fetchList;
    for (const Item& item : items) {
        FieldDef field{
            item.name, item.column, ColumnKind::Other, static_cast<int>(fetchList.size()), {}};
        if (item.column >= 0) {
            const ColumnInfo& column = table->columns[static_cast<size_t>(item.column)];
            field.kind = column.kind;
            field.apartIn = column.apartIn;
        }
        // Pictures are read only when asked for; the row knows the length of those it holds.
        if (!field.apartIn.isEmpty())
            fetchList << QStringLiteral("NULL");
        else if (field.kind == ColumnKind::Blob)
            fetchList << QStringLiteral("length(%1)").arg(item.expression);
        else
            fetchList << item.expression;
        m_fields.push_back(field);
    }
    const QString from =
        QStringLiteral(" FROM ") + QuoteName(select->table) +
        (select->alias.isEmpty() ? QString() : QLatin1Char(' ') + QuoteName(select->alias));
    // The select list keeps the numbers of its own marks; the key's comes after them all.
    m_fetchKeyMark = static_cast<int>(m_params.size()) + 1;
    Result<Statement> fetch =
        m_db->prepare(QStringLiteral("SELECT ") + fetchList.join(QStringLiteral(", ")) + from +
                      QStringLiteral(" WHERE ") + m_rowidName + QStringLiteral(" = ?") +
                      QString::number(m_fetchKeyMark));
    if (!fetch) return fetch.error();
    // An item without a table column, such as "price * 2", takes its kind from the type the engine
    // declares for it.
    for (FieldDef& field : m_fields) {
        if (field.column < 0)
            field.kind = KindOfDeclaredType(fetch->declaredType(field.fetchIndex));
    }
    Result<Statement> keys = m_db->prepare(QStringLiteral("SELECT ") + m_rowidName + from +
                                           QLatin1Char(' ') + select->tail);
    if (!keys) return keys.error();
    // The tail may use the query's own marks, so the key query binds the same parameters.
    keys.value().bindParams(m_params);
    int rc;
    // All keys are read at open. Rows that others insert later appear only after Requery.
    while ((rc = sqlite3_step(keys->handle())) == SQLITE_ROW)
        m_keys.push_back(sqlite3_column_int64(keys->handle(), 0));
    if (rc != SQLITE_DONE) return m_db->lastError();
    m_fetch = std::move(fetch).value();
    m_lock = updatable ? LockType::Optimistic : LockType::ReadOnly;
    m_mode = Mode::Keyset;
    // In an empty keyset, position 0 equals rowCount, so the recordset opens at EOF.
    setPosition(0);
    return {};
}

qint64 Recordset::rowCount() const {
    switch (m_mode) {
        case Mode::Keyset:
            return static_cast<qint64>(m_keys.size());
        case Mode::Rows:
            return static_cast<qint64>(m_rows.size());
        default:
            return 0;
    }
}

// Clamps to the range from -1 (BOF) to rowCount (EOF). With 3 rows, 5 becomes 3 and -4 becomes -1.
// The cached row and pictures no longer apply after a move, so they are dropped.
void Recordset::setPosition(qint64 position) {
    m_position = std::clamp<qint64>(position, -1, rowCount());
    m_rowLoaded = false;
    m_onDeletedRow = false;
    m_blobs.clear();
}

bool Recordset::IsBOF() const {
    return m_mode == Mode::Closed || rowCount() == 0 || m_position < 0;
}

bool Recordset::IsEOF() const {
    return m_mode == Mode::Closed || rowCount() == 0 || m_position >= rowCount();
}

Status Recordset::requireRow() const {
    if (!IsOpen()) return closedError();
    // While a new row is being added, no current row is needed.
    if (m_edit == EditMode::Add) return {};
    if (IsBOF() || IsEOF() || m_onDeletedRow) return noCurrentRow();
    return {};
}

// Writes pending edits before a move. If that write fails, the move is refused and the edit stays.
// An AddNew with nothing set returns to the row it started from.
Status Recordset::beforeMove() {
    if (!IsOpen()) return closedError();
    if (m_edit != EditMode::None && !m_pending.empty()) return Update();
    if (m_edit == EditMode::Add) {
        m_position = m_positionBeforeAdd;  // nothing was entered: the new row is dropped
    }
    m_edit = EditMode::None;
    return {};
}

Status Recordset::MoveFirst() {
    if (Status s = beforeMove(); !s) return s;
    // With no rows, position 0 would be EOF anyway; both branches end at EOF.
    setPosition(rowCount() == 0 ? rowCount() : 0);
    return {};
}

Status Recordset::MoveLast() {
    if (m_cursor == CursorType::ForwardOnly) return backwardFetch();
    if (Status s = beforeMove(); !s) return s;
    setPosition(rowCount() == 0 ? 0 : rowCount() - 1);
    return {};
}

Status Recordset::MoveNext() {
    if (!IsOpen()) return closedError();
    // MoveNext is refused at EOF, while MovePrevious below is refused only at BOF.
    if (IsEOF()) return noCurrentRow();
    if (Status s = beforeMove(); !s) return s;
    // After a deletion the next row has already moved into the current position.
    setPosition(m_onDeletedRow ? m_position : m_position + 1);
    return {};
}

Status Recordset::MovePrevious() {
    if (!IsOpen()) return closedError();
    if (m_cursor == CursorType::ForwardOnly) return backwardFetch();
    if (IsBOF()) return noCurrentRow();
    if (Status s = beforeMove(); !s) return s;
    setPosition(m_position - 1);
    return {};
}

// Moves relative to the current row and clamps at the ends. At position 2 of 4 rows, Move(3) gives
// 5, which clamps to 4 (EOF). After deleting the row at 2, Move(1) starts from 1 and lands on 2,
// which holds the row that followed the deleted one.
Status Recordset::Move(qint64 rows) {
    if (!IsOpen()) return closedError();
    if (rows < 0 && m_cursor == CursorType::ForwardOnly) return backwardFetch();
    if (rows != 0 && rowCount() == 0) return noCurrentRow();
    if (Status s = beforeMove(); !s) return s;
    qint64 from = m_position;
    if (m_onDeletedRow && rows > 0) from -= 1;  // the deleted row stood before this one
    setPosition(from + rows);
    return {};
}

qint64 Recordset::RecordCount() const {
    // A forward-only cursor reports -1 as its count, even though the keyset knows it.
    if (!IsOpen() || m_cursor == CursorType::ForwardOnly) return -1;
    return rowCount();
}

// Positions are reported one-based, so index 0 reports 1. The ends report kPositionBOF and
// kPositionEOF.
qint64 Recordset::AbsolutePosition() const {
    if (!IsOpen() || m_cursor == CursorType::ForwardOnly) return -1;
    if (IsBOF()) return kPositionBOF;
    if (IsEOF()) return kPositionEOF;
    return m_position + 1;
}

// Selects the rowids of the whole table that meet the criterion, then moves to the earliest of
// them in keyset order. The search always starts from the first row, not from the current one.
// With no match, or no matching row in the keyset, the position becomes EOF.
Status Recordset::Find(const QString& criterion, const SqlParams& params) {
    constexpr size_t kFewMatches = 4;
    if (!IsOpen()) return closedError();
    if (m_mode != Mode::Keyset) return notSupported();
    if (Status s = beforeMove(); !s) return s;
    // Translated whole, so that the criterion's names are read as the table's columns.
    Result<QString> sql =
        TranslateFor(*m_db, QStringLiteral("SELECT rowid FROM ") + QuoteName(m_table) +
                                QStringLiteral(" WHERE ") + criterion);
    if (!sql) return sql.error();
    Result<Statement> query = m_db->prepare(*sql);
    if (!query) return query.error();
    if (query->parameterCount() != params.size())
        return ParameterMismatch(query->parameterCount(), params.size());
    query.value().bindParams(params);
    std::unordered_set<qint64> matches;
    int rc;
    while ((rc = sqlite3_step(query->handle())) == SQLITE_ROW)
        matches.insert(sqlite3_column_int64(query->handle(), 0));
    if (rc != SQLITE_DONE) return m_db->lastError();
    qint64 found = rowCount();
    if (matches.size() <= kFewMatches) {
        // A few rows ("id = 5"): each looked for on its own, without hashing every key.
        for (const qint64 key : matches) {
            const auto at = std::find(m_keys.begin(), m_keys.end(), key);
            if (at != m_keys.end()) found = std::min<qint64>(found, at - m_keys.begin());
        }
    } else {
        // Keys are scanned in order, so the first hit is the earliest match.
        for (size_t i = 0; i < m_keys.size(); ++i) {
            if (matches.count(m_keys[i])) {
                found = static_cast<qint64>(i);
                break;
            }
        }
    }
    setPosition(found);
    return {};
}

// Searches the keyset from the start; a key that is not in it moves to EOF.
Status Recordset::FindKey(qint64 key) {
    if (!IsOpen()) return closedError();
    if (m_mode != Mode::Keyset) return notSupported();
    if (Status s = beforeMove(); !s) return s;
    const auto found = std::find(m_keys.begin(), m_keys.end(), key);
    setPosition(found == m_keys.end() ? rowCount() : found - m_keys.begin());
    return {};
}

QString Recordset::FieldName(int index) const {
    return index >= 0 && index < FieldCount() ? m_fields[static_cast<size_t>(index)].name
                                              : QString();
}

// Names are compared without regard to case, and the first field with a given name wins.
int Recordset::FieldIndex(const QString& name) const {
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

// Fetches the current row by its key once per position. A row removed since the keys were read
// still counts as loaded but reads all NULL, and false is returned. Blob fields are read as
// integers because the fetch holds their length. The const_cast lets const readers such as Value
// fill the cache.
bool Recordset::loadRow() const {
    if (m_rowLoaded) return true;
    if (m_position < 0 || m_position >= rowCount() || m_onDeletedRow) return false;
    Statement& fetch = const_cast<Statement&>(m_fetch);
    // The select list may use the query's own marks, so they are bound again before the key.
    fetch.bindParams(m_params);
    fetch.bind(m_fetchKeyMark,
               QVariant::fromValue<qlonglong>(m_keys[static_cast<size_t>(m_position)]));
    m_row.assign(m_fields.size(), QVariant());
    const bool found = sqlite3_step(fetch.handle()) == SQLITE_ROW;
    if (found) {
        for (size_t i = 0; i < m_fields.size(); ++i) {
            const FieldDef& f = m_fields[i];
            m_row[i] = fetch.value(f.fetchIndex,
                                   f.kind == ColumnKind::Blob ? ColumnKind::Integer : f.kind);
        }
    }
    fetch.reset();  // no statement stays active between calls
    m_rowLoaded = true;
    return found;
}

// Unlike Value, Field reports an unknown name or a missing current row as an error instead of
// returning NULL.
Result<QVariant> Recordset::Field(const QString& name) const {
    const int index = FieldIndex(name);
    if (index < 0) return notFound(name);
    if (Status s = requireRow(); !s) return s.error();
    return Value(index);
}

// A pending edit takes precedence over the stored value. During AddNew, a field not yet set reads
// as NULL.
QVariant Recordset::Value(int index) const {
    if (index < 0 || index >= FieldCount() || !IsOpen()) return {};
    const FieldDef& field = m_fields[static_cast<size_t>(index)];
    if (m_edit != EditMode::None) {
        if (auto it = m_pending.find(index); it != m_pending.end()) return it->second;
        if (m_edit == EditMode::Add) return {};
    }
    switch (m_mode) {
        case Mode::Rows:
            if (m_position < 0 || m_position >= rowCount()) return {};
            return m_rows[static_cast<size_t>(m_position)][static_cast<size_t>(index)];
        case Mode::Keyset:
            if (!loadRow()) return {};
            if (field.kind == ColumnKind::Blob || !field.apartIn.isEmpty()) return blobValue(index);
            return m_row[static_cast<size_t>(index)];
        case Mode::Closed:
            break;
    }
    return {};
}

QVariant Recordset::Value(const QString& name) const {
    return Value(FieldIndex(name));
}
QString Recordset::Text(int index) const {
    return textOf(Value(index));
}
QString Recordset::Text(const QString& name) const {
    return textOf(Value(name));
}

// Reads a picture only when asked for and caches it in m_blobs until the position changes. A NULL
// length means no picture, without another query. One statement per field is prepared on first
// use. A column kept apart is read from its own table by kApartKey; any other blob is read from
// the row's table by rowid. A field without a table column reads NULL.
QVariant Recordset::blobValue(int index) const {
    const FieldDef& field = m_fields[static_cast<size_t>(index)];
    const bool apart = !field.apartIn.isEmpty();
    if (!apart && m_row[static_cast<size_t>(index)].isNull()) return {};
    if (auto it = m_blobs.find(index); it != m_blobs.end()) return it->second;
    if (field.column < 0) return {};
    Statement& read = m_blobReads[index];
    if (!read.isValid()) {
        const TableInfo* table = m_db->table(m_table);
        if (!table) return {};
        const QString column = QuoteName(table->columns[static_cast<size_t>(field.column)].name);
        Result<Statement> prepared =
            m_db->prepare(apart ? QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                      .arg(column, QuoteName(field.apartIn), kApartKey)
                                : QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                                      .arg(column, QuoteName(m_table)));
        if (!prepared) return {};
        read = std::move(prepared).value();
    }
    read.bind(1, QVariant::fromValue<qlonglong>(m_keys[static_cast<size_t>(m_position)]));
    QVariant value;
    // Value has no way to report a failure: a picture that cannot be read reads as none.
    if (const Result<Step> step = read.nextRow(); step && *step == Step::Row)
        value = read.value(0, field.kind);
    read.reset();  // no statement stays active between calls
    m_blobs[index] = value;
    return value;
}

// Reports the byte length of a field. A blob in the row's table is measured from the length
// fetched with the row. A column kept apart is measured by apartLength until its value is cached.
// Anything else is measured from its value, with text counted in UTF-8 bytes, so "Café" gives 5.
qint64 Recordset::ActualSize(const QString& name) const {
    const int index = FieldIndex(name);
    if (index < 0) return 0;
    const FieldDef& field = m_fields[static_cast<size_t>(index)];
    if (m_mode == Mode::Keyset && field.kind == ColumnKind::Blob && field.apartIn.isEmpty() &&
        m_edit == EditMode::None) {
        if (!loadRow()) return 0;
        return m_row[static_cast<size_t>(index)].toLongLong();  // read with the row, as its length
    }
    if (m_mode == Mode::Keyset && !field.apartIn.isEmpty() && field.column >= 0 &&
        m_edit == EditMode::None && !m_blobs.contains(index))
        return apartLength(index);
    const QVariant value = Value(index);
    return value.isNull()
               ? 0
               : (value.typeId() == QMetaType::QByteArray ? value.toByteArray().size()
                                                          : value.toString().toUtf8().size());
}

// A picture with no row in its table has length 0, as does a missing current row.
qint64 Recordset::apartLength(int index) const {
    if (!loadRow()) return 0;
    const FieldDef& field = m_fields[static_cast<size_t>(index)];
    Statement& read = m_lengthReads[index];
    if (!read.isValid()) {
        const TableInfo* table = m_db->table(m_table);
        if (!table) return 0;
        const QString column = QuoteName(table->columns[static_cast<size_t>(field.column)].name);
        // The engine tells a picture's length from its record without reading its bytes.
        Result<Statement> prepared =
            m_db->prepare(QStringLiteral("SELECT length(%1) FROM %2 WHERE %3 = ?")
                              .arg(column, QuoteName(field.apartIn), kApartKey));
        if (!prepared) return 0;
        read = std::move(prepared).value();
    }
    read.bind(1, QVariant::fromValue<qlonglong>(m_keys[static_cast<size_t>(m_position)]));
    qint64 length = 0;
    if (const Result<Step> step = read.nextRow(); step && *step == Step::Row)
        length = read.value(0, ColumnKind::Integer).toLongLong();
    read.reset();  // no statement stays active between calls
    return length;
}

// Text is returned as its UTF-8 bytes.
QByteArray Recordset::Bytes(const QString& name) const {
    const QVariant value = Value(name);
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray()
                                                   : value.toString().toUtf8();
}

// Converts a value to the kind its field holds. Text is trimmed first, so " 42 " becomes 42 for an
// integer. Empty text clears a number, date or boolean. Text that does not parse, such as "abc",
// gives error 3421. A boolean accepts True or False in any case, or a number where any value other
// than 0 is true. A date comes from a QDate, from the date part of a QDateTime, or from
// ParseDialectDate.
Result<QVariant> Recordset::convertForField(int index, const QVariant& value) const {
    const FieldDef& field = m_fields[static_cast<size_t>(index)];
    if (value.isNull()) return QVariant();
    const bool isText = value.typeId() == QMetaType::QString;
    const QString text = isText ? value.toString().trimmed() : QString();
    if (isText && text.isEmpty() && field.kind != ColumnKind::Text &&
        field.kind != ColumnKind::Other)
        return QVariant();  // an empty box leaves a number or date unset
    bool ok = true;
    switch (field.kind) {
        case ColumnKind::Text:
            // A date written to a text field takes its display form, M/d/yyyy.
            return value.typeId() == QMetaType::QDate ? QVariant(textOf(value))
                                                      : QVariant(value.toString());
        case ColumnKind::Integer: {
            const qlonglong number = isText ? text.toLongLong(&ok) : value.toLongLong(&ok);
            if (!ok) return typeMismatch(field.name);
            return QVariant::fromValue(number);
        }
        case ColumnKind::Real: {
            const double number = isText ? text.toDouble(&ok) : value.toDouble(&ok);
            if (!ok) return typeMismatch(field.name);
            return QVariant(number);
        }
        case ColumnKind::Boolean:
            if (value.typeId() == QMetaType::Bool) return QVariant(value.toBool());
            if (isText && text.compare(QLatin1StringView("True"), Qt::CaseInsensitive) == 0)
                return QVariant(true);
            if (isText && text.compare(QLatin1StringView("False"), Qt::CaseInsensitive) == 0)
                return QVariant(false);
            {
                const qlonglong number = isText ? text.toLongLong(&ok) : value.toLongLong(&ok);
                if (!ok) return typeMismatch(field.name);
                return QVariant(number != 0);
            }
        case ColumnKind::Date: {
            QDate date;
            if (value.typeId() == QMetaType::QDate)
                date = value.toDate();
            else if (value.typeId() == QMetaType::QDateTime)
                date = value.toDateTime().date();
            else if (auto parsed = ParseDialectDate(value.toString()))
                date = *parsed;
            if (!date.isValid()) return typeMismatch(field.name);
            return QVariant(date);
        }
        case ColumnKind::Blob:
            return value.typeId() == QMetaType::QByteArray ? value
                                                           : QVariant(value.toString().toUtf8());
        case ColumnKind::Other:
            return value;
    }
    return value;
}

Status Recordset::SetValue(const QString& name, const QVariant& value) {
    const int index = FieldIndex(name);
    if (index < 0) return notFound(name);
    return SetValue(index, value);
}

// Only a Keyset opened for updating accepts values, and only for fields bound to a table column. A
// current row or an AddNew is required. The first value set starts an edit, and setting the same
// field again replaces its pending value.
Status Recordset::SetValue(int index, const QVariant& value) {
    if (!IsOpen()) return closedError();
    if (index < 0 || index >= FieldCount()) return notFound(QString::number(index));
    if (m_mode != Mode::Keyset || m_lock != LockType::Optimistic) return readOnly();
    if (m_fields[static_cast<size_t>(index)].column < 0) return readOnly();
    if (Status s = requireRow(); !s) return s;
    Result<QVariant> converted = convertForField(index, value);
    if (!converted) return converted.error();
    if (m_edit == EditMode::None) m_edit = EditMode::InProgress;
    m_pending[index] = *converted;
    return {};
}

// The first chunk replaces the field's value and later chunks are appended: "ab" then "cd" gives
// "abcd". The chunk state is reset by Update, CancelUpdate and AddNew.
Status Recordset::AppendChunk(const QString& name, const QByteArray& bytes) {
    const int index = FieldIndex(name);
    if (index < 0) return notFound(name);
    QByteArray value = bytes;
    if (m_chunkStarted[index]) value.prepend(m_pending[index].toByteArray());
    if (Status s = SetValue(index, value); !s) return s;
    m_chunkStarted[index] = true;
    return {};
}

// Pending edits are written before the new row starts, and a failed write refuses the AddNew. The
// current position is kept so that a cancelled add can return to it.
Status Recordset::AddNew() {
    if (!IsOpen()) return closedError();
    if (m_mode != Mode::Keyset || m_lock != LockType::Optimistic) return readOnly();
    if (m_edit != EditMode::None && !m_pending.empty())
        if (Status s = Update(); !s) return s;
    m_positionBeforeAdd = m_position;
    m_pending.clear();
    m_chunkStarted.clear();
    m_edit = EditMode::Add;
    return {};
}

Status Recordset::Update(const QString& name, const QVariant& value) {
    if (Status s = SetValue(name, value); !s) return s;
    return Update();
}

// On failure the edit and its values stay, so the caller can correct them or call CancelUpdate.
Status Recordset::Update() {
    if (!IsOpen()) return closedError();
    if (m_edit == EditMode::None) return {};
    Status status = writePending();
    if (status) {
        m_pending.clear();
        m_chunkStarted.clear();
        m_edit = EditMode::None;
    }
    return status;
}

// Splits pending values into the row's own columns and columns kept apart. The row is written
// first because writeApart needs its key, which for a new row is only known once it is inserted.
Status Recordset::writePending() {
    const TableInfo* table = m_db->table(m_table);
    if (!table) return notFound(m_table);
    QStringList columns;
    std::vector<QVariant> values;
    std::vector<std::pair<const ColumnInfo*, QVariant>> apart;
    for (const auto& [index, value] : m_pending) {
        const ColumnInfo& column =
            table->columns[static_cast<size_t>(m_fields[static_cast<size_t>(index)].column)];
        if (column.apartIn.isEmpty()) {
            columns << QuoteName(column.name);
            values.push_back(value);
        } else {
            apart.emplace_back(&column, value);
        }
    }
    // An edit whose values change nothing writes nothing, but an AddNew with no values still
    // inserts a row with default values.
    if (m_edit != EditMode::Add && columns.isEmpty() && apart.empty()) return {};

    // A row and the values kept apart from it are written together or not at all, inside
    // the caller's transaction when there is one.
    const bool together = !apart.empty();
    // A savepoint is taken only when there are values kept apart; a single row write needs none.
    if (together)
        if (Status s = m_db->exec(QStringLiteral("SAVEPOINT recordset_write")); !s) return s;
    // For a new row, 0 is replaced by the inserted rowid in writeRow.
    qint64 key = m_edit == EditMode::Add ? 0 : m_keys[static_cast<size_t>(m_position)];
    Status status = writeRow(columns, std::move(values), key);
    for (const auto& [column, value] : apart)
        if (status) status = writeApart(*column, value, key);
    if (together) {
        if (status) status = m_db->exec(QStringLiteral("RELEASE recordset_write"));
        // Rolling back to the savepoint undoes the row and every value kept apart. The original
        // error is returned, so the rollback's own result is ignored.
        if (!status)
            m_db->exec(QStringLiteral("ROLLBACK TO recordset_write; RELEASE recordset_write"))
                .ignore();
    }
    if (!status) return status;

    // The added row joins the keyset at the end even if the query's WHERE or ORDER BY would place
    // it elsewhere.
    if (m_edit == EditMode::Add) {
        // The new row joins the end of the selection and becomes current.
        m_keys.push_back(key);
        setPosition(rowCount() - 1);
    } else {
        m_rowLoaded = false;
        m_blobs.clear();
    }
    return {};
}

// Inserts the new row (key becomes its key) or updates the current one.
Status Recordset::writeRow(const QStringList& columns, std::vector<QVariant> values, qint64& key) {
    QString sql;
    if (m_edit == EditMode::Add) {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
        // An add with no values set uses DEFAULT VALUES, because an empty column list is not valid
        // SQL.
        sql = columns.isEmpty()
                  ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QuoteName(m_table))
                  : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(QuoteName(m_table), columns.join(QStringLiteral(", ")),
                             marks.join(QStringLiteral(", ")));
    } else {
        if (columns.isEmpty()) return {};
        // Columns A and B give "SET A = ? , B = ? WHERE rowid = ?", and the key is bound last.
        sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                  .arg(QuoteName(m_table), columns.join(QStringLiteral(" = ?, ")));
        values.push_back(QVariant::fromValue<qlonglong>(key));
    }
    Result<Statement> statement = m_db->prepare(sql);
    if (!statement) return statement.error();
    for (size_t i = 0; i < values.size(); ++i)
        statement.value().bind(static_cast<int>(i + 1), values[i]);
    if (Status s = m_db->run(statement.value()); !s) return s;
    // lastInsertId gives the rowid of the row just inserted, which becomes its key in the keyset.
    if (m_edit == EditMode::Add) key = m_db->lastInsertId();
    return {};
}

// A value kept apart: stored in its table for a row that is there; nothing (NULL or
// empty) is no row at all.
Status Recordset::writeApart(const ColumnInfo& column, const QVariant& value, qint64 key) {
    const bool nothing =
        value.isNull() || (value.typeId() == QMetaType::QByteArray ? value.toByteArray().isEmpty()
                                                                   : value.toString().isEmpty());
    const QString store = QuoteName(column.apartIn);
    // The value is inserted only when the row it belongs to exists in the main table. An empty
    // value deletes its row instead.
    const QString sql =
        nothing ? QStringLiteral("DELETE FROM %1 WHERE %2 = ?1").arg(store, kApartKey)
                : QStringLiteral(
                      "INSERT OR REPLACE INTO %1 (%2, %3) SELECT ?1, ?2 "
                      "WHERE EXISTS (SELECT 1 FROM %4 WHERE rowid = ?1)")
                      .arg(store, kApartKey, QuoteName(column.name), QuoteName(m_table));
    Result<Statement> statement = m_db->prepare(sql);
    if (!statement) return statement.error();
    statement.value().bind(1, QVariant::fromValue<qlonglong>(key));
    if (!nothing) statement.value().bind(2, value);
    return m_db->run(statement.value());
}

// Pending values are dropped without being written. A cancelled add returns to the row it started
// from.
Status Recordset::CancelUpdate() {
    if (!IsOpen()) return closedError();
    if (m_edit == EditMode::Add) setPosition(m_positionBeforeAdd);
    m_pending.clear();
    m_chunkStarted.clear();
    m_edit = EditMode::None;
    return {};
}

// Deletes the current row by its rowid and removes its key. The position stays where it was and
// now holds the following row, but m_onDeletedRow leaves no current row until the next move.
// During AddNew, Delete only cancels the add.
Status Recordset::Delete() {
    if (Status s = requireRow(); !s) return s;
    if (m_mode != Mode::Keyset || m_lock != LockType::Optimistic) return readOnly();
    if (m_edit == EditMode::Add) return CancelUpdate();
    m_pending.clear();
    m_edit = EditMode::None;
    Result<Statement> statement =
        m_db->prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(QuoteName(m_table)));
    if (!statement) return statement.error();
    statement.value().bind(1,
                           QVariant::fromValue<qlonglong>(m_keys[static_cast<size_t>(m_position)]));
    if (Status s = m_db->run(statement.value()); !s) return s;
    m_keys.erase(m_keys.begin() + static_cast<std::ptrdiff_t>(m_position));
    m_rowLoaded = false;
    m_blobs.clear();
    m_onDeletedRow = true;
    return {};
}

// Writes pending edits, then reopens the same query with the same parameters and settings, which
// reads the keys afresh and returns to the first row. The settings are copied first because Close
// releases m_db; the local copy keeps the database alive.
Status Recordset::Requery() {
    if (!IsOpen()) return closedError();
    if (Status s = beforeMove(); !s) return s;
    const std::shared_ptr<Database> db = m_db;
    const QString source = m_source;
    const SqlParams params = m_params;
    const CursorType cursor = m_cursor;
    const LockType lock = m_lock;
    Close();
    return openOn(db, source, params, cursor, lock);
}
