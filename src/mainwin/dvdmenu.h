#pragma once

#include <QLatin1StringView>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <optional>

// Rules of the DVD menu window that need no window: the columns its list reads, the
// width of the year column and where the controls go.

namespace dvdmenu {

inline constexpr QLatin1StringView kIdHeader{"id"};
inline constexpr QLatin1StringView kYearHeader{"Year"};
inline constexpr QLatin1StringView kTitleHeader{"Title"};

// Caption words that give the list its year column.
inline constexpr QLatin1StringView kYearCaption{"Academy Award"};
// The selection of lent discs: after a check-in the window moves to the disc now selected.
inline constexpr QLatin1StringView kCurrentlyOutCaption{"Currently Out"};

inline constexpr int kYearWidth = 50;
inline constexpr int kLeastHeightTwips = 5430;

// The seven buttons, top to bottom.
enum Button { Go, Search, CheckOutIn, Edit, Delete, Print, Close, ButtonCount };

// What the list reads of the main selection's discs, in the selection's order.
inline constexpr QLatin1StringView kListColumns{"id, year, title"};

// kYearWidth when kYearCaption occurs in the caption after its first character, else 0.
int YearColumnWidth(const QString& caption);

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
