/*
 * Gathers the title search typed into the main window and moves the open rows to the first title
 * it matches. TypeAhead joins characters that arrive within kWindowMs of the previous one, timing
 * them with its Clock; TypeAheadFind asks the selection for the first match and, failing that,
 * puts the rows back.
 */
#include "mainwin/keys/typeahead.h"

#include "mainwin/selection/selection.h"
#include "store/recordset.h"

#include <chrono>

TypeAhead::Clock TypeAhead::SteadyClock() {
    return [] {
        using namespace std::chrono;
        return static_cast<qint64>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
}

// m_clock is declared before m_time, so it is set up before m_time calls it.
TypeAhead::TypeAhead(Clock clock) : m_clock(std::move(clock)), m_time(m_clock()) {}

QString TypeAhead::add(QChar character) {
    const qint64 now = m_clock();
    // The window runs from the previous key, not the first: keys at 0, 1000 and 4000 ms give "M",
    // "MA", then a fresh "T".
    if (now - m_time < kWindowMs)
        m_text += character;
    else
        m_text = QString(character);
    m_time = now;
    return m_text;
}

Result<bool> TypeAheadFind(Recordset& rows, const Selection& selection,
                           const Connection& connection, const QString& text, MainView view) {
    const QVariant current = rows.Value(0);
    // The first title in the selection's order comes from the title key's index; the rows
    // are searched through only when the disc changed since they were opened.
    const BoundSql criterion = TitleStartsWith(text, KeepsTitleKeys(connection));
    const Result<std::optional<qint64>> first = selection.firstMatch(criterion, connection);
    if (!first) return first.error();
    if (*first) {
        if (Status s = rows.FindKey(**first); !s) return s.error();
        // When the matching id is not found among the rows, they are searched through with the
        // same criterion.
        if (!rows.IsEOF()) return true;
        if (Status s = rows.Find(criterion.sql, criterion.params); !s) return s.error();
        if (!rows.IsEOF()) return true;
    }
    if (current.isNull()) {
        if (Status s = rows.FindKey(-1); !s) return s.error();  // past the end, as it was
        return false;
    }
    bool isNumber = false;
    qint64 id = current.toLongLong(&isNumber);
    // A current id that is not a number leaves the rows where the failed search put them.
    if (!isNumber) return false;
    if (view == MainView::Thumbnail) id -= 10;
    if (Status s = rows.FindKey(id); !s) return s.error();
    return false;
}
