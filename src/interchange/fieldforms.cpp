/*
 * Reads loosely written run times, prices, dates and years from imported text into the catalogue's
 * forms, giving empty text or nullopt for anything it cannot read. Each pattern is compiled once
 * as a function static.
 */
#include "interchange/fieldforms.h"

#include <QRegularExpression>

#include <algorithm>

namespace interchange {

namespace {
// Longer than any film: a bigger number is a typing slip, not a run time.
constexpr int kMostMinutes = 100'000;

QString Minutes(int minutes) {
    // Zero, negative and over-long counts give empty text, the same as unreadable input.
    if (minutes <= 0 || minutes > kMostMinutes) return {};
    return QString::number(minutes) + QStringLiteral(" min");
}
}  // namespace

QString RuntimeFromText(const QString& text) {
    static const QRegularExpression kMinutesOnly(
        QStringLiteral(R"(^(\d{1,6})\s*(min\.?|mins|minutes)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression kHoursAndMinutes(
        QStringLiteral(R"(^(\d{1,3})\s*(?::|h)\s*(\d{1,2})?\s*(min\.?|m)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = text.trimmed();
    // Tried first, so a bare number is minutes: "95 mins" gives "95 min".
    if (const auto match = kMinutesOnly.match(trimmed); match.hasMatch())
        return Minutes(match.captured(1).toInt());
    // "1:45" gives 60 + 45 = 105 min; "2h" gives 120, as the missing minutes read as 0.
    if (const auto match = kHoursAndMinutes.match(trimmed); match.hasMatch())
        return Minutes(match.captured(1).toInt() * 60 + match.captured(2).toInt());
    return {};
}

std::optional<double> PriceFromText(const QString& text) {
    static const QRegularExpression kAmount(QStringLiteral(R"(\d[\d.,]{0,20})"));
    // Takes the first run starting with a digit: "$1,234.50" gives "1,234.50".
    QString amount = kAmount.match(text).captured(0);
    while (amount.endsWith(u'.') || amount.endsWith(u',')) amount.chop(1);
    if (amount.isEmpty()) return std::nullopt;
    // With both marks the last one is the decimal point and the other groups thousands.
    const qsizetype point = std::max(amount.lastIndexOf(u'.'), amount.lastIndexOf(u','));
    if (point >= 0) {
        amount = amount.left(point).remove(u'.').remove(u',') + u'.' + amount.mid(point + 1);
    }
    bool ok = false;
    const double price = amount.toDouble(&ok);
    if (!ok) return std::nullopt;
    return price;
}

std::optional<QDate> DateFromText(const QString& text) {
    // An ISO date may carry a time after T or a space, which is ignored; the other form is
    // day/month/year.
    static const QRegularExpression kIso(QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ].*)?$)"));
    static const QRegularExpression kDayFirst(QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{4})$)"));
    const QString trimmed = text.trimmed();
    QDate date;
    if (const auto match = kIso.match(trimmed); match.hasMatch())
        date =
            QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    else if (const auto match = kDayFirst.match(trimmed); match.hasMatch())
        date =
            QDate(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    // Impossible days, such as the thirty-first of a thirty-day month, fail QDate's check.
    if (!date.isValid()) return std::nullopt;
    return date;
}

std::optional<int> YearFromText(const QString& text) {
    static const QRegularExpression kYear(QStringLiteral(R"(^\d{4}$)"));
    const QString trimmed = text.trimmed();
    if (!kYear.match(trimmed).hasMatch()) return std::nullopt;
    const int year = trimmed.toInt();
    // "0000" passes the pattern but is refused.
    if (year == 0) return std::nullopt;
    return year;
}

}  // namespace interchange
