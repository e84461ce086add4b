#include "store/discindex.h"

#include "store/database.h"
#include "store/textcompare.h"

#include <sqlite3.h>

#include <functional>

namespace {

// The tables, the indexes and the triggers stored in the file. The triggers use nothing but
// the engine's own SQL, so that every program that changes a disc notes it.
constexpr const char* kNoting[] = {"dvd_stale", "dvd_genre", "dvd_note_new", "dvd_note_change",
                                   "dvd_drop_keys"};
constexpr const char* kIndexes[] = {"dvd_genre_dvdid", "dvd_titlekey", "dvd_search"};

const QString kCreateTables = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS dvd_stale (id INTEGER PRIMARY KEY);\n"
    "CREATE TABLE IF NOT EXISTS dvd_genre (\n"
    "    genrekey TEXT NOT NULL,\n"
    "    dvdid INTEGER NOT NULL,\n"
    "    PRIMARY KEY (genrekey, dvdid)\n"
    ") WITHOUT ROWID;\n");

// The stored triggers, as the schema keeps their text. They are made with IF NOT EXISTS, which
// the engine leaves out of the text it keeps.
const QStringList kStoredTriggers = {
    QStringLiteral("CREATE TRIGGER dvd_note_new AFTER INSERT ON dvd\n"
                   "BEGIN\n"
                   "    INSERT OR IGNORE INTO dvd_stale (id) VALUES (NEW.id);\n"
                   "END"),
    QStringLiteral(
        "CREATE TRIGGER dvd_note_change AFTER UPDATE OF id, title, genre ON dvd\n"
        "WHEN NEW.id IS NOT OLD.id OR NEW.title IS NOT OLD.title OR NEW.genre IS NOT OLD.genre\n"
        "BEGIN\n"
        "    DELETE FROM dvd_genre WHERE dvdid = OLD.id AND NEW.id IS NOT OLD.id;\n"
        "    INSERT OR IGNORE INTO dvd_stale (id) VALUES (NEW.id);\n"
        "END"),
    QStringLiteral("CREATE TRIGGER dvd_drop_keys AFTER DELETE ON dvd\n"
                   "BEGIN\n"
                   "    DELETE FROM dvd_genre WHERE dvdid = OLD.id;\n"
                   "    DELETE FROM dvd_stale WHERE id = OLD.id;\n"
                   "END"),
};

QString createTriggers() {
    QString statements;
    for (QString trigger : kStoredTriggers)
        statements += trigger.replace(QStringLiteral("CREATE TRIGGER "),
                                      QStringLiteral("CREATE TRIGGER IF NOT EXISTS ")) +
                      QStringLiteral(";\n");
    return statements;
}

// The indexes compare in the engine's own byte order, so that other programs keep them
// sound. dvd_titlekey serves every list by title; dvd_search holds the columns the search
// window's usual criteria read, so that a search reads it instead of the whole table (whose
// rows carry the synopses); dvd_title, the narrow index of titles before, is taken over.
const QString kCreateIndexes = QStringLiteral(
    "CREATE INDEX IF NOT EXISTS dvd_genre_dvdid ON dvd_genre (dvdid);\n"
    "CREATE INDEX IF NOT EXISTS dvd_titlekey ON dvd (titlekey, title COLLATE BINARY);\n"
    "CREATE INDEX IF NOT EXISTS dvd_search ON dvd (owner COLLATE BINARY, year,\n"
    "    rating COLLATE BINARY, genre COLLATE BINARY, out, purch, star5, titlekey,\n"
    "    title COLLATE BINARY);\n"
    "DROP INDEX IF EXISTS dvd_title;");

// Makes every key at once, for a catalogue that has none yet.
const QString kFillAll = QStringLiteral(
    "DELETE FROM dvd_genre;\n"
    "UPDATE dvd SET titlekey = shelvio_title_key(title);\n"
    "INSERT OR IGNORE INTO dvd_genre (genrekey, dvdid)\n"
    "    SELECT entry.value, d.id FROM dvd AS d, json_each(shelvio_genre_keys(d.genre)) AS entry;\n"
    "DELETE FROM dvd_stale;");

