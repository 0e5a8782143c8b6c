// The drawing-command record: what each constructor stores, point lists, colours, grid;
// and the helpers that build command lists as data.
#include <gtest/gtest.h>

#include <vector>

#include "catalogue/command_lists.h"
#include "engine/graphics.h"

namespace {

constexpr int16_t kEmptyList[] = {-1, -1};
// The pairs are (10, 20), (-1, 5) and (-1, -1). A -1 in x alone is an ordinary coordinate, so two
// points count.
constexpr int16_t kHalfTerminator[] = {10, 20, -1, 5, -1, -1};
// The pairs are (10, -1), (-1, 20) and (-1, -1). The two neighbouring -1 values at positions 1 and
// 2 belong to different points, so a search that moved one number at a time would stop too early.
constexpr int16_t kOddTerminator[] = {10, -1, -1, 20, -1, -1};

TEST(PointList, CountsPairsBeforeTheTerminatorAtAnEvenPosition) {
    EXPECT_EQ(GraphicsCommand(Polygon, kEmptyList, RGB(1, 2, 3)).point_count, 0);
    EXPECT_EQ(GraphicsCommand(Polygon, kHalfTerminator, RGB(1, 2, 3)).point_count, 2);
    EXPECT_EQ(GraphicsCommand(Lines, kOddTerminator, RGB(1, 2, 3)).point_count, 2);
    // The command keeps the address and does not copy the points, so the array must live as long
    // as the command.
    EXPECT_EQ(GraphicsCommand(Polygon, kHalfTerminator, RGB(1, 2, 3)).point_list, kHalfTerminator);
}

TEST(Colour, RgbKeepsTheLowEightBitsAndCompareIsExact) {
    // 300 is 256 + 44 and leaves 44, -1 wraps to 255, and 256 leaves 0.
    const RGBCOLOR c = RGB(300, -1, 256);
    EXPECT_EQ(c.r, 44);
    EXPECT_EQ(c.g, 255);
    EXPECT_EQ(c.b, 0);
    EXPECT_FALSE(RGBCOLOR(0, 1, 0) == RGBCOLOR(0, 0, 0));
    EXPECT_TRUE(RGBCOLOR(7, 8, 9) == RGB(7, 8, 9));
    // A colour built without arguments is magenta, not black; the constructor tests below rely on
    // this.
    const RGBCOLOR unset;
    EXPECT_TRUE(unset == RGBCOLOR(255, 0, 255));
}

TEST(Points, EdgeFunctionsNameThePositionsJustPastTheScreen) {
    // The argument is the coordinate along the edge: y for LEFT and RIGHT, x for TOP and BOTTOM.
    // The far edges are 640 and 480, one past the last column and row.
    struct Case { Point2D p; int16_t x, y; } cases[] = {
        {POINT(3, -4), 3, -4}, {LEFT(80), 0, 80}, {RIGHT(80), 640, 80}, {TOP(160), 160, 0}, {BOTTOM(160), 160, 480},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.p.x, c.x);
        EXPECT_EQ(c.p.y, c.y);
    }
}

// Checks the points from first_unset_point up to the fourth, so 4 means that all are in use and
// none is checked. Shape and colour are left to the caller, and a command with a point list or a
// plane cannot pass.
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
    EXPECT_TRUE(end.color == RGBCOLOR(255, 0, 255));
    ExpectUntouchedFields(end, 0);

    const GraphicsCommand palette(Palette, 7, RGB(1, 2, 3));
    // A single number is stored in both x and y, as it also is for the star and the plane below;
    // the ellipse keeps its two numbers apart.
    EXPECT_EQ(palette.points[0].x, 7);
    EXPECT_EQ(palette.points[0].y, 7);
    EXPECT_TRUE(palette.color == RGB(1, 2, 3));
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
    // This constructor takes no colour, so the default stays. ExpectUntouchedFields is not used
    // because bitmap_plane is set.
    EXPECT_TRUE(vga.color == RGBCOLOR());
}

// Multiplying before dividing keeps the error below one pixel: 480 * 3 / 7 is 205, while three
// steps of 68 would give 204. With seven steps the last line would fall at 476 and leave four rows
// bare.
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

// How many of the given bands cover each row (horizontal) or column (vertical).
template <std::size_t N>
std::vector<int> Coverage(const std::array<GraphicsCommand, N>& bands, bool horizontal) {
    // One counter per row or column; a 0 afterwards is a gap and a 2 an overlap.
    std::vector<int> covered(horizontal ? kScreenRows : kScreenColumns, 0);
    for (const GraphicsCommand& band : bands) {
        EXPECT_EQ(band.shape, Rectangle);
        const int from = horizontal ? band.points[0].y : band.points[0].x;
        const int to = horizontal ? band.points[1].y : band.points[1].x;
        EXPECT_EQ(horizontal ? band.points[0].x : band.points[0].y, 0);
        EXPECT_EQ(horizontal ? band.points[1].x : band.points[1].y, horizontal ? kScreenColumns : kScreenRows);
        // The start is included and the end is not, so bands of 0 to 68 and 68 to 137 meet without
        // sharing row 68. The limits keep the index inside the vector when a band reaches past the
        // screen.
        for (int i = std::max(from, 0); i < std::min(to, static_cast<int>(covered.size())); ++i) ++covered[i];
    }
    return covered;
}

