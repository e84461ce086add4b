/*
 * Rewrites a tokenized SQL statement in place so that columns kept in a table of their own are
 * read through a correlated look-up, and refuses statements that would write them. Rewriter works
 * in stages over shared per-token state. Parenthesis depths come first, then the statement's head
 * (refusing writes), then one Scope for each SELECT with its tables and select list. After that,
 * every remaining name is resolved to a table and queued as an edit, changed select-list items get
 * names, and all edits are spliced in from the back. m_notReference marks table names and aliases
 * so that no stage takes them for columns.
 */
#include "store/apartcolumns.h"

#include "store/dialect.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace {

// Marks an absent index, such as previous() before the first token or the select-list bounds of
// UPDATE and DELETE scopes. It is the largest size_t, so `listBegin <= i` never holds for those
// scopes.
constexpr size_t kNone = static_cast<size_t>(-1);

Error refusedWrite(const QString& column, const QString& table) {
    return {kSyntaxErrorNumber,
            QStringLiteral("The column '%1' of table '%2' cannot be written by a statement; "
                           "it is written through a result set, with its record.")
                .arg(column, table)};
}

// ON starts a join's condition and OUTER only continues a join begun by an earlier word, so
// neither counts as the start of a new table.
bool startsJoin(const Token& t) {
    return IsJoinWord(t) && !t.isWord(QLatin1StringView("ON")) &&
           !t.isWord(QLatin1StringView("OUTER"));
}

// Words that may follow a table's name without being its alias.
bool endsTableName(const Token& t) {
    // Besides these words, any clause or join word also ends the name, so in "FROM dvd WHERE …"
    // WHERE is never taken as dvd's alias.
    static const QLatin1StringView words[] = {
        QLatin1StringView("SET"),    QLatin1StringView("USING"),  QLatin1StringView("INDEXED"),
        QLatin1StringView("NOT"),    QLatin1StringView("VALUES"), QLatin1StringView("DEFAULT"),
        QLatin1StringView("SELECT"), QLatin1StringView("WINDOW"), QLatin1StringView("RETURNING"),
        QLatin1StringView("FROM")};
    for (const auto& w : words)
        if (t.isWord(w)) return true;
    return IsClauseWord(t) || IsJoinWord(t);
}

// Words after which a name in a select list is an operand, not the item's alias.
bool takesOperand(const Token& t) {
    // In "SELECT a LIKE cover", cover follows LIKE, so isImplicitAlias leaves it a column
    // reference instead of the item's alias.
    static const QLatin1StringView words[] = {
        QLatin1StringView("IS"),   QLatin1StringView("NOT"),      QLatin1StringView("AND"),
        QLatin1StringView("OR"),   QLatin1StringView("LIKE"),     QLatin1StringView("GLOB"),
        QLatin1StringView("IN"),   QLatin1StringView("BETWEEN"),  QLatin1StringView("ESCAPE"),
        QLatin1StringView("CASE"), QLatin1StringView("WHEN"),     QLatin1StringView("THEN"),
        QLatin1StringView("ELSE"), QLatin1StringView("DISTINCT"), QLatin1StringView("ALL")};
    for (const auto& w : words)
        if (t.isWord(w)) return true;
    return false;
}

struct TableRef {
    QString name;       // empty for a subquery in FROM
    QString qualifier;  // its alias, else its name
};

// A SELECT, or a whole UPDATE or DELETE: the tokens it spans, its nesting level, the
// tables its names are resolved against and its select list.
struct Scope {
    // Half-open token range [begin, end) that scopesAround tests a token against.
    size_t begin = 0;
    size_t end = 0;
    int level = 0;
    std::vector<TableRef> tables;
    // Half-open range of the select list, without DISTINCT or ALL.
    size_t listBegin = kNone;
    size_t listEnd = kNone;
};

class Rewriter {
public:
    // m_level and m_notReference are indexed by token position, so they stay valid only until
    // applyEdits changes the token count, which is the last step.
    Rewriter(Tokens& tokens, const SchemaLookup& schema)
        : m_tokens(tokens),
          m_schema(schema),
          m_level(tokens.size(), 0),
          m_notReference(tokens.size(), false) {}

