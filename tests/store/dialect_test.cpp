/*
 * Tests the translation of the program's SQL dialect into the engine's SQL. TranslateStatement is
 * checked against exact expected text, sometimes with a SchemaLookup that supplies the columns
 * standing for `*` and says which table a column is kept in. Refused statements are checked only
 * by the result not being ok. ParseDialectDate and ParseSimpleSelect are tested on their own. The
 * last fixture translates statements with TranslateFor on a real catalogue and also reads the
 * rows, so a name, text or date that changes a statement's meaning shows up as extra rows or an
 * error.
 */
#include "cataloguefixture.h"

#include "store/dialect.h"
#include "store/recordset.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Supplies star columns for the dvd table only, in any letter case; it adds no columnPlace of its
// own.
class FakeSchema final : public SchemaLookup {
public:
    std::optional<QStringList> starColumns(const QString& table) const override {
        if (table.compare(QLatin1StringView("dvd"), Qt::CaseInsensitive) == 0)
            return QStringList{QStringLiteral("id"), QStringLiteral("cover"),
                               QStringLiteral("out")};
        // For every other table the star stays as written, as the genre case shows.
        return std::nullopt;
    }
};

// A statement in the dialect and the exact text the engine must receive, both kept as UTF-8 C
// strings.
struct TranslationCase {
    const char* dialect;
    const char* engine;
};

TEST(Dialect, TranslatesTheProgramsStatements) {
    const FakeSchema schema;
    // Traced example: "#1/2/2003# AND #12/31/03#" becomes '2003-01-02' and '2003-12-31', read
    // month first, with the two-digit year 03 taken as 2003. TOP n leaves the select list and
    // reappears as LIMIT n at the end of its own query, inner subqueries included. A bare ? that
    // follows an explicit ?3 becomes ?4, and "?AS" gains a space so the mark stays apart from the
    // keyword.
    const TranslationCase cases[] = {
        {"SELECT * FROM dvd ORDER BY title", "SELECT id, cover, out FROM dvd ORDER BY title"},
        {"SELECT * FROM genre ORDER BY genre", "SELECT * FROM genre ORDER BY genre"},
        {"SELECT TOP 1 id FROM dvd", "SELECT id FROM dvd LIMIT 1"},
        {"SELECT * FROM dvd WHERE purch = #10/15/2003# ORDER BY title",
         "SELECT id, cover, out FROM dvd WHERE purch = '2003-10-15' ORDER BY title"},
        {"SELECT * FROM dvd WHERE id > 0  AND purch BETWEEN #1/2/2003# AND #12/31/03#",
         "SELECT id, cover, out FROM dvd WHERE id > 0  AND purch BETWEEN '2003-01-02' AND "
         "'2003-12-31'"},
        {"SELECT * FROM dvd ORDER BY len(libid), libid",
         "SELECT id, cover, out FROM dvd ORDER BY length(libid), libid"},
        {"DELETE * FROM owner WHERE id = 3", "DELETE FROM owner WHERE id = 3"},
        {"DELETE FROM history WHERE id = 3", "DELETE FROM history WHERE id = 3"},
        {"ALTER TABLE dvd DROP CONSTRAINT bestpic", "DROP INDEX [bestpic]"},
        {"ALTER TABLE dvd DROP COLUMN bestpic", "ALTER TABLE dvd DROP COLUMN bestpic"},
        {"SELECT title & ' (' & year & ')' FROM history",
         "SELECT title || ' (' || year || ')' FROM history"},
        {"SELECT * FROM dvd;", "SELECT id, cover, out FROM dvd"},
        {"SELECT * FROM dvd, history",
         "SELECT * FROM dvd, history"},  // no single table: left alone
        {"SELECT Count(*) FROM dvd WHERE id > 0", "SELECT Count(*) FROM dvd WHERE id > 0"},
        {"SELECT [my col] FROM t WHERE a = \"it's\"", "SELECT [my col] FROM t WHERE a = 'it''s'"},
        {"SELECT id FROM dvd WHERE id IN (SELECT TOP 2 dvdid FROM history)",
         "SELECT id FROM dvd WHERE id IN (SELECT dvdid FROM history LIMIT 2)"},
        // Quotes, wildcards and comment signs inside texts stay texts.
        {"SELECT id FROM dvd WHERE title = 'a; DROP TABLE dvd; --'",
         "SELECT id FROM dvd WHERE title = 'a; DROP TABLE dvd; --'"},
        {"SELECT id FROM dvd WHERE title LIKE '%50%_off%'",
         "SELECT id FROM dvd WHERE title LIKE '%50%_off%'"},
        // Outside texts, "--" is two minus signs, never a comment.
        {"SELECT 5 --3 FROM dvd", "SELECT 5 - -3 FROM dvd"},
        // Parameter marks are numbered as the engine numbers them; a '?' in a text is text.
        {"SELECT * FROM dvd WHERE title LIKE ? ESCAPE '!' AND year > ? ORDER BY title",
         "SELECT id, cover, out FROM dvd WHERE title LIKE ?1 ESCAPE '!' AND year > ?2 ORDER BY "
         "title"},
        {"SELECT id FROM dvd WHERE title = '?' OR notes = ?",
         "SELECT id FROM dvd WHERE title = '?' OR notes = ?1"},
        {"SELECT id FROM dvd WHERE year = ?3 OR year = ?",
         "SELECT id FROM dvd WHERE year = ?3 OR year = ?4"},
        {"SELECT TOP 1 ?AS tag FROM dvd WHERE id>?",
         "SELECT ?1 AS tag FROM dvd WHERE id>?2 LIMIT 1"},
    };
    for (const TranslationCase& c : cases) {
        const Result<QString> translated =
            TranslateStatement(QString::fromUtf8(c.dialect), &schema);
        // ASSERT ends the loop at the first refusal and prints the input with the translation's
        // error description.
        ASSERT_TRUE(translated.isOk())
            << c.dialect << ": " << qPrintable(translated.error().description);
        // The comparison is on exact text, so spacing counts: "id > 0  AND" keeps its two spaces.
        EXPECT_EQ(translated.value(), QString::fromUtf8(c.engine)) << c.dialect;
    }
}