// The program's own trigger: a disc noted is brought up to date at once. Only what changed
// is written: a rename of one genre on many discs would otherwise rewrite each disc's other
// entries and its title key too.
const QString kKeepTrigger = QStringLiteral(
    "CREATE TEMP TRIGGER IF NOT EXISTS dvd_refresh_keys AFTER INSERT ON dvd_stale\n"
    "BEGIN\n"
    "    UPDATE dvd SET titlekey = shelvio_title_key(title)\n"
    "        WHERE id = NEW.id AND titlekey IS NOT shelvio_title_key(title);\n"
    "    DELETE FROM dvd_genre WHERE dvdid = NEW.id AND genrekey NOT IN (SELECT value FROM\n"
    "        json_each(shelvio_genre_keys((SELECT genre FROM dvd WHERE id = NEW.id))));\n"
    "    INSERT OR IGNORE INTO dvd_genre (genrekey, dvdid)\n"
    "        SELECT value, NEW.id FROM\n"
    "            json_each(shelvio_genre_keys((SELECT genre FROM dvd WHERE id = NEW.id)));\n"
    "    DELETE FROM dvd_stale WHERE id = NEW.id;\n"
    "END;");

// Brings the keys of every noted disc, and of every disc without a key, up to date at once.
const QString kRefreshNoted = QStringLiteral(
    "CREATE TEMP TABLE IF NOT EXISTS shelvio_refresh (id INTEGER PRIMARY KEY);\n"
    "DELETE FROM temp.shelvio_refresh;\n"
    "INSERT OR IGNORE INTO temp.shelvio_refresh SELECT id FROM dvd_stale;\n"
    "INSERT OR IGNORE INTO temp.shelvio_refresh SELECT id FROM dvd WHERE titlekey IS NULL;\n"
    "UPDATE dvd SET titlekey = shelvio_title_key(title)\n"
    "    WHERE id IN (SELECT id FROM temp.shelvio_refresh);\n"
    "DELETE FROM dvd_genre WHERE dvdid IN (SELECT id FROM temp.shelvio_refresh);\n"
    "INSERT OR IGNORE INTO dvd_genre (genrekey, dvdid)\n"
    "    SELECT entry.value, d.id FROM temp.shelvio_refresh AS r JOIN dvd AS d ON d.id = r.id,\n"
    "        json_each(shelvio_genre_keys(d.genre)) AS entry;\n"
    "DELETE FROM dvd_stale;\n"
    "DROP TABLE temp.shelvio_refresh;");

std::string_view textOf(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_value_bytes(value)))
                : std::string_view();
}

void resultText(sqlite3_context* context, const std::string& text) {
    sqlite3_result_text64(context, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void titleKeyFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    resultText(context, TitleKey(textOf(argv[0])));
}

// A JSON string holding UTF-8 text: quotes, backslashes and control characters escaped.
void appendJsonString(std::string& json, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    json += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20) {
            json += "\\u00";
            json += kHex[byte >> 4];
            json += kHex[byte & 0xF];
        } else {
            json += c;
        }
    }
    json += '"';
}

void genreKeysFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    // FoldedText writes valid UTF-8 whatever it reads, which JSON needs.
    const std::string folded = FoldedText(textOf(argv[0]));
    std::string json = "[";
    for (const std::string_view entry : GenreEntries(folded)) {
        if (json.size() > 1) json += ',';
        appendJsonString(json, entry);
    }
    json += ']';
    resultText(context, json);
}

Result<qint64> numberOf(Database& db, const QString& sql) {
    Result<Statement> query = db.prepare(sql);
    if (!query) return query.error();
    const Result<Step> step = query.value().nextRow();
    if (!step) return step.error();
    if (*step == Step::End) return 0;
    return query->value(0, ColumnKind::Integer).toLongLong();
}

// Whether the catalogue's schema holds every one of `names`.
template <size_t N>
Result<bool> allPresent(Database& db, const char* const (&names)[N]) {
    QStringList quoted;
    for (const char* name : names)
        quoted << QLatin1Char('\'') + QLatin1String(name) + QLatin1Char('\'');
    const Result<qint64> count =
        numberOf(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN (") +
                         quoted.join(QLatin1Char(',')) + QLatin1Char(')'));
    if (!count) return count.error();
    return *count == static_cast<qint64>(N);
}

// Whether each stored trigger is there with the text this program makes. A trigger another
// program changed, or an earlier build made, may not note every change.
Result<bool> triggersAsMade(Database& db) {
    Result<Statement> query = db.prepare(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND sql IN "
                       "(?, ?, ?)"));
    if (!query) return query.error();
    Statement statement = std::move(query).value();
    for (int i = 0; i < kStoredTriggers.size(); ++i) statement.bind(i + 1, kStoredTriggers[i]);
    const Result<Step> step = statement.nextRow();
    if (!step) return step.error();
    return *step == Step::Row &&
           statement.value(0, ColumnKind::Integer).toLongLong() == kStoredTriggers.size();
}