    // Statements that do not start with SELECT, UPDATE, DELETE, INSERT or REPLACE, and token lists
    // holding only space, come back successful and untouched.
    Status run() {
        const size_t first = SkipSpace(m_tokens, 0);
        if (first >= m_tokens.size()) return {};
        const bool select = wordAt(first, "SELECT");
        const bool update = wordAt(first, "UPDATE");
        const bool remove = wordAt(first, "DELETE");
        const bool insert = wordAt(first, "INSERT") || wordAt(first, "REPLACE");
        if (!select && !update && !remove && !insert) return {};
        computeLevels();
        // UPDATE and INSERT can refuse the statement here, before any edit is queued, so a refused
        // statement leaves the tokens as they were.
        if (update)
            if (Status s = readUpdate(first); !s) return s;
        if (remove) readDelete(first);
        if (insert)
            if (Status s = checkInsert(first); !s) return s;
        // Runs for every statement kind, so subqueries inside an UPDATE, DELETE or INSERT get
        // scopes of their own.
        readSelects();
        if (!touchesApartColumns()) return {};
        findReferences();
        nameChangedItems();
        return applyEdits();
    }

private:
    struct Edit {
        size_t begin;
        size_t end;  // == begin for an insertion
        QString text;
    };

    bool wordAt(size_t i, const char* word) const {
        return i < m_tokens.size() && m_tokens[i].isWord(QLatin1StringView(word));
    }
    bool symbolAt(size_t i, const char* symbol) const {
        return i < m_tokens.size() && m_tokens[i].isSymbol(QLatin1StringView(symbol));
    }
    bool nameAt(size_t i) const { return i < m_tokens.size() && IsName(m_tokens[i]); }
    size_t next(size_t i) const { return SkipSpace(m_tokens, i + 1); }
    // Steps back over space tokens and returns kNone when nothing but space precedes i.
    size_t previous(size_t i) const {
        while (i > 0) {
            --i;
            if (m_tokens[i].kind != TokenKind::Space) return i;
        }
        return kNone;
    }

    // A "(" gets the depth outside it and its ")" the same, while the tokens between are one
    // deeper, so "(b)" gets 0, 1, 0. closing() relies on a matched pair sharing a level. A stray
    // ")" is clamped at 0.
    void computeLevels() {
        int level = 0;
        for (size_t i = 0; i < m_tokens.size(); ++i) {
            if (m_tokens[i].isSymbol(QLatin1StringView("("))) {
                m_level[i] = level++;
            } else if (m_tokens[i].isSymbol(QLatin1StringView(")"))) {
                level = std::max(0, level - 1);
                m_level[i] = level;
            } else {
                m_level[i] = level;
            }
        }
    }

    // The ")" that closes the "(" at `open`, or the end.
    size_t closing(size_t open) const {
        // With no matching ")", the token count is returned, so callers' loops up to it cover the
        // rest of the statement.
        for (size_t i = open + 1; i < m_tokens.size(); ++i)
            if (m_level[i] == m_level[open] && symbolAt(i, ")")) return i;
        return m_tokens.size();
    }

    // Reads "name" or "schema.name" at `at` (marking it as no column); returns the index
    // after it, or `at` when there is no name.
    size_t readTableName(size_t at, TableRef& ref) {
        if (!nameAt(at) || endsTableName(m_tokens[at])) return at;
        // A table name is marked as no reference, so findReferences never resolves it as a column.
        m_notReference[at] = true;
        size_t after = next(at);
        // For "main.dvd" both parts are marked, and ref.name becomes the part after the dot, dvd.
        if (symbolAt(after, ".") && nameAt(next(after))) {  // schema.table
            at = next(after);
            m_notReference[at] = true;
            after = next(at);
        }
        ref.name = ref.qualifier = m_tokens[at].text;
        return after;
    }

