#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace interchange {

// The forms other catalogues give a field in, turned into this catalogue's own. Each returns
// nothing for text it does not understand, so the reader can say what it left out.

// "98", "98 min", "98 minutes" and "1:38" all give "98 min".
std::optional<QString> RunTimeFromText(const QString& text);
// ISO "2024-05-01" (also with a time after it), "2024/05/01", "05/01/2024" and "01.05.2024".
std::optional<QDate> DateFromText(const QString& text);
// "12.99", "$12.99", "12,99 €", "1,234.50".
std::optional<double> PriceFromText(const QString& text);
// A year between 1 and 9999.
std::optional<int> YearFromText(const QString& text);

// The image's kind from its first bytes: "JPEG", "PNG", "GIF", "BMP", "WEBP", or empty.
QString ImageFormatOf(const QByteArray& image);

}  // namespace interchange
