#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace interchange {

// Run time as this catalogue writes it: "98", "98 min", "1:38" and "1h38" all give "98 min";
// text that is no run time, or no minutes at all, gives an empty string.
QString RuntimeFromText(const QString& text);

// A price as people write it: "12.99", "$12.99", "12,99", "€ 12,99".
std::optional<double> PriceFromText(const QString& text);

// A date in ISO form ("2024-05-01", with or without a time after it) or in the day-first form
// "01/05/2024"; nothing when the text is none of these or no real day.
std::optional<QDate> DateFromText(const QString& text);

// A year such as "1999"; nothing for empty text, "0" or anything else.
std::optional<int> YearFromText(const QString& text);

}  // namespace interchange
