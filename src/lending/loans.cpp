/*
 * Writes a loan and a return as one transaction each: CheckOutDisc adds a history row and sets the
 * disc's out and outto through the catalogue's main recordset, while CheckInDisc stamps the open
 * history row with a return date and clears those two fields. Both first read the current disc's
 * id, then open the transaction and run each later step only while the status so far is good. Each
 * hands the outcome to FinishLoanChange, which commits, or rolls back and cancels the main row's
 * pending edit. The main recordset must stand on a disc row before either is called.
 */
#include "lending/loans.h"

#include "store/catalogue.h"
#include "store/connection.h"
#include "store/recordset.h"

namespace {

// Error 13 is returned both for an id that is not a number and for an invalid loan date.
const Error kTypeMismatch{13, QStringLiteral("Type mismatch")};

// The key of the current disc; fails when there is no current row.
Result<qint64> CurrentDiscId(const Recordset& rows) {
    Result<QVariant> id = rows.Field(QStringLiteral("id"));
    if (!id) return id.error();
    bool isNumber = false;
    // An id that does not convert to a number fails as a type mismatch rather than becoming disc
    // 0.
    const qint64 number = id->toLongLong(&isNumber);
    if (!isNumber) return kTypeMismatch;
    return number;
}

Status AddLoanRecord(const Connection& connection, const QString& title, const QString& borrower,
                     const QDate& out, qint64 discId) {
    Recordset history;
    // The keyset, optimistic cursor over the history table is opened only to append one row; if it
    // cannot open, nothing has been written yet.
    if (Status s = history.Open(QStringLiteral("SELECT * FROM history"), connection,
                                CursorType::Keyset, LockType::Optimistic);
        !s)
        return s;
    Status status = history.AddNew();
    if (status) status = history.SetValue(QStringLiteral("title"), title);
    if (status) status = history.SetValue(QStringLiteral("chkname"), borrower);
    if (status) status = history.SetValue(QStringLiteral("chkout"), out);
    if (status) status = history.SetValue(QStringLiteral("dvdid"), discId);
    if (status) status = history.Update();
    // A failed field or Update leaves the new row pending, and cancelling drops it; the cancel's
    // own failure is ignored so the first failing status is the one returned.
    if (!status) history.CancelUpdate().ignore();
    return status;
}

// Ends the transaction of one loan change: kept when every step went well, otherwise
// undone, and the main row forgets the values it was given.
Status FinishLoanChange(Connection& connection, Recordset& main, Status status) {
    // The commit is tried only after every step succeeded; a failed commit falls through to the
    // rollback like any other failure.
    if (status) status = connection.CommitTrans();
    if (status) return status;
    // Cancelled before the rollback so the main recordset drops the out and outto values it was
    // given but never stored, and keeps showing the disc as it was.
    main.CancelUpdate().ignore();
    connection.RollbackTrans().ignore();
    return status;
}

}  // namespace

QString LoanTitle(const QString& title, const QString& year) {
    return title + QStringLiteral(" (") + year + QLatin1Char(')');
}

BoundSql CheckInStatement(qint64 id, const QDate& out, const QDate& today) {
    // Parameters follow the placeholders in order: the return date first, then the disc id, then
    // the loan date.
    return {QStringLiteral(
                "UPDATE history SET chkin = ? WHERE dvdid = ? AND chkout = ? AND chkin IS NULL"),
            {today, id, out}};
}

Status CheckOutDisc(Catalogue& catalogue, const QDate& out, const QString& borrower) {
    Recordset& main = catalogue.mainRecordset();
    const Result<qint64> id = CurrentDiscId(main);
    if (!id) return id.error();
    // An invalid date is refused before the transaction starts, so nothing needs undoing.
    if (!out.isValid()) return kTypeMismatch;
    const QString title =
        LoanTitle(main.Text(QStringLiteral("title")), main.Text(QStringLiteral("year")));

    Connection& connection = catalogue.connection();
    if (Status s = connection.BeginTrans(); !s) return s;
    // The history row goes in first; the disc's own fields are set only if it was added.
    Status status = AddLoanRecord(connection, title, borrower, out, *id);
    if (status) status = main.SetValue(QStringLiteral("out"), out);
    if (status) status = main.SetValue(QStringLiteral("outto"), borrower);
    if (status) status = main.Update();
    return FinishLoanChange(connection, main, status);
}

Status CheckInDisc(Catalogue& catalogue, const QDate& today) {
    Recordset& main = catalogue.mainRecordset();
    const Result<qint64> id = CurrentDiscId(main);
    if (!id) return id.error();
    // The disc row's loan date is the key to its open history record; a disc with no out date
    // gives an invalid date and fails as a type mismatch.
    const QDate out = main.Value(QStringLiteral("out")).toDate();
    if (!out.isValid()) return kTypeMismatch;

    Connection& connection = catalogue.connection();
    if (Status s = connection.BeginTrans(); !s) return s;
    const BoundSql checkIn = CheckInStatement(*id, out, today);
    Status status = connection.Execute(checkIn.sql, checkIn.params);
    // Null values clear out and outto, which is what marks the disc as back in.
    if (status) status = main.SetValue(QStringLiteral("out"), QVariant());
    if (status) status = main.SetValue(QStringLiteral("outto"), QVariant());
    if (status) status = main.Update();
    return FinishLoanChange(connection, main, status);
}
