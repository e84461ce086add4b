/*
 * Checks the readers that turn typed text into the catalogue's own forms: runtimes as whole
 * minutes written "N min", prices as numbers and dates as QDate values. Each test feeds sample
 * strings and compares the results, and text that cannot be read gives an empty runtime or an
 * empty optional.
 */
#include "interchange/fieldforms.h"

#include <gtest/gtest.h>

namespace {

using namespace interchange;

// An empty expected runtime means the text is refused, as for zero, words or a value with seconds;
// "1:38" reads as 1 × 60 + 38 = 98 and "2h" as 120.
TEST(RuntimeFromText, GivesMinutesFromEveryFormPeopleWrite) {
    const struct {
        const char* text;
        const char* runtime;
    } cases[] = {
        {"98", "98 min"},
        {"98 min", "98 min"},
        {" 98 minutes ", "98 min"},
        {"1:38", "98 min"},
        {"1h38", "98 min"},
        {"2h", "120 min"},
        {"0", ""},
        {"", ""},
        {"about ninety", ""},
        {"1:38:20", ""},
    };
    // The input text is streamed after a failure so the report names the case that went wrong.
    for (const auto& each : cases)
        EXPECT_EQ(RuntimeFromText(QString::fromUtf8(each.text)), QString::fromUtf8(each.runtime))
            << each.text;
}

TEST(PriceFromText, AcceptsCurrencySignsAndDecimalCommas) {
    EXPECT_DOUBLE_EQ(PriceFromText(QStringLiteral("12.99")).value(), 12.99);
    EXPECT_DOUBLE_EQ(PriceFromText(QStringLiteral("$12.99")).value(), 12.99);
    EXPECT_DOUBLE_EQ(PriceFromText(QStringLiteral("12,99")).value(), 12.99);
    EXPECT_DOUBLE_EQ(PriceFromText(QStringLiteral("€ 7")).value(), 7.0);
    // With both marks the last one is the decimal point, the other groups thousands.
    EXPECT_DOUBLE_EQ(PriceFromText(QStringLiteral("1,234.50")).value(), 1234.5);
    // Here the comma comes last, so the dots group thousands and 1.234,50 reads as 1234.5; a
    // trailing currency sign is allowed too.
    EXPECT_DOUBLE_EQ(PriceFromText(QStringLiteral("1.234,50 €")).value(), 1234.5);
    EXPECT_FALSE(PriceFromText(QStringLiteral("free")).has_value());
}

TEST(DateFromText, ReadsIsoAndDayFirstDatesAndRefusesImpossibleDays) {
    EXPECT_EQ(DateFromText(QStringLiteral("2024-05-01")), QDate(2024, 5, 1));
    EXPECT_EQ(DateFromText(QStringLiteral("2024-05-01T18:00:00")), QDate(2024, 5, 1));
    EXPECT_EQ(DateFromText(QStringLiteral("01/05/2024")), QDate(2024, 5, 1));
    // There is no 31 February, so the day-first date is refused; the month-13 ISO date and an
    // empty string are refused as well.
    EXPECT_FALSE(DateFromText(QStringLiteral("31/02/2024")).has_value());
    EXPECT_FALSE(DateFromText(QStringLiteral("2024-13-01")).has_value());
    EXPECT_FALSE(DateFromText(QString()).has_value());
}

}  // namespace