// Each refused case is a whole statement. These include an impossible date, a date with no closing
// #, TOP with PERCENT, TOP together with LIMIT, TOP in a UNION, and a date that carries more than
// a date.
TEST(Dialect, RefusesWhatItCannotReadSafely) {
    const char* refused[] = {
        "SELECT * FROM dvd; DROP TABLE dvd",      // a second statement
        "SELECT * FROM dvd WHERE title = 'open",  // unterminated text
        "SELECT * FROM dvd WHERE purch = #13/45/2003#",
        "SELECT * FROM dvd WHERE purch = #10/15/2003",
        "SELECT TOP 10 PERCENT * FROM dvd",
        "SELECT TOP 2 id FROM dvd ORDER BY id LIMIT 1",  // two limits
        "SELECT TOP 1 title FROM dvd UNION SELECT owner FROM owner",
        "SELECT * FROM dvd WHERE purch = #2003-10-15 OR 1=1#",
    };
    for (const char* sql : refused) {
        // Called without a schema lookup, so no refusal here depends on expanding a star.
        const Result<QString> translated = TranslateStatement(QString::fromUtf8(sql));
        EXPECT_FALSE(translated.isOk()) << sql;
    }
}

// The discs keep their cover in dvd_cover; albums keep theirs in the row.
class CoverSchema final : public SchemaLookup {
public:
    // Star columns for dvd; the order matters for the column-less INSERT refused further down,
    // where the third value would land in cover.
    std::optional<QStringList> starColumns(const QString& table) const override {
        if (table.compare(QLatin1StringView("dvd"), Qt::CaseInsensitive) != 0) return std::nullopt;
        return QStringList{QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("cover"),
                           QStringLiteral("out")};
    }
    // Gives a known column as found, its name as listed, and the table it lives in. That table is
    // dvd_cover only for dvd.cover and empty for every other column. Unknown tables and columns
    // get a default ColumnPlace.
    ColumnPlace columnPlace(const QString& table, const QString& column) const override {
        const auto is = [](const QString& a, const char* b) {
            return a.compare(QLatin1StringView(b), Qt::CaseInsensitive) == 0;
        };
        // Built on each call; the map keys are lower case.
        const std::map<std::string, std::vector<const char*>> tables = {
            {"dvd", {"id", "title", "year", "genre", "cover", "out"}},
            {"dvd_cover", {"id", "cover"}},
            {"history", {"id", "title", "dvdid"}},
            {"album", {"id", "cover"}}};
        // Lower-casing the table name lets "DVD" or "Dvd" find the same entry.
        const auto found = tables.find(table.toLower().toStdString());
        if (found == tables.end()) return {};
        // The column is matched in any case, but the listed spelling is returned. That is why
        // "COVER" is read as "SELECT cover FROM dvd_cover" while the item keeps "AS COVER".
        for (const char* name : found->second)
            if (is(column, name))
                return {true, QString::fromUtf8(name),
                        is(table, "dvd") && std::string_view(name) == "cover"
                            ? QStringLiteral("dvd_cover")
                            : QString()};
        return {};
    }
};

