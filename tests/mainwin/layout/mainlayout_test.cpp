#include "mainwin/layout/mainlayout.h"

#include <QSet>

#include <gtest/gtest.h>

#include <cmath>

using namespace mainlayout;

namespace {

// Every character is half a point wide per point of size; a line is two points high per
// point. Wrapping breaks anywhere, so the line count is the text width over the box width.
class FakeMeasurer final : public TextMeasurer {
public:
    QSizeF labelSize(const QString& text, qreal pointSize) const override {
        return {text.length() * pointSize / 2, lineHeight(pointSize)};
    }
    qreal wrappedHeight(const QString& text, qreal width, qreal pointSize) const override {
        const qreal lines =
            std::max<qreal>(1, std::ceil(labelSize(text, pointSize).width() / width));
        return lines * lineHeight(pointSize);
    }
    static qreal lineHeight(qreal pointSize) { return pointSize * 2; }
};

LayoutInput Input(qreal sw, qreal sh, bool wide = false) {
    LayoutInput input;
    input.clientWidth = sw;
    input.clientHeight = sh;
    input.wideScreen = wide;
    input.disc.title = QStringLiteral("Casablanca");
    input.disc.year = QStringLiteral("1942");
    input.disc.rating = QStringLiteral("PG");
    input.disc.runtime = QStringLiteral("102 min");
    input.disc.ratio = QStringLiteral("1.37:1");
    input.disc.stars = QStringLiteral("Humphrey Bogart, Ingrid Bergman, Paul Henreid");
    input.disc.director = QStringLiteral("Michael Curtiz");
    input.disc.libid = QStringLiteral("A-0042");
    return input;
}

void ExpectRect(const Placement& p, qreal left, qreal top, qreal width, qreal height,
                qreal tolerance = 1e-6) {
    ASSERT_TRUE(p.rect.has_value());
    EXPECT_NEAR(p.rect->left(), left, tolerance);
    EXPECT_NEAR(p.rect->top(), top, tolerance);
    EXPECT_NEAR(p.rect->width(), width, tolerance);
    EXPECT_NEAR(p.rect->height(), height, tolerance);
}

const Control TextControls[] = {
    Control::lYear,  Control::tYear,  Control::lRating, Control::tRating, Control::lRun,
    Control::tRun,   Control::lRatio, Control::tRatio,  Control::lStar,   Control::tStar,
    Control::tStar2, Control::lDir,   Control::tDir,    Control::lSynop,  Control::tSynop,
    Control::tLib,   Control::tOscar,
};

FakeMeasurer measurer;

}  // namespace

TEST(MainLayout, DesignSizeReproducesTheDesign) {
    const OneDiscLayout l = FrmResize(Input(788, 569), measurer);

    const struct {
        Control control;
        qreal left, top, width, height;
    } cases[] = {
        {Control::bkgrnd, 0, 0, 788, 569},
        {Control::cover, 479, 169, 278, 367},
        // The arrows and the menu button stand 8 pixels inside the right edge, each clear of
        // the next; the title ends 8 pixels before them.
        {Control::title, 8, 8, 593, 89},
        {Control::cmdPrev, 609, 77, 31, 23},
        {Control::cmdNext, 749, 77, 31, 23},
        {Control::cmdMenu, 640, 74, 109, 22},
        {Control::cmdInfo, 788 / 1.3, 569 / 5.2, 569 / 22.0, 569 / 22.0},
        {Control::cmdTrail, 788 / 1.23, 569 / 5.3, 569 / 20.0, 569 / 20.0},
        {Control::oscar, 0, 340, 103, 245},
        {Control::out, 479, 248, 278, 129},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ControlName(c.control).data());
        ExpectRect(l[c.control], c.left, c.top, c.width, c.height);
    }

    EXPECT_NEAR(*l[Control::title].pointSize, 26, 1e-9);
    for (Control c : TextControls) {
        SCOPED_TRACE(ControlName(c).data());
        ASSERT_TRUE(l[c].pointSize.has_value());
        EXPECT_DOUBLE_EQ(*l[c].pointSize, c == Control::tLib ? 11 : 12);
    }
    EXPECT_DOUBLE_EQ(*l[Control::out].pointSize, 12);
    // Pictures carry no text.
    EXPECT_FALSE(l[Control::cover].pointSize.has_value());
    EXPECT_FALSE(l[Control::cmdPrev].pointSize.has_value());
}

