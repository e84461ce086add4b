#pragma once

#include "shell/result.h"
#include "store/boundsql.h"
#include "store/connection.h"
#include "store/database.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <vector>

enum class CursorType { ForwardOnly, Keyset, Dynamic, Static };
enum class LockType { ReadOnly, Optimistic };
enum class EditMode { None, InProgress, Add };

// AbsolutePosition outside the rows.
inline constexpr qint64 kPositionBOF = -2;
inline constexpr qint64 kPositionEOF = -3;

// A result set over the catalogue, with the operations of the desktop-database engine the
// program was written for.
//
// Keyset, dynamic and static cursors on a single-table SELECT read the keys of the
// selection when opened (so RecordCount is exact at once); a row's values are read when
// it becomes current, a picture only when asked for. Other SELECTs with those cursors
// (sums, counts, joins) are read whole. Forward-only cursors read the same way but refuse
// to move back, and do not tell their count. A statement that returns no rows is run, and leaves
// the set closed.
//
// A column kept in a table of its own (a disc's cover) is a field like any other: it is
// read from that table and written there together with its row.
//
// Moving away from a row with changes not yet written writes them first. Every write is
// committed at once.
class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    Status Open(const QString& sql, const Connection& connection,
                CursorType cursor = CursorType::ForwardOnly, LockType lock = LockType::ReadOnly);
    // The same with values for the statement's '?' marks, one for each mark.
    Status Open(const QString& sql, const SqlParams& params, const Connection& connection,
                CursorType cursor = CursorType::ForwardOnly, LockType lock = LockType::ReadOnly);
    void Close();
    bool IsOpen() const;
    ObjectState State() const { return IsOpen() ? ObjectState::Open : ObjectState::Closed; }
    QString Source() const { return m_source; }

    // Before the first row / past the last; both at once when there are no rows.
    // (Not named BOF/EOF: EOF is a macro of the C library.)
    bool IsBOF() const;
    bool IsEOF() const;

    Status MoveFirst();
    Status MoveLast();
    Status MoveNext();
    Status MovePrevious();
    // Moves n rows from the current one (back when negative). A move beyond either end
    // stops just outside it.
    Status Move(qint64 rows);
    // The number of rows; -1 for a forward-only cursor, which cannot tell.
    qint64 RecordCount() const;
    // A keyset's keys (the rows' ids), in the rows' order; empty for the other cursors.
    const std::vector<qint64>& Keys() const { return m_keys; }
    // 1-based position of the current row, or kPositionBOF / kPositionEOF.
    qint64 AbsolutePosition() const;
    // Searches forward from the first row for a row meeting the criterion ("id = 5",
    // "title LIKE ?" with the pattern as its value); it becomes current, or the set is left
    // at EOF.
    Status Find(const QString& criterion, const SqlParams& params = {});
    // Makes the row whose key (its table's rowid) is `key` current, or leaves the set at EOF
    // when it holds no such row. Keyset cursors only.
    Status FindKey(qint64 key);

    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    QString FieldName(int index) const;
    int FieldIndex(const QString& name) const;  // -1 when there is no such field

    // The value of a field of the current row: a null variant for NULL, when there is no
    // current row or no such field.
    QVariant Value(int index) const;
    QVariant Value(const QString& name) const;
    // The value as text, NULL read as "".
    QString Text(int index) const;
    QString Text(const QString& name) const;
    // The value, or why it cannot be read.
    Result<QVariant> Field(const QString& name) const;

    // Picture fields: their length in bytes (0 for NULL), and their bytes.
    qint64 ActualSize(const QString& name) const;
    QByteArray Bytes(const QString& name) const;

    // Changes a field of the current (or new) row; written by Update.
    Status SetValue(const QString& name, const QVariant& value);
    Status SetValue(int index, const QVariant& value);
    // The first chunk of an edit replaces the bytes, later ones add to them.
    Status AppendChunk(const QString& name, const QByteArray& bytes);

    Status AddNew();
    Status Update();
    Status Update(const QString& name, const QVariant& value);
    Status CancelUpdate();
    EditMode GetEditMode() const { return m_edit; }
    // Deletes the current row. It stays current, without values, until the next move.
    Status Delete();
    // Runs the statement again and stands on the first row.
    Status Requery();

private:
    enum class Mode { Closed, Keyset, Rows };
    struct FieldDef {
        QString name;
        int column = -1;  // index in the table's columns when the field is a plain column
        ColumnKind kind = ColumnKind::Other;
        int fetchIndex = -1;  // column of the row-fetching statement
        QString apartIn;      // the table holding the column's values apart, if any
    };

    Status openOn(const std::shared_ptr<Database>& db, const QString& sql, const SqlParams& params,
                  CursorType cursor, LockType lock);
    Status openKeyset(const QString& translated, bool updatable);
    Status openRows(Statement& statement);
    Status requireRow() const;
    Status beforeMove();
    void setPosition(qint64 position);
    bool loadRow() const;
    QVariant blobValue(int index) const;
    qint64 apartLength(int index) const;
    qint64 rowCount() const;
    Result<QVariant> convertForField(int index, const QVariant& value) const;
    Status writePending();
    Status writeRow(const QStringList& columns, std::vector<QVariant> values, qint64& key);
    Status writeApart(const ColumnInfo& column, const QVariant& value, qint64 key);

    std::shared_ptr<Database> m_db;
    QString m_source;
    SqlParams m_params;
    CursorType m_cursor = CursorType::ForwardOnly;
    LockType m_lock = LockType::ReadOnly;
    Mode m_mode = Mode::Closed;
    std::vector<FieldDef> m_fields;
    qint64 m_position = 0;  // -1 before the first row, rowCount() past the last

    // Keyset: the table, the selection's keys and the current row's values.
    QString m_table;
    QString m_rowidName;  // how the statements name the key ("rowid" or "alias.rowid")
    std::vector<qint64> m_keys;
    Statement m_fetch;
    int m_fetchKeyMark = 1;  // the fetch's mark for the row's key, after the statement's own
    mutable std::vector<QVariant> m_row;
    mutable std::map<int, QVariant> m_blobs;
    mutable std::map<int, Statement> m_blobReads;    // field → its prepared picture read
    mutable std::map<int, Statement> m_lengthReads;  // field → its prepared length read
    mutable bool m_rowLoaded = false;
    bool m_onDeletedRow = false;

    // Edits of the current or the new row.
    EditMode m_edit = EditMode::None;
    std::map<int, QVariant> m_pending;
    std::map<int, bool> m_chunkStarted;
    qint64 m_positionBeforeAdd = 0;

    // Rows read whole.
    std::vector<std::vector<QVariant>> m_rows;
};