template <std::size_t N>
void ExpectBandsTileTheScreenOnce() {
    // N is a template parameter because the helpers take the count from the array's type. Each
    // band gets its index as its red value, so a swapped pair would show; beyond 256 bands the
    // values would repeat.
    RGBCOLOR colors[N];
    for (std::size_t i = 0; i < N; ++i) colors[i] = RGB(static_cast<int16_t>(i), 0, 0);
    const auto rows = HorizontalBands(colors);
    const auto columns = VerticalBands(colors);
    // ASSERT stops at the first bad row, where EXPECT could repeat the message for hundreds of
    // them.
    for (int covered : Coverage(rows, true)) ASSERT_EQ(covered, 1) << N << " horizontal bands";
    for (int covered : Coverage(columns, false)) ASSERT_EQ(covered, 1) << N << " vertical bands";
    for (std::size_t i = 0; i < N; ++i) {
        EXPECT_TRUE(rows[i].color == colors[i]) << "band " << i << " of " << N;
        EXPECT_TRUE(columns[i].color == colors[i]) << "band " << i << " of " << N;
    }
}

// 7, 9 and 13 divide neither 480 nor 640, so their bands differ in size and rounding could open
// gaps; 5 and 16 divide both.
TEST(Bands, AnyCountTilesTheScreenExactlyOnceInColourOrder) {
    ExpectBandsTileTheScreenOnce<1>();
    ExpectBandsTileTheScreenOnce<2>();
    ExpectBandsTileTheScreenOnce<3>();
    ExpectBandsTileTheScreenOnce<5>();
    ExpectBandsTileTheScreenOnce<7>();
    ExpectBandsTileTheScreenOnce<9>();
    ExpectBandsTileTheScreenOnce<13>();
    ExpectBandsTileTheScreenOnce<16>();
}

TEST(Bands, LieOnTheScreenGrid) {
    // The colours are all the default, since only the positions are compared.
    const RGBCOLOR seven[7] = {};
    const auto bands = HorizontalBands(seven);
    const int16_t grid[] = {h_7_0, h_7_1, h_7_2, h_7_3, h_7_4, h_7_5, h_7_6, h_7_7};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(bands[i].points[0].y, grid[i]) << "band " << i;
        EXPECT_EQ(bands[i].points[1].y, grid[i + 1]) << "band " << i;
    }
    const RGBCOLOR three[3] = {};
    EXPECT_EQ(VerticalBands(three)[1].points[0].x, v_3_1);
}

constexpr RGBCOLOR kRed = RGB(255, 0, 0);
constexpr RGBCOLOR kBlue = RGB(0, 0, 255);
// At namespace scope the array has a fixed address, which the constexpr list below needs to store
// its pointer.
constexpr int16_t kTriangleList[] = {0, 0, 10, 0, 5, 5, -1, -1};
constexpr auto kMixedList = CommandList(HorizontalBands({kRed, kBlue}), GraphicsCommand(Polygon, kTriangleList, kRed),
                                        VerticalBands({kBlue}));
// Two bands, the polygon, one more band and the terminator make 5; CountCommands includes the
// terminator. A wrong count stops the build.
static_assert(kMixedList.size() == 5 && CountCommands(kMixedList.data()) == 5);

TEST(CommandList, PiecesInOrderThenOneTerminator) {
    const SHAPE_TYPE shapes[] = {Rectangle, Rectangle, Polygon, Rectangle, EndCommandList};
    for (std::size_t i = 0; i < kMixedList.size(); ++i) EXPECT_EQ(kMixedList[i].shape, shapes[i]) << i;
    EXPECT_EQ(kMixedList[2].point_list, kTriangleList);
    EXPECT_EQ(kMixedList[2].point_count, 3);
    // Index 3 is the vertical band, after two horizontal ones and the polygon.
    EXPECT_TRUE(kMixedList[3].color == kBlue);
}

TEST(CommandList, PictureLoadsFillEverySlotAndPlaneInOrder) {
    RGBCOLOR palette[kSlotCount];
    // Steps of 16 give each slot a red of its own: slot 3 gets 48.
    for (int slot = 0; slot < kSlotCount; ++slot) palette[slot] = RGB(static_cast<int16_t>(slot * 16), 0, 0);
    // One byte per plane is enough, because the test compares addresses and does not read the
    // data.
    static const unsigned char plane_data[kPlaneCount][1] = {{0}, {1}, {2}, {3}};
    const unsigned char* const planes[kPlaneCount] = {plane_data[0], plane_data[1], plane_data[2], plane_data[3]};
    const auto list = CommandList(PaletteLoads(palette), PlaneLoads(planes));
    // Checked with ASSERT, since the loops below index by these counts; the extra one is the
    // terminator.
    ASSERT_EQ(list.size(), static_cast<std::size_t>(kSlotCount + kPlaneCount + 1));
    for (int slot = 0; slot < kSlotCount; ++slot) {
        EXPECT_EQ(list[slot].shape, Palette);
        EXPECT_EQ(list[slot].points[0].x, slot);
        EXPECT_TRUE(list[slot].color == palette[slot]) << "slot " << slot;
    }
    for (int plane = 0; plane < kPlaneCount; ++plane) {
        // Planes follow the whole palette, so plane 2 stands at kSlotCount + 2.
        EXPECT_EQ(list[kSlotCount + plane].shape, VGAPlane);
        EXPECT_EQ(list[kSlotCount + plane].points[0].x, plane);
        EXPECT_EQ(list[kSlotCount + plane].bitmap_plane, planes[plane]);
    }
}

}  // namespace
