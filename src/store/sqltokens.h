#pragma once

#include "shell/result.h"

#include <QString>
#include <QStringList>

#include <vector>

// The statements the program writes are in the desktop-database dialect (dates between
// '#' signs, TOP n, len(), names in brackets, '&' joining texts). The tokenizer reads that
// dialect and also the engine's own output, so translated text can be read again.

enum class TokenKind {
    Space,
    Word,  // a keyword or a plain name
    Number,
    String,      // text: the literal as written for the engine, quotes included (a NUL
                 // character is kept here; Render writes it as char(0))
    QuotedName,  // [name] or `name`: text holds the bare name
    Date,        // #...#: text holds what stood between the signs
    Symbol,      // operators and punctuation, one token each
};

struct Token {
    TokenKind kind;
    QString text;

    bool isWord(QLatin1StringView word) const {
        return kind == TokenKind::Word && text.compare(word, Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(QLatin1StringView symbol) const {
        return kind == TokenKind::Symbol && text == symbol;
    }
};

using Tokens = std::vector<Token>;

// Splits a statement into tokens. Fails on an unterminated text, date or name, and on a
// NUL character anywhere but in a text.
Result<Tokens> Tokenize(const QString& sql);

// Writes tokens back as engine text. Adjacent symbols that the engine would read as
// a comment ("--", "/*") are kept apart.
QString Render(const Tokens& tokens);

// Index of the next token at or after `from` that is not white space, or tokens.size().
size_t SkipSpace(const Tokens& tokens, size_t from);

// A name: a plain word or a bracketed name.
bool IsName(const Token& t);
// A word that starts a clause after FROM (WHERE, ORDER, GROUP, HAVING, UNION, LIMIT, …).
bool IsClauseWord(const Token& t);
// A word of a join (JOIN, INNER, LEFT, RIGHT, CROSS, NATURAL, FULL, OUTER, ON).
bool IsJoinWord(const Token& t);
// Index of the FROM that belongs to the select list starting at `from` (same nesting
// level), or tokens.size().
size_t FindFrom(const Tokens& tokens, size_t from);

// The engine's quoting of a name when it needs it: [name], or `name` (back quotes inside
// doubled) when the name holds a "]".
QString QuoteName(const QString& name);

// Error number the engine reports for statements it cannot read.
inline constexpr int kSyntaxErrorNumber = -2147217900;