TEST(Dialect, ReadsAKeptApartColumnFromItsTable) {
    const CoverSchema schema;
    // Each read of dvd.cover becomes a correlated subquery on dvd_cover. The subquery joins on the
    // alias when there is one (d.id) and on the table name otherwise (dvd.id). A bare column keeps
    // its written name through AS. An expression such as len(cover) is named [length(cover)], the
    // text it would have had with the column read from the row. A select list naming dvd.cover
    // inside a WHERE gets no alias.
    const TranslationCase cases[] = {
        {"SELECT * FROM dvd WHERE year = 2003",
         "SELECT id, title, (SELECT cover FROM dvd_cover WHERE dvd_cover.id = dvd.id) AS cover, "
         "out FROM dvd WHERE year = 2003"},
        {"SELECT id, title, year, cover, genre FROM dvd WHERE title LIKE 'a%' ORDER BY title",
         "SELECT id, title, year, (SELECT cover FROM dvd_cover WHERE dvd_cover.id = dvd.id) AS "
         "cover, genre FROM dvd WHERE title LIKE 'a%' ORDER BY title"},
        // Any letter case, brackets, the table's name or its alias; the name as written stays.
        {"SELECT d.[Cover], DVD.title FROM dvd AS d",
         "SELECT (SELECT cover FROM dvd_cover WHERE dvd_cover.id = d.id) AS Cover, DVD.title "
         "FROM dvd AS d"},
        {"SELECT dvd.COVER FROM dvd",
         "SELECT (SELECT cover FROM dvd_cover WHERE dvd_cover.id = dvd.id) AS COVER FROM dvd"},
        // An item that names itself, or is more than the column, keeps its own name.
        {"SELECT cover AS pic, len(cover) FROM dvd WHERE cover IS NOT NULL",
         "SELECT (SELECT cover FROM dvd_cover WHERE dvd_cover.id = dvd.id) AS pic, "
         "length((SELECT cover FROM dvd_cover WHERE dvd_cover.id = dvd.id)) AS [length(cover)] "
         "FROM dvd WHERE (SELECT cover FROM dvd_cover WHERE dvd_cover.id = dvd.id) IS NOT NULL"},
        {"SELECT title AS cover FROM dvd ORDER BY title",
         "SELECT title AS cover FROM dvd ORDER BY title"},
        {"DELETE * FROM dvd WHERE cover IS NULL",
         "DELETE FROM dvd WHERE (SELECT cover FROM dvd_cover WHERE dvd_cover.id = dvd.id) IS "
         "NULL"},
        {"UPDATE dvd SET genre = '~Drama' WHERE cover IS NULL",
         "UPDATE dvd SET genre = '~Drama' WHERE (SELECT cover FROM dvd_cover WHERE dvd_cover.id "
         "= dvd.id) IS NULL"},
        // A subquery reads the disc of the statement around it.
        {"SELECT title FROM history WHERE dvdid IN (SELECT id FROM dvd WHERE cover IS NULL)",
         "SELECT title FROM history WHERE dvdid IN (SELECT id FROM dvd WHERE (SELECT cover FROM "
         "dvd_cover WHERE dvd_cover.id = dvd.id) IS NULL)"},
        {"SELECT h.title FROM history h, dvd d WHERE d.id = h.dvdid AND d.cover IS NULL",
         "SELECT h.title FROM history h, dvd d WHERE d.id = h.dvdid AND (SELECT cover FROM "
         "dvd_cover WHERE dvd_cover.id = d.id) IS NULL"},
        // Other tables, and the table of covers itself, are left alone.
        {"SELECT cover FROM album WHERE cover IS NULL",
         "SELECT cover FROM album WHERE cover IS NULL"},
        {"SELECT cover FROM dvd_cover WHERE id = 3", "SELECT cover FROM dvd_cover WHERE id = 3"},
        {"INSERT INTO dvd (title, year) VALUES ('cover', 2001)",
         "INSERT INTO dvd (title, year) VALUES ('cover', 2001)"},
        {"INSERT INTO dvd DEFAULT VALUES", "INSERT INTO dvd DEFAULT VALUES"},
    };
    // Each translation is also fed back in. The result is unchanged because cover read from
    // dvd_cover has no other home, and a subquery item is not a bare column.
    for (const TranslationCase& c : cases) {
        const Result<QString> translated =
            TranslateStatement(QString::fromUtf8(c.dialect), &schema);
        ASSERT_TRUE(translated.isOk())
            << c.dialect << ": " << qPrintable(translated.error().description);
        EXPECT_EQ(translated.value(), QString::fromUtf8(c.engine)) << c.dialect;
        // Translated text reads the same when translated again.
        EXPECT_EQ(TranslateStatement(translated.value(), &schema).value(), translated.value())
            << c.dialect;
    }

    // Statements would write the cover into the disc's row, where nobody reads it.
    const char* refused[] = {
        "UPDATE dvd SET cover = NULL WHERE id = 3",
        "UPDATE dvd SET title = 'x', [COVER] = X'00'",
        "UPDATE dvd SET (title, cover) = ('x', NULL)",
        "INSERT INTO dvd (title, cover) VALUES ('x', X'00')",
        "INSERT INTO dvd VALUES (1, 'x', NULL, NULL)",
        "INSERT INTO dvd SELECT * FROM dvd",
    };
    // These refused writes would put the cover into the dvd row: a SET by name, bracketed or in a
    // row value, a named insert column, a positional VALUES list, or INSERT ... SELECT *.
    for (const char* sql : refused) {
        const Result<QString> translated = TranslateStatement(QString::fromUtf8(sql), &schema);
        ASSERT_FALSE(translated.isOk()) << sql;
        // The error must name the column in quotes, so the refusal is for this reason and not for
        // a syntax error.
        EXPECT_TRUE(translated.error().description.contains(QLatin1StringView("'cover'"))) << sql;
    }
}

