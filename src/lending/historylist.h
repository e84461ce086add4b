#pragma once

#include "shell/result.h"
#include "store/boundsql.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QLatin1StringView>
#include <QLocale>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class Connection;

// The loans of the history table as the lending history window lists them, and the
// statements that check loans in and delete them. No widgets here.

namespace history {

inline constexpr QLatin1StringView kCaption{"Check Out History"};
inline constexpr QLatin1StringView kListStatement{
    "SELECT id, title, chkname, chkout, chkin, dvdid from history order by chkout desc"};
// What the In column and its key hold while the disc is still lent.
inline constexpr QLatin1StringView kOpenLoan{"OUT"};

// The list's columns. The id, the two date keys and the disc's id have no width: they are
// there to sort by and to name the rows in statements.
enum Column {
    IdColumn,
    TitleColumn,
    NameColumn,
    OutColumn,
    OutKeyColumn,
    InColumn,
    InKeyColumn,
    DvdIdColumn,
    ColumnCount
};
inline constexpr std::array<QLatin1StringView, ColumnCount> kHeadings{
    QLatin1StringView("ID"),  QLatin1StringView("Title"), QLatin1StringView("Name"),
    QLatin1StringView("Out"), QLatin1StringView("OutS"),  QLatin1StringView("In"),
    QLatin1StringView("InS"), QLatin1StringView("DVDID")};
bool IsHiddenColumn(int column);

// The column a heading sorts by: dates by their "yyyymmdd" keys. -1 for any other heading.
int SortColumnOfHeading(const QString& heading);

// The statements of the window's buttons, with their values.
BoundSql CheckInStatement(qint64 id, const QDate& today);
BoundSql ReturnDiscStatement(qint64 dvdId);
BoundSql DeleteStatement(qint64 id);

// Where the controls go in a window whose inner area has that size.
struct Layout {
    QRect checkIn, remove, close;  // cmdIn, cmdDel, cmdCancel
    // The list and its visible columns' widths; none when the window is too small, and the
    // list keeps its place and widths.
    std::optional<QRect> list;
    int titleWidth = 0;
    int nameWidth = 0;
    int dateWidth = 0;  // Out and In each
};
inline constexpr QSize kButtonSize{90, 33};
inline constexpr int kLeastHeightTwips = 5000;
inline constexpr int kFirstWidthTwips = 5895;
// The columns take 40 % of the list for Title and 18 % each for Name, Out and In; where 18 %
// is narrower than `dateWidth`, the width a date needs, Out and In take that and Title and
// Name share the rest of the same 94 % as 40 to 18.
Layout LayOut(QSize inner, int dateWidth = 0);

// Every text the Out and In columns can show in that locale: a short date of each month
// and the open-loan mark, for the window to measure with its font.
QStringList DateColumnTexts(const QLocale& locale);

}  // namespace history

// One loan as listed: the texts of the eight columns, and the two ids as numbers.
struct HistoryRow {
    std::array<QString, history::ColumnCount> texts;
    std::optional<qint64> id;
    std::optional<qint64> dvdId;

    bool isOpenLoan() const { return texts[history::InColumn] == history::kOpenLoan; }
};

// The history table read once into plain rows, sorted in the list by the hidden keys.
// Check In and Delete write one row at a time, the history record and its disc together,
// and stop at the first failure: the list then shows the rows done as done, the others as
// they were.
class HistoryList final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit HistoryList(QObject* parent = nullptr, QLocale locale = QLocale());

    // Reads every loan, newest first. On failure the rows read so far stay listed.
    Status load(const Connection& connection);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Sorts by the column's texts in the catalogue's order (titles as every list of discs
    // has them, letter case aside); rows that tie keep their order.
    // Selections and the current row follow their rows.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // A heading clicked: sorts by the column the heading names, each click the other way
    // round from the last sort, whichever the column was.
    void sortByHeading(const QString& heading);
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    // Sorts again by the present column and order.
    void resort() { sort(m_sortColumn, m_sortOrder); }

    const HistoryRow& row(int index) const { return m_rows[static_cast<size_t>(index)]; }
    QString text(int index, history::Column column) const;
    const QLocale& locale() const { return m_locale; }
    bool isOpenLoan(int index) const;

    // Returns the open loans among `rows` (in list order) with `today`, each with its disc,
    // then sorts again.
    Status checkIn(std::vector<int> rows, Connection& connection, const QDate& today);
    // Deletes the loans of `rows`, last to first; an open loan's disc is returned too.
    Status remove(std::vector<int> rows, Connection& connection);

private:
    HistoryRow rowFromValues(const QVariant& id, const QVariant& title, const QVariant& name,
                             const QVariant& out, const QVariant& in, const QVariant& dvdId) const;
    void removeRows(std::vector<int> descending);

    QLocale m_locale;
    std::vector<HistoryRow> m_rows;
    int m_sortColumn = history::OutKeyColumn;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
};
