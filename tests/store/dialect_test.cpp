#include "store/dialect.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

class FakeSchema final : public SchemaLookup {
public:
    std::optional<QStringList> starColumns(const QString& table) const override {
        if (table.compare(QLatin1StringView("dvd"), Qt::CaseInsensitive) == 0)
            return QStringList{QStringLiteral("id"), QStringLiteral("cover"),
                               QStringLiteral("out")};
        return std::nullopt;
    }
};

struct TranslationCase {
    const char* dialect;
    const char* engine;
};

TEST(Dialect, TranslatesTheProgramsStatements) {
    const FakeSchema schema;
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
    };
    for (const TranslationCase& c : cases) {
        const Result<QString> translated =
            TranslateStatement(QString::fromUtf8(c.dialect), &schema);
        ASSERT_TRUE(translated.isOk())
            << c.dialect << ": " << qPrintable(translated.error().description);
        EXPECT_EQ(translated.value(), QString::fromUtf8(c.engine)) << c.dialect;
    }
}

TEST(Dialect, RefusesWhatItCannotReadSafely) {
    const char* refused[] = {
        "SELECT * FROM dvd; DROP TABLE dvd",      // a second statement
        "SELECT * FROM dvd WHERE title = 'open",  // unterminated text
        "SELECT * FROM dvd WHERE purch = #13/45/2003#",
        "SELECT * FROM dvd WHERE purch = #10/15/2003",
        "SELECT TOP 10 PERCENT * FROM dvd",
    };
    for (const char* sql : refused) {
        const Result<QString> translated = TranslateStatement(QString::fromUtf8(sql));
        EXPECT_FALSE(translated.isOk()) << sql;
    }
}

// The discs keep their cover in dvd_cover; albums keep theirs in the row.
class CoverSchema final : public SchemaLookup {
public:
    std::optional<QStringList> starColumns(const QString& table) const override {
        if (table.compare(QLatin1StringView("dvd"), Qt::CaseInsensitive) != 0) return std::nullopt;
        return QStringList{QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("cover"),
                           QStringLiteral("out")};
    }
    ColumnPlace columnPlace(const QString& table, const QString& column) const override {
        const auto is = [](const QString& a, const char* b) {
            return a.compare(QLatin1StringView(b), Qt::CaseInsensitive) == 0;
        };
        const std::map<std::string, std::vector<const char*>> tables = {
            {"dvd", {"id", "title", "year", "genre", "cover", "out"}},
            {"dvd_cover", {"id", "cover"}},
            {"history", {"id", "title", "dvdid"}},
            {"album", {"id", "cover"}}};
        const auto found = tables.find(table.toLower().toStdString());
        if (found == tables.end()) return {};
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
    for (const char* sql : refused) {
        const Result<QString> translated = TranslateStatement(QString::fromUtf8(sql), &schema);
        ASSERT_FALSE(translated.isOk()) << sql;
        EXPECT_TRUE(translated.error().description.contains(QLatin1StringView("'cover'"))) << sql;
    }
}

TEST(Dialect, ReadsDatesMonthFirst) {
    EXPECT_EQ(ParseDialectDate(QStringLiteral("10/15/2003")), QDate(2003, 10, 15));
    EXPECT_EQ(ParseDialectDate(QStringLiteral("1/2/29")), QDate(2029, 1, 2));
    EXPECT_EQ(ParseDialectDate(QStringLiteral("1/2/30")), QDate(1930, 1, 2));
    EXPECT_EQ(ParseDialectDate(QStringLiteral("2003-10-15")), QDate(2003, 10, 15));
    EXPECT_FALSE(ParseDialectDate(QStringLiteral("15/10/2003")).has_value());
    EXPECT_FALSE(ParseDialectDate(QStringLiteral("")).has_value());
}

TEST(Dialect, FindsTheSingleTableOfASelect) {
    const std::optional<SimpleSelect> plain = ParseSimpleSelect(
        QStringLiteral("SELECT id, year, title FROM dvd d WHERE year = 2003 ORDER BY title"));
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->items,
              (QStringList{QStringLiteral("id"), QStringLiteral("year"), QStringLiteral("title")}));
    EXPECT_EQ(plain->table, QStringLiteral("dvd"));
    EXPECT_EQ(plain->alias, QStringLiteral("d"));
    EXPECT_EQ(plain->tail.trimmed(), QStringLiteral("WHERE year = 2003 ORDER BY title"));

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

}  // namespace
