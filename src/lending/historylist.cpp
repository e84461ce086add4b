/*
 * Holds the lending history window's data without any widgets. The free functions give the bound
 * statements, the control layout and the texts to measure. HistoryList reads the history rows
 * once, giving each a display text per column plus hidden "yyyyMMdd" keys and numeric ids. It
 * sorts by reordering rows through a permutation that carries persistent indexes along. Check-in
 * and delete write each row in its own transaction and update the model only for rows that
 * succeeded. m_sortColumn and m_sortOrder are shared by sort, sortByHeading and resort.
 */
#include "lending/historylist.h"

#include "store/connection.h"
#include "store/dialect.h"
#include "store/recordset.h"
#include "store/textcompare.h"

#include <QStringList>

#include <algorithm>
#include <numeric>

namespace history {

bool IsHiddenColumn(int column) {
    return column == IdColumn || column == OutKeyColumn || column == InKeyColumn ||
           column == DvdIdColumn;
}

// The Out and In headings map to their key columns, whose text order follows date order, rather
// than to the locale's date text.
int SortColumnOfHeading(const QString& heading) {
    if (heading == kHeadings[TitleColumn]) return TitleColumn;
    if (heading == kHeadings[NameColumn]) return NameColumn;
    if (heading == kHeadings[OutColumn]) return OutKeyColumn;
    if (heading == kHeadings[InColumn]) return InKeyColumn;
    return -1;
}

BoundSql CheckInStatement(qint64 id, const QDate& today) {
    // The values are bound in placeholder order: the date first, then the id.
    return {QStringLiteral("UPDATE history SET chkin = ? WHERE id = ?"), {today, id}};
}

BoundSql ReturnDiscStatement(qint64 dvdId) {
    return {QStringLiteral("UPDATE dvd SET out = NULL, outto = NULL WHERE id = ?"), {dvdId}};
}

BoundSql DeleteStatement(qint64 id) {
    return {QStringLiteral("DELETE FROM history WHERE id = ?"), {id}};
}

// The three buttons sit in a row 96 apart, each 90 wide with a 6 gap, all 43 above the bottom. At
// width 600 their x positions are 314, 410 and 506.
Layout LayOut(QSize inner, int dateWidth) {
    const int width = inner.width();
    const int height = inner.height();
    Layout layout;
    const int top = height - 43;
    layout.close = QRect(QPoint(width - 94, top), kButtonSize);
    layout.remove = QRect(QPoint(width - 190, top), kButtonSize);
    layout.checkIn = QRect(QPoint(width - 286, top), kButtonSize);
    if (width - 110 > 1 && height - 35 > 1) {
        // Take a 600×400 inner area: the list is 585 wide, Title gets 234, and Name and each date
        // get 105. If dateWidth is 120, rest is 549 − 240 = 309, Title gets 309·40/58 = 213 and
        // Name gets 96.
        layout.list = QRect(7, 25, width - 15, height - 75);
        const int listWidth = layout.list->width();
        layout.titleWidth = listWidth * 40 / 100;
        layout.nameWidth = layout.dateWidth = listWidth * 18 / 100;
        if (dateWidth > layout.dateWidth) {
            // A cut date cannot be read; a cut title or name still shows both its ends.
            layout.dateWidth = dateWidth;
            const int rest = std::max(listWidth * 94 / 100 - 2 * dateWidth, 0);
            layout.titleWidth = rest * 40 / 58;
            layout.nameWidth = rest - layout.titleWidth;
        }
    }
    return layout;
}

QStringList DateColumnTexts(const QLocale& locale) {
    // Holds the open-loan mark and one short date for each of the twelve months, so the widest
    // month name is among the texts.
    QStringList texts{QString(kOpenLoan)};
    for (int month = 1; month <= 12; ++month)
        texts << locale.toString(QDate(2028, month, 28), QLocale::ShortFormat);
    return texts;
}

}  // namespace history

using namespace history;

namespace {

// A stored date, whether the store read it as one or it is kept as text of the dialect.
std::optional<QDate> dateOf(const QVariant& value) {
    // A typed date that is invalid counts as no date.
    if (value.typeId() == QMetaType::QDate) {
        const QDate date = value.toDate();
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    }
    if (value.isNull()) return std::nullopt;
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) return std::nullopt;
    return ParseDialectDate(text);
}

