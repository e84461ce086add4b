#include "mainwin/layout/mainlayout.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace mainlayout {

namespace {

constexpr std::array<QLatin1StringView, ControlCount> Names{
    QLatin1StringView("bkgrnd"),  QLatin1StringView("cover"),   QLatin1StringView("stars0"),
    QLatin1StringView("stars1"),  QLatin1StringView("stars2"),  QLatin1StringView("stars3"),
    QLatin1StringView("stars4"),  QLatin1StringView("cmdPrev"), QLatin1StringView("cmdNext"),
    QLatin1StringView("cmdMenu"), QLatin1StringView("cmdInfo"), QLatin1StringView("cmdTrail"),
    QLatin1StringView("oscar"),   QLatin1StringView("out"),     QLatin1StringView("title"),
    QLatin1StringView("titleSb"), QLatin1StringView("titleSo"), QLatin1StringView("lYear"),
    QLatin1StringView("tYear"),   QLatin1StringView("lRating"), QLatin1StringView("tRating"),
    QLatin1StringView("lRun"),    QLatin1StringView("tRun"),    QLatin1StringView("lRatio"),
    QLatin1StringView("tRatio"),  QLatin1StringView("lStar"),   QLatin1StringView("tStar"),
    QLatin1StringView("tStar2"),  QLatin1StringView("lDir"),    QLatin1StringView("tDir"),
    QLatin1StringView("lSynop"),  QLatin1StringView("tSynop"),  QLatin1StringView("tLib"),
    QLatin1StringView("tOscar"),
};

constexpr std::array<Control, 5> Buttons{Control::cmdPrev, Control::cmdMenu, Control::cmdNext,
                                         Control::cmdInfo, Control::cmdTrail};

constexpr std::array<Control, 26> Shown{
    Control::bkgrnd,  Control::cover,    Control::cmdPrev, Control::cmdMenu, Control::cmdNext,
    Control::cmdInfo, Control::cmdTrail, Control::title,   Control::titleSb, Control::titleSo,
    Control::lYear,   Control::tYear,    Control::lRating, Control::tRating, Control::lRun,
    Control::tRun,    Control::lRatio,   Control::tRatio,  Control::lStar,   Control::tStar,
    Control::tStar2,  Control::lDir,     Control::tDir,    Control::lSynop,  Control::tSynop,
    Control::tLib,
};

// The controls whose text takes the text size S.
constexpr std::array<Control, 17> TextSized{
    Control::lYear,  Control::tYear,  Control::lRating, Control::tRating, Control::lRun,
    Control::tRun,   Control::lRatio, Control::tRatio,  Control::lStar,   Control::tStar,
    Control::tStar2, Control::lDir,   Control::tDir,    Control::lSynop,  Control::tSynop,
    Control::tLib,   Control::out,
};

bool HasNoClientArea(const LayoutInput& input) {
    return input.minimised || input.clientWidth <= 1 || input.clientHeight <= 1;
}

qreal OscarWidth(qreal sw) {
    return sw / 7.6504854368932;
}

// Field labels and values. Returns false, changing nothing, when the text would be too small
// to read (2 points or less).
bool MoveTxt(const LayoutInput& input, const TextMeasurer& measurer, OneDiscLayout& layout) {
    const qreal sw = input.clientWidth;
    const qreal sh = input.clientHeight;
    const DiscTexts& disc = input.disc;
    const qreal s = std::round(sh / 47.4166666666667 * 10.0) / 10.0;
    if (s <= 2) return false;

    for (Control c : TextSized) layout[c].pointSize = s;

    // Labels size themselves to their text; the values with a given width keep only the
    // natural height.
    auto label = [&](Control c, qreal left, qreal top, const QString& text) {
        layout[c].rect = QRectF(QPointF(left, top), measurer.labelSize(text, s));
        return *layout[c].rect;
    };
    auto field = [&](Control c, qreal left, qreal top, qreal width, const QString& text) {
        layout[c].rect = QRectF(left, top, width, measurer.labelSize(text, s).height());
        return *layout[c].rect;
    };

    const qreal left = sw / 50;
    const qreal top = sh / 5;
    const qreal width = sw / 2.4;
    label(Control::lYear, left, top, FieldCaption(Control::lYear));
    const QRectF year = label(Control::tYear, sw / 12, top, disc.year);
    label(Control::lRating, sw / 6.8, top, FieldCaption(Control::lRating));
    field(Control::tRating, sw / 4.3, top + s / 5, width, disc.rating);
    label(Control::lRun, sw / 3.3, top, FieldCaption(Control::lRun));
    field(Control::tRun, sw / 2.8, top, width, disc.runtime);
    label(Control::lRatio, sw / 2.15, top, FieldCaption(Control::lRatio));
    field(Control::tRatio, sw / 1.88, top, width, disc.ratio);

    // The block below, each entry a gap of S under the one before.
    const qreal valueLeft = sw / 7.7;
    const QRectF star =
        label(Control::lStar, left, year.bottom() + s, FieldCaption(Control::lStar));
    const QRectF cast(valueLeft, star.top(), width, measurer.wrappedHeight(disc.stars, width, s));
    layout[Control::tStar].rect = cast;
    layout[Control::tStar2].rect = cast;
    const QRectF dir = label(Control::lDir, left, cast.bottom() + s, FieldCaption(Control::lDir));
    const QRectF director = field(Control::tDir, valueLeft, dir.top(), width, disc.director);
    const QRectF synop =
        label(Control::lSynop, left, director.bottom() + s, FieldCaption(Control::lSynop));
    layout[Control::tSynop].rect = QRectF(valueLeft, synop.top(), width, 2);

    const qreal libSize = s - 1;
    const QSizeF lib = measurer.labelSize(disc.libid, libSize);
    layout[Control::tLib].pointSize = libSize;
    layout[Control::tLib].rect = QRectF(QPointF(sw - lib.width() - libSize / 2, libSize / 3), lib);

    // One line per award, never fewer than two.
    const int lines = std::max(2, disc.awardEntries);
    const qreal listHeight = year.height() * lines;
    layout[Control::tOscar].pointSize = s;
    layout[Control::tOscar].rect = QRectF(0, sh - listHeight, OscarWidth(sw), listHeight);
    return true;
}

void PlaceText(const LayoutInput& input, const TextMeasurer& measurer, OneDiscLayout& layout) {
    const qreal sw = input.clientWidth;
    const qreal sh = input.clientHeight;

    const QRectF title(sw / 98.5, sh / 71.125, sw / 1.22550544323484, sh / 6.39325842696629);
    qreal f = sh / 21.8846153846154;
    if (input.disc.title.length() > 50) f /= 1.5;
    layout[Control::title] = {title, f};
    layout[Control::titleSb] = {title.translated(f / 26, f / 26), f};
    layout[Control::titleSo] = {title.translated(f / 13, f / 13), f};

    if (!MoveTxt(input, measurer, layout)) return;

    // The synopsis fills the rest of the window below its caption.
    const QRectF cast = *layout[Control::tStar].rect;
    const qreal synopTop = layout[Control::lSynop].rect->top();
    const qreal synopSize = *layout[Control::lSynop].pointSize;
    const qreal height = std::max<qreal>(0, sh - (synopTop + synopSize));
    layout[Control::tSynop].rect = QRectF(cast.left(), synopTop, cast.width(), height);
}

}  // namespace

