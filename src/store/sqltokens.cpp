/*
 * Splits statement text into tokens and turns tokens back into text for the engine. Tokenize evens
 * out the dialect's quoting: text in either quote sign becomes one single-quoted literal with its
 * inner quotes doubled, names in brackets or back quotes are kept without their delimiters, and
 * dates are kept trimmed. Render quotes those names again, breaks up literals that hold NUL
 * characters, and puts a space wherever two pieces would otherwise run into one word or start a
 * comment. SkipSpace, IsName, IsClauseWord, IsJoinWord and FindFrom let callers walk the tokens
 * between the two calls, for example to find a SELECT's own FROM.
 */
#include "store/sqltokens.h"

namespace {

// A digit cannot start a name, so "1a" reads as the number "1" followed by the word "a".
bool isNameStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}
bool isNamePart(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

Error syntaxError(const QString& what) {
    return Error{kSyntaxErrorNumber, what};
}

// Reads a literal that ends at `close`, where a doubled `close` stands for one.
// Returns the index past the closing character, or -1 when it never closes.
qsizetype readDelimited(const QString& sql, qsizetype start, QChar close, QString& inner) {
    // Scanning starts just past the opening character. Only quotes and back quotes may be doubled:
    // for ']' and '#' the first closing character ends the literal. So "[a]]" gives the name "a"
    // and leaves "]" to become a symbol, while "'it''s'" gives it's.
    qsizetype i = start + 1;
    while (i < sql.size()) {
        if (sql[i] == close) {
            if (i + 1 < sql.size() && sql[i + 1] == close && close != QLatin1Char(']') &&
                close != QLatin1Char('#')) {
                inner += close;
                i += 2;
                continue;
            }
            return i + 1;
        }
        inner += sql[i++];
    }
    // The caller drops the partly read text and reports an unclosed literal.
    return -1;
}

}  // namespace

Result<Tokens> Tokenize(const QString& sql) {
    Tokens tokens;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        // A run of white space stays as a single token, so Render gives the layout back as it was.
        if (c.isSpace()) {
            qsizetype j = i;
            while (j < n && sql[j].isSpace()) ++j;
            tokens.push_back({TokenKind::Space, sql.mid(i, j - i)});
            i = j;
        } else if (isNameStart(c)) {
            qsizetype j = i;
            while (j < n && isNamePart(sql[j])) ++j;
            tokens.push_back({TokenKind::Word, sql.mid(i, j - i)});
            i = j;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql[i + 1].isDigit())) {
            qsizetype j = i;
            while (j < n && (sql[j].isDigit() || sql[j] == QLatin1Char('.'))) ++j;
            if (j < n && (sql[j] == QLatin1Char('e') || sql[j] == QLatin1Char('E')) && j + 1 < n &&
                (sql[j + 1].isDigit() ||
                 ((sql[j + 1] == QLatin1Char('+') || sql[j + 1] == QLatin1Char('-')) && j + 2 < n &&
                  sql[j + 2].isDigit()))) {
                j += 2;
                while (j < n && sql[j].isDigit()) ++j;
            }
            tokens.push_back({TokenKind::Number, sql.mid(i, j - i)});
            i = j;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Both quote signs delimit text in the dialect; the engine gets single quotes.
            QString inner;
            const qsizetype end = readDelimited(sql, i, c, inner);
            if (end < 0)
                return syntaxError(QStringLiteral("Syntax error in string in query expression."));
            // readDelimited has already turned each doubled closing sign into one, so single
            // quotes are doubled again here: "it's" in double quotes becomes 'it''s'.
            inner.replace(QLatin1Char('\''), QStringLiteral("''"));
            tokens.push_back({TokenKind::String, QLatin1Char('\'') + inner + QLatin1Char('\'')});
            i = end;
        } else if (c == QLatin1Char('[') || c == QLatin1Char('`')) {
            QString inner;
            // A back quote may be doubled inside back quotes, so `a``b` is the name a`b. Empty
            // names such as [] are refused.
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('`');
            const qsizetype end = readDelimited(sql, i, close, inner);
            if (end < 0 || inner.isEmpty())
                return syntaxError(QStringLiteral("Invalid bracketing of name."));
            // The engine would read the name only up to the NUL.
            if (inner.contains(QChar(0)))
                return syntaxError(QStringLiteral("A name cannot contain a NUL character."));
            tokens.push_back({TokenKind::QuotedName, inner});
            i = end;
        } else if (c == QLatin1Char('#')) {
            QString inner;
            const qsizetype end = readDelimited(sql, i, QLatin1Char('#'), inner);
            if (end < 0)
                return syntaxError(QStringLiteral("Syntax error in date in query expression."));
            // The date keeps no '#' of its own; Render puts the marks back.
            tokens.push_back({TokenKind::Date, inner.trimmed()});
            i = end;
        } else if (c.isNull()) {
            return syntaxError(QStringLiteral("Invalid NUL character in query expression."));
        } else {
            // For each of these pairs, both characters form a single symbol. Any other character
            // is a symbol of its own, and i moves on by the symbol's length, one or two.
            static const QLatin1StringView pairs[] = {
                QLatin1StringView("<>"), QLatin1StringView("<="), QLatin1StringView(">="),
                QLatin1StringView("!="), QLatin1StringView("=="), QLatin1StringView("||")};
            QString symbol(c);
            for (const auto& pair : pairs) {
                // At the last character mid yields only one character, so none of the pairs can
                // match there.
                if (QStringView(sql).mid(i, 2) == pair) symbol = pair;
            }
            tokens.push_back({TokenKind::Symbol, symbol});
            i += symbol.size();
        }
    }
    return tokens;
}