QString plainText(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

// This fixed-width year-month-day text sorts in date order.
QString sortKey(const QDate& date) {
    return date.toString(QStringLiteral("yyyyMMdd"));
}

std::optional<qint64> numberOf(const QVariant& value) {
    if (value.isNull()) return std::nullopt;
    bool ok = false;
    // A value that is not a whole number, such as an empty one, gives no id, and the row is then
    // skipped by check-in and delete.
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// Runs the statements of one row as one change: all of them, or none.
Status runTogether(Connection& connection, const std::vector<BoundSql>& statements) {
    // Any failure rolls back and returns the failing step's own error, so nothing of the row stays
    // half written.
    if (Status s = connection.BeginTrans(); !s) return s;
    for (const BoundSql& statement : statements) {
        if (Status s = connection.Execute(statement.sql, statement.params); !s) {
            connection.RollbackTrans().ignore();  // the statement's own error is the news
            return s;
        }
    }
    if (Status s = connection.CommitTrans(); !s) {
        connection.RollbackTrans().ignore();
        return s;
    }
    return {};
}

}  // namespace

HistoryList::HistoryList(QObject* parent, QLocale locale)
    : QAbstractTableModel(parent), m_locale(std::move(locale)) {}

HistoryRow HistoryList::rowFromValues(const QVariant& id, const QVariant& title,
                                      const QVariant& name, const QVariant& out, const QVariant& in,
                                      const QVariant& dvdId) const {
    HistoryRow row;
    row.id = numberOf(id);
    row.dvdId = numberOf(dvdId);
    row.texts[IdColumn] = plainText(id);
    row.texts[TitleColumn] = plainText(title);
    row.texts[NameColumn] = plainText(name);
    // An Out value that gives no date is shown and keyed as its raw text.
    if (const std::optional<QDate> date = dateOf(out)) {
        row.texts[OutColumn] = m_locale.toString(*date, QLocale::ShortFormat);
        row.texts[OutKeyColumn] = sortKey(*date);
    } else {
        row.texts[OutColumn] = plainText(out);
        row.texts[OutKeyColumn] = plainText(out);
    }
    // Any In value that gives no date, whether null, empty or unparsable, marks the loan as open.
    if (const std::optional<QDate> date = dateOf(in)) {
        row.texts[InColumn] = m_locale.toString(*date, QLocale::ShortFormat);
        row.texts[InKeyColumn] = sortKey(*date);
    } else {
        row.texts[InColumn] = kOpenLoan;
        row.texts[InKeyColumn] = kOpenLoan;
    }
    row.texts[DvdIdColumn] = plainText(dvdId);
    return row;
}

Status HistoryList::load(const Connection& connection) {
    // The reset brackets the clearing so views drop their rows first. The sort state is set to
    // match the statement's newest-first order.
    beginResetModel();
    m_rows.clear();
    m_sortColumn = OutKeyColumn;
    m_sortOrder = Qt::DescendingOrder;
    Status status;
    Recordset loans;
    status = loans.Open(QString(kListStatement), connection, CursorType::ForwardOnly,
                        LockType::ReadOnly);
    while (status.isOk() && !loans.IsEOF()) {
        m_rows.push_back(rowFromValues(loans.Value(0), loans.Value(1), loans.Value(2),
                                       loans.Value(3), loans.Value(4), loans.Value(5)));
        status = loans.MoveNext();
    }
    endResetModel();
    return status;
}

int HistoryList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int HistoryList::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HistoryList::data(const QModelIndex& index, int role) const {
    // Roles other than display, and invalid or out-of-range indexes, give an empty value.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    return m_rows[static_cast<size_t>(index.row())].texts[static_cast<size_t>(index.column())];
}

QVariant HistoryList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount)
        return {};
    return QString(kHeadings[static_cast<size_t>(section)]);
}

QString HistoryList::text(int index, Column column) const {
    if (index < 0 || index >= rowCount()) return {};
    return row(index).texts[column];
}

bool HistoryList::isOpenLoan(int index) const {
    return index >= 0 && index < rowCount() && row(index).isOpenLoan();
}

