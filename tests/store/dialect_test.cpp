#include "store/dialect.h"

#include <gtest/gtest.h>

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