QLatin1StringView ControlName(Control control) {
    return Names[static_cast<std::size_t>(control)];
}

std::optional<Control> ControlNamed(QAnyStringView name) {
    for (std::size_t i = 0; i < ControlCount; ++i) {
        if (QAnyStringView::equal(name, Names[i])) return static_cast<Control>(i);
    }
    return std::nullopt;
}

Control StarControl(int index) {
    return static_cast<Control>(static_cast<int>(Control::stars0) + std::clamp(index, 0, 4));
}

QString FieldCaption(Control control) {
    switch (control) {
        case Control::lYear:
            return QStringLiteral("Year:");
        case Control::lRating:
            return QStringLiteral("Rating:");
        case Control::lRun:
            return QStringLiteral("Run:");
        case Control::lRatio:
            return QStringLiteral("Ratio:");
        case Control::lStar:
            return QStringLiteral("Starring:");
        case Control::lDir:
            return QStringLiteral("Director:");
        case Control::lSynop:
            return QStringLiteral("Synopsis:");
        default:
            return {};
    }
}

bool OneDiscLayout::isEmpty() const {
    return std::all_of(m_controls.begin(), m_controls.end(),
                       [](const Placement& p) { return !p.rect && !p.pointSize; });
}

bool IsWideScreen(const QSize& screenSize) {
    if (screenSize.height() <= 0) return false;
    return static_cast<double>(screenSize.width()) / screenSize.height() > 1.5;
}

