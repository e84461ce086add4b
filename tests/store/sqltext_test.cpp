/*
 * Checks that SqlQuote doubles each single quote and leaves every other character as it is,
 * including double quotes and the typographic apostrophe U+2019.
 */
#include "store/sqltext.h"

#include <gtest/gtest.h>

namespace {

TEST(SqlQuote, DoublesEverySingleQuote) {
    const struct {
        QString in, out;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("Alien"), QStringLiteral("Alien")},
        {QStringLiteral("Schindler's List"), QStringLiteral("Schindler''s List")},
        {QStringLiteral("'"), QStringLiteral("''")},
        {QStringLiteral("''"), QStringLiteral("''''")},
        {QStringLiteral("'a' OR 'x'='x"), QStringLiteral("''a'' OR ''x''=''x")},
        {QStringLiteral("say \"hi\""), QStringLiteral("say \"hi\"")},
        {QStringLiteral("L\u2019\u00e9t\u00e9 d'Ol\u00e9"),
         QStringLiteral("L\u2019\u00e9t\u00e9 d''Ol\u00e9")},
    };
    // For example, 'a' OR 'x'='x becomes a text in which every quote is doubled.
    for (const auto& c : cases) EXPECT_EQ(SqlQuote(c.in), c.out) << c.in.toStdString();
}

}  // namespace
