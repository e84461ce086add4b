#include "interchange/fieldforms.h"

#include "discchecks.h"

#include <gtest/gtest.h>

using namespace interchange;

TEST(FieldForms, RunTimesInTheirUsualFormsBecomeMinutes) {
    const struct {
        const char* text;
        std::optional<QString> runtime;
    } cases[] = {
        {"98", QStringLiteral("98 min")},
        {"98 min", QStringLiteral("98 min")},
        {" 98 Minutes ", QStringLiteral("98 min")},
        {"1:38", QStringLiteral("98 min")},
        {"2:47:00", QStringLiteral("167 min")},
        {"0:05", QStringLiteral("5 min")},
        {"1:75", std::nullopt},
        {"about two hours", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunTimeFromText(QString::fromUtf8(c.text)), c.runtime) << c.text;
}

TEST(FieldForms, DatesInIsoAndTheFormsOtherCataloguesUse) {
    const struct {
        const char* text;
        std::optional<QDate> date;
    } cases[] = {
        {"2024-05-01", QDate(2024, 5, 1)}, {"2024-05-01T10:30:00", QDate(2024, 5, 1)},
        {"2024/05/01", QDate(2024, 5, 1)}, {"2019-3-7", QDate(2019, 3, 7)},
        {"05/01/2024", QDate(2024, 5, 1)}, {"01.05.2024", QDate(2024, 5, 1)},
        {"2024-02-30", std::nullopt},      {"yesterday", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateFromText(QString::fromUtf8(c.text)), c.date) << c.text;
}

TEST(FieldForms, PricesWithCurrencyAndEitherDecimalMark) {
    const struct {
        const char* text;
        std::optional<double> price;
    } cases[] = {
        {"12.99", 12.99},     {"$12.99", 12.99},      {"12,99 €", 12.99},
        {"1,234.50", 1234.5}, {"1.234,50", 1234.5},   {"1,234", 1234.0},
        {"8", 8.0},           {"free", std::nullopt}, {"-3", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PriceFromText(QString::fromUtf8(c.text)), c.price) << c.text;
}