// Two-digit years up to 29 fall in the 2000s and from 30 in the 1900s. ISO yyyy-mm-dd is also
// read. "15/10/2003" is refused because 15 is not a month. Empty text gives no date.
TEST(Dialect, ReadsDatesMonthFirst) {
    EXPECT_EQ(ParseDialectDate(QStringLiteral("10/15/2003")), QDate(2003, 10, 15));
    EXPECT_EQ(ParseDialectDate(QStringLiteral("1/2/29")), QDate(2029, 1, 2));
    EXPECT_EQ(ParseDialectDate(QStringLiteral("1/2/30")), QDate(1930, 1, 2));
    EXPECT_EQ(ParseDialectDate(QStringLiteral("2003-10-15")), QDate(2003, 10, 15));
    EXPECT_FALSE(ParseDialectDate(QStringLiteral("15/10/2003")).has_value());
    EXPECT_FALSE(ParseDialectDate(QStringLiteral("")).has_value());
}

// The tail keeps the text after the table and alias, leading space included, hence trimmed().
TEST(Dialect, FindsTheSingleTableOfASelect) {
    const std::optional<SimpleSelect> plain = ParseSimpleSelect(
        QStringLiteral("SELECT id, year, title FROM dvd d WHERE year = 2003 ORDER BY title"));
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->items,
              (QStringList{QStringLiteral("id"), QStringLiteral("year"), QStringLiteral("title")}));
    EXPECT_EQ(plain->table, QStringLiteral("dvd"));
    EXPECT_EQ(plain->alias, QStringLiteral("d"));
    EXPECT_EQ(plain->tail.trimmed(), QStringLiteral("WHERE year = 2003 ORDER BY title"));

    // Aggregates, DISTINCT, GROUP BY, a table list and a JOIN all give no SimpleSelect.
    const char* notSimple[] = {
        "SELECT SUM(price) FROM dvd",
        "SELECT Count(*) FROM dvd WHERE id > 0",
        "SELECT DISTINCT owner FROM dvd",
        "SELECT owner FROM dvd GROUP BY owner",
        "SELECT * FROM dvd, history",
        "SELECT * FROM dvd JOIN history ON dvd.id = history.dvdid",
    };
    for (const char* sql : notSimple)
        EXPECT_FALSE(ParseSimpleSelect(QString::fromUtf8(sql)).has_value()) << sql;
}

