/*
 * Rewrites one statement of the dialect into the engine's SQL by tokenizing it and walking the
 * tokens once, copying most and replacing dates, parameter marks, "&", len(, DELETE *, ALTER …
 * DROP CONSTRAINT, SELECT TOP and SELECT *. Each "(" raises a nesting depth; a TOP is held per
 * depth in pendingLimit and written as LIMIT when that depth's ")" closes, or after the rendered
 * text for the outermost query. With a schema, columns kept apart are rewritten on the finished
 * tokens before rendering. ParseSimpleSelect reads translated text back into select items, table,
 * alias and tail, and shares singleTableFrom with the SELECT * expansion.
 */
#include "store/dialect.h"

#include "store/apartcolumns.h"
#include "store/sqltokens.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

// Every error raised here carries the same syntax error number; only the message differs.
Error syntaxError(const QString& what) {
    return Error{kSyntaxErrorNumber, what};
}

const QString kTopAndLimit = QStringLiteral("TOP and LIMIT cannot be used in the same query.");
const QString kTopInCombinedQuery =
    QStringLiteral("TOP cannot be used in a query that combines several SELECT statements.");

// After "FROM": the single table's name token, its alias token (or npos) and the index of
// the first token after them; nothing when the FROM names more than one table.
struct FromClause {
    size_t table = 0;
    size_t alias = std::string::npos;
    size_t rest = 0;
};

// AS is optional, and an alias must be a name that is neither a clause word nor a join word. The
// FROM counts as single-table only when end of text, ")" or a clause word follows: "FROM dvd d
// WHERE x" gives table dvd, alias d and rest at WHERE, while "FROM a, b" or "FROM a JOIN b" gives
// nothing.
std::optional<FromClause> singleTableFrom(const Tokens& tokens, size_t fromIndex) {
    FromClause clause;
    clause.table = SkipSpace(tokens, fromIndex + 1);
    if (clause.table >= tokens.size() || !IsName(tokens[clause.table])) return std::nullopt;
    size_t next = SkipSpace(tokens, clause.table + 1);
    if (next < tokens.size() && tokens[next].isWord(QLatin1StringView("AS")))
        next = SkipSpace(tokens, next + 1);
    if (next < tokens.size() && IsName(tokens[next]) && !IsClauseWord(tokens[next]) &&
        !IsJoinWord(tokens[next])) {
        clause.alias = next;
        next = SkipSpace(tokens, next + 1);
    }
    clause.rest = next;
    if (next >= tokens.size()) return clause;
    const Token& t = tokens[next];
    if (t.isSymbol(QLatin1StringView(")")) || IsClauseWord(t)) return clause;
    return std::nullopt;
}

// Sets ok to false when the token's text is not a dialect date; otherwise returns the quoted ISO
// form, so "10/15/2003" becomes '2003-10-15'.
QString dateLiteral(const Token& token, bool& ok) {
    const std::optional<QDate> date = ParseDialectDate(token.text);
    ok = date.has_value();
    if (!ok) return {};
    return QLatin1Char('\'') + date->toString(Qt::ISODate) + QLatin1Char('\'');
}

}  // namespace

std::optional<QDate> ParseDialectDate(const QString& text) {
    const QString t = text.trimmed();
    // Year first: exactly the ten characters of the form, nothing after them.
    QDate date = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (date.isValid()) return date;
    // Otherwise month/day/year: exactly three parts, each an integer, and a year of at most four
    // characters.
    const QStringList parts = t.split(QLatin1Char('/'));
    if (parts.size() != 3) return std::nullopt;
    bool okMonth = false, okDay = false, okYear = false;
    const int month = parts[0].toInt(&okMonth);
    const int day = parts[1].toInt(&okDay);
    int year = parts[2].toInt(&okYear);
    if (!okMonth || !okDay || !okYear || parts[2].size() > 4) return std::nullopt;
    // A year of one or two characters gets its century: "03" becomes 2003 and "45" becomes 1945;
    // "0045" stays year 45. QDate then refuses impossible days such as 2/30.
    if (parts[2].size() <= 2) year += year < 30 ? 2000 : 1900;
    date = QDate(year, month, day);
    if (!date.isValid()) return std::nullopt;
    return date;
}

