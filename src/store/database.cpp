/*
 * Database owns one sqlite3 handle opened on an existing file, with the catalogue's NOCASE, LIKE
 * and disc-index functions registered. It caches each table's columns until a statement that
 * changes tables runs. Statement owns one compiled sqlite3_stmt, binds QVariants by type and reads
 * values back by the ColumnKind taken from a column's declared type. Engine failures become Error
 * values with the numbers the error box shows.
 */
#include "store/database.h"

#include "store/discindex.h"
#include "store/sqltokens.h"
#include "store/textcompare.h"

#include <QDate>

#include <sqlite3.h>

namespace {

// Columns kept in a table of their own, so that reading or rewriting a row never walks
// through them: a disc's cover picture (about 27 KB) would otherwise make every change of
// a disc's size rewrite the picture too, and every scan of the discs read it. A catalogue
// from before the table keeps the pictures in the rows until it is upgraded.
struct ApartColumn {
    // table is compared with the lower-cased key in Database::table, so it must be written in
    // lower case; column is found case-insensitively; store is the table whose presence switches
    // the marking on.
    QLatin1StringView table;
    QLatin1StringView column;
    QLatin1StringView store;
};
constexpr ApartColumn kApartColumns[] = {
    {QLatin1StringView("dvd"), QLatin1StringView("cover"), QLatin1StringView("dvd_cover")}};

// Registered as NOCASE; the engine passes byte lengths because the texts need not end in NUL.
int compareCollation(void*, int na, const void* a, int nb, const void* b) {
    return CompareCatalogueText(std::string_view(static_cast<const char*>(a), na),
                                std::string_view(static_cast<const char*>(b), nb));
}

std::string_view textArg(sqlite3_value* v) {
    // sqlite3_value_text is called before sqlite3_value_bytes, so the length is that of the UTF-8
    // form; a null pointer gives an empty view.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return text ? std::string_view(text, sqlite3_value_bytes(v)) : std::string_view();
}

// X LIKE Y [ESCAPE Z] arrives as like(Y, X [, Z]).
void likeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    // Returning without setting a result gives the engine NULL, as SQL's LIKE does for any NULL
    // operand.
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return;  // NULL result
    }
    char32_t escape = 0;
    if (argc == 3) {
        const QString e = QString::fromUtf8(textArg(argv[2]));
        // Counted in code points, so a character outside the basic plane, two UTF-16 units, still
        // counts as one; an empty or two-character ESCAPE is an error.
        if (e.toUcs4().size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.toUcs4().front();
    }
    sqlite3_result_int(context, MatchesLikePattern(textArg(argv[0]), textArg(argv[1]), escape));
}

// The engine reads a statement's text only up to a NUL character: the rest would be lost
// without a word. Texts that hold one are bound, or written with char(0) by the translation.
Error nulInStatement() {
    return {kSyntaxErrorNumber, QStringLiteral("The statement contains a NUL character.")};
}

}  // namespace

// Extended result codes are on (see open), so the primary code is the low byte. A plain
// SQLITE_ERROR, the engine's code for bad SQL or a missing table, gets the syntax number; an
// extended I/O error gets the generic engine number.
Error EngineError(sqlite3* db) {
    if (!db) return {3704, QStringLiteral("Operation is not allowed when the object is closed.")};
    const int code = sqlite3_extended_errcode(db);
    const int primary = code & 0xFF;
    const int number = primary == SQLITE_ERROR ? kSyntaxErrorNumber : kEngineErrorNumber;
    return {number, QString::fromUtf8(sqlite3_errmsg(db))};
}

// Too few values get the fixed message; too many are counted, e.g. 2 marks and 3 values.
Error ParameterMismatch(int marks, qsizetype values) {
    constexpr int number = -2147217904;
    if (values < marks)
        return {number, QStringLiteral("No value given for one or more required parameters.")};
    return {number,
            QStringLiteral("The statement has %1 parameter marks, but %2 values were given.")
                .arg(marks)
                .arg(values)};
}

