#pragma once

#include "shell/result.h"

#include <QChar>
#include <QString>

#include <functional>

class Connection;
class Recordset;
class Selection;

// How the main window shows its selection: one disc, or a page of thumbnails.
enum class MainView { Normal, Thumbnail };

// The title search typed straight into the main window: keys that follow each other
// within 2.592 seconds (0.00003 of a day) make one search text; a longer pause starts a
// new one.
class TypeAhead {
public:
    // Milliseconds on a clock that never goes back; tests set their own.
    using Clock = std::function<qint64()>;
    static Clock SteadyClock();
    static constexpr qint64 kWindowMs = 2592;

    // The time of the last key starts as the time of creation.
    explicit TypeAhead(Clock clock = SteadyClock());

    // Adds a typed character and returns the text to search for.
    QString add(QChar character);
    QString text() const { return m_text; }

private:
    Clock m_clock;
    QString m_text;
    qint64 m_time = 0;
};

// Moves `rows`, opened on `selection`, to the first disc (in selection order) whose title
// starts with `text`. When none does, it goes back: in the normal view to the disc that was
// current; in the thumbnail view to the disc whose id is the current one's less 10. With no
// current disc to go back to it stays past the end. True when a title matched.
Result<bool> TypeAheadFind(Recordset& rows, const Selection& selection,
                           const Connection& connection, const QString& text, MainView view);
