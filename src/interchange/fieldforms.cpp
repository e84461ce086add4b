#include "interchange/fieldforms.h"

#include <QRegularExpression>

namespace interchange {

std::optional<QString> RunTimeFromText(const QString& text) {
    static const QRegularExpression minutes(
        QStringLiteral("^(\\d{1,4})\\s*(m|min|mins|minutes?)?\\.?$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression hoursMinutes(QStringLiteral("^(\\d{1,2}):(\\d{2})(:\\d{2})?$"));
    const QString trimmed = text.trimmed();
    if (const auto match = minutes.match(trimmed); match.hasMatch())
        return QString::number(match.captured(1).toInt()) + QStringLiteral(" min");
    if (const auto match = hoursMinutes.match(trimmed); match.hasMatch()) {
        const int mins = match.captured(2).toInt();
        if (mins >= 60) return std::nullopt;
        return QString::number(match.captured(1).toInt() * 60 + mins) + QStringLiteral(" min");
    }
    return std::nullopt;
}

std::optional<QDate> DateFromText(const QString& text) {
    const QString trimmed = text.trimmed();
    // Longest forms first: "yyyy-MM-ddThh:mm:ss" keeps only its date.
    const QString head = trimmed.left(10);
    for (const QString& form : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy/MM/dd"),
                                QStringLiteral("yyyy-M-d"), QStringLiteral("yyyy/M/d")}) {
        const QDate date = QDate::fromString(
            trimmed.size() > 10 && trimmed.at(4) == u'-' && trimmed.at(10) == u'T' ? head : trimmed,
            form);
        if (date.isValid()) return date;
    }
    for (const QString& form : {QStringLiteral("M/d/yyyy"), QStringLiteral("d.M.yyyy")}) {
        const QDate date = QDate::fromString(trimmed, form);
        if (date.isValid()) return date;
    }
    return std::nullopt;
}

std::optional<double> PriceFromText(const QString& text) {
    QString number;
    for (const QChar c : text)
        if (c.isDigit() || c == u'.' || c == u',' || c == u'-') number += c;
    if (number.isEmpty()) return std::nullopt;
    const qsizetype lastDot = number.lastIndexOf(u'.');
    const qsizetype lastComma = number.lastIndexOf(u',');
    if (lastDot >= 0 && lastComma >= 0) {
        // Both: whichever comes last separates the cents, the other groups thousands.
        const QChar grouping = lastDot > lastComma ? u',' : u'.';
        number.remove(grouping);
        number.replace(u',', u'.');
    } else if (lastComma >= 0) {
        // "12,99" is twelve ninety-nine; "1,234" groups thousands.
        const bool cents = number.count(u',') == 1 && number.size() - lastComma - 1 <= 2;
        if (cents)
            number.replace(u',', u'.');
        else
            number.remove(u',');
    }
    bool ok = false;
    const double price = number.toDouble(&ok);
    if (!ok || price < 0) return std::nullopt;
    return price;
}

std::optional<int> YearFromText(const QString& text) {
    bool ok = false;
    const int year = text.trimmed().toInt(&ok);
    if (!ok || year < 1 || year > 9999) return std::nullopt;
    return year;
}

QString ImageFormatOf(const QByteArray& image) {
    if (image.startsWith("\xFF\xD8\xFF")) return QStringLiteral("JPEG");
    if (image.startsWith("\x89PNG")) return QStringLiteral("PNG");
    if (image.startsWith("GIF8")) return QStringLiteral("GIF");
    if (image.startsWith("BM")) return QStringLiteral("BMP");
    if (image.startsWith("RIFF") && image.mid(8, 4) == "WEBP") return QStringLiteral("WEBP");
    return {};
}

}  // namespace interchange