    // Reads "[AS] alias" at `at`; returns the index after it.
    size_t readAlias(size_t at, TableRef& ref) {
        size_t alias = at;
        if (wordAt(at, "AS")) alias = next(at);
        // When AS is followed by no usable name, `at` (the AS itself) is returned unchanged.
        if (!nameAt(alias) || endsTableName(m_tokens[alias])) return at;
        m_notReference[alias] = true;
        // The alias replaces the name as qualifier, so after "dvd AS d" only "d." matches this
        // table in resolve().
        ref.qualifier = m_tokens[alias].text;
        return next(alias);
    }

    bool hasApartColumns(const QString& table) const {
        // A table the schema gives no star columns for counts as having none.
        const std::optional<QStringList> columns = m_schema.starColumns(table);
        if (!columns) return false;
        for (const QString& column : *columns)
            if (!m_schema.columnPlace(table, column).apartIn.isEmpty()) return true;
        return false;
    }

    Status refuseApart(size_t at, const QString& table) {
        // The target is marked whether or not it is refused, so an assigned column is never
        // rewritten into a look-up.
        m_notReference[at] = true;
        const ColumnPlace place = m_schema.columnPlace(table, m_tokens[at].text);
        if (!place.apartIn.isEmpty()) return refusedWrite(place.name, table);
        return {};
    }

    Status readUpdate(size_t first) {
        size_t k = next(first);
        // "UPDATE OR REPLACE dvd" skips OR and the word after it.
        if (wordAt(k, "OR")) k = next(next(k));
        // The scope spans the whole statement at level 0, so names in SET values and WHERE resolve
        // against the updated table.
        Scope scope{first, m_tokens.size(), 0, {}, kNone, kNone};
        TableRef ref;
        k = readTableName(k, ref);
        if (ref.name.isEmpty()) return {};
        k = readAlias(k, ref);
        scope.tables.push_back(ref);
        m_scopes.push_back(scope);
        if (!wordAt(k, "SET")) return {};
        // The assigned columns: the first name of each assignment, or a (list) of them.
        bool expectTarget = true;
        // Only commas at level 0 begin a new assignment, so the comma in "coalesce(a, b)" does
        // not. After an assignment's first name, tokens are skipped until such a comma. "SET (a,
        // cover) = …" checks both names.
        for (k = next(k); k < m_tokens.size(); k = next(k)) {
            if (m_level[k] == 0 &&
                (wordAt(k, "WHERE") || wordAt(k, "FROM") || wordAt(k, "RETURNING")))
                break;
            if (m_level[k] == 0 && symbolAt(k, ",")) {
                expectTarget = true;
                continue;
            }
            if (!expectTarget) continue;
            expectTarget = false;
            if (symbolAt(k, "(")) {
                const size_t close = closing(k);
                for (size_t j = k + 1; j < close; ++j)
                    if (nameAt(j))
                        if (Status s = refuseApart(j, ref.name); !s) return s;
                // Jumps to the ")", and next() then continues after the list.
                k = close;
            } else if (nameAt(k)) {
                if (Status s = refuseApart(k, ref.name); !s) return s;
            }
        }
        return {};
    }

    // DELETE has nothing to refuse. It only supplies the table that the names in its WHERE resolve
    // against. The target gets no scope when no table name follows.
    void readDelete(size_t first) {
        size_t k = next(first);
        if (wordAt(k, "FROM")) k = next(k);
        Scope scope{first, m_tokens.size(), 0, {}, kNone, kNone};
        TableRef ref;
        readTableName(k, ref);
        if (ref.name.isEmpty()) return;
        scope.tables.push_back(ref);
        m_scopes.push_back(scope);
    }

