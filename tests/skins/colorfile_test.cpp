/*
 * Checks the colour file reader at three levels: ParseColorLine turns one "Prefix=RGB(r,g,b)" line
 * into a packed colour or a numbered error, ParseColorFile applies it to the first three lines by
 * position, and ReadColorFileText pulls a bounded start of a device into text that
 * ColorsOrDefaults fills out with defaults. Colours are packed with red lowest, as red + 256*green
 * + 65536*blue, and SkinColorToQColor unpacks them again.
 */
#include "skins/colorfile.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <optional>

namespace {

// One row of the line table: the line, the prefix expected at its position, and either the packed
// colour or the error number the parse must give.
struct LineCase {
    const char* line;
    QLatin1StringView prefix;
    std::optional<quint32> color;  // empty: the line fails
    int error = 0;
};

TEST(ColorLine, ReadsTheColourOrSaysWhyNot) {
    // Worked packing: RGB(1,2,3) is 1 + 512 + 196608 = 197121. Spaces and tabs round each number
    // are allowed and a fourth part is ignored. A wrong or lower-case prefix, a word or an empty
    // part gives TypeMismatch; fewer than three parts or an empty line gives MissingPart; 256 or a
    // negative gives InvalidArgument; a value as large as 40000 gives Overflow.
    const LineCase cases[] = {
        {"Text=RGB(255,255,255)", kTextColorPrefix, 0xFFFFFF},
        {"Heading=RGB(255,128,0)", kHeadingColorPrefix, 255 + 256 * 128},
        {"Bckgrnd=RGB(0,0,0)", kBackColorPrefix, 0},
        {"Text=RGB(1,2,3)", kTextColorPrefix, 1 + 256 * 2 + 65536 * 3},
        {"Text=RGB( 200 , 10 , 10 )", kTextColorPrefix, 200 + 256 * 10 + 65536 * 10},
        {"Text=RGB(\t7,8 ,9\t)", kTextColorPrefix, 7 + 256 * 8 + 65536 * 9},
        // Every occurrence of the prefix goes, and every ")" of the blue part.
        {"Text=RGB(Text=RGB(1,2,3))", kTextColorPrefix, 1 + 256 * 2 + 65536 * 3},
        {"Text=RGB(1,2,3,99)", kTextColorPrefix, 1 + 256 * 2 + 65536 * 3},
        // Read by position: a heading line where the text line belongs fails.
        {"Heading=RGB(255,128,0)", kTextColorPrefix, std::nullopt, colorerror::TypeMismatch},
        {"text=RGB(1,2,3)", kTextColorPrefix, std::nullopt, colorerror::TypeMismatch},
        {"Text=RGB(1,x,3)", kTextColorPrefix, std::nullopt, colorerror::TypeMismatch},
        {"Text=RGB(1,2,)", kTextColorPrefix, std::nullopt, colorerror::TypeMismatch},
        {"Text=RGB(1,2)", kTextColorPrefix, std::nullopt, colorerror::MissingPart},
        {"", kTextColorPrefix, std::nullopt, colorerror::MissingPart},
        {"Text=RGB(256,0,0)", kTextColorPrefix, std::nullopt, colorerror::InvalidArgument},
        {"Text=RGB(0,-1,0)", kTextColorPrefix, std::nullopt, colorerror::InvalidArgument},
        {"Text=RGB(0,0,40000)", kTextColorPrefix, std::nullopt, colorerror::Overflow},
    };
    for (const LineCase& c : cases) {
        const Result<quint32> color = ParseColorLine(QString::fromUtf8(c.line), c.prefix);
        if (c.color) {
            ASSERT_TRUE(color.isOk()) << c.line;
            EXPECT_EQ(*color, *c.color) << c.line;
        } else {
            ASSERT_FALSE(color.isOk()) << c.line;
            EXPECT_EQ(color.error().number, c.error) << c.line;
            // Every failure carries a description as well as its number, so the error text shown
            // is never blank.
            EXPECT_FALSE(color.error().description.isEmpty()) << c.line;
        }
    }
}

TEST(ColorFile, ThreeLinesByPositionWhateverTheLineEnds) {
    // A leading byte-order mark must be dropped before the first prefix is matched, and anything
    // past the third line is ignored.
    const QString text =
        QString(QChar(0xFEFF)) + QStringLiteral(
                                     "Text=RGB(255,255,255)\r\nHeading=RGB(255,128,0)\r\n"
                                     "Bckgrnd=RGB(0,0,0)\r\nnot read at all\r\n");
    const auto colors = ParseColorFile(text);
    ASSERT_TRUE(colors[0] && colors[1] && colors[2]);
    EXPECT_EQ(SkinColorToQColor(*colors[0]), QColor(Qt::white));
    EXPECT_EQ(SkinColorToQColor(*colors[1]), QColor(255, 128, 0));
    EXPECT_EQ(SkinColorToQColor(*colors[2]), QColor(Qt::black));

    // Bare line feeds and a last line without an end are read too; the background RGB(0,0,1) packs
    // to 65536.
    const auto unix =
        ParseColorFile(QStringLiteral("Text=RGB(1,0,0)\nHeading=RGB(0,1,0)\nBckgrnd=RGB(0,0,1)"));
    ASSERT_TRUE(unix[0] && unix[1] && unix[2]);
    EXPECT_EQ(*unix[2], 65536u);
}

TEST(ColorFile, LinesInTheWrongOrderOrMissingFailOnTheirOwn) {
    // Each position is checked against its own prefix only, so the swapped first two lines both
    // fail while the third still reads.
    const auto swapped = ParseColorFile(
        QStringLiteral("Heading=RGB(255,128,0)\nText=RGB(255,255,255)\nBckgrnd=RGB(0,0,0)\n"));
    EXPECT_FALSE(swapped[0]);
    EXPECT_FALSE(swapped[1]);
    ASSERT_TRUE(swapped[2]);

    // A one-line file yields PastEndOfFile for the two positions it lacks, not a missing-part
    // error.
    const auto short_ = ParseColorFile(QStringLiteral("Text=RGB(1,2,3)\r\n"));
    ASSERT_TRUE(short_[0]);
    ASSERT_FALSE(short_[1]);
    EXPECT_EQ(short_[1].error().number, colorerror::PastEndOfFile);
    ASSERT_FALSE(short_[2]);
    EXPECT_EQ(short_[2].error().number, colorerror::PastEndOfFile);
}

TEST(ColorFile, OnlyTheStartOfAFileIsReadAndALineCutThereIsLeftOut) {
    const QByteArray twoLines = "Text=RGB(1,2,3)\nHeading=RGB(4,5,6)\n";
    // The bytes are taken by value so the buffer points at a copy that lives through the whole
    // read.
    const auto read = [](QByteArray bytes) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return ReadColorFileText(buffer);
    };
    struct Case {
        const char* what;
        QByteArray file;
        QString text;
    };
    // Blue 12 whose "2" lies just past the limit must not be read as 1.
    QByteArray cutBlue = twoLines + "Bckgrnd=RGB(7,8,";
    // The padding brings the size to one below the limit, so "1" is the last byte read and "2)\n"
    // lie beyond it; the cut third line has no end and is dropped.
    cutBlue += QByteArray(kColorFileReadLimit - cutBlue.size() - 1, ' ') + "12)\n";
    // Here the padding leaves exactly four bytes for "12)\n", so the file ends with its newline
    // right at the limit and is read whole.
    QByteArray fitsExactly = twoLines + "Bckgrnd=RGB(7,8,";
    fitsExactly += QByteArray(kColorFileReadLimit - fitsExactly.size() - 4, ' ') + "12)\n";
    // A line that never ends within the limit leaves nothing, and a huge tail after finished lines
    // costs only the unfinished line.
    const Case cases[] = {
        {"small file whole", twoLines, QString::fromLatin1(twoLines)},
        {"cut third line left out", cutBlue, QString::fromLatin1(twoLines)},
        {"file of exactly the limit read whole", fitsExactly, QString::fromLatin1(fitsExactly)},
        {"one endless line", QByteArray(1 << 20, '7'), QString()},
        {"tail after the lines", twoLines + QByteArray(1 << 20, 'x'),
         QString::fromLatin1(twoLines)},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.file), c.text) << c.what;
    // With the cut third line dropped, the background falls back to its default and the result is
    // marked incomplete.
    const ColorFileColors cut = ColorsOrDefaults(read(cutBlue));
    EXPECT_EQ(cut.back, kDefaultBackColor);
    EXPECT_FALSE(cut.complete);
}

}  // namespace