TEST(MainLayout, StarsRunInARowUnderTheCover) {
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "wide" : "narrow");
        const OneDiscLayout l = FrmResize(Input(788, 569, wide), measurer);
        const QRectF cover = *l[Control::cover].rect;
        const qreal side = cover.width() / 10;
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            ExpectRect(l[StarControl(i)], cover.left() + cover.width() / 4 + i * side,
                       cover.bottom(), side, side);
        }
    }
    // At the design size: a quarter of 278 in, 27.8 pixels a star, on the cover's bottom edge.
    const OneDiscLayout l = FrmResize(Input(788, 569), measurer);
    ExpectRect(l[Control::stars0], 548.5, 536, 27.8, 27.8);
    ExpectRect(l[Control::stars4], 548.5 + 4 * 27.8, 536, 27.8, 27.8);
}

TEST(MainLayout, WideMonitorNarrowsTheCover) {
    const OneDiscLayout l = FrmResize(Input(788, 569, true), measurer);
    ExpectRect(l[Control::cover], 522.55, 169, 234.52, 367, 0.005);
    // The check-out notice follows the cover.
    EXPECT_EQ(l[Control::out].rect->left(), l[Control::cover].rect->left());
    EXPECT_EQ(l[Control::out].rect->width(), l[Control::cover].rect->width());
}

TEST(MainLayout, ScalesWithTheClientArea) {
    const OneDiscLayout l = FrmResize(Input(1576, 1138), measurer);
    ExpectRect(l[Control::cover], 958, 338, 556, 734);
    ExpectRect(l[Control::title], 16, 16, 1186, 178);
    EXPECT_NEAR(*l[Control::title].pointSize, 52, 1e-9);
    EXPECT_DOUBLE_EQ(*l[Control::tYear].pointSize, 24);
}

TEST(MainLayout, TextBlockAtTheDesignSize) {
    LayoutInput input = Input(788, 569);
    // 120 characters at 12 points: 720 pixels, three lines in the 328.33-pixel box.
    input.disc.stars = QString(120, QLatin1Char('x'));
    const OneDiscLayout l = FrmResize(input, measurer);
    const qreal line = 24;  // one line at 12 points
    const qreal width = 788 / 2.4;

    // First line: captions sized to their text at their places; each value fills its slot
    // up to half of S before the next caption (the last, before the information button),
    // all on one top line.
    const qreal gap = 6;
    ExpectRect(l[Control::lYear], 788 / 50.0, 113.8, 5 * 6, line);
    ExpectRect(l[Control::tYear], 788 / 12.0, 113.8, 788 / 6.8 - gap - 788 / 12.0, line);
    ExpectRect(l[Control::lRating], 788 / 6.8, 113.8, 7 * 6, line);
    ExpectRect(l[Control::tRating], 788 / 4.3, 113.8, 788 / 3.3 - gap - 788 / 4.3, line);
    ExpectRect(l[Control::lRun], 788 / 3.3, 113.8, 4 * 6, line);
    ExpectRect(l[Control::tRun], 788 / 2.8, 113.8, 788 / 2.15 - gap - 788 / 2.8, line);
    ExpectRect(l[Control::lRatio], 788 / 2.15, 113.8, 6 * 6, line);
    ExpectRect(l[Control::tRatio], 788 / 1.88, 113.8, 788 / 1.3 - gap - 788 / 1.88, line);

    // The block below, a gap of 12 between entries; the cast wraps to three lines. The
    // values start at the award picture's right edge (103) rather than a pixel inside it,
    // and end where they always did.
    const qreal valueLeft = 103;
    const qreal valueWidth = 788 / 7.7 + width - valueLeft;
    const qreal starTop = 113.8 + line + 12;
    ExpectRect(l[Control::lStar], 788 / 50.0, starTop, 9 * 6, line);
    ExpectRect(l[Control::tStar], valueLeft, starTop, valueWidth, 3 * line, 1e-3);
    EXPECT_EQ(*l[Control::tStar2].rect, *l[Control::tStar].rect);
    const qreal dirTop = starTop + 3 * line + 12;
    ExpectRect(l[Control::lDir], 788 / 50.0, dirTop, 9 * 6, line);
    ExpectRect(l[Control::tDir], valueLeft, dirTop, valueWidth, line, 1e-3);
    const qreal synopTop = dirTop + line + 12;
    ExpectRect(l[Control::lSynop], 788 / 50.0, synopTop, 9 * 6, line);
    // The synopsis reaches down to the window's bottom less the caption's size, in whole
    // lines.
    const qreal synopHeight = std::floor((569 - (synopTop + 12)) / line) * line;
    ExpectRect(l[Control::tSynop], valueLeft, synopTop, valueWidth, synopHeight, 1e-3);

    // Library ID at 11 points in the top right corner: six characters, 33 pixels wide.
    ExpectRect(l[Control::tLib], 788 - 33 - 5.5, 11 / 3.0, 33, 22);
}