namespace {

// Brackets cannot carry a closing bracket: such a name goes between back quotes, each back
// quote inside doubled, so that nothing in a name can end its quoting.
QString quotedName(const QString& name) {
    // "a]b" comes out as `a]b`, and "a`]" comes out as `a``]`.
    if (!name.contains(QLatin1Char(']'))) return QLatin1Char('[') + name + QLatin1Char(']');
    return QLatin1Char('`') + QString(name).replace(QLatin1Char('`'), QStringLiteral("``")) +
           QLatin1Char('`');
}

// A text literal ('…', quotes inside doubled) holding NUL characters, which would end the
// statement's text for the engine: the pieces around them joined with char(0).
QString textWithNuls(const QString& literal) {
    // The outer quotes are cut off before splitting. Because a NUL is never a quote, no doubled
    // quote is split apart. For example, 'a', NUL, 'b' becomes ('a' || char(0) || 'b'), and a lone
    // NUL becomes (char(0)), since empty pieces are dropped.
    const QStringList pieces = literal.mid(1, literal.size() - 2).split(QChar(0));
    QStringList parts;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) parts << QStringLiteral("char(0)");
        if (!pieces[i].isEmpty()) parts << QLatin1Char('\'') + pieces[i] + QLatin1Char('\'');
    }
    return QLatin1Char('(') + parts.join(QStringLiteral(" || ")) + QLatin1Char(')');
}

}  // namespace

// A name stays bare only when it starts with a letter or '_' and every character is an ASCII
// letter, digit, '_' or '$'. "title" stays as it is; "cover art", "año" and the empty name are
// quoted.
QString QuoteName(const QString& name) {
    bool plain = !name.isEmpty() && isNameStart(name[0]);
    for (QChar c : name) plain = plain && isNamePart(c) && c.unicode() < 0x80;
    return plain ? name : quotedName(name);
}

QString Render(const Tokens& tokens) {
    QString out;
    for (const Token& token : tokens) {
        QString text;
        switch (token.kind) {
            case TokenKind::QuotedName:
                text = quotedName(token.text);
                break;
            case TokenKind::String:
                text = token.text.contains(QChar(0)) ? textWithNuls(token.text) : token.text;
                break;
            case TokenKind::Date:
                text = QLatin1Char('#') + token.text + QLatin1Char('#');
                break;
            default:
                text = token.text;
        }
        // The check looks only at the last character written and the first one to come. So two
        // words placed side by side become "a b", and "-" followed by "-" becomes "- -" so the
        // engine does not read a comment.
        if (!out.isEmpty() && !text.isEmpty()) {
            const QChar last = out.back();
            const QChar first = text.front();
            const bool comment = (last == QLatin1Char('-') && first == QLatin1Char('-')) ||
                                 (last == QLatin1Char('/') && first == QLatin1Char('*'));
            // Two words or numbers never run together either.
            const bool merge =
                isNamePart(last) && isNamePart(first) && token.kind != TokenKind::Space;
            if (comment || merge) out += QLatin1Char(' ');
        }
        out += text;
    }
    return out;
}

// Returns the first token at or after `from` that is not white space, or tokens.size() when none
// is left.
size_t SkipSpace(const Tokens& tokens, size_t from) {
    while (from < tokens.size() && tokens[from].kind == TokenKind::Space) ++from;
    return from;
}

bool IsName(const Token& t) {
    return t.kind == TokenKind::Word || t.kind == TokenKind::QuotedName;
}

bool IsClauseWord(const Token& t) {
    static const QLatin1StringView words[] = {
        QLatin1StringView("WHERE"),  QLatin1StringView("ORDER"),    QLatin1StringView("GROUP"),
        QLatin1StringView("HAVING"), QLatin1StringView("UNION"),    QLatin1StringView("LIMIT"),
        QLatin1StringView("EXCEPT"), QLatin1StringView("INTERSECT")};
    for (const auto& w : words)
        if (t.isWord(w)) return true;
    return false;
}

bool IsJoinWord(const Token& t) {
    static const QLatin1StringView words[] = {
        QLatin1StringView("JOIN"),  QLatin1StringView("INNER"), QLatin1StringView("LEFT"),
        QLatin1StringView("RIGHT"), QLatin1StringView("CROSS"), QLatin1StringView("NATURAL"),
        QLatin1StringView("FULL"),  QLatin1StringView("OUTER"), QLatin1StringView("ON")};
    for (const auto& w : words)
        if (t.isWord(w)) return true;
    return false;
}

// Looks for FROM only at the nesting depth where the search starts, skipping anything inside
// parentheses. In "SELECT (SELECT x FROM t) FROM u" it finds the second FROM. It returns
// tokens.size() when there is none.
size_t FindFrom(const Tokens& tokens, size_t from) {
    int depth = 0;
    for (size_t i = from; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.isSymbol(QLatin1StringView("(")))
            ++depth;
        else if (t.isSymbol(QLatin1StringView(")"))) {
            // A ')' with no matching '(' after `from` closes the group the search began in, so the
            // search stops there and reports no FROM.
            if (depth == 0) return tokens.size();
            --depth;
        } else if (depth == 0 && t.isWord(QLatin1StringView("FROM")))
            return i;
    }
    return tokens.size();
}
