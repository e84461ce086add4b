#pragma once

#include "shell/result.h"

#include <QLatin1StringView>
#include <QRect>
#include <QString>

#include <vector>

// Where a window was when it closed, kept in settings values of its own family
// (State, Top, Left and, for resizable windows, Width and Height), in twips.

struct PlacementFamily {
    QLatin1StringView prefix;  // "Win" gives WinState, WinTop, ...
    bool hasSize = true;

    QString valueName(QLatin1StringView part) const { return prefix + part; }
    QString stateName() const { return valueName(QLatin1StringView("State")); }
    QString topName() const { return valueName(QLatin1StringView("Top")); }
    QString leftName() const { return valueName(QLatin1StringView("Left")); }
    QString widthName() const { return valueName(QLatin1StringView("Width")); }
    QString heightName() const { return valueName(QLatin1StringView("Height")); }
};

namespace placement {
inline constexpr PlacementFamily MainWindow{QLatin1StringView("Win"), true};
inline constexpr PlacementFamily DvdMenu{QLatin1StringView("WinMnu"), true};
inline constexpr PlacementFamily AdditionalInfo{QLatin1StringView("WinInf"), true};
inline constexpr PlacementFamily Search{QLatin1StringView("WinSrch"), false};
inline constexpr PlacementFamily SettingsWindow{QLatin1StringView("WinSet"), false};
inline constexpr PlacementFamily LendingHistory{QLatin1StringView("WinHst"), true};
inline constexpr PlacementFamily TrailerResults{QLatin1StringView("WinFnd"), true};
inline constexpr PlacementFamily TitleResults{QLatin1StringView("WinFnd2"), true};
inline constexpr PlacementFamily TrailerPlayer{QLatin1StringView("WinIE"), false};
inline constexpr PlacementFamily ImportWindow{QLatin1StringView("WinImp"), true};
inline constexpr PlacementFamily TmdbResults{QLatin1StringView("WinFnd3"), true};
}  // namespace placement

enum class WindowShowState { Normal = 0, Minimised = 1, Maximised = 2 };

// A window's state and its frame position and size, in twips.
struct WindowGeometry {
    WindowShowState state = WindowShowState::Normal;
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
};

// The window being restored; it converts twips to its own units.
class PlacementTarget {
public:
    virtual ~PlacementTarget() = default;
    virtual void setNormalState() = 0;
    virtual void setWidth(int twips) = 0;
    virtual void setHeight(int twips) = 0;
    virtual void setTop(int twips) = 0;
    virtual void setLeft(int twips) = 0;
    // Called once the saved values are applied: a window restored far outside the screen, or
    // larger than it, is brought back onto it.
    virtual void keepOnScreen() {}
};

enum class RestoreMode {
    SkipFailingSteps,    // dialogs: a value that cannot be used is passed over
    StopAtFirstFailure,  // main window: the first unusable value ends restoring
};

// Writes State, then Top, Left, Height and Width (the last two when the family has a size).
void SavePlacement(const PlacementFamily& family, const WindowGeometry& geometry);

// Restores only a window that closed in the normal state (State exactly "0"): normal state,
// then width, height, top and left, then keepOnScreen (also when a step failed). Fails only
// in StopAtFirstFailure mode, with the failing step's error.
Status RestorePlacement(const PlacementFamily& family, PlacementTarget& target, RestoreMode mode);

// The free area of the screen a window's frame lands on: of the screens' free areas (the
// primary screen's first), the one the frame overlaps most; the primary's when it overlaps
// none. Empty when there is no screen.
QRect LandingArea(const QRect& frame, const std::vector<QRect>& availableAreas);

// A restored window's frame made to fit the free area of its screen: no wider or taller than
// the area, then moved the least that puts it wholly inside. An empty area changes nothing.
QRect FitInside(const QRect& frame, const QRect& area);

// A stored position or size as a number of twips: Type mismatch (13) when the text is not
// a number, Overflow (6) when it is out of range.
Result<int> PlacementNumber(const QString& text);