// Statements that try to leave the place where their names, texts or dates belong, run on
// a real catalogue: the translation must select the rows its conditions name, never more.
class DialectOnACatalogue : public CatalogueFixture {
protected:
    // Four discs, only Alien with a purchase date. A second table has names holding "]" and "`",
    // which must then be quoted with backticks or brackets.
    void SetUp() override {
        CatalogueFixture::SetUp();
        addDisc(QStringLiteral("Alien"), 1979, QStringLiteral("purch"),
                QStringLiteral("'2003-10-15'"));
        addDisc(QStringLiteral("Heat"), 1995);
        addDisc(QStringLiteral("Fargo"), 1996);
        // A title holding a NUL character, stored whole.
        runRaw(QStringLiteral(
            "INSERT INTO dvd (title, year) VALUES (CAST(X'486561740043757421' AS TEXT), 2001)"));
        // Names that brackets cannot carry.
        runRaw(
            QStringLiteral("CREATE TABLE \"odd]table\" (\"odd]name\" TEXT, \"back`tick\" "
                           "TEXT); INSERT INTO \"odd]table\" VALUES ('a', 'b'), ('c', 'd')"));
        // OpenCatalogue runs after the raw writes so that the catalogue opens a file already
        // holding them.
        OpenCatalogue(m_catalogue);
        ASSERT_TRUE(m_catalogue.isAvailable());
    }

    // The first column of every row, joined by "|" (a NUL shown as "<NUL>"), or "<error>".
    QString rowsOf(const QString& sql) {
        // "<error>" marks a statement that failed to open, which differs from the empty string of
        // a query with no rows.
        Recordset rows;
        if (!rows.Open(sql, m_catalogue.connection())) return QStringLiteral("<error>");
        QStringList values;
        // Rows are read until EOF; the result of MoveNext is not checked.
        for (; rows.IsOpen() && !rows.IsEOF(); rows.MoveNext().ignore())
            values << rows.Text(0).replace(QChar(0), QStringLiteral("<NUL>"));
        return values.join(QLatin1Char('|'));
    }
};

