#include "mainwin/keys/typeahead.h"

#include "store/recordset.h"
#include "store/sqltext.h"

#include <chrono>

TypeAhead::Clock TypeAhead::SteadyClock() {
    return [] {
        using namespace std::chrono;
        return static_cast<qint64>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
}

TypeAhead::TypeAhead(Clock clock) : m_clock(std::move(clock)), m_time(m_clock()) {}

QString TypeAhead::add(QChar character) {
    const qint64 now = m_clock();
    if (now - m_time < kWindowMs)
        m_text += character;
    else
        m_text = QString(character);
    m_time = now;
    return m_text;
}

BoundSql TypeAheadCriterion(const QString& text) {
    return {QStringLiteral("title LIKE ?") + LikeEscapeClause(),
            {LikeLiteral(text) + QLatin1Char('%')}};
}

Result<bool> TypeAheadFind(Recordset& selection, const QString& text, MainView view) {
    const QVariant current = selection.Value(0);
    const BoundSql criterion = TypeAheadCriterion(text);
    if (Status s = selection.Find(criterion.sql, criterion.params); !s) return s.error();
    if (!selection.IsEOF()) return true;
    if (current.isNull()) return false;
    bool isNumber = false;
    qint64 id = current.toLongLong(&isNumber);
    if (!isNumber) return false;
    if (view == MainView::Thumbnail) id -= 10;
    if (Status s = selection.Find(QStringLiteral("id=") + QString::number(id)); !s)
        return s.error();
    return false;
}