TEST(MainLayout, LongValuesStayInTheirOwnAreas) {
    LayoutInput input = Input(788, 569);
    input.disc.stars = QString(2000, QLatin1Char('x'));
    input.disc.year = QString(10, QLatin1Char('9'));
    input.disc.rating = QString(30, QLatin1Char('R'));
    input.disc.runtime = QString(20, QLatin1Char('1'));
    input.disc.ratio = QString(40, QLatin1Char('W'));
    const OneDiscLayout l = FrmResize(input, measurer);

    // The cast keeps whole lines and the director and the synopsis caption stay above the
    // award picture; the synopsis keeps at least a line.
    const qreal line = 24;
    const QRectF cast = *l[Control::tStar].rect;
    EXPECT_DOUBLE_EQ(std::fmod(cast.height() - 1, line), 0);  // and a pixel to spare
    EXPECT_LE(l[Control::lSynop].rect->bottom(), l[Control::oscar].rect->top());
    EXPECT_LE(l[Control::tDir].rect->bottom(), l[Control::oscar].rect->top());
    EXPECT_GE(l[Control::tSynop].rect->height(), line);

    // The first line's captions and values follow each other without touching, and end
    // before the information button.
    const Control first[] = {Control::lYear, Control::tYear, Control::lRating, Control::tRating,
                             Control::lRun,  Control::tRun,  Control::lRatio,  Control::tRatio};
    for (std::size_t i = 0; i + 1 < std::size(first); ++i) {
        SCOPED_TRACE(ControlName(first[i]).data());
        EXPECT_LT(l[first[i]].rect->right(), l[first[i + 1]].rect->left());
        EXPECT_EQ(l[first[i]].rect->top(), l[first[i + 1]].rect->top());
    }
    EXPECT_LT(l[Control::tRatio].rect->right(), l[Control::cmdInfo].rect->left());
    // Too long for the line, the four values are cut to one width: none takes it all.
    EXPECT_GT(l[Control::tYear].rect->width(), 0);
    EXPECT_LT(l[Control::tRatio].rect->width(), 40 * 6);
}

TEST(MainLayout, AShortValueBeforeANarrowSlotMovesTheNextCaption) {
    // At 1280 x 1024 pixels a value a little wider than the room the fractions leave
    // before "Rating:" moves the caption right rather than being cut.
    LayoutInput input = Input(1280, 980);
    input.disc.year = QStringLiteral("1971197");
    const OneDiscLayout l = FrmResize(input, measurer);
    const qreal s = *l[Control::tYear].pointSize;
    EXPECT_GE(l[Control::tYear].rect->width(), 7 * s / 2);
    EXPECT_GT(l[Control::lRating].rect->left(), 1280 / 6.8);
    EXPECT_EQ(l[Control::lRun].rect->left(), 1280 / 3.3);  // the others keep their places
}