// Makes the stored parts the catalogue lacks, and its triggers again where their text is not
// this program's; true when every key must be made again: a table or a trigger that was
// missing or changed may have let changes go unnoted.
Result<bool> makeMissingParts(Database& db) {
    Result<bool> noting = allPresent(db, kNoting);
    if (!noting) return noting.error();
    if (*noting) {
        noting = triggersAsMade(db);
        if (!noting) return noting.error();
        if (!*noting) {
            if (Status s = db.exec(QStringLiteral(
                    "DROP TRIGGER IF EXISTS dvd_note_new; DROP TRIGGER IF EXISTS dvd_note_change; "
                    "DROP TRIGGER IF EXISTS dvd_drop_keys;"));
                !s)
                return s.error();
        }
    }
    const Result<bool> indexes = allPresent(db, kIndexes);
    if (!indexes) return indexes.error();
    const char* const oldIndex[] = {"dvd_title"};
    const Result<bool> hasOldIndex = allPresent(db, oldIndex);
    if (!hasOldIndex) return hasOldIndex.error();
    if (*noting && *indexes && !*hasOldIndex) return false;
    if (Status s = db.exec(kCreateTables + createTriggers() + kCreateIndexes); !s) return s.error();
    return !*noting;
}

// Runs `steps` in a savepoint: all of them or none.
Status allOrNothing(Database& db, const std::function<Status()>& steps) {
    if (Status s = db.exec(QStringLiteral("SAVEPOINT shelvio_keys")); !s) return s;
    Status status = steps();
    if (status) status = db.exec(QStringLiteral("RELEASE shelvio_keys"));
    if (!status) {
        db.exec(QStringLiteral("ROLLBACK TO shelvio_keys; RELEASE shelvio_keys")).ignore();
        db.forgetSchema();
    }
    return status;
}

}  // namespace

void RegisterDiscIndexFunctions(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "shelvio_title_key", 1, flags, nullptr, titleKeyFunction, nullptr,
                            nullptr);
    sqlite3_create_function(db, "shelvio_genre_keys", 1, flags, nullptr, genreKeysFunction, nullptr,
                            nullptr);
}

std::vector<std::string_view> GenreEntries(std::string_view list) {
    std::vector<std::string_view> entries;
    // "~" is a single byte in UTF-8 and never part of another character.
    size_t mark = list.find('~');
    while (mark != std::string_view::npos) {
        const size_t start = mark + 1;
        const size_t next = list.find('~', start);
        const size_t end = next == std::string_view::npos ? list.size() : next;
        if (end > start) entries.push_back(list.substr(start, end - start));
        mark = next;
    }
    return entries;
}

bool HasTitleKey(Database& database) {
    const TableInfo* discs = database.table(QStringLiteral("dvd"));
    return discs && discs->find(QStringLiteral("titlekey")) >= 0;
}

Status AddDiscIndexes(Database& database) {
    if (!database.table(QStringLiteral("dvd"))) return {};
    return allOrNothing(database, [&]() -> Status {
        if (!HasTitleKey(database)) {
            if (Status s =
                    database.exec(QStringLiteral("ALTER TABLE dvd ADD COLUMN titlekey TEXT"));
                !s)
                return s;
        }
        // The keys are made before the indexes and triggers that keep them: one pass each.
        if (Status s = database.exec(kCreateTables + kFillAll); !s) return s;
        if (Status s = database.exec(createTriggers() + kCreateIndexes); !s) return s;
        return database.exec(kKeepTrigger);
    });
}

void KeepDiscIndexes(Database& database) {
    if (!database.table(QStringLiteral("dvd_stale"))) return;
    database.exec(kKeepTrigger).ignore();
}

Status RepairDiscIndexes(Database& database) {
    if (!HasTitleKey(database)) return {};
    return allOrNothing(database, [&]() -> Status {
        const Result<bool> rebuild = makeMissingParts(database);
        if (!rebuild) return rebuild.error();
        if (*rebuild) return database.exec(kFillAll);
        const Result<qint64> noted =
            numberOf(database, QStringLiteral("SELECT EXISTS (SELECT 1 FROM dvd_stale) OR "
                                              "EXISTS (SELECT 1 FROM dvd WHERE titlekey IS NULL)"));
        if (!noted) return noted.error();
        if (*noted == 0) return {};
        return database.exec(kRefreshNoted);
    });
}