// The first matching test wins: DATETIME is Date, YESNO Boolean, BIGINT Integer, VARCHAR(50) Text,
// DOUBLE PRECISION Real, and an empty declared type, as an expression column has, Other.
ColumnKind KindOfDeclaredType(const QString& declaredType) {
    const QString t = declaredType.toUpper();
    if (t.startsWith(QLatin1StringView("DATE"))) return ColumnKind::Date;
    if (t.contains(QLatin1StringView("BOOL")) || t == QLatin1StringView("YESNO") ||
        t == QLatin1StringView("BIT"))
        return ColumnKind::Boolean;
    if (t.contains(QLatin1StringView("INT"))) return ColumnKind::Integer;
    if (t.contains(QLatin1StringView("CHAR")) || t.contains(QLatin1StringView("TEXT")) ||
        t.contains(QLatin1StringView("CLOB")))
        return ColumnKind::Text;
    if (t.contains(QLatin1StringView("BLOB"))) return ColumnKind::Blob;
    if (t.contains(QLatin1StringView("REAL")) || t.contains(QLatin1StringView("FLOA")) ||
        t.contains(QLatin1StringView("DOUB")) || t.contains(QLatin1StringView("CURRENCY")) ||
        t.contains(QLatin1StringView("MONEY")) || t.contains(QLatin1StringView("NUMERIC")) ||
        t.contains(QLatin1StringView("DECIMAL")))
        return ColumnKind::Real;
    return ColumnKind::Other;
}

QStringList TableInfo::documentedOrder() const {
    QStringList names;
    for (const ColumnInfo& c : columns) names << c.name;
    const int cover = find(QStringLiteral("cover"));
    const int out = find(QStringLiteral("out"));
    // QStringList::move shifts the columns between: stored id, title, out, cover (cover 3, out 2)
    // becomes id, title, cover, out. Nothing moves when either is absent or cover already comes
    // first.
    if (cover > out && out >= 0) names.move(cover, out);
    // The disc's title key is the program's own, never one of the disc's values.
    if (name.compare(QLatin1StringView("dvd"), Qt::CaseInsensitive) == 0)
        names.removeIf([](const QString& column) {
            return column.compare(QLatin1StringView("titlekey"), Qt::CaseInsensitive) == 0;
        });
    return names;
}

bool TableInfo::hasApartColumns() const {
    for (const ColumnInfo& c : columns)
        if (!c.apartIn.isEmpty()) return true;
    return false;
}

int TableInfo::find(const QString& column) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

// Finalises the handle it held before taking the other's. The self-check keeps it from finalising
// the handle it would then keep. Finalising a null handle does nothing.
Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_stmt = other.m_stmt;
        other.m_stmt = nullptr;
    }
    return *this;
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