TEST(MainLayout, LongTitlesAreDrawnSmaller) {
    const struct {
        int length;
        qreal size;
    } cases[] = {{0, 26}, {50, 26}, {51, 26 / 1.5}, {120, 26 / 1.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        LayoutInput input = Input(788, 569);
        input.disc.title = QString(c.length, QLatin1Char('T'));
        for (const OneDiscLayout& l : {FrmResize(input, measurer), FontResize(input, measurer)}) {
            EXPECT_NEAR(*l[Control::title].pointSize, c.size, 1e-9);
            EXPECT_NEAR(*l[Control::titleSb].pointSize, c.size, 1e-9);
            EXPECT_NEAR(*l[Control::titleSo].pointSize, c.size, 1e-9);
            // Shadows: a 26th and a 13th of the size, right and down, in pixels.
            ExpectRect(l[Control::title], 8, 8, 593, 89);
            ExpectRect(l[Control::titleSb], 8 + c.size / 26, 8 + c.size / 26, 593, 89);
            ExpectRect(l[Control::titleSo], 8 + c.size / 13, 8 + c.size / 13, 593, 89);
        }
    }
}

TEST(MainLayout, TextSizeIsRoundedToOneDecimalAndTooSmallKeepsTheFields) {
    const struct {
        qreal height;
        std::optional<qreal> size;  // empty: the fields keep what they had
    } cases[] = {
        {90, std::nullopt},
        {97, std::nullopt},  // 2.046 rounds to 2.0
        {98, 2.1},
        {600, 12.7},  // 12.654
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        for (const OneDiscLayout& l : {FrmResize(Input(788, c.height), measurer),
                                       FontResize(Input(788, c.height), measurer)}) {
            // The title is placed and sized whatever the text size.
            ExpectRect(l[Control::title], 8, c.height / 71.125, 593, c.height / 6.39325842696629);
            EXPECT_DOUBLE_EQ(*l[Control::title].pointSize, c.height / 21.8846153846154);
            for (Control control : TextControls) {
                SCOPED_TRACE(ControlName(control).data());
                EXPECT_EQ(l[control].rect.has_value(), c.size.has_value());
                EXPECT_EQ(l[control].pointSize.has_value(), c.size.has_value());
            }
            EXPECT_EQ(l[Control::out].pointSize.has_value(), c.size.has_value());
            if (c.size) {
                EXPECT_DOUBLE_EQ(*l[Control::tYear].pointSize, *c.size);
                EXPECT_DOUBLE_EQ(*l[Control::tLib].pointSize, *c.size - 1);
            }
        }
        // The pictures are still placed.
        ExpectRect(FrmResize(Input(788, c.height), measurer)[Control::cover], 479,
                   c.height / 3.36686390532544, 278, c.height / 1.55040871934605);
    }
}

TEST(MainLayout, NothingIsLaidOutWithoutAClientArea) {
    LayoutInput minimised = Input(788, 569);
    minimised.minimised = true;
    for (const LayoutInput& input : {minimised, Input(1, 569), Input(788, 1), Input(0, 0)}) {
        SCOPED_TRACE(input.clientWidth);
        EXPECT_TRUE(FrmResize(input, measurer).isEmpty());
        EXPECT_TRUE(FontResize(input, measurer).isEmpty());
    }
    const OneDiscLayout tiny = FrmResize(Input(2, 2), measurer);
    EXPECT_FALSE(tiny.isEmpty());
    ExpectRect(tiny[Control::bkgrnd], 0, 0, 2, 2);
}

TEST(MainLayout, FontResizeSetsOnlyTheTextPart) {
    const LayoutInput input = Input(788, 569);
    const OneDiscLayout full = FrmResize(input, measurer);
    const OneDiscLayout text = FontResize(input, measurer);
    for (Control c : {Control::bkgrnd, Control::cover, Control::stars0, Control::stars4,
                      Control::cmdPrev, Control::cmdTrail, Control::oscar}) {
        SCOPED_TRACE(ControlName(c).data());
        EXPECT_FALSE(text[c].rect.has_value());
        EXPECT_FALSE(text[c].pointSize.has_value());
    }
    EXPECT_FALSE(text[Control::out].rect.has_value());
    EXPECT_EQ(text[Control::out].pointSize, full[Control::out].pointSize);
    for (Control c : TextControls) {
        SCOPED_TRACE(ControlName(c).data());
        EXPECT_EQ(text[c].rect, full[c].rect);
        EXPECT_EQ(text[c].pointSize, full[c].pointSize);
    }
}

TEST(MainLayout, AwardListHasALinePerAwardAndAtLeastTwo) {
    const struct {
        const char* genres;
        int entries;
        int lines;
    } cases[] = {
        {"~Drama~Comedy~", 0, 2},
        {"~Drama~Academy Award: Best Picture~", 1, 2},
        {"~Academy Award: Best Actor~academy award: best supporting actress~Drama~"
         "ACADEMY AWARD: Best Director~",
         3, 3},
        {"~Academy Awards~Academy Award:Best Picture~", 0, 2},  // no "Academy Award: " in them
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.genres);
        EXPECT_EQ(AwardEntryCount(QLatin1StringView(c.genres)), c.entries);
        LayoutInput input = Input(788, 569);
        input.disc.awardEntries = AwardEntryCount(QLatin1StringView(c.genres));
        // Half the text size (12) clear of the bottom edge.
        const qreal height = c.lines * FakeMeasurer::lineHeight(12);
        ExpectRect(FrmResize(input, measurer)[Control::tOscar], 0, 569 - 6 - height, 103, height);
    }
}

