#pragma once

#include "shell/result.h"
#include "store/boundsql.h"
#include "store/recordset.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

class Connection;

// The keys a selection can be sorted by.
enum class SortKey { Title, LibraryId, PurchaseDate, Year, StarRating };

// How titles are ordered: by the title alone (as the window shows the statement, and on a
// catalogue without title keys); by the title key read from its index, in order; or by the
// title key sorted once the rows are found, which a condition needs: walking the whole index
// to test each disc it names costs several times a plain scan. The title itself breaks ties
// between keys, so that the order is the same at every reading.
enum class TitleOrder { Plain, IndexWalk, SortAfter };

inline constexpr QLatin1StringView kCaptionPrefix{"Shelvio:   "};
inline constexpr QLatin1StringView kCompleteListCaption{"Shelvio:   Complete List"};

// What the main window shows: the rows of one table that meet a condition, in an order,
// under a caption. Every statement over a selection is made here: the one that opens it,
// the ones that read other columns of the same rows in the same order, its count and its
// sum of prices. The condition is a WHERE expression of the program's dialect whose user
// texts stand as '?' marks, their values bound, so that nothing a user types can change
// what a statement says.
class Selection {
public:
    // Every disc, by title, as the main window opens with.
    static Selection CompleteList();

    Selection() = default;  // every row of the dvd table, in no order, without a caption
    Selection(QString caption, BoundSql condition, std::vector<SortKey> order,
              QString source = QStringLiteral("dvd"));

    // The caption text, without the count the window adds.
    const QString& caption() const { return m_caption; }
    // The same rows under another caption.
    Selection withCaption(QString caption) const;
    const QString& source() const { return m_source; }
    // The WHERE expression and its values; an empty expression selects every row.
    const BoundSql& condition() const { return m_condition; }
    const SqlParams& params() const { return m_condition.params; }
    const std::vector<SortKey>& order() const { return m_order; }
    // Whether the rows are sorted by release year before anything else.
    bool isYearFirst() const;

    // "SELECT * FROM dvd WHERE … ORDER BY …": the statement of the selection, as the window
    // shows it. Opening reads the same rows in the same order, by the title key where the
    // catalogue keeps one.
    QString statement() const;
    // The same rows in the same order, reading only `columns` ("id, year, title").
    QString statement(const QString& columns) const;
    // "SELECT Count(*) FROM dvd WHERE …", with no order.
    QString countStatement() const;
    // "SELECT SUM(price) FROM dvd WHERE …", with no order.
    QString sumOfPricesStatement() const;

    // Opens a result set on the selection's statement, or on the one reading `columns`.
    Status open(Recordset& rows, const Connection& connection, CursorType cursor,
                LockType lock) const;
    Status open(Recordset& rows, const QString& columns, const Connection& connection,
                CursorType cursor, LockType lock) const;
    // The ids of the selection's discs, in its order: a keyset reads them in one statement.
    Result<std::vector<qint64>> ids(const Connection& connection) const;
    // The id of the first row, in the selection's order, that also meets `criterion` (a
    // condition like the selection's own, its values bound); none when no row does.
    Result<std::optional<qint64>> firstMatch(const BoundSql& criterion,
                                             const Connection& connection) const;
    // The number of rows, and the sum of their prices (null when none has a price), read
    // through `work`, which is closed first when open and closed again after.
    Result<qint64> count(Recordset& work, const Connection& connection) const;
    Result<QVariant> sumOfPrices(Recordset& work, const Connection& connection) const;

    friend bool operator==(const Selection&, const Selection&) = default;

private:
    // The statement as the window shows it, or as the engine is given it to read.
    enum class Reading { Shown, Read };
    QString selectFrom(const QString& columns, Reading reading = Reading::Shown) const;
    QString orderBy(TitleOrder titles) const;
    // How the selection's titles are ordered when it is opened on `connection`.
    TitleOrder titleOrder(const Connection& connection) const;
    Result<QVariant> firstValue(const QString& sql, Recordset& work,
                                const Connection& connection) const;

    QString m_caption;
    QString m_source = QStringLiteral("dvd");
    BoundSql m_condition;
    std::vector<SortKey> m_order;
};

// The dialect's expression a sort key orders by: "len(libid), libid" for the library ID,
// so that "9" comes before "10"; "purch desc" for the newest purchase first.
QString OrderExpression(SortKey key, TitleOrder titles = TitleOrder::Plain);

// Whether the open catalogue keeps title keys (one from before them, opened read-only, does
// not).
bool KeepsTitleKeys(const Connection& connection);

// The condition "the title starts with `text`", matched letter for letter in any case: the
// text is bound, its '%', '_' and the escape character '!' standing for themselves. When
// keyed, it is also a range of the title key's index, so that the titles are found without
// reading the others.
BoundSql TitleStartsWith(const QString& text, bool keyed);
