#include "mainwin/thumbs/thumblayout.h"

#include <gtest/gtest.h>

using namespace thumbs;

namespace {

void ExpectRect(const QRectF& r, qreal left, qreal top, qreal width, qreal height) {
    EXPECT_NEAR(r.left(), left, 1e-9);
    EXPECT_NEAR(r.top(), top, 1e-9);
    EXPECT_NEAR(r.width(), width, 1e-9);
    EXPECT_NEAR(r.height(), height, 1e-9);
}

FrameInput Input(qreal outerWidth, qreal twipsPerPixel = 15) {
    FrameInput input;
    input.outerWidth = outerWidth;
    input.client = QSizeF(outerWidth - 16, 700);
    input.labelHeight = 20;
    input.twipsPerPixel = twipsPerPixel;
    return input;
}

// A window 1000 pixels wide: pictures 160 wide and 226.56 high, gaps of 30.
TEST(ThumbLayoutTest, PlacesTwoRowsOfFiveWithButtonsAndCaptionAbove) {
    const std::optional<FrameLayout> layout = LayOutFrame(Input(1000));
    ASSERT_TRUE(layout.has_value());
    EXPECT_DOUBLE_EQ(layout->thumbWidth, 160);
    EXPECT_DOUBLE_EQ(layout->thumbGrow, 30);
    ExpectRect(layout->frame, 0, 0, 984, 700);

    const qreal pictureHeight = 160 * 1.416;
    const qreal secondRow = 30 + 20 + pictureHeight + 15;
    ExpectRect(layout->labels[0], 30, 30, 160, 20);
    ExpectRect(layout->labels[1], 220, 30, 160, 20);
    ExpectRect(layout->labels[4], 790, 30, 160, 20);
    ExpectRect(layout->labels[5], 30, secondRow, 160, 20);
    ExpectRect(layout->labels[9], 790, secondRow, 160, 20);
    ExpectRect(layout->pictures[0], 30, 50, 160, pictureHeight);
    ExpectRect(layout->pictures[7], 410, secondRow + 20, 160, pictureHeight);

    // The buttons end where the first and fifth columns end; the caption fills the band
    // between them, one twip down, with its shadows 20 and 30 twips down and right.
    ExpectRect(layout->previous, 30, 0, 160.0 / 3, 30);
    ExpectRect(layout->next, 950 - 160.0 / 3, 0, 160.0 / 3, 30);
    const qreal edge = 30 + 160.0 / 3;
    ExpectRect(layout->title, edge, 1.0 / 15, 1000 - 2 * edge, 30);
    ExpectRect(layout->titleSb, edge + 20.0 / 15, 21.0 / 15, 1000 - 2 * edge, 30);
    ExpectRect(layout->titleSo, edge + 2, 31.0 / 15, 1000 - 2 * edge, 30);
    EXPECT_DOUBLE_EQ(layout->titlePointSize, 15);  // a thousandth of the width in twips
}

TEST(ThumbLayoutTest, CaptionSizeFollowsTheWidthInTwips) {
    EXPECT_DOUBLE_EQ(LayOutFrame(Input(1500, 10))->titlePointSize, 15);
    EXPECT_DOUBLE_EQ(LayOutFrame(Input(1920, 15))->titlePointSize, 28.8);
}

TEST(ThumbLayoutTest, NothingWhenMinimisedOrWithoutWidth) {
    FrameInput minimised = Input(1000);
    minimised.minimised = true;
    EXPECT_FALSE(LayOutFrame(minimised).has_value());
    EXPECT_FALSE(LayOutFrame(Input(0)).has_value());
}

TEST(ThumbLayoutTest, TheHighlightedPictureGrowsAndTheOthersGoBack) {
    const FrameLayout layout = *LayOutFrame(Input(1000));
    PictureGeometry pictures;
    pictures.reset(layout);

    EXPECT_EQ(pictures.highlight(3), std::vector<int>{3});
    const QRectF& normal = layout.pictures[3];
    ExpectRect(pictures.rect(3), normal.left() - 15, normal.top() - 15, 190, 190 * 1.416);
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

}  // namespace