void HistoryList::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= ColumnCount) return;
    m_sortColumn = column;
    m_sortOrder = order;
    // sorted becomes a permutation: sorted[i] is the old row that ends up at row i.
    std::vector<int> sorted(m_rows.size());
    std::iota(sorted.begin(), sorted.end(), 0);
    // Texts in the catalogue's order (titles as every list of discs has them), each row's
    // key made once.
    std::vector<std::string> keys;
    keys.reserve(m_rows.size());
    for (const HistoryRow& row : m_rows)
        keys.push_back(CatalogueSortKey(row.texts[static_cast<size_t>(column)]));
    // stable_sort keeps tied rows in their previous order, and the keys are compared instead of
    // being rebuilt on each comparison.
    std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) {
        const std::string& x = keys[static_cast<size_t>(a)];
        const std::string& y = keys[static_cast<size_t>(b)];
        return order == Qt::AscendingOrder ? x < y : y < x;
    });
    // Already in order (as the list is when it opens): nothing moves.
    bool moved = false;
    for (size_t i = 0; i < sorted.size() && !moved; ++i) moved = sorted[i] != static_cast<int>(i);
    if (!moved) return;

    // Layout signals are sent only when some row really moves.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<HistoryRow> rows;
    rows.reserve(m_rows.size());
    std::vector<int> newRowOf(m_rows.size());
    // For example, if sorted is {2,0,1}, row 2 moves to 0 and newRowOf becomes {1,2,0}, mapping
    // each old row to its new place.
    for (size_t i = 0; i < sorted.size(); ++i) {
        rows.push_back(std::move(m_rows[static_cast<size_t>(sorted[i])]));
        newRowOf[static_cast<size_t>(sorted[i])] = static_cast<int>(i);
    }
    m_rows = std::move(rows);
    // The persistent indexes still hold old row numbers, which newRowOf translates to new ones.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.push_back(index.isValid() ? createIndex(newRowOf[static_cast<size_t>(index.row())],
                                                      index.column())
                                        : QModelIndex());
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void HistoryList::sortByHeading(const QString& heading) {
    const int column = SortColumnOfHeading(heading);
    if (column < 0) return;
    // The order flips relative to the last sort whatever the column. Right after load it is
    // descending, so the first click sorts ascending.
    sort(column, m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
}

Status HistoryList::checkIn(std::vector<int> rows, Connection& connection, const QDate& today) {
    // Sorting and removing duplicates means each row is written at most once.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // The rows are chosen first and sorted once at the end: sorting after each row would
    // move the rows not yet done under the loop.
    Status status;
    for (const int r : rows) {
        if (!isOpenLoan(r)) continue;
        HistoryRow& loan = m_rows[static_cast<size_t>(r)];
        // A row whose id is missing is skipped.
        if (!loan.id) continue;  // no record to name
        std::vector<BoundSql> statements{CheckInStatement(*loan.id, today)};
        if (loan.dvdId) statements.push_back(ReturnDiscStatement(*loan.dvdId));
        status = runTogether(connection, statements);
        // Rows already checked in stay written and updated; the rest are untouched.
        if (!status) break;
        loan.texts[InColumn] = m_locale.toString(today, QLocale::ShortFormat);
        loan.texts[InKeyColumn] = sortKey(today);
        // Only the In text and its key change, and these are neighbouring columns.
        Q_EMIT dataChanged(index(r, InColumn), index(r, InKeyColumn));
    }
    // The list sorts again even after a failure, so rows already done take their new places.
    resort();
    return status;
}

Status HistoryList::remove(std::vector<int> rows, Connection& connection) {
    // The rows go in descending order, which is what removeRows expects, so lower row numbers stay
    // valid while higher rows are removed.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    Status status;
    std::vector<int> done;
    for (const int r : rows) {
        if (r < 0 || r >= rowCount()) continue;
        const HistoryRow& loan = row(r);
        if (!loan.id) continue;
        std::vector<BoundSql> statements{DeleteStatement(*loan.id)};
        // Only a loan still open lends its disc: a returned one leaves the disc as it is,
        // even when a newer loan has it out again.
        if (loan.isOpenLoan() && loan.dvdId) statements.push_back(ReturnDiscStatement(*loan.dvdId));
        status = runTogether(connection, statements);
        if (!status) break;
        done.push_back(r);
    }
    // Only rows whose transaction committed leave the model.
    removeRows(std::move(done));
    return status;
}

void HistoryList::removeRows(std::vector<int> descending) {
    // Runs of neighbouring rows go in one step each, from the bottom up.
    size_t i = 0;
    // For example, {9,8,7,4} removes rows 7 to 9 in one step and then row 4.
    while (i < descending.size()) {
        const int last = descending[i];
        int first = last;
        while (i + 1 < descending.size() && descending[i + 1] == first - 1) {
            ++i;
            --first;
        }
        ++i;
        beginRemoveRows({}, first, last);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
        endRemoveRows();
    }
}
