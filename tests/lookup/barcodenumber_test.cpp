/*
 * Tests the checks on barcode text. NormalizedBarcode drops blanks, line ends and hyphens and
 * gives back the 12 or 13 digits as typed, or nullopt. ProblemOf gives the reason a text is
 * refused, and ProblemText the sentence shown for it. Each table case goes through all of them, so
 * the accepted form and the reported reason cannot disagree.
 */
#include "lookup/barcode/barcodenumber.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace barcode;

TEST(NormalizedBarcode, AcceptsUpcAAndEan13WithTheirCheckDigitAndKeepsTheTypedForm) {
    // Each case pairs a typed text with the digits expected back, and none may report a problem.
    const struct {
        const char16_t* typed;
        const char16_t* digits;
    } cases[] = {
        {u"012569593701", u"012569593701"},    // UPC-A, a Warner DVD's prefix
        {u"883929162901", u"883929162901"},    // UPC-A, a Blu-ray's
        {u"025192113970", u"025192113970"},    // a check digit of 0
        {u"0012569593701", u"0012569593701"},  // the same code as EAN-13 stays 13 digits
        {u"5051892112345", u"5051892112345"},  // EAN-13 of a disc sold in Europe
        {u"4010232518774", u"4010232518774"},
        {u"  097361085722\n", u"097361085722"},  // a scanner's line end, a pasted blank
        {u"0 43396 43302 1", u"043396433021"},   // grouped as printed under the bars
        {u"786936-260014", u"786936260014"},     // hyphens a user may type
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        // A 13-digit code is not cut down to its 12-digit form, nor a 12-digit one widened, as the
        // first and fourth cases show.
        EXPECT_EQ(NormalizedBarcode(typed), std::optional(QString::fromUtf16(c.digits)))
            << typed.toStdString();
        EXPECT_EQ(ProblemOf(typed), std::nullopt) << typed.toStdString();
    }
}

TEST(NormalizedBarcode, RefusesWithTheReasonTheFormShows) {
    // Refusals fall into three kinds. The first is a wrong check digit, whose text names the
    // digits with the grouping removed, as the second case shows. The second is a count other than
    // 12 or 13, including empty text and eight digits. The third is any character other than an
    // ASCII digit, digits of another script included.
    const struct {
        const char16_t* typed;
        BarcodeProblem problem;
        const char16_t* text;
    } cases[] = {
        {u"012345678906", BarcodeProblem::WrongCheckDigit,
         u"The barcode 012345678906 has a wrong check digit."},
        {u"0 12345 67890 6", BarcodeProblem::WrongCheckDigit,
         u"The barcode 012345678906 has a wrong check digit."},
        {u"5051892112346", BarcodeProblem::WrongCheckDigit,
         u"The barcode 5051892112346 has a wrong check digit."},
        {u"01234567890", BarcodeProblem::WrongLength, u"A barcode has 12 or 13 digits."},     // 11
        {u"00012345678905", BarcodeProblem::WrongLength, u"A barcode has 12 or 13 digits."},  // 14
        {u"96385074", BarcodeProblem::WrongLength, u"A barcode has 12 or 13 digits."},  // EAN-8
        {u"", BarcodeProblem::WrongLength, u"A barcode has 12 or 13 digits."},
        {u"01234567890O", BarcodeProblem::NotDigits,
         u"A barcode has only digits, 12 or 13 of them."},  // a letter O for the zero
        {u"tt0133093", BarcodeProblem::NotDigits, u"A barcode has only digits, 12 or 13 of them."},
        {u"٠١٢٥٦٩٥٩٣٧٠١", BarcodeProblem::NotDigits,
         u"A barcode has only digits, 12 or 13 of them."},  // digits of another script
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        EXPECT_EQ(NormalizedBarcode(typed), std::nullopt) << typed.toStdString();
        // ASSERT stops at the first wrong reason, so no text check follows a case already known to
        // be wrong.
        ASSERT_EQ(ProblemOf(typed), std::optional(c.problem)) << typed.toStdString();
        EXPECT_EQ(ProblemText(typed, c.problem), QString::fromUtf16(c.text));
    }
}

TEST(NormalizedBarcode, AVeryLongPasteIsRefusedAsTooLong) {
    // A 100000-digit paste is reported as the wrong length rather than as a check-digit failure.
    EXPECT_EQ(ProblemOf(QString(100000, u'1')), std::optional(BarcodeProblem::WrongLength));
}

TEST(Ean13Form, AUpcAIsOneCodeWithItsEan13Form) {
    // A 12-digit code gains a leading 0 and a 13-digit one is left alone; the lookup tests rely on
    // this to treat both forms as one barcode.
    EXPECT_EQ(Ean13Form(QStringLiteral("012569593701")), QStringLiteral("0012569593701"));
    EXPECT_EQ(Ean13Form(QStringLiteral("5051892112345")), QStringLiteral("5051892112345"));
}

}  // namespace
