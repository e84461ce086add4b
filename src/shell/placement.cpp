/*
 * Reads and writes a window's saved placement in settings and fits a restored frame onto a screen.
 * RestorePlacement builds a list of steps (width and height first when the family has a size, then
 * top and left). Each step reads its setting, turns it into whole twips through PlacementNumber
 * and hands it to the target; the mode decides whether a failing step ends the loop. LandingArea
 * and FitInside work on rectangles alone: the first picks the free screen area that a frame
 * overlaps most, the second shrinks and moves the frame into that area.
 */
#include "shell/placement.h"

#include "shell/settings.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

constexpr int kOverflow = 6;
constexpr int kTypeMismatch = 13;
constexpr int kInvalidPropertyValue = 380;

struct Step {
    QString name;
    std::function<void(int)> apply;
    bool isSize = false;
};

// A parse error passes through as the step's status. Only size steps check the sign, so a negative
// top or left is applied as read.
Status applyStep(const Step& step) {
    const Result<int> twips = PlacementNumber(ReadSetting(step.name));
    if (!twips) return twips.status();
    // A window cannot be given a negative size.
    if (step.isSize && *twips < 0)
        return Error{kInvalidPropertyValue, QStringLiteral("Invalid property value")};
    step.apply(*twips);
    return {};
}

}  // namespace

Result<int> PlacementNumber(const QString& text) {
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    // Infinite or NaN results are treated as not a number. Decimals are accepted: "1234.6" rounds
    // to 1235.
    if (!ok || !std::isfinite(number)) return Error{kTypeMismatch, QStringLiteral("Type mismatch")};
    const double rounded = std::round(number);
    // The check is done in double so that a value such as 3e9 reports Overflow instead of wrapping
    // in the cast.
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
        return Error{kOverflow, QStringLiteral("Overflow")};
    return static_cast<int>(rounded);
}

void SavePlacement(const PlacementFamily& family, const WindowGeometry& geometry) {
    WriteSetting(family.stateName(), static_cast<int>(geometry.state));
    WriteSetting(family.topName(), geometry.top);
    WriteSetting(family.leftName(), geometry.left);
    if (!family.hasSize) return;
    WriteSetting(family.heightName(), geometry.height);
    WriteSetting(family.widthName(), geometry.width);
}

Status RestorePlacement(const PlacementFamily& family, PlacementTarget& target, RestoreMode mode) {
    // Any other state, the empty one included, leaves the window as designed.
    if (ReadSetting(family.stateName()) != QLatin1StringView("0")) return {};
    target.setNormalState();

    std::vector<Step> steps;
    if (family.hasSize) {
        // The lambdas capture target by reference; the steps live only within this call, so the
        // reference stays valid.
        steps.push_back({family.widthName(), [&](int v) { target.setWidth(v); }, true});
        steps.push_back({family.heightName(), [&](int v) { target.setHeight(v); }, true});
    }
    steps.push_back({family.topName(), [&](int v) { target.setTop(v); }});
    steps.push_back({family.leftName(), [&](int v) { target.setLeft(v); }});

    Status result;
    // In SkipFailingSteps mode a failing step's status is dropped and result stays empty, so the
    // call reports success.
    for (const Step& step : steps) {
        const Status status = applyStep(step);
        if (!status && mode == RestoreMode::StopAtFirstFailure) {
            result = status;
            break;
        }
    }
    // Reached after a break too, so a window left half-restored is still brought onto the screen.
    target.keepOnScreen();
    return result;
}

QRect LandingArea(const QRect& frame, const std::vector<QRect>& availableAreas) {
    if (availableAreas.empty()) return {};
    // The overlap is computed in 64 bits because two sides near the int limit would overflow an
    // int product.
    const auto overlap = [&frame](const QRect& area) {
        const QRect common = frame.intersected(area);
        return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
    };
    // Later areas replace the first only on strictly greater overlap, so the first area wins ties.
    // When the frame overlaps nothing, every area scores 0 and the first is returned.
    QRect best = availableAreas.front();
    qint64 bestOverlap = overlap(best);
    for (const QRect& area : availableAreas) {
        if (const qint64 covered = overlap(area); covered > bestOverlap) {
            best = area;
            bestOverlap = covered;
        }
    }
    return best;
}

QRect FitInside(const QRect& frame, const QRect& area) {
    if (area.isEmpty()) return frame;
    // A frame 2000 wide on an area 1600 wide becomes 1600 wide.
    const int width = std::clamp(frame.width(), 0, area.width());
    const int height = std::clamp(frame.height(), 0, area.height());
    // In 64 bits: a frame far out may lie near the ends of the int range.
    const auto inside = [](int start, int size, int areaStart, int areaSize) {
        return static_cast<int>(
            std::clamp<qint64>(start, areaStart, qint64(areaStart) + areaSize - size));
    };
    return QRect(inside(frame.x(), width, area.x(), area.width()),
                 inside(frame.y(), height, area.y(), area.height()), width, height);
}
