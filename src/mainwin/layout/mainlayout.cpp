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

qreal OscarTop(qreal sh) {
    return sh / 1.67352941176471;
}

// The space kept between the window's right edge and the picture buttons, and between the
// title and the buttons: the title's own distance from the window's left edge.
qreal EdgeMargin(qreal sw) {
    return sw / 98.5;
}

// The arrows and the menu button in one row. As drawn, the next arrow touches the window's
// right edge and each button overlaps its neighbour by a few pixels; the row keeps its
// places where it can and otherwise moves left just enough to stand inside the window with
// each button clear of the next.
struct ButtonRow {
    QRectF prev, menu, next;
};
ButtonRow PlaceButtonRow(qreal sw, qreal sh) {
    const qreal stepTop = sh / 7.38961038961039;
    const qreal stepWidth = sw / 25.4193548387097;
    const qreal stepHeight = sh / 24.7391304347826;
    const qreal menuWidth = sw / 7.22935779816514;
    const qreal nextLeft = std::min(sw / 1.04232804232804, sw - EdgeMargin(sw) - stepWidth);
    const qreal menuLeft = std::min(sw / 1.21230769230769, nextLeft - menuWidth);
    const qreal prevLeft = std::min(sw / 1.26892109500805, menuLeft - stepWidth);
    return {QRectF(prevLeft, stepTop, stepWidth, stepHeight),
            QRectF(menuLeft, sh / 7.68918918918919, menuWidth, sh / 25.8636363636364),
            QRectF(nextLeft, stepTop, stepWidth, stepHeight)};
}

// The information button: the leftmost picture beside the first line of values.
qreal InfoButtonLeft(qreal sw) {
    return sw / 1.3;
}

QRectF CoverRect(const LayoutInput& input) {
    const qreal sw = input.clientWidth;
    const qreal sh = input.clientHeight;
    const qreal coverTop = sh / 3.36686390532544;
    const qreal coverHeight = sh / 1.55040871934605;
    return input.wideScreen
               ? QRectF(sw / 1.508, coverTop, sw / 3.36, coverHeight)
               : QRectF(sw / 1.64509394572025, coverTop, sw / 2.83453237410072, coverHeight);
}

// The check-out notice lies across the cover.
QRectF BannerRect(const LayoutInput& input) {
    const QRectF cover = CoverRect(input);
    const qreal sh = input.clientHeight;
    return {cover.left(), sh / 2.29435483870968, cover.width(), sh / 4.41085271317829};
}