TEST(MainLayout, CheckOutNoticeShrinksOnlyAsFarAsItsLinesNeed) {
    // At 1920 x 1080 the notice is 677 x 245 and the text size 22.8.
    const QString notice = QStringLiteral("\n***CHECKED OUT***\n\nDate:  28/11/2026\n\nTo:    ");
    const auto fits = [](const QString& text, const QRectF& box, qreal size) {
        qreal needed = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            needed += line.isEmpty() ? FakeMeasurer::lineHeight(size)
                                     : measurer.wrappedHeight(line, box.width(), size);
            for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (measurer.labelSize(word, size).width() > box.width()) return false;
        }
        return needed <= box.height();
    };
    const struct {
        const char* borrower;
        bool smaller;
    } cases[] = {
        {"", false},
        {"Ann Lee", false},
        {"Konstantina Papadopoulou-Yamamoto of Thessaloniki and Elsewhere", true},
        {"Konstantinapapadopouloujamamoto-of-Thessaloniki-and-Elsewhere-and-Further-Away", true},
    };
    for (const auto& [borrower, smaller] : cases) {
        SCOPED_TRACE(borrower);
        LayoutInput input = Input(1920, 1080);
        input.disc.banner = notice + QLatin1StringView(borrower);
        const OneDiscLayout layout = FrmResize(input, measurer);
        const qreal size = layout[Control::out].pointSize.value();
        // Inside the notice's frame every line fits, each word whole; half a point larger
        // would not, unless it is the text size already.
        const QRectF box = layout[Control::out].rect.value().adjusted(4, 4, -4, -4);
        EXPECT_TRUE(fits(input.disc.banner, box, size));
        EXPECT_TRUE(size == 22.8 || !fits(input.disc.banner, box, size + 0.5)) << size;
        // A name that fits its line costs nothing; a longer one makes the notice smaller.
        static qreal shortNameSize = size;
        EXPECT_EQ(size < shortNameSize, smaller) << size;
    }
}

TEST(MainLayout, RestoredWindowKeepsItsShape) {
    const QSize hd(28800, 16200);  // 1920 × 1080 pixels at 15 twips a pixel
    const struct {
        int width;
        const char* screen;
        QSize limit;  // the screen's free area; empty: none known
        int expectedWidth;
        qreal expectedHeight;
    } cases[] = {
        {8000, "Widescreen", {}, 8000, 5000},
        {8000, "Full Screen", {}, 8000, 6001.50037509377},  // 1.333, not 4:3 (6000)
        {9000, "", {}, 9000, 6751.68792198050},             // anything else is full screen
        {5000, "Widescreen", {}, 6600, 4125},               // too narrow: back to 6600
        {6599, "Full Screen", {}, 6600, 4951.23780945236},
        {6600, "Widescreen", {}, 6600, 4125},
        // A shape taller than the screen is scaled down to its height, keeping the shape.
        {8000, "Full Screen", hd, 8000, 6001.50037509377},
        {28800, "Full Screen", hd, 21594, 16199.5498874719},
        {28800, "Widescreen", hd, 25920, 16200},
        {491505, "Widescreen", hd, 25920, 16200},
        {2147483647, "Full Screen", hd, 21594, 16199.5498874719},
        {12000, "Widescreen", {28800, 9000}, 12000, 7500},
        {12000, "Full Screen", {9000, 28800}, 9000, 6751.68792198050},  // too wide: narrowed
        // A screen smaller than the least width still holds the whole window.
        {5000, "Full Screen", {6000, 4000}, 5332, 4000.00000000000},
        {8000, "Full Screen", {0, 0}, 8000, 6001.50037509377},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << " on " << c.limit.width() << "x" << c.limit.height());
        const WindowShape shape =
            RestoredWindowShape(c.width, QLatin1StringView(c.screen), c.limit);
        EXPECT_EQ(shape.width, c.expectedWidth);
        EXPECT_NEAR(shape.height, c.expectedHeight, 1e-6);
    }
}

TEST(MainLayout, WideScreenIsAMonitorWiderThanThreeToTwo) {
    EXPECT_TRUE(IsWideScreen({1920, 1080}));
    EXPECT_TRUE(IsWideScreen({1680, 1050}));
    EXPECT_FALSE(IsWideScreen({1500, 1000}));
    EXPECT_FALSE(IsWideScreen({1024, 768}));
    EXPECT_FALSE(IsWideScreen({1920, 0}));
}

