#pragma once

#include <QAnyStringView>
#include <QLatin1StringView>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

// Where the controls of the one-disc view go. Every control is a fixed fraction of the
// client area (a design drawn on 788 x 569 pixels) and the text sizes follow the client
// height. Nothing here touches a widget: the window measures text for us and applies the
// rectangles (rounding them) and point sizes we hand back.

namespace mainlayout {

// The controls of the one-disc view; ControlName gives each one's objectName. A picture
// button (cmdPrev ... cmdTrail) stands for both of its elements, which share one rectangle.
enum class Control {
    bkgrnd,
    cover,
    stars0,
    stars1,
    stars2,
    stars3,
    stars4,
    cmdPrev,
    cmdNext,
    cmdMenu,
    cmdInfo,
    cmdTrail,
    oscar,
    out,
    title,
    titleSb,
    titleSo,
    lYear,
    tYear,
    lRating,
    tRating,
    lRun,
    tRun,
    lRatio,
    tRatio,
    lStar,
    tStar,
    tStar2,
    lDir,
    tDir,
    lSynop,
    tSynop,
    tLib,
    tOscar,
};
inline constexpr std::size_t ControlCount = static_cast<std::size_t>(Control::tOscar) + 1;

QLatin1StringView ControlName(Control control);
std::optional<Control> ControlNamed(QAnyStringView name);
// stars0 ... stars4 for index 0 ... 4.
Control StarControl(int index);
// The caption a field label shows ("Year:" for lYear, ...); empty for every other control.
QString FieldCaption(Control control);

// What a layout pass sets on one control. An empty member means "leave it as it is": the
// pass did not change it, or the control has no text.
struct Placement {
    std::optional<QRectF> rect;      // pixels, fractions kept
    std::optional<qreal> pointSize;  // points
};

class OneDiscLayout {
public:
    const Placement& operator[](Control control) const {
        return m_controls[static_cast<std::size_t>(control)];
    }
    Placement& operator[](Control control) { return m_controls[static_cast<std::size_t>(control)]; }
    // True when the pass changed nothing at all (minimised, or no client area to speak of).
    bool isEmpty() const;

private:
    std::array<Placement, ControlCount> m_controls;
};

// The window measures with its real fonts; sizes in pixels.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // The size a label takes when it sizes itself to its text (one line high when empty).
    virtual QSizeF labelSize(const QString& text, qreal pointSize) const = 0;
    // The height a text needs when wrapped to the given width (one line when empty).
    virtual qreal wrappedHeight(const QString& text, qreal width, qreal pointSize) const = 0;
    // The distance from one line of a text box to the next.
    virtual qreal lineSpacing(qreal pointSize) const { return labelSize({}, pointSize).height(); }
};

// The texts of the shown disc that decide sizes.
struct DiscTexts {
    QString title;
    QString year;
    QString rating;
    QString runtime;
    QString ratio;
    QString stars;
    QString director;
    QString libid;
    QString banner;        // the check-out notice (CheckOutBanner), empty when the disc is in
    int awardEntries = 0;  // genre entries containing "Academy Award: " (AwardEntryCount)
};

struct LayoutInput {
    qreal clientWidth = 0;   // SW, pixels
    qreal clientHeight = 0;  // SH, pixels
    bool minimised = false;
    bool wideScreen = false;  // the monitor's shape (IsWideScreen), not the Screen setting
    DiscTexts disc;
};

// A monitor is wide when its width divided by its height is greater than 1.5.
bool IsWideScreen(const QSize& screenSize);
// Entries of a "~"-separated genre list that contain "Academy Award: ", letter case ignored.
int AwardEntryCount(const QString& genreList);

// The whole one-disc view for a new window size: cover, stars, picture buttons, award
// picture, check-out notice, then the text part (FontResize). Empty when the window is
// minimised or the client area is 1 pixel or less either way.
OneDiscLayout FrmResize(const LayoutInput& input, const TextMeasurer& measurer);
// The text part alone, after a disc is shown: title and shadows, field labels and values,
// synopsis, library ID, award list, and the check-out notice's text size (not its place).
// When the text size is 2 points or less all of these but the title keep what they had;
// the title is still placed and sized. Empty under the same conditions as FrmResize.
OneDiscLayout FontResize(const LayoutInput& input, const TextMeasurer& measurer);

// Size of the restored (normal-state) window, in twips, for the outer width the user chose.
inline constexpr int MinimumRestoredWidth = 6600;
struct WindowShape {
    int width = 0;
    qreal height = 0;
};
// "Widescreen" gives 16:10 (W / 1.6); any other Screen setting counts as full screen (W / 1.333).
// A shape that does not fit in `limit` (the free area of the window's screen, in twips; an
// empty size sets no limit) is scaled down to fit, keeping its proportions; the screen wins
// over the least width.
WindowShape RestoredWindowShape(int outerWidthTwips, const QString& screenSetting,
                                QSize limit = {});

// What moving the pointer over a control does to the picture buttons' hover elements
// (element 1) and the stars.
struct HoverRule {
    std::optional<Control> shown;   // the button whose element 1 appears
    std::vector<Control> hidden;    // buttons whose element 1 disappears
    bool showStoredRating = false;  // stars go back to the shown disc's rating
};
// Empty for controls without a hover rule.
std::optional<HoverRule> HoverRuleFor(Control control);
// The five picture buttons.
std::span<const Control> PictureButtons();

// The controls vis shows and hides (for a picture button: element 0 only). The stars, the
// award picture and list, the check-out notice and the hover elements are not among them.
std::span<const Control> VisControls();

}  // namespace mainlayout
