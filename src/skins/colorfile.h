#pragma once

#include "shell/result.h"

#include <QColor>
#include <QIODevice>
#include <QLatin1StringView>
#include <QString>

#include <array>

// A skin's "colors.txt": three lines read by position, each of the form
// prefix, red, ",", green, ",", blue, ")" such as Text=RGB(255,128,0).

inline constexpr QLatin1StringView kTextColorPrefix{"Text=RGB("};
inline constexpr QLatin1StringView kHeadingColorPrefix{"Heading=RGB("};
inline constexpr QLatin1StringView kBackColorPrefix{"Bckgrnd=RGB("};
inline constexpr std::array<QLatin1StringView, 3> kColorLinePrefixes{
    kTextColorPrefix, kHeadingColorPrefix, kBackColorPrefix};

inline constexpr char16_t kColorFileName[] = u"colors.txt";

// The colours of the default skin "Default - Orange" (white text, orange headings, black
// background): they stand in for every colour a skin's file does not give.
inline constexpr quint32 kDefaultTextColor = 255 + 256 * 255 + 65536 * 255;
inline constexpr quint32 kDefaultHeadingColor = 255 + 256 * 128;
inline constexpr quint32 kDefaultBackColor = 0;

// At most this much of a colour file is read: its three short lines fit many times over.
inline constexpr qint64 kColorFileReadLimit = 64 * 1024;

// Failures a colour line or the colour file can give, numbered as the error box shows them.
namespace colorerror {
inline constexpr int InvalidArgument = 5;  // a component outside 0 to 255
inline constexpr int Overflow = 6;         // a component that is no 16-bit number
inline constexpr int MissingPart = 9;      // fewer than three components
inline constexpr int TypeMismatch = 13;    // a component that is no number at all
inline constexpr int PastEndOfFile = 62;   // the file has fewer than three lines
}  // namespace colorerror

// One line as red + 256 × green + 65536 × blue. Every occurrence of the prefix is removed
// (exact letter case), the rest split at ","; the third part loses every ")". Blanks
// around the numbers are allowed; anything after the third part is ignored.
Result<quint32> ParseColorLine(const QString& line, QLatin1StringView prefix);

// The text, heading and background colours from the first three lines of a colour
// file's text, in that order. A line that is missing fails with PastEndOfFile.
std::array<Result<quint32>, 3> ParseColorFile(const QString& text);

// The text of a colour file, up to kColorFileReadLimit bytes. A line that the limit cuts is
// left out, so that it counts as missing instead of being read in part.
QString ReadColorFileText(QIODevice& file);

// A skin's three colours. Each one its file does not give takes the default skin's colour,
// and complete is then false (as it is for no file at all).
struct ColorFileColors {
    quint32 text = kDefaultTextColor;
    quint32 heading = kDefaultHeadingColor;
    quint32 back = kDefaultBackColor;
    bool complete = false;
};
ColorFileColors ColorsOrDefaults(const QString& text);

// The colour a 32-bit skin value stands for (red in the low byte).
QColor SkinColorToQColor(quint32 value);

// A colour part way from a to b (0 gives a, 1 gives b), opaque.
QColor MixColors(const QColor& a, const QColor& b, qreal towardB);
