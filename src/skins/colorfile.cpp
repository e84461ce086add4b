/*
 * Reads a skin's colour file: ReadColorFileText takes bounded text from a device, ParseColorFile
 * splits it into lines and passes each of the first three, with its prefix, to ParseColorLine, and
 * ColorsOrDefaults replaces every colour that failed with the default skin's. Colours are packed
 * with red in the low byte; SkinColorToQColor unpacks them and MixColors blends two.
 */
#include "skins/colorfile.h"

#include <QStringList>

namespace {

Result<quint32> parseComponent(const QString& part) {
    const QString digits = part.trimmed();
    bool isShort = false;
    // The part must first read as a 16-bit number: "300" passes here and fails the range check,
    // "70000" gives Overflow, and "abc" or an empty part gives TypeMismatch.
    const int value = digits.toShort(&isShort);
    if (!isShort) {
        bool isNumber = false;
        digits.toLongLong(&isNumber);
        if (isNumber) return Error{colorerror::Overflow, QStringLiteral("Overflow")};
        return Error{colorerror::TypeMismatch, QStringLiteral("Type mismatch")};
    }
    if (value < 0 || value > 255)
        return Error{colorerror::InvalidArgument,
                     QStringLiteral("Invalid procedure call or argument")};
    return static_cast<quint32>(value);
}

}  // namespace

Result<quint32> ParseColorLine(const QString& line, QLatin1StringView prefix) {
    QString rest = line;
    if (!prefix.isEmpty()) rest.remove(prefix, Qt::CaseSensitive);
    const QStringList parts = rest.split(QLatin1Char(','));
    // Fewer than three parts fail before any component is checked.
    if (parts.size() < 3)
        return Error{colorerror::MissingPart, QStringLiteral("Subscript out of range")};

    QString blue = parts.at(2);
    blue.remove(QLatin1Char(')'));
    // Components are checked red, then green, then blue; the first failure is returned.
    const Result<quint32> r = parseComponent(parts.at(0));
    if (!r) return r;
    const Result<quint32> g = parseComponent(parts.at(1));
    if (!g) return g;
    const Result<quint32> b = parseComponent(blue);
    if (!b) return b;
    // Text=RGB(255,128,0) gives 255 + 256 × 128 = 33023.
    return *r + 256u * *g + 65536u * *b;
}

std::array<Result<quint32>, 3> ParseColorFile(const QString& text) {
    QString body = text;
    // Editors on other systems may put a byte-order mark before the first line.
    if (body.startsWith(QChar(0xFEFF))) body.remove(0, 1);
    // Lines are split at LF only; a trailing CR is chopped per line, so CR LF files read the same.
    QStringList lines = body.split(QLatin1Char('\n'));
    // A final line break ends the last line; it does not start another one.
    if (!lines.isEmpty() && lines.constLast().isEmpty()) lines.removeLast();

    auto lineColor = [&](qsizetype index) -> Result<quint32> {
        if (index >= lines.size())
            return Error{colorerror::PastEndOfFile, QStringLiteral("Input past end of file")};
        QString line = lines.at(index);
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        // The index is 0 to 2 here, picking the prefix of the line's position.
        return ParseColorLine(line, kColorLinePrefixes[static_cast<size_t>(index)]);
    };
    return {lineColor(0), lineColor(1), lineColor(2)};
}

QString ReadColorFileText(QIODevice& file) {
    // One byte over the limit shows whether the file is longer; the text is then cut back after
    // its last LF, and with no LF inside the limit it becomes empty.
    QByteArray bytes = file.read(kColorFileReadLimit + 1);
    if (bytes.size() > kColorFileReadLimit) {
        bytes.truncate(kColorFileReadLimit);
        bytes.truncate(bytes.lastIndexOf('\n') + 1);
    }
    return QString::fromUtf8(bytes);
}

ColorFileColors ColorsOrDefaults(const QString& text) {
    const auto read = ParseColorFile(text);
    ColorFileColors colors;
    colors.text = read[0].isOk() ? *read[0] : kDefaultTextColor;
    colors.heading = read[1].isOk() ? *read[1] : kDefaultHeadingColor;
    colors.back = read[2].isOk() ? *read[2] : kDefaultBackColor;
    // complete is true only when all three lines parsed.
    colors.complete = read[0].isOk() && read[1].isOk() && read[2].isOk();
    return colors;
}

QColor SkinColorToQColor(quint32 value) {
    // 33023 gives red 255, green 128, blue 0.
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

QColor MixColors(const QColor& a, const QColor& b, qreal towardB) {
    // towardB 0.25 keeps 75% of a and takes 25% of b.
    const qreal keep = 1.0 - towardB;
    return QColor::fromRgbF(a.redF() * keep + b.redF() * towardB,
                            a.greenF() * keep + b.greenF() * towardB,
                            a.blueF() * keep + b.blueF() * towardB);
}