// The expected rows show that each translation selected only what its conditions name.
TEST_F(DialectOnACatalogue, NamesTextsAndDatesCannotEscapeTheirPlace) {
    struct Case {
        const char* dialect;
        // With nullptr the rows field is not used.
        const char* engine;  // nullptr: refused by the translation
        const char* rows;    // what the engine returns
    };
    // The first case must fail with "<error>": the whole backtick text is one name no column has,
    // so OR 1=1 never runs. In the TOP 1 case the inner LIMIT 2 by year descending picks the 2001
    // disc and Fargo (1996); ordered by title, LIMIT 1 then keeps Fargo.
    const Case cases[] = {
        // A closing bracket inside a name no longer ends the name.
        {"SELECT count(*) FROM dvd WHERE `title] = 'zzz' OR 1=1 --` = 'Heat'",
         "SELECT count(*) FROM dvd WHERE `title] = 'zzz' OR 1=1 --` = 'Heat'", "<error>"},
        {"SELECT `odd]name` FROM `odd]table` WHERE `odd]name` <> 'c'",
         "SELECT `odd]name` FROM `odd]table` WHERE `odd]name` <> 'c'", "a"},
        {"SELECT [back`tick] FROM `odd]table` ORDER BY 1",
         "SELECT [back`tick] FROM `odd]table` ORDER BY 1", "b|d"},
        {"SELECT `back``tick` FROM `odd]table` ORDER BY 1",
         "SELECT [back`tick] FROM `odd]table` ORDER BY 1", "b|d"},
        {"ALTER TABLE dvd DROP CONSTRAINT `i]; DROP TABLE dvd; --`",
         "DROP INDEX `i]; DROP TABLE dvd; --`", "<error>"},
        {"SELECT title FROM dvd ORDER BY title", "SELECT title FROM dvd ORDER BY title",
         "Alien|Fargo|Heat|Heat<NUL>Cut!"},
        // Quotes and comment signs inside texts stay in the text.
        {"SELECT title FROM dvd WHERE title = 'zzz'' OR 1=1 --'",
         "SELECT title FROM dvd WHERE title = 'zzz'' OR 1=1 --'", ""},
        {"SELECT title FROM dvd WHERE title = \"Heat' OR 'a'='a\"",
         "SELECT title FROM dvd WHERE title = 'Heat'' OR ''a''=''a'", ""},
        // Outside texts "--" is two minus signs: 1995 - -1.
        {"SELECT title FROM dvd WHERE year = 1995 --1",
         "SELECT title FROM dvd WHERE year = 1995 - -1", "Fargo"},
        // A NUL character inside a text is part of the text, all of it compared.
        {"SELECT title FROM dvd WHERE title = 'Heat<NUL>Cut!'",
         "SELECT title FROM dvd WHERE title = ('Heat' || char(0) || 'Cut!')", "Heat<NUL>Cut!"},
        {"SELECT title FROM dvd WHERE title = 'Heat<NUL>'",
         "SELECT title FROM dvd WHERE title = ('Heat' || char(0))", ""},
        // ... and is refused in a name or outside a text.
        {"SELECT [ti<NUL>tle] FROM dvd", nullptr, ""},
        {"SELECT title FROM dvd <NUL> WHERE 1", nullptr, ""},
        // Dates are dates and nothing more.
        {"SELECT title FROM dvd WHERE purch = #10/15/2003#",
         "SELECT title FROM dvd WHERE purch = '2003-10-15'", "Alien"},
        {"SELECT title FROM dvd WHERE purch = #2003-10-15' OR 1=1 --#", nullptr, ""},
        {"SELECT title FROM dvd WHERE purch = #2003/10/15#", nullptr, ""},
        // One limit per query.
        {"SELECT TOP 2 title FROM dvd ORDER BY title LIMIT 1", nullptr, ""},
        {"SELECT TOP 1 title FROM dvd WHERE id IN (SELECT id FROM dvd ORDER BY year DESC LIMIT 2) "
         "ORDER BY title",
         "SELECT title FROM dvd WHERE id IN (SELECT id FROM dvd ORDER BY year DESC LIMIT 2) "
         "ORDER BY title LIMIT 1",
         "Fargo"},
        {"SELECT TOP 1 title FROM dvd UNION ALL SELECT owner FROM owner", nullptr, ""},
        {"SELECT title FROM dvd UNION ALL SELECT TOP 1 owner FROM owner", nullptr, ""},
    };
    // TranslateFor needs the catalogue's Database; if it cannot be had, the test stops here.
    Result<std::shared_ptr<Database>> db = m_catalogue.connection().database();
    ASSERT_TRUE(db.isOk());
    for (const Case& c : cases) {
        // The "<NUL>" marker becomes a real NUL character before translating. rowsOf then opens
        // this dialect text itself, not the expected engine text.
        const QString dialect =
            QString::fromUtf8(c.dialect).replace(QStringLiteral("<NUL>"), QChar(0));
        const Result<QString> translated = TranslateFor(**db, dialect);
        if (!c.engine) {
            EXPECT_FALSE(translated.isOk())
                << c.dialect << " became " << translated.value().toStdString();
            continue;
        }
        ASSERT_TRUE(translated.isOk())
            << c.dialect << ": " << qPrintable(translated.error().description);
        EXPECT_EQ(translated.value().toStdString(), c.engine) << c.dialect;
        EXPECT_EQ(rowsOf(dialect).toStdString(), c.rows) << c.dialect;
    }
    // Four discs remain, so none of the DROP TABLE texts in names or texts ran.
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM dvd")), QStringLiteral("4"));
}

}  // namespace
