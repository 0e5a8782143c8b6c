// The drawing-command record: what each constructor stores, point lists, colours, grid.
#include <gtest/gtest.h>

#include "engine/graphics.h"

namespace {

constexpr int16_t kEmptyList[] = {-1, -1};
constexpr int16_t kHalfTerminator[] = {10, 20, -1, 5, -1, -1};
constexpr int16_t kOddTerminator[] = {10, -1, -1, 20, -1, -1};

TEST(PointList, CountsPairsBeforeTheTerminatorAtAnEvenPosition) {
    EXPECT_EQ(GraphicsCommand(Polygon, kEmptyList, RGB(1, 2, 3)).point_count, 0);
    EXPECT_EQ(GraphicsCommand(Polygon, kHalfTerminator, RGB(1, 2, 3)).point_count, 2);
    EXPECT_EQ(GraphicsCommand(Lines, kOddTerminator, RGB(1, 2, 3)).point_count, 2);
    EXPECT_EQ(GraphicsCommand(Polygon, kHalfTerminator, RGB(1, 2, 3)).point_list, kHalfTerminator);
}

TEST(Colour, RgbKeepsTheLowEightBitsAndCompareIsExact) {
    const RGBCOLOR c = RGB(300, -1, 256);
    EXPECT_EQ(c.r, 44);
    EXPECT_EQ(c.g, 255);
    EXPECT_EQ(c.b, 0);
    EXPECT_EQ(RGBCOLOR(0, 1, 0) == RGBCOLOR(0, 0, 0), 0);
    EXPECT_EQ(RGBCOLOR(7, 8, 9) == RGB(7, 8, 9), 1);
    const RGBCOLOR unset;
    EXPECT_EQ(unset == RGBCOLOR(255, 0, 255), 1);
}

TEST(Points, EdgeFunctionsNameThePositionsJustPastTheScreen) {
    struct Case { Point2D p; int16_t x, y; } cases[] = {
        {POINT(3, -4), 3, -4}, {LEFT(80), 0, 80}, {RIGHT(80), 640, 80}, {TOP(160), 160, 0}, {BOTTOM(160), 160, 480},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.p.x, c.x);
        EXPECT_EQ(c.p.y, c.y);
    }
}

void ExpectUntouchedFields(const GraphicsCommand& c, int first_unset_point) {
    for (int i = first_unset_point; i < 4; ++i) {
        EXPECT_EQ(c.points[i].x, 0);
        EXPECT_EQ(c.points[i].y, 0);
    }
    EXPECT_EQ(c.point_list, nullptr);
    EXPECT_EQ(c.point_count, 0);
    EXPECT_EQ(c.bitmap_plane, nullptr);
}

TEST(Constructors, StoreOnlyTheirFields) {
    const GraphicsCommand end(EndCommandList);
    EXPECT_EQ(end.shape, EndCommandList);
    EXPECT_EQ(end.color == RGBCOLOR(255, 0, 255), 1);
    ExpectUntouchedFields(end, 0);

    const GraphicsCommand palette(Palette, 7, RGB(1, 2, 3));
    EXPECT_EQ(palette.points[0].x, 7);
    EXPECT_EQ(palette.points[0].y, 7);
    EXPECT_EQ(palette.color == RGB(1, 2, 3), 1);
    ExpectUntouchedFields(palette, 1);

    const GraphicsCommand star(Star, POINT(100, 50), 2, RGB(9, 9, 9));
    EXPECT_EQ(star.points[1].x, 2);
    EXPECT_EQ(star.points[1].y, 2);
    ExpectUntouchedFields(star, 2);

    const GraphicsCommand ellipse(Ellipse, POINT(320, 240), 100, 50, RGB(9, 9, 9));
    EXPECT_EQ(ellipse.points[1].x, 100);
    EXPECT_EQ(ellipse.points[1].y, 50);
    ExpectUntouchedFields(ellipse, 2);

    const GraphicsCommand quad(Quad, POINT(1, 2), POINT(3, 4), POINT(5, 6), POINT(7, 8), RGB(9, 9, 9));
    EXPECT_EQ(quad.points[3].x, 7);
    EXPECT_EQ(quad.points[3].y, 8);
    ExpectUntouchedFields(quad, 4);

    static const unsigned char plane[] = {1, 2, 3};
    const GraphicsCommand vga(VGAPlane, plane, 3);
    EXPECT_EQ(vga.bitmap_plane, plane);
    EXPECT_EQ(vga.points[0].x, 3);
    EXPECT_EQ(vga.points[0].y, 3);
    EXPECT_EQ(vga.color == RGBCOLOR(), 1);
}

TEST(Grid, ProductIsTruncatedNotTheStep) {
    EXPECT_EQ(v_3_1, 213);
    EXPECT_EQ(v_3_2, 426);
    EXPECT_EQ(h_7_3, 205);
    EXPECT_EQ(h_9_5, 266);
    EXPECT_EQ(v_5_5, 640);
    EXPECT_EQ(h_2_2, 480);
    const int16_t seven_bands[] = {h_7_0, h_7_1, h_7_2, h_7_3, h_7_4, h_7_5, h_7_6, h_7_7};
    const int16_t expected[] = {0, 68, 137, 205, 274, 342, 411, 480};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(seven_bands[i], expected[i]) << "h_7_" << i;
}

}  // namespace