    Status checkInsert(size_t first) {
        size_t k = next(first);
        if (wordAt(k, "OR")) k = next(next(k));
        if (wordAt(k, "INTO")) k = next(k);
        TableRef ref;
        k = readTableName(k, ref);
        if (ref.name.isEmpty()) return {};
        // "INSERT INTO dvd AS d" marks the alias so it is not resolved as a column.
        if (wordAt(k, "AS")) {
            m_notReference[next(k)] = true;
            k = next(next(k));
        }
        if (symbolAt(k, "(")) {
            const size_t close = closing(k);
            for (size_t j = k + 1; j < close; ++j)
                if (nameAt(j))
                    if (Status s = refuseApart(j, ref.name); !s) return s;
        } else if (!wordAt(k, "DEFAULT") && hasApartColumns(ref.name)) {
            // Values by position would put the kept-apart column's value in the row.
            for (const QString& column : m_schema.starColumns(ref.name).value_or(QStringList()))
                if (const ColumnPlace place = m_schema.columnPlace(ref.name, column);
                    !place.apartIn.isEmpty())
                    return refusedWrite(place.name, ref.name);
        }
        return {};
    }

    void readSelects() {
        for (size_t i = 0; i < m_tokens.size(); ++i) {
            if (!wordAt(i, "SELECT")) continue;
            Scope scope;
            scope.begin = i;
            scope.level = m_level[i];
            size_t end = i + 1;
            // The scope runs until the depth drops below the SELECT's (the ")" closing its
            // subquery) or until another SELECT appears at its level, as after UNION.
            while (end < m_tokens.size() && m_level[end] >= scope.level &&
                   !(m_level[end] == scope.level && wordAt(end, "SELECT")))
                ++end;
            scope.end = end;
            size_t k = next(i);
            if (wordAt(k, "DISTINCT") || wordAt(k, "ALL")) k = next(k);
            scope.listBegin = k;
            const size_t from = FindFrom(m_tokens, k);
            // A FROM found at or beyond the scope's end is not this SELECT's. The list then ends
            // at the first clause word at the scope's level.
            if (from < end) {
                scope.listEnd = from;
                readFrom(from, scope);
            } else {
                size_t e = k;
                while (e < end && !(m_level[e] == scope.level && IsClauseWord(m_tokens[e]))) ++e;
                scope.listEnd = e;
            }
            m_scopes.push_back(scope);
        }
    }

    // The tables after FROM: names with their aliases, separated by commas or joins; the
    // conditions of joins are left to be read as expressions.
    void readFrom(size_t from, Scope& scope) {
        // Only separators at the scope's level count, so commas inside a subquery or call do not
        // split tables.
        const auto separates = [&](size_t i) {
            return m_level[i] == scope.level &&
                   (symbolAt(i, ",") || startsJoin(m_tokens[i]) || IsClauseWord(m_tokens[i]));
        };
        size_t k = next(from);
        while (k < scope.end) {
            TableRef ref;
            if (symbolAt(k, "(")) {
                // For a subquery, the alias after its ")" becomes the qualifier while the name
                // stays empty, so resolve() gives nothing for "sub.col".
                k = readAlias(next(closing(k)), ref);  // a subquery: no table of its own
            } else {
                k = readAlias(readTableName(k, ref), ref);
            }
            if (!ref.qualifier.isEmpty()) scope.tables.push_back(ref);
            while (k < scope.end && !separates(k)) ++k;
            if (k >= scope.end || IsClauseWord(m_tokens[k])) break;
            if (symbolAt(k, ",")) k = next(k);
            // Steps over a run such as "LEFT OUTER JOIN" to reach the next table's name.
            while (k < scope.end && (m_tokens[k].kind == TokenKind::Space ||
                                     (IsJoinWord(m_tokens[k]) && !wordAt(k, "ON"))))
                ++k;
        }
    }

    bool touchesApartColumns() const {
        for (const Scope& scope : m_scopes)
            for (const TableRef& ref : scope.tables)
                if (!ref.name.isEmpty() && hasApartColumns(ref.name)) return true;
        return false;
    }

    // The scopes around token i, innermost first.
    std::vector<const Scope*> scopesAround(size_t i) const {
        std::vector<const Scope*> around;
        for (const Scope& scope : m_scopes)
            if (scope.begin <= i && i < scope.end) around.push_back(&scope);
        // An inner SELECT begins after every scope around it, so sorting by descending begin puts
        // the innermost first. An UPDATE or DELETE scope, beginning at the first token, comes
        // last.
        std::sort(around.begin(), around.end(),
                  [](const Scope* a, const Scope* b) { return a->begin > b->begin; });
        return around;
    }