int Statement::columnCount() const {
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString Statement::columnName(int i) const {
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

QString Statement::declaredType(int i) const {
    // An expression column has no declared type; the empty string this gives is read as Other by
    // KindOfDeclaredType.
    const char* type = sqlite3_column_decltype(m_stmt, i);
    return type ? QString::fromUtf8(type) : QString();
}

// Bool and the integer types bind as 64-bit integers (true as 1). A QDate binds as yyyy-MM-dd
// text, which value() reads back for Date columns. Anything else binds as the UTF-8 of its
// toString(). SQLITE_TRANSIENT makes the engine copy the bytes, since each buffer dies at the end
// of its case.
void Statement::bind(int index, const QVariant& value) {
    if (value.isNull()) {
        sqlite3_bind_null(m_stmt, index);
        return;
    }
    switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Short:
            sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            sqlite3_bind_blob64(m_stmt, index, bytes.constData(),
                                static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate: {
            const QByteArray iso = value.toDate().toString(Qt::ISODate).toUtf8();
            sqlite3_bind_text(m_stmt, index, iso.constData(), static_cast<int>(iso.size()),
                              SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray text = value.toString().toUtf8();
            sqlite3_bind_text64(m_stmt, index, text.constData(),
                                static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT,
                                SQLITE_UTF8);
        }
    }
}

// For plain '?' marks this is their count; a numbered mark such as ?3 raises it to the highest
// number.
int Statement::parameterCount() const {
    return m_stmt ? sqlite3_bind_parameter_count(m_stmt) : 0;
}

void Statement::bindParams(const SqlParams& params) {
    const int marks = parameterCount();
    for (int i = 0; i < params.size() && i < marks; ++i) bind(i + 1, params[i]);
}

// Clearing the bindings too makes every mark NULL again, so a reused statement carries no value
// from its last run.
void Statement::reset() {
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
}

Result<Step> Statement::nextRow() {
    if (!m_stmt) return Error{kEngineErrorNumber, QStringLiteral("The statement is not prepared.")};
    switch (sqlite3_step(m_stmt)) {
        case SQLITE_ROW:
            return Step::Row;
        case SQLITE_DONE:
            return Step::End;
        default:
            return EngineError(sqlite3_db_handle(m_stmt));
    }
}

bool Statement::isNull(int i) const {
    return sqlite3_column_type(m_stmt, i) == SQLITE_NULL;
}

// The kind is tried first; when the stored value does not suit it, the engine's own type decides.
// An Integer column holding the text '12' gives that text, and a Boolean holding 0.5 gives true. A
// Date whose first ten characters are no ISO date gives its text. A Text column turns a stored
// number into text.
QVariant Statement::value(int i, ColumnKind kind) const {
    const int type = sqlite3_column_type(m_stmt, i);
    if (type == SQLITE_NULL) return {};
    const auto text = [&] {
        // sqlite3_column_text is called before sqlite3_column_bytes, so the count is of the UTF-8
        // text returned.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
        return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, i));
    };
    switch (kind) {
        case ColumnKind::Integer:
            if (type == SQLITE_INTEGER)
                return QVariant::fromValue<qlonglong>(sqlite3_column_int64(m_stmt, i));
            break;
        case ColumnKind::Real:
            if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
                return sqlite3_column_double(m_stmt, i);
            break;
        case ColumnKind::Boolean:
            if (type == SQLITE_INTEGER) return sqlite3_column_int64(m_stmt, i) != 0;
            if (type == SQLITE_FLOAT) return sqlite3_column_double(m_stmt, i) != 0;  // 0.5 too
            break;
        case ColumnKind::Date:
            if (type == SQLITE_TEXT) {
                const QDate date = QDate::fromString(text().left(10), Qt::ISODate);
                if (date.isValid()) return date;
            }
            break;
        case ColumnKind::Text:
            return text();
        case ColumnKind::Blob:
        case ColumnKind::Other:
            break;
    }
    // Whatever the column holds in the engine's own terms.
    switch (type) {
        case SQLITE_INTEGER:
            return QVariant::fromValue<qlonglong>(sqlite3_column_int64(m_stmt, i));
        case SQLITE_FLOAT:
            return sqlite3_column_double(m_stmt, i);
        case SQLITE_BLOB: {
            const auto* p = static_cast<const char*>(sqlite3_column_blob(m_stmt, i));
            return QByteArray(p, sqlite3_column_bytes(m_stmt, i));
        }
        default:
            return text();
    }
}

void RegisterCatalogueText(sqlite3* db) {
    // Overriding NOCASE keeps the file readable by other tools, which fold ASCII only.
    sqlite3_create_collation(db, "NOCASE", SQLITE_UTF8, nullptr, compareCollation);
    // Both the two- and three-argument forms replace the built-in like, so LIKE with and without
    // ESCAPE use the catalogue's matching.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr);
    RegisterDiscIndexFunctions(db);
}

Database::~Database() {
    close();
}

// Without SQLITE_OPEN_CREATE a missing file fails rather than being made empty. The engine may
// hand back a handle even when opening fails, so it is closed on that path too. The constructor is
// private, hence new rather than make_shared.
Result<std::shared_ptr<Database>> Database::open(const QString& path, bool readOnly) {
    sqlite3* db = nullptr;
    const int flags =
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        Error error{kEngineErrorNumber,
                    QStringLiteral("Could not find or open the catalogue file '%1' (%2).")
                        .arg(path, QString::fromUtf8(sqlite3_errstr(rc)))};
        sqlite3_close_v2(db);
        return error;
    }
    std::shared_ptr<Database> database(new Database);
    database->m_db = db;
    database->m_path = path;
    sqlite3_extended_result_codes(db, 1);
    // A lock held by another connection is waited on for up to 2000 ms before the engine reports
    // busy.
    sqlite3_busy_timeout(db, 2000);
    RegisterCatalogueText(db);
    // Each write is committed at once and survives the process being killed: a rollback
    // journal (backup and repair rename the file, so no write-ahead log) and full syncs.
    // These fail on a file that is not a catalogue; the first query reports that.
    database
        ->exec(QStringLiteral("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; "
                              "PRAGMA cache_size=-8192"))
        .ignore();
    // Discs another program changed get their keys back at once; a file that cannot be
    // written now opens with them as they are.
    if (!readOnly) {
        RepairDiscIndexes(*database).ignore();
        KeepDiscIndexes(*database);
    }
    return database;
}

void Database::close() {
    if (m_db) sqlite3_close_v2(m_db);  // waits for statements still alive, if any
    m_db = nullptr;
    m_tables.clear();
}

Error Database::lastError() const {
    return EngineError(m_db);
}

