#pragma once

#include <QChar>
#include <QString>

// Doubles every single quote, for use inside an SQL text literal.
QString SqlQuote(const QString& text);

// Texts the user types that a LIKE pattern must match letter for letter. The program's
// patterns mark the characters that would otherwise be wildcards with one escape
// character, named after the pattern with ESCAPE.

inline constexpr QChar kLikeEscape = u'!';

// The text with '%', '_' and the escape character each preceded by the escape character.
// Quotes are left alone: the pattern built from it is bound to its statement.
QString LikeLiteral(const QString& text);

// " ESCAPE '!'", to follow a pattern made with LikeLiteral.
QString LikeEscapeClause();