// The notice keeps the text size unless its lines would run out of it (a long borrower's
// name wraps, and at 1280 x 1024 the notice is narrow); then it is drawn just small enough
// to hold every line, each word whole. The notice's frame takes a little of each side.
qreal BannerPointSize(const QString& banner, QSizeF box, qreal s, const TextMeasurer& measurer) {
    constexpr qreal frame = 4;
    constexpr qreal smallest = 4;
    const qreal width = box.width() - 2 * frame;
    const qreal height = box.height() - 2 * frame;
    const QStringList lines = banner.split(QLatin1Char('\n'));
    const auto fits = [&](qreal size) {
        qreal needed = 0;
        for (const QString& line : lines) {
            for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (measurer.labelSize(word, size).width() > width) return false;
            needed += line.trimmed().isEmpty() ? measurer.lineSpacing(size)
                                               : measurer.wrappedHeight(line, width, size);
        }
        return needed <= height;
    };
    qreal size = s;
    while (size > smallest && !fits(size)) size = std::max(smallest, size - 0.5);
    return size;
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
    if (!disc.banner.isEmpty())
        layout[Control::out].pointSize =
            BannerPointSize(disc.banner, BannerRect(input).size(), s, measurer);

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
    const qreal gap = s / 2;

    // The first line. Captions stand at their places unless the value before them needs
    // the room; a value ends a gap before the next caption (the last one before the
    // information button). When the line cannot hold every value, the longest are shortened
    // to one common width, so each stays in its own slot. The values share the captions'
    // top, and so their baseline.
    struct Slot {
        Control caption;
        qreal captionLeft;
        Control value;
        qreal valueLeft;
        const QString* text;
        qreal captionWidth = 0;
        qreal valueWidth = 0;  // natural
    };
    std::array<Slot, 4> row{{
        {Control::lYear, left, Control::tYear, sw / 12, &disc.year},
        {Control::lRating, sw / 6.8, Control::tRating, sw / 4.3, &disc.rating},
        {Control::lRun, sw / 3.3, Control::tRun, sw / 2.8, &disc.runtime},
        {Control::lRatio, sw / 2.15, Control::tRatio, sw / 1.88, &disc.ratio},
    }};
    for (Slot& slot : row) {
        slot.captionWidth = measurer.labelSize(FieldCaption(slot.caption), s).width();
        slot.valueWidth = slot.text->isEmpty() ? 0 : measurer.labelSize(*slot.text, s).width();
    }
    const qreal rowEnd = InfoButtonLeft(sw) - gap;
    std::array<qreal, 4> captionLefts{};
    std::array<qreal, 4> valueLefts{};
    // Lays the line out with no value wider than `cap`; returns where the last value ends.
    const auto flow = [&](qreal cap) {
        qreal end = 0;
        for (std::size_t i = 0; i < row.size(); ++i) {
            captionLefts[i] = std::max(row[i].captionLeft, i == 0 ? 0 : end + gap);
            valueLefts[i] = std::max(row[i].valueLeft, captionLefts[i] + row[i].captionWidth + gap);
            end = valueLefts[i] + std::min(row[i].valueWidth, cap);
        }
        return end;
    };
    qreal widest = 0;
    for (const Slot& slot : row) widest = std::max(widest, slot.valueWidth);
    if (flow(widest) > rowEnd) {
        qreal fits = 0;
        qreal tooWide = widest;
        while (tooWide - fits > 0.5) {
            const qreal cap = (fits + tooWide) / 2;
            (flow(cap) > rowEnd ? tooWide : fits) = cap;
        }
        flow(fits);
    }
    QRectF year;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const Slot& slot = row[i];
        label(slot.caption, captionLefts[i], top, FieldCaption(slot.caption));
        const qreal end = i + 1 < row.size() ? captionLefts[i + 1] - gap : rowEnd;
        const QRectF value = field(slot.value, valueLefts[i], top,
                                   std::max<qreal>(0, end - valueLefts[i]), *slot.text);
        if (slot.value == Control::tYear) year = value;
    }

    // The block below, each entry a gap of S under the one before. The values start clear
    // of their captions and of the award picture, and end where they always did.
    const qreal valuesRight = sw / 7.7 + width;
    qreal valueLeft = std::max(sw / 7.7, OscarWidth(sw));
    for (Control c : {Control::lStar, Control::lDir, Control::lSynop})
        valueLeft =
            std::max(valueLeft, left + measurer.labelSize(FieldCaption(c), s).width() + gap);
    const qreal valueWidth = std::max<qreal>(0, valuesRight - valueLeft);
    const QRectF star =
        label(Control::lStar, left, year.bottom() + s, FieldCaption(Control::lStar));
    // The cast takes as many whole lines as leave the director and the synopsis caption
    // above the award picture (at least one line); the rest scrolls.
    const qreal line = measurer.lineSpacing(s);
    const qreal castRoom = OscarTop(sh) - star.top() - 2 * (s + star.height());
    const qreal castLines = std::max<qreal>(1, std::floor((castRoom - 1) / line));
    // A pixel to spare: a text box scrolls as soon as its text reaches its bottom edge.
    const qreal castHeight =
        std::min(measurer.wrappedHeight(disc.stars, valueWidth, s), castLines * line + 1);
    const QRectF cast(valueLeft, star.top(), valueWidth, std::max(castHeight, star.height()));
    layout[Control::tStar].rect = cast;
    layout[Control::tStar2].rect = cast;
    const QRectF dir = label(Control::lDir, left, cast.bottom() + s, FieldCaption(Control::lDir));
    const QRectF director = field(Control::tDir, valueLeft, dir.top(), valueWidth, disc.director);
    const QRectF synop =
        label(Control::lSynop, left, director.bottom() + s, FieldCaption(Control::lSynop));
    layout[Control::tSynop].rect = QRectF(valueLeft, synop.top(), valueWidth, 2);

    const qreal libSize = s - 1;
    const QSizeF lib = measurer.labelSize(disc.libid, libSize);
    layout[Control::tLib].pointSize = libSize;
    layout[Control::tLib].rect = QRectF(QPointF(sw - lib.width() - libSize / 2, libSize / 3), lib);

    // One line per award, never fewer than two, and a gap under the last one so it does
    // not sit on the window's bottom edge.
    const int lines = std::max(2, disc.awardEntries);
    const qreal listHeight = year.height() * lines;
    layout[Control::tOscar].pointSize = s;
    layout[Control::tOscar].rect = QRectF(0, sh - gap - listHeight, OscarWidth(sw), listHeight);
    return true;
}

void PlaceText(const LayoutInput& input, const TextMeasurer& measurer, OneDiscLayout& layout) {
    const qreal sw = input.clientWidth;
    const qreal sh = input.clientHeight;

    // The title ends a margin before the arrows of the button row rather than under them.
    const qreal titleLeft = sw / 98.5;
    const qreal titleRight = std::min(titleLeft + sw / 1.22550544323484,
                                      PlaceButtonRow(sw, sh).prev.left() - EdgeMargin(sw));
    const QRectF title(titleLeft, sh / 71.125, std::max<qreal>(0, titleRight - titleLeft),
                       sh / 6.39325842696629);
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
    const qreal room = std::max<qreal>(0, sh - (synopTop + synopSize));
    // Whole lines only: the last line shown is never cut through; the rest scrolls.
    const qreal line = measurer.lineSpacing(synopSize);
    const qreal height = room >= line ? std::floor(room / line) * line : room;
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

    const QRectF cover = CoverRect(input);
    layout[Control::cover].rect = cover;

    // The rating stars sit in a row under the cover, starting a quarter of its width in.
    const qreal starSide = cover.width() / 10;
    qreal starLeft = cover.left() + cover.width() / 4;
    for (int i = 0; i < 5; ++i) {
        layout[StarControl(i)].rect = QRectF(starLeft, cover.bottom(), starSide, starSide);
        starLeft += starSide;
    }

    const ButtonRow buttons = PlaceButtonRow(sw, sh);
    layout[Control::cmdPrev].rect = buttons.prev;
    layout[Control::cmdNext].rect = buttons.next;
    layout[Control::cmdMenu].rect = buttons.menu;
    // Info and trailer buttons are square, both sides taken from the height.
    layout[Control::cmdInfo].rect = QRectF(InfoButtonLeft(sw), sh / 5.2, sh / 22, sh / 22);
    layout[Control::cmdTrail].rect = QRectF(sw / 1.23, sh / 5.3, sh / 20, sh / 20);

    layout[Control::oscar].rect = QRectF(0, OscarTop(sh), OscarWidth(sw), sh / 2.32244897959184);
    layout[Control::out].rect = BannerRect(input);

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