    // The table a column reference belongs to, as the engine resolves it: by qualifier,
    // else the innermost scope with a table that has the column.
    std::optional<std::pair<TableRef, ColumnPlace>> resolve(size_t i,
                                                            const QString& qualifier) const {
        const QString& column = m_tokens[i].text;
        for (const Scope* scope : scopesAround(i)) {
            for (const TableRef& ref : scope->tables) {
                // A qualified name stops at the first table with that qualifier, innermost scope
                // first, whether or not the table has the column. An unqualified name stops at the
                // first table that has it, so an inner table's column hides an outer one of the
                // same name.
                if (!qualifier.isEmpty()) {
                    if (ref.qualifier.compare(qualifier, Qt::CaseInsensitive) != 0) continue;
                    if (ref.name.isEmpty()) return std::nullopt;
                    return std::make_pair(ref, m_schema.columnPlace(ref.name, column));
                }
                if (ref.name.isEmpty()) continue;
                const ColumnPlace place = m_schema.columnPlace(ref.name, column);
                if (place.exists) return std::make_pair(ref, place);
            }
        }
        return std::nullopt;
    }

    // The select list directly around token i, innermost first.
    const Scope* listAround(size_t i) const {
        const Scope* found = nullptr;
        for (const Scope& scope : m_scopes)
            if (scope.listBegin <= i && i < scope.listEnd && (!found || scope.begin > found->begin))
                found = &scope;
        return found;
    }

    // The first and last token of the select-list item around token i.
    std::pair<size_t, size_t> itemAround(const Scope& scope, size_t i) const {
        size_t begin = i;
        // Walks out to the commas at the scope's level, then trims space. In "SELECT a, f(b,
        // cover) x, c", the item around cover runs from f to x.
        while (begin > scope.listBegin &&
               !(m_level[begin - 1] == scope.level && symbolAt(begin - 1, ",")))
            --begin;
        size_t end = i;
        while (end + 1 < scope.listEnd &&
               !(m_level[end + 1] == scope.level && symbolAt(end + 1, ",")))
            ++end;
        begin = SkipSpace(m_tokens, begin);
        while (end > begin && m_tokens[end].kind == TokenKind::Space) --end;
        return {begin, end};
    }

    // A name that ends a select-list item after an expression is the item's alias.
    bool isImplicitAlias(size_t i) const {
        const Scope* scope = listAround(i);
        if (!scope) return false;
        const auto [begin, end] = itemAround(*scope, i);
        // Only the last token of an item longer than one token can be an alias. After ")" it is
        // one ("count(*) n"), after any other symbol it is not ("a + cover"), and after a word it
        // is one unless the word takes an operand.
        if (i != end || i == begin) return false;
        const Token& before = m_tokens[previous(i)];
        if (before.kind == TokenKind::Symbol) return before.text == QLatin1StringView(")");
        return !takesOperand(before);
    }

    void findReferences() {
        for (size_t i = 0; i < m_tokens.size(); ++i) {
            if (!nameAt(i) || m_notReference[i]) continue;
            const size_t after = next(i);
            // A name followed by "(" is a call, and one followed by "." is a qualifier. A name
            // after AS is an alias.
            if (symbolAt(after, "(") || symbolAt(after, ".")) continue;  // a call or qualifier
            const size_t before = previous(i);
            if (before != kNone && wordAt(before, "AS")) continue;
            QString qualifier;
            size_t begin = i;
            // The edit spans from the qualifier, so "d.cover" is replaced whole. A qualified name
            // skips the alias test.
            if (before != kNone && symbolAt(before, ".")) {
                const size_t q = previous(before);
                if (q == kNone || !nameAt(q)) continue;
                qualifier = m_tokens[q].text;
                begin = q;
            } else if (isImplicitAlias(i)) {
                continue;
            }
            const auto resolved = resolve(i, qualifier);
            if (!resolved || resolved->second.apartIn.isEmpty()) continue;
            const auto& [ref, place] = *resolved;
            m_edits.push_back(
                {begin, i + 1, ApartColumnExpression(place.name, place.apartIn, ref.qualifier)});
            // A reference outside any select list, such as one in WHERE, is rewritten without
            // being named.
            if (const Scope* scope = listAround(i)) {
                const auto [itemBegin, itemEnd] = itemAround(*scope, i);
                m_changedItems.insert({itemBegin, itemEnd});
            }
        }
    }

