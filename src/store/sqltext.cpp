/*
 * Builds pieces of SQL text: literals with their quotes doubled, LIKE patterns whose wildcards are
 * escaped with kLikeEscape, and the ESCAPE clause that names it.
 */
#include "store/sqltext.h"

QString SqlQuote(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return quoted;
}

QString LikeLiteral(const QString& text) {
    QString literal;
    // Each character adds at most two, so "5%_" becomes "5!%!_".
    literal.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == kLikeEscape)
            literal += kLikeEscape;
        literal += c;
    }
    return literal;
}

QString LikeEscapeClause() {
    return QStringLiteral(" ESCAPE '") + kLikeEscape + QLatin1Char('\'');
}