// The engine returns the single row "ok" for a sound file and one row per finding otherwise.
// Anything but exactly that row becomes an error listing the findings, one per line.
Status Database::checkIntegrity() {
    Result<Statement> check = prepare(QStringLiteral("PRAGMA integrity_check"));
    if (!check) return check.error();
    QStringList findings;
    for (;;) {
        const Result<Step> step = check.value().nextRow();
        if (!step) return step.error();
        if (*step == Step::End) break;
        findings << check->value(0, ColumnKind::Text).toString();
    }
    if (findings == QStringList{QStringLiteral("ok")}) return {};
    return Error{kEngineErrorNumber, findings.join(QLatin1Char('\n'))};
}

// Compiles only the first statement: a tail that is more than whitespace is refused, so "SELECT 1;
// DELETE FROM dvd" is not run. Text with nothing to compile yields no handle and the
// invalid-statement error.
Result<Statement> Database::prepare(const QString& sql) {
    if (!m_db) return lastError();
    if (sql.contains(QChar(0))) return nulInStatement();
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(m_db, utf8.constData(), static_cast<int>(utf8.size()), &stmt, &tail) !=
        SQLITE_OK)
        return lastError();
    // Wrapped before the checks below, so the compiled handle is finalised on their error returns
    // too.
    Statement statement(stmt);
    if (!stmt) return Error{kSyntaxErrorNumber, QStringLiteral("Invalid SQL statement.")};
    if (tail && QByteArray(tail).trimmed().size() > 0)
        return Error{kSyntaxErrorNumber,
                     QStringLiteral("Characters found after end of SQL statement.")};
    return statement;
}

// Runs every statement of the script up to the first failure. The schema test looks at the whole
// text, so even a name like created drops the cache, which only costs a re-read.
Status Database::exec(const QString& sql) {
    if (!m_db) return lastError();
    if (sql.contains(QChar(0))) return nulInStatement();
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    // Scripts that change tables make the cached column lists stale, even when they fail
    // part-way.
    for (const auto word :
         {QLatin1StringView("ALTER"), QLatin1StringView("DROP"), QLatin1StringView("CREATE")})
        if (sql.contains(word, Qt::CaseInsensitive)) forgetSchema();
    if (rc != SQLITE_OK) return lastError();
    return {};
}

// Steps past any rows, keeps the outcome of the last step, then resets the statement for reuse.
// Only the first word of the statement's own text decides about the cache: CREATE INDEX forgets
// it, INSERT keeps it.
Status Database::run(Statement& statement) {
    int rc;
    while ((rc = sqlite3_step(statement.handle())) == SQLITE_ROW) {
    }
    Status status = rc == SQLITE_DONE ? Status() : Status(lastError());
    statement.reset();
    // Only statements that change tables make the cached column lists stale.
    const QString head = QString::fromUtf8(sqlite3_sql(statement.handle()))
                             .trimmed()
                             .section(QLatin1Char(' '), 0, 0);
    for (const auto word :
         {QLatin1StringView("ALTER"), QLatin1StringView("DROP"), QLatin1StringView("CREATE")})
        if (head.compare(word, Qt::CaseInsensitive) == 0) forgetSchema();
    return status;
}

qint64 Database::lastInsertId() const {
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

std::optional<TableInfo> Database::readTable(const QString& name) {
    Result<Statement> pragma =
        prepare(QStringLiteral("PRAGMA table_info(%1)")
                    .arg(QLatin1Char('"') +
                         QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                         QLatin1Char('"')));
    if (!pragma) return std::nullopt;
    TableInfo table;
    for (;;) {
        const Result<Step> step = pragma.value().nextRow();
        if (!step) return std::nullopt;
        if (*step == Step::End) break;
        table.columns.push_back({pragma->value(1, ColumnKind::Text).toString(),
                                 KindOfDeclaredType(pragma->value(2, ColumnKind::Text).toString()),
                                 QString()});
    }
    if (table.columns.empty()) return std::nullopt;
    table.name = name;
    return table;
}

// Keys are lower-cased, so Dvd and dvd share one entry, and a missing table is cached as an empty
// optional until forgetSchema. A column is marked apart only when kApartColumns lists it and the
// store table exists. So a catalogue without dvd_cover keeps reading the cover from the row.
const TableInfo* Database::table(const QString& name) {
    const QString key = name.toLower();
    auto it = m_tables.find(key);
    if (it != m_tables.end()) return it->has_value() ? &**it : nullptr;
    std::optional<TableInfo> info = readTable(name);
    if (info) {
        for (const ApartColumn& apart : kApartColumns) {
            const int column = info->find(apart.column);
            if (key != apart.table || column < 0) continue;
            if (readTable(apart.store))
                info->columns[static_cast<size_t>(column)].apartIn = apart.store;
        }
    }
    it = m_tables.insert(key, std::move(info));
    return it->has_value() ? &**it : nullptr;
}