Result<QString> TranslateStatement(const QString& sql, const SchemaLookup* schema) {
    Result<Tokens> tokenized = Tokenize(sql);
    if (!tokenized) return tokenized.error();
    Tokens tokens = std::move(tokenized).value();

    // One statement only: a ';' may close it, nothing may follow.
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].isSymbol(QLatin1StringView(";"))) continue;
        if (SkipSpace(tokens, i + 1) != tokens.size())
            return syntaxError(QStringLiteral("Characters found after end of SQL statement."));
        tokens.resize(i);
        break;
    }

    Tokens out;
    out.reserve(tokens.size() + 8);
    std::map<int, QString> pendingLimit;  // nesting depth → the TOP of that SELECT
    std::set<int> combined;               // depths where a UNION, EXCEPT or INTERSECT stood
    int depth = 0;
    int lastMark = 0;  // the number of the last parameter mark
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        // A mark followed by a number token keeps that number and raises lastMark to it; a bare
        // mark gets lastMark + 1. So "?, ?5, ?" becomes ?1, ?5, ?6.
        if (t.isSymbol(QLatin1StringView("?"))) {
            out.push_back(t);
            if (i + 1 < tokens.size() && tokens[i + 1].kind == TokenKind::Number) {
                // A mark written with its number keeps it.
                bool ok = false;
                const int number = tokens[++i].text.toInt(&ok);
                if (ok) lastMark = std::max(lastMark, number);
                out.push_back(tokens[i]);
            } else {
                out.push_back({TokenKind::Number, QString::number(++lastMark)});
            }
        } else if (t.kind == TokenKind::Date) {
            bool ok = false;
            const QString literal = dateLiteral(t, ok);
            if (!ok)
                return syntaxError(
                    QStringLiteral("Syntax error in date in query expression '#%1#'.").arg(t.text));
            out.push_back({TokenKind::String, literal});
        } else if (t.isSymbol(QLatin1StringView("&"))) {
            out.push_back({TokenKind::Symbol, QStringLiteral("||")});
        } else if (t.isSymbol(QLatin1StringView("("))) {
            ++depth;
            out.push_back(t);
        } else if (t.isSymbol(QLatin1StringView(")"))) {
            // At ")" the depth's combined marker is cleared, and a TOP held for the subquery
            // closing here is written as " LIMIT n" inside the parenthesis, before the depth
            // drops.
            combined.erase(depth);
            if (auto it = pendingLimit.find(depth); it != pendingLimit.end()) {
                out.push_back({TokenKind::Space, QStringLiteral(" ")});
                out.push_back({TokenKind::Word, QStringLiteral("LIMIT")});
                out.push_back({TokenKind::Space, QStringLiteral(" ")});
                out.push_back({TokenKind::Number, it->second});
                pendingLimit.erase(it);
            }
            --depth;
            out.push_back(t);
        } else if (t.isWord(QLatin1StringView("LIMIT"))) {
            // TOP becomes a LIMIT, and a query has only one.
            if (pendingLimit.count(depth)) return syntaxError(kTopAndLimit);
            out.push_back(t);
        } else if (t.isWord(QLatin1StringView("UNION")) || t.isWord(QLatin1StringView("EXCEPT")) ||
                   t.isWord(QLatin1StringView("INTERSECT"))) {
            // The LIMIT would cut the combined rows, where TOP cuts those of its own SELECT.
            if (pendingLimit.count(depth)) return syntaxError(kTopInCombinedQuery);
            combined.insert(depth);
            out.push_back(t);
        } else if (t.isWord(QLatin1StringView("len"))) {
            const size_t next = SkipSpace(tokens, i + 1);
            const bool call = next < tokens.size() && tokens[next].isSymbol(QLatin1StringView("("));
            out.push_back(call ? Token{TokenKind::Word, QStringLiteral("length")} : t);
        } else if (t.isWord(QLatin1StringView("DELETE"))) {
            out.push_back(t);
            const size_t star = SkipSpace(tokens, i + 1);
            if (star < tokens.size() && tokens[star].isSymbol(QLatin1StringView("*"))) i = star;
        } else if (t.isWord(QLatin1StringView("ALTER"))) {
            // ALTER TABLE t DROP CONSTRAINT c: the engine keeps such constraints as indexes.
            size_t k = i;
            std::vector<size_t> at;
            // The loop stops early when k runs past the end, leaving fewer than five positions,
            // which the check below then refuses.
            for (int n = 0; n < 5 && k < tokens.size(); ++n) {
                k = SkipSpace(tokens, k + 1);
                at.push_back(k);
            }
            if (at.size() == 5 && at[4] < tokens.size() &&
                tokens[at[0]].isWord(QLatin1StringView("TABLE")) &&
                tokens[at[2]].isWord(QLatin1StringView("DROP")) &&
                tokens[at[3]].isWord(QLatin1StringView("CONSTRAINT")) && IsName(tokens[at[4]])) {
                out.push_back({TokenKind::Word, QStringLiteral("DROP INDEX")});
                out.push_back({TokenKind::Space, QStringLiteral(" ")});
                out.push_back({TokenKind::QuotedName, tokens[at[4]].text});
                i = at[4];
            } else {
                out.push_back(t);
            }
        } else if (t.isWord(QLatin1StringView("SELECT"))) {
            // The spaces after SELECT and after DISTINCT or ALL are not copied; a single space
            // token stands in their place.
            out.push_back(t);
            size_t k = SkipSpace(tokens, i + 1);
            // Copy DISTINCT / ALL as they stand.
            if (k < tokens.size() && (tokens[k].isWord(QLatin1StringView("DISTINCT")) ||
                                      tokens[k].isWord(QLatin1StringView("ALL")))) {
                out.push_back({TokenKind::Space, QStringLiteral(" ")});
                out.push_back(tokens[k]);
                k = SkipSpace(tokens, k + 1);
            }
            // The count must be a number token without a '.'. Its text is held for this depth, and
            // k moves past it so the select list starts after the TOP clause.
            if (k < tokens.size() && tokens[k].isWord(QLatin1StringView("TOP"))) {
                const size_t count = SkipSpace(tokens, k + 1);
                if (count >= tokens.size() || tokens[count].kind != TokenKind::Number ||
                    tokens[count].text.contains(QLatin1Char('.')))
                    return syntaxError(QStringLiteral(
                        "The SELECT statement includes a reserved word or an argument name that is "
                        "misspelled or missing, or the punctuation is incorrect."));
                const size_t after = SkipSpace(tokens, count + 1);
                if (after < tokens.size() && tokens[after].isWord(QLatin1StringView("PERCENT")))
                    return syntaxError(QStringLiteral("TOP n PERCENT is not supported."));
                // A UNION, EXCEPT or INTERSECT seen earlier at this depth makes this SELECT part
                // of a combined query.
                if (combined.count(depth)) return syntaxError(kTopInCombinedQuery);
                pendingLimit[depth] = tokens[count].text;
                k = after;
            }
            out.push_back({TokenKind::Space, QStringLiteral(" ")});
            // "*" is expanded only when there is a schema, a FROM with a single table, and columns
            // for it from starColumns. Names that QuoteName leaves unchanged go out as words and
            // the others as quoted names, separated by ", "; k then steps past the "*".
            if (k < tokens.size() && tokens[k].isSymbol(QLatin1StringView("*")) && schema) {
                const size_t from = FindFrom(tokens, k + 1);
                if (from < tokens.size()) {
                    if (auto clause = singleTableFrom(tokens, from)) {
                        if (auto columns = schema->starColumns(tokens[clause->table].text)) {
                            for (qsizetype c = 0; c < columns->size(); ++c) {
                                if (c > 0) {
                                    out.push_back({TokenKind::Symbol, QStringLiteral(",")});
                                    out.push_back({TokenKind::Space, QStringLiteral(" ")});
                                }
                                const QString& name = columns->at(c);
                                out.push_back({QuoteName(name) == name ? TokenKind::Word
                                                                       : TokenKind::QuotedName,
                                               name});
                            }
                            k = k + 1;
                        }
                    }
                }
            }
            // Setting i to k - 1 lets the loop's ++i land on k, so the TOP clause, any expanded
            // "*" and the spaces before k are not copied again.
            i = k - 1;  // the loop goes on with the select list
        } else {
            out.push_back(t);
        }
    }
    // Columns kept apart are rewritten on the already translated tokens, so that step sees "||",
    // length and expanded select lists.
    if (schema)
        if (Status s = RewriteApartColumns(out, *schema); !s) return s.error();
    QString text = Render(out).trimmed();
    // The outermost query has no ")" to close it, so its TOP is appended to the trimmed text:
    // "SELECT TOP 5 a FROM t" becomes "SELECT a FROM t LIMIT 5".
    if (auto it = pendingLimit.find(0); it != pendingLimit.end())
        text += QStringLiteral(" LIMIT ") + it->second;
    return text;
}