int AwardEntryCount(const QString& genreList) {
    const QString award = QStringLiteral("Academy Award: ");
    const QStringList entries = genreList.split(QLatin1Char('~'));
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const QString& e) {
        return e.contains(award, Qt::CaseInsensitive);
    }));
}

OneDiscLayout FrmResize(const LayoutInput& input, const TextMeasurer& measurer) {
    OneDiscLayout layout;
    if (HasNoClientArea(input)) return layout;
    const qreal sw = input.clientWidth;
    const qreal sh = input.clientHeight;

    layout[Control::bkgrnd].rect = QRectF(0, 0, sw, sh);

    const qreal coverTop = sh / 3.36686390532544;
    const qreal coverHeight = sh / 1.55040871934605;
    const QRectF cover = input.wideScreen ? QRectF(sw / 1.508, coverTop, sw / 3.36, coverHeight)
                                          : QRectF(sw / 1.64509394572025, coverTop,
                                                   sw / 2.83453237410072, coverHeight);
    layout[Control::cover].rect = cover;

    // The rating stars sit in a row under the cover, starting a quarter of its width in.
    const qreal starSide = cover.width() / 10;
    qreal starLeft = cover.left() + cover.width() / 4;
    for (int i = 0; i < 5; ++i) {
        layout[StarControl(i)].rect = QRectF(starLeft, cover.bottom(), starSide, starSide);
        starLeft += starSide;
    }

    const qreal stepTop = sh / 7.38961038961039;
    const qreal stepWidth = sw / 25.4193548387097;
    const qreal stepHeight = sh / 24.7391304347826;
    layout[Control::cmdPrev].rect = QRectF(sw / 1.26892109500805, stepTop, stepWidth, stepHeight);
    layout[Control::cmdNext].rect = QRectF(sw / 1.04232804232804, stepTop, stepWidth, stepHeight);
    layout[Control::cmdMenu].rect = QRectF(sw / 1.21230769230769, sh / 7.68918918918919,
                                           sw / 7.22935779816514, sh / 25.8636363636364);
    // Info and trailer buttons are square, both sides taken from the height.
    layout[Control::cmdInfo].rect = QRectF(sw / 1.3, sh / 5.2, sh / 22, sh / 22);
    layout[Control::cmdTrail].rect = QRectF(sw / 1.23, sh / 5.3, sh / 20, sh / 20);

    layout[Control::oscar].rect =
        QRectF(0, sh / 1.67352941176471, OscarWidth(sw), sh / 2.32244897959184);
    layout[Control::out].rect =
        QRectF(cover.left(), sh / 2.29435483870968, cover.width(), sh / 4.41085271317829);

    PlaceText(input, measurer, layout);
    return layout;
}

OneDiscLayout FontResize(const LayoutInput& input, const TextMeasurer& measurer) {
    OneDiscLayout layout;
    if (HasNoClientArea(input)) return layout;
    PlaceText(input, measurer, layout);
    return layout;
}

WindowShape RestoredWindowShape(int outerWidthTwips, const QString& screenSetting, QSize limit) {
    const bool wide = screenSetting == QLatin1StringView("Widescreen");
    const qreal ratio = wide ? 1.6 : 1.333;
    int width = std::max(outerWidthTwips, MinimumRestoredWidth);
    if (limit.width() > 0 && limit.height() > 0) {
        width = std::min(width, limit.width());
        // Too tall for the screen: as wide as its height allows in this shape.
        if (width / ratio > limit.height())
            width = static_cast<int>(std::floor(limit.height() * ratio));
    }
    return {width, width / ratio};
}

std::optional<HoverRule> HoverRuleFor(Control control) {
    HoverRule rule;
    if (std::find(Buttons.begin(), Buttons.end(), control) != Buttons.end()) {
        rule.shown = control;
        for (Control b : Buttons) {
            if (b != control) rule.hidden.push_back(b);
        }
        return rule;
    }
    switch (control) {
        case Control::bkgrnd:
        case Control::title:
        case Control::cover:
        case Control::tRatio:
        case Control::tSynop:
            rule.hidden.assign(Buttons.begin(), Buttons.end());
            rule.showStoredRating = true;
            return rule;
        default:
            return std::nullopt;
    }
}

std::span<const Control> PictureButtons() {
    return Buttons;
}

std::span<const Control> VisControls() {
    return Shown;
}

}  // namespace mainlayout
