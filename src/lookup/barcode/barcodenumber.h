#pragma once

#include <QString>

#include <optional>

// The number under a disc's barcode, as a scanner or a user types it.
namespace barcode {

// Why a typed barcode was refused.
enum class BarcodeProblem {
    NotDigits,        // a letter or a sign other than blanks and hyphens
    WrongLength,      // not 12 (UPC-A) or 13 (EAN-13) digits
    WrongCheckDigit,  // the last digit does not agree with the others
};

// The digits of a UPC-A (12) or EAN-13 (13) barcode whose check digit is right, kept in the
// form typed (a UPC-A stays 12 digits); blanks and hyphens anywhere are dropped first, as
// scanners and printed labels group the digits. Anything else is none. EAN-8 and UPC-E are
// refused: discs for sale carry the full code, and the lookup site wants it.
std::optional<QString> NormalizedBarcode(const QString& typed);
// Why NormalizedBarcode refuses `typed`; none when it accepts it.
std::optional<BarcodeProblem> ProblemOf(const QString& typed);
// The sentence the entry form shows for a refused barcode.
QString ProblemText(const QString& typed, BarcodeProblem problem);

// The EAN-13 form of accepted digits (a UPC-A with a leading 0), so that both forms of one
// code are the same key.
QString Ean13Form(const QString& digits);

}  // namespace barcode