// Anything it cannot read, including text that does not tokenize, gives nothing rather than an
// error.
std::optional<SimpleSelect> ParseSimpleSelect(const QString& translatedSql) {
    Result<Tokens> tokenized = Tokenize(translatedSql);
    if (!tokenized) return std::nullopt;
    const Tokens& tokens = *tokenized;
    size_t i = SkipSpace(tokens, 0);
    if (i >= tokens.size() || !tokens[i].isWord(QLatin1StringView("SELECT"))) return std::nullopt;
    const size_t listStart = SkipSpace(tokens, i + 1);
    if (listStart < tokens.size() && tokens[listStart].isWord(QLatin1StringView("DISTINCT")))
        return std::nullopt;
    const size_t from = FindFrom(tokens, listStart);
    if (from >= tokens.size()) return std::nullopt;
    const std::optional<FromClause> clause = singleTableFrom(tokens, from);
    if (!clause) return std::nullopt;

    static const QLatin1StringView aggregates[] = {
        QLatin1StringView("COUNT"),       QLatin1StringView("SUM"), QLatin1StringView("AVG"),
        QLatin1StringView("MIN"),         QLatin1StringView("MAX"), QLatin1StringView("TOTAL"),
        QLatin1StringView("GROUP_CONCAT")};
    SimpleSelect select;
    Tokens item;
    int depth = 0;
    // Splits the select list at commas outside parentheses, so "a, f(b, c)" gives "a" and "f(b,
    // c)". An aggregate word anywhere in the list refuses the whole SELECT.
    for (size_t k = listStart; k < from; ++k) {
        const Token& t = tokens[k];
        if (t.isSymbol(QLatin1StringView("("))) ++depth;
        if (t.isSymbol(QLatin1StringView(")"))) --depth;
        for (const auto& a : aggregates)
            if (t.isWord(a)) return std::nullopt;
        if (depth == 0 && t.isSymbol(QLatin1StringView(","))) {
            select.items << Render(item).trimmed();
            item.clear();
        } else {
            item.push_back(t);
        }
    }
    select.items << Render(item).trimmed();
    // Grouping or a combining word anywhere after the table refuses, even inside a subquery of the
    // WHERE.
    for (size_t k = clause->rest; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.isWord(QLatin1StringView("GROUP")) || t.isWord(QLatin1StringView("HAVING")) ||
            t.isWord(QLatin1StringView("UNION")) || t.isWord(QLatin1StringView("EXCEPT")) ||
            t.isWord(QLatin1StringView("INTERSECT")))
            return std::nullopt;
    }
    select.table = tokens[clause->table].text;
    if (clause->alias != std::string::npos) select.alias = tokens[clause->alias].text;
    // The tail is rendered untrimmed from the first token after the table or alias, with its space
    // kept.
    select.tail =
        Render(Tokens(tokens.begin() + static_cast<std::ptrdiff_t>(clause->rest), tokens.end()));
    return select;
}