TEST(MainLayout, HoverRules) {
    const QList<Control> buttons(PictureButtons().begin(), PictureButtons().end());
    ASSERT_EQ(buttons, (QList<Control>{Control::cmdPrev, Control::cmdMenu, Control::cmdNext,
                                       Control::cmdInfo, Control::cmdTrail}));
    for (Control b : buttons) {
        SCOPED_TRACE(ControlName(b).data());
        const auto rule = HoverRuleFor(b);
        ASSERT_TRUE(rule.has_value());
        EXPECT_EQ(rule->shown, b);
        QList<Control> others = buttons;
        others.removeOne(b);
        EXPECT_EQ(QList<Control>(rule->hidden.begin(), rule->hidden.end()), others);
        EXPECT_FALSE(rule->showStoredRating);
    }
    for (Control c :
         {Control::bkgrnd, Control::title, Control::cover, Control::tRatio, Control::tSynop}) {
        SCOPED_TRACE(ControlName(c).data());
        const auto rule = HoverRuleFor(c);
        ASSERT_TRUE(rule.has_value());
        EXPECT_FALSE(rule->shown.has_value());
        EXPECT_EQ(QList<Control>(rule->hidden.begin(), rule->hidden.end()), buttons);
        EXPECT_TRUE(rule->showStoredRating);
    }
    for (Control c : {Control::stars0, Control::tStar, Control::tYear, Control::titleSb}) {
        SCOPED_TRACE(ControlName(c).data());
        EXPECT_FALSE(HoverRuleFor(c).has_value());
    }
}

TEST(MainLayout, VisLeavesStarsAwardsAndCheckOutAlone) {
    QSet<QString> names;
    for (Control c : VisControls()) names.insert(ControlName(c));
    const QSet<QString> expected{
        QStringLiteral("bkgrnd"),   QStringLiteral("cover"),   QStringLiteral("cmdPrev"),
        QStringLiteral("cmdMenu"),  QStringLiteral("cmdNext"), QStringLiteral("cmdInfo"),
        QStringLiteral("cmdTrail"), QStringLiteral("title"),   QStringLiteral("titleSb"),
        QStringLiteral("titleSo"),  QStringLiteral("lYear"),   QStringLiteral("tYear"),
        QStringLiteral("lRating"),  QStringLiteral("tRating"), QStringLiteral("lRun"),
        QStringLiteral("tRun"),     QStringLiteral("lRatio"),  QStringLiteral("tRatio"),
        QStringLiteral("lStar"),    QStringLiteral("tStar"),   QStringLiteral("tStar2"),
        QStringLiteral("lDir"),     QStringLiteral("tDir"),    QStringLiteral("lSynop"),
        QStringLiteral("tSynop"),   QStringLiteral("tLib"),
    };
    EXPECT_EQ(names, expected);
    EXPECT_EQ(VisControls().size(), expected.size());
}

TEST(MainLayout, ControlNamesAndCaptions) {
    QSet<QString> seen;
    for (std::size_t i = 0; i < ControlCount; ++i) {
        const Control c = static_cast<Control>(i);
        EXPECT_EQ(ControlNamed(ControlName(c)), c);
        seen.insert(ControlName(c));
    }
    EXPECT_EQ(seen.size(), static_cast<qsizetype>(ControlCount));
    EXPECT_EQ(ControlName(Control::stars3), QLatin1StringView("stars3"));
    EXPECT_EQ(ControlName(Control::tOscar), QLatin1StringView("tOscar"));
    EXPECT_FALSE(ControlNamed(u"stars").has_value());

    EXPECT_EQ(FieldCaption(Control::lYear), QStringLiteral("Year:"));
    EXPECT_EQ(FieldCaption(Control::lRating), QStringLiteral("Rating:"));
    EXPECT_EQ(FieldCaption(Control::lRun), QStringLiteral("Run:"));
    EXPECT_EQ(FieldCaption(Control::lRatio), QStringLiteral("Ratio:"));
    EXPECT_EQ(FieldCaption(Control::lStar), QStringLiteral("Starring:"));
    EXPECT_EQ(FieldCaption(Control::lDir), QStringLiteral("Director:"));
    EXPECT_EQ(FieldCaption(Control::lSynop), QStringLiteral("Synopsis:"));
    EXPECT_TRUE(FieldCaption(Control::tYear).isEmpty());
}
