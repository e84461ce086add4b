#include "lookup/barcode/barcodenumber.h"

namespace barcode {

namespace {

// The longest text looked at: a scanner sends one code, a user may paste a little more.
constexpr qsizetype kTypedLimit = 64;

QString WithoutSeparators(const QString& typed) {
    QString digits;
    for (const QChar c : typed.left(kTypedLimit))
        if (!c.isSpace() && c != u'-') digits += c;
    return digits;
}

bool AllDigits(const QString& text) {
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// The GS1 check: from the right, the digits before the check digit weigh 3, 1, 3, 1 ...;
// the check digit makes the sum a multiple of ten. UPC-A and EAN-13 share it.
bool CheckDigitRight(const QString& digits) {
    int sum = 0;
    int weight = 3;
    for (qsizetype i = digits.size() - 2; i >= 0; --i) {
        sum += (digits.at(i).unicode() - u'0') * weight;
        weight = 4 - weight;
    }
    const int check = (10 - sum % 10) % 10;
    return check == digits.back().unicode() - u'0';
}

}  // namespace

std::optional<BarcodeProblem> ProblemOf(const QString& typed) {
    if (typed.size() > kTypedLimit) return BarcodeProblem::WrongLength;
    const QString digits = WithoutSeparators(typed);
    if (!AllDigits(digits)) return BarcodeProblem::NotDigits;
    if (digits.size() != 12 && digits.size() != 13) return BarcodeProblem::WrongLength;
    if (!CheckDigitRight(digits)) return BarcodeProblem::WrongCheckDigit;
    return std::nullopt;
}

std::optional<QString> NormalizedBarcode(const QString& typed) {
    if (ProblemOf(typed)) return std::nullopt;
    return WithoutSeparators(typed);
}

QString ProblemText(const QString& typed, BarcodeProblem problem) {
    switch (problem) {
        case BarcodeProblem::NotDigits:
            return QStringLiteral("A barcode has only digits, 12 or 13 of them.");
        case BarcodeProblem::WrongLength:
            return QStringLiteral("A barcode has 12 or 13 digits.");
        case BarcodeProblem::WrongCheckDigit:
            return QStringLiteral("The barcode %1 has a wrong check digit.")
                .arg(WithoutSeparators(typed));
    }
    return {};
}

QString Ean13Form(const QString& digits) {
    return digits.size() == 12 ? u'0' + digits : digits;
}

}  // namespace barcode