    // A select-list item whose text changed keeps the name it had: a plain reference its
    // column's name as written, a longer expression its text.
    void nameChangedItems() {
        for (const auto& [begin, end] : m_changedItems) {
            const size_t before = previous(end);
            // An item that already ends in "AS name" keeps its alias.
            if (before != kNone && before >= begin && wordAt(before, "AS")) continue;
            // "Plain" means "cover" or "d.cover". Its name is the last token, the column as
            // written, passed through QuoteName.
            const bool plain =
                begin == end || (symbolAt(next(begin), ".") && next(next(begin)) == end);
            QString name;
            if (plain) {
                name = QuoteName(m_tokens[end].text);
            } else {
                if (nameAt(end) && before != kNone && nameAt(before) &&
                    !takesOperand(m_tokens[before]))
                    continue;  // it may have an alias already
                // The text is that of the item before rewriting, since no edit has been applied
                // yet.
                const QString text =
                    Render(Tokens(m_tokens.begin() + static_cast<std::ptrdiff_t>(begin),
                                  m_tokens.begin() + static_cast<std::ptrdiff_t>(end + 1)));
                // Text holding "]" cannot go between brackets, so that item is left without a
                // name.
                if (text.contains(QLatin1Char(']'))) continue;
                name = QLatin1Char('[') + text + QLatin1Char(']');
            }
            // The insertion goes right after the item's last token, e.g. "cover IS NULL" gains "
            // AS [cover IS NULL]".
            m_edits.push_back({end + 1, end + 1, QStringLiteral(" AS ") + name});
        }
    }

    Status applyEdits() {
        // Edits are spliced from the last position back, so each splice never shifts an edit still
        // to come. An insertion after an item has a larger begin than the reference it follows.
        std::sort(m_edits.begin(), m_edits.end(),
                  [](const Edit& a, const Edit& b) { return a.begin > b.begin; });
        for (const Edit& edit : m_edits) {
            Result<Tokens> replacement = Tokenize(edit.text);
            if (!replacement) return replacement.error();
            const auto at = m_tokens.begin() + static_cast<std::ptrdiff_t>(edit.begin);
            // For an insertion, begin equals end, so nothing is erased.
            m_tokens.erase(at, m_tokens.begin() + static_cast<std::ptrdiff_t>(edit.end));
            m_tokens.insert(m_tokens.begin() + static_cast<std::ptrdiff_t>(edit.begin),
                            replacement->begin(), replacement->end());
        }
        return {};
    }

    Tokens& m_tokens;
    const SchemaLookup& m_schema;
    std::vector<int> m_level;
    // True for table names, aliases and assigned columns, which findReferences must pass over.
    std::vector<bool> m_notReference;
    std::vector<Scope> m_scopes;
    std::vector<Edit> m_edits;
    // A set, so an item with several references gets one name: "cover || cover" gains a single AS.
    std::set<std::pair<size_t, size_t>> m_changedItems;
};

}  // namespace

QString ApartColumnExpression(const QString& column, const QString& store,
                              const QString& qualifier) {
    // The markers take the arguments in order, with %2 used twice so the store both is searched
    // and qualifies the key. The key goes in as kApartKey without QuoteName.
    return QStringLiteral("(SELECT %1 FROM %2 WHERE %2.%4 = %3.%4)")
        .arg(QuoteName(column), QuoteName(store), QuoteName(qualifier), kApartKey);
}

Status RewriteApartColumns(Tokens& tokens, const SchemaLookup& schema) {
    // Tokens change only when no write is refused and some scope has a table with kept-apart
    // columns.
    return Rewriter(tokens, schema).run();
}
