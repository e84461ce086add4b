#include "mainwin/thumbs/thumblayout.h"
#include "mainwin/thumbs/captioncolour.h"

#include <gtest/gtest.h>

using namespace thumbs;

namespace {

void ExpectRect(const QRectF& r, qreal left, qreal top, qreal width, qreal height) {
    EXPECT_NEAR(r.left(), left, 1e-9);
    EXPECT_NEAR(r.top(), top, 1e-9);
    EXPECT_NEAR(r.width(), width, 1e-9);
    EXPECT_NEAR(r.height(), height, 1e-9);
}

FrameInput Input(qreal outerWidth, qreal clientHeight, qreal twipsPerPixel = 15) {
    FrameInput input;
    input.outerWidth = outerWidth;
    input.client = QSizeF(outerWidth - 16, clientHeight);
    input.lineSpacing = 1.5;
    input.twipsPerPixel = twipsPerPixel;
    return input;
}

// A window 1000 pixels wide with room to spare: pictures a sixth of the width, gaps of 30,
// columns in the middle, buttons at the ends of the rows and the caption between them.
TEST(ThumbLayoutTest, PlacesTwoRowsOfFiveWithButtonsAndCaptionAbove) {
    const std::optional<FrameLayout> layout = LayOutFrame(Input(1000, 900));
    ASSERT_TRUE(layout.has_value());
    EXPECT_DOUBLE_EQ(layout->thumbWidth, 160);
    EXPECT_DOUBLE_EQ(layout->thumbGrow, 30);
    ExpectRect(layout->frame, 0, 0, 984, 900);

    const qreal left = (984 - (5 * 160 + 4 * 30)) / 2.0;
    for (int i = 0; i < CellCount; ++i) {
        const QRectF& label = layout->labels[static_cast<size_t>(i)];
        const QRectF& picture = layout->pictures[static_cast<size_t>(i)];
        EXPECT_DOUBLE_EQ(label.left(), left + (i % RowLength) * 190) << i;
        EXPECT_DOUBLE_EQ(label.top(), layout->labels[i < RowLength ? 0 : 5].top()) << i;
        EXPECT_DOUBLE_EQ(picture.left(), label.left()) << i;
        EXPECT_DOUBLE_EQ(picture.width(), 160) << i;
        EXPECT_DOUBLE_EQ(picture.height(), 160 * CoverAspect) << i;
        EXPECT_GT(picture.top(), label.bottom()) << "the caption stands above its picture";
    }
    EXPECT_GT(layout->labels[5].top(), layout->pictures[0].bottom());

    ExpectRect(layout->previous, left, 0, 160.0 / 3, 30);
    ExpectRect(layout->next, left + 4 * 190 + 160 - 160.0 / 3, 0, 160.0 / 3, 30);
    const qreal edge = left + 160.0 / 3;
    const qreal width = layout->next.left() - edge;
    ExpectRect(layout->title, edge, 1.0 / 15, width, 30);
    ExpectRect(layout->titleSb, edge + 20.0 / 15, 21.0 / 15, width, 30);
    ExpectRect(layout->titleSo, edge + 2, 31.0 / 15, width, 30);
    EXPECT_DOUBLE_EQ(layout->titlePointSize, 15);  // a thousandth of the width in twips
    EXPECT_DOUBLE_EQ(layout->captionPixelSize, 900 * 0.017);
}

// The screens the view is used on, and a short and a tall window: whichever cell is
// highlighted, its enlarged picture covers no caption and no page button, everything lies
// inside the frame, the captions are large enough to read and the rows use the height.
struct FrameCase {
    qreal outerWidth;
    qreal clientHeight;
    bool heightToSpare;  // a window taller than two rows of full-width pictures need
};
class ThumbFrameLayoutTest : public testing::TestWithParam<FrameCase> {};

TEST_P(ThumbFrameLayoutTest, TheHighlightCoversNothingAndTheRowsFillTheHeight) {
    const FrameCase c = GetParam();
    const FrameLayout layout = *LayOutFrame(Input(c.outerWidth, c.clientHeight));
    const QRectF& frame = layout.frame;
    EXPECT_GE(layout.captionPixelSize, 12);
    EXPECT_TRUE(frame.contains(layout.previous) && frame.contains(layout.next));
    EXPECT_TRUE(frame.contains(layout.title));

    PictureGeometry pictures;
    pictures.reset(layout);
    for (int i = 0; i < CellCount; ++i) {
        const QRectF& label = layout.labels[static_cast<size_t>(i)];
        EXPECT_TRUE(frame.contains(label)) << "caption " << i;
        EXPECT_GE(label.height(), layout.captionPixelSize * 1.5) << "a line fits its caption";
        EXPECT_FALSE(label.intersects(layout.title) || label.intersects(layout.titleSo)) << i;

        (void)pictures.highlight(i);
        const QRectF enlarged = pictures.rect(i);
        EXPECT_TRUE(frame.contains(enlarged)) << "picture " << i;
        EXPECT_FALSE(enlarged.intersects(layout.previous)) << i;
        EXPECT_FALSE(enlarged.intersects(layout.next)) << i;
        EXPECT_FALSE(enlarged.intersects(layout.title)) << i;
        for (int j = 0; j < CellCount; ++j) {
            EXPECT_FALSE(enlarged.intersects(layout.labels[static_cast<size_t>(j)]))
                << "picture " << i << " covers caption " << j;
        }
    }
    // No more than a tenth of the height stays empty under the second row; a window with
    // height to spare shares it above, between and below the rows.
    const qreal under = frame.bottom() - layout.pictures[9].bottom();
    if (c.heightToSpare) {
        EXPECT_NEAR(under, layout.labels[5].top() - layout.pictures[0].bottom(), 1e-9);
    } else {
        EXPECT_LT(under, 0.1 * frame.height());
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ThumbFrameLayoutTest,
                         testing::Values(FrameCase{1920, 1030, false}, FrameCase{1280, 975, false},
                                         FrameCase{1000, 500, false}, FrameCase{1000, 1400, true}));

TEST(ThumbLayoutTest, CaptionSizeFollowsTheWidthInTwips) {
    EXPECT_DOUBLE_EQ(LayOutFrame(Input(1500, 900, 10))->titlePointSize, 15);
    EXPECT_DOUBLE_EQ(LayOutFrame(Input(1920, 1000, 15))->titlePointSize, 28.8);
}

TEST(ThumbLayoutTest, NothingWhenMinimisedOrWithoutWidth) {
    FrameInput minimised = Input(1000, 700);
    minimised.minimised = true;
    EXPECT_FALSE(LayOutFrame(minimised).has_value());
    EXPECT_FALSE(LayOutFrame(Input(0, 700)).has_value());
}

TEST(ThumbLayoutTest, TheHighlightedPictureGrowsAboutItsCentreAndTheOthersGoBack) {
    const FrameLayout layout = *LayOutFrame(Input(1000, 900));
    PictureGeometry pictures;
    pictures.reset(layout);

    EXPECT_EQ(pictures.highlight(3), std::vector<int>{3});
    const QRectF& normal = layout.pictures[3];
    ExpectRect(pictures.rect(3), normal.left() - 15, normal.top() - 15 * CoverAspect, 190,
               190 * CoverAspect);
    EXPECT_NEAR(pictures.rect(3).center().y(), normal.center().y(), 1e-9);
    EXPECT_TRUE(pictures.isEnlarged(3));
    EXPECT_TRUE(pictures.highlight(3).empty());  // already grown: it does not grow again

    EXPECT_EQ(pictures.highlight(8), (std::vector<int>{3, 8}));
    ExpectRect(pictures.rect(3), normal.left(), normal.top(), normal.width(), normal.height());
    EXPECT_FALSE(pictures.isEnlarged(3));

    EXPECT_EQ(pictures.thumbMove(), std::vector<int>{8});
    for (int i = 0; i < CellCount; ++i) {
        const QRectF& r = layout.pictures[static_cast<size_t>(i)];
        ExpectRect(pictures.rect(i), r.left(), r.top(), r.width(), r.height());
    }
    EXPECT_TRUE(pictures.thumbMove().empty());
}

// The five skins' heading, text and background colours, and two made-up ones: small
// captions always read well on the background.
struct SkinColours {
    const char* name;
    QColor heading, text, back;
    QColor expected;
    qreal contrast = ReadableContrast;  // less only where no colour reaches it
};
class CaptionColourTest : public testing::TestWithParam<SkinColours> {};

TEST_P(CaptionColourTest, SmallCaptionsReadWellOnTheBackground) {
    const SkinColours& c = GetParam();
    const QColor chosen = ReadableCaptionColour(c.heading, c.text, c.back);
    EXPECT_EQ(chosen, c.expected) << c.name;
    EXPECT_GE(ContrastRatio(chosen, c.back), c.contrast) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Skins, CaptionColourTest,
    testing::Values(
        SkinColours{"orange", QColor(255, 128, 0), Qt::white, Qt::black, QColor(255, 128, 0)},
        SkinColours{"blue", QColor(40, 150, 255), Qt::white, Qt::black, Qt::white},
        SkinColours{"green", QColor(80, 208, 64), Qt::white, Qt::black, QColor(80, 208, 64)},
        SkinColours{"red", QColor(240, 52, 52), Qt::white, Qt::black, Qt::white},
        SkinColours{"invert", QColor(176, 72, 0), Qt::black, Qt::white, Qt::black},
        SkinColours{"grey on grey", QColor(128, 128, 128), QColor(100, 100, 100),
                    QColor(110, 110, 110), Qt::white, 5},
        SkinColours{"dark on light grey", QColor(60, 60, 60), QColor(70, 70, 70),
                    QColor(200, 200, 200), Qt::black}));

TEST(CaptionColourTest, ContrastRunsFromOneToTwentyOne) {
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21, 1e-6);
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::black), 21, 1e-6);
    EXPECT_NEAR(ContrastRatio(QColor(90, 20, 200), QColor(90, 20, 200)), 1, 1e-9);
}

}  // namespace
