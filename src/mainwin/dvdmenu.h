#pragma once

#include <QLatin1StringView>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <optional>

// Rules of the DVD menu window that need no window: the columns its list reads, the
// widths of the list's columns and where the controls go.

namespace dvdmenu {

inline constexpr QLatin1StringView kIdHeader{"id"};
inline constexpr QLatin1StringView kYearHeader{"Year"};
inline constexpr QLatin1StringView kTitleHeader{"Title"};

// Caption words that give the list its year column: when it is filled, and when the window
// is resized (the two look for different words).
inline constexpr QLatin1StringView kYearCaptionAtFill{"Academy Award"};
inline constexpr QLatin1StringView kYearCaptionAtResize{"Best Pic"};
// The selection of lent discs: after a check-in the window moves to the disc now selected.
inline constexpr QLatin1StringView kCurrentlyOutCaption{"Currently Out"};

inline constexpr int kYearWidth = 50;
// What the title column leaves of the list's width beside the year column.
inline constexpr int kTitleMargin = 20;
inline constexpr int kLeastHeightTwips = 5430;

// The seven buttons, top to bottom.
enum Button { Go, Search, CheckOutIn, Edit, Delete, Print, Close, ButtonCount };

// What the list reads of the main selection's discs, in the selection's order.
inline constexpr QLatin1StringView kListColumns{"id, year, title"};

// kYearWidth when `word` occurs in the caption after its first character, else 0.
int YearColumnWidth(const QString& caption, QLatin1StringView word);

// The title column's width for a list of that width beside a year column of that width.
inline int TitleColumnWidth(int listWidth, int yearWidth) {
    return listWidth - yearWidth - kTitleMargin;
}

struct Layout {
    std::array<QRect, ButtonCount> buttons;  // by Button
    QRect label;                             // lTitles
    std::optional<QRect> list;               // none when the window is too small for it
};

inline constexpr QSize kButtonSize{90, 33};

// Where the controls go in a window whose inner area has that size: the buttons in a
// column along the right edge, Close at the bottom and the others above it, the list
// filling the rest.
Layout LayOut(QSize inner);

}  // namespace dvdmenu
