// raster_test.cpp: scan conversion into the emulated PC's framebuffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

#include "machine/framebuffer.h"
#include "machine/machine.h"
#include "machine/raster.h"

namespace {

// Draws through the raster calls into the emulated 640 x 480 screen and reads the framebuffer back
// as sets of lit coordinates, which makes comparisons independent of drawing order. A test starts
// on a freshly reset machine in a graphics mode, draws, collects the pixels, and compares them
// with a hand-worked list or with a second drawing that must agree: clipped against whole, filled
// against outlined, masked against solid. The clip region and the screen are global state, so a
// test that draws several times has to clear, and widen the clip again, between its own steps.
constexpr int W = 640, H = 480;
// All 64 bits of the 8 x 8 pattern are set, so a fill with it leaves no gaps.
const uint8_t SOLID[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

using Pixels = std::set<std::pair<int, int>>;

class Raster : public ::testing::Test {
protected:
    // Tests that never call clip() depend on this to leave the full screen as the clip region.
    // Mode 18 is the one whose screen measures W x H.
    void SetUp() override {
        machine_reset(8, 16, 256, true);
        machine_set_mode(18);
    }
    // One byte per pixel, rows W bytes apart. There is no range check, so x must be in 0..W-1 and
    // y in 0..H-1; x = W would read the first pixel of the next row.
    static uint8_t at(int x, int y) { return framebuffer_read()[y * W + x]; }
    static void clear() { framebuffer_clear(); }
    // Both corners belong to the region. It is written straight into the global machine and stays
    // in force for later drawing, and the casts mean that the arguments must fit 16 signed bits.
    static void clip(int x1, int y1, int x2, int y2) {
        machine.clip_x1 = static_cast<int16_t>(x1);
        machine.clip_y1 = static_cast<int16_t>(y1);
        machine.clip_x2 = static_cast<int16_t>(x2);
        machine.clip_y2 = static_cast<int16_t>(y2);
    }
    static Pixels pixels(uint8_t color) {
        Pixels p;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                if (at(x, y) == color) p.insert({x, y});
        return p;
    }
    // Counts by adding comparison results, without building a set; useful for full-screen fills,
    // where a set would hold 307,200 pairs.
    static size_t count(uint8_t color) {
        size_t n = 0;
        const uint8_t* screen = framebuffer_read();
        for (int i = 0; i < W * H; i++) n += screen[i] == color;
        return n;
    }
    // Takes any nonzero colour as drawn, so it cannot tell two colours apart; tests that draw one
    // shape over another use pixels() or count() for that.
    static Pixels lit() {
        Pixels p;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                if (at(x, y)) p.insert({x, y});
        return p;
    }
    // The bounds are inclusive. An empty set is inside any box, so a true result alone does not
    // show that something was drawn.
    static bool inside(const Pixels& p, int x1, int y1, int x2, int y2) {
        for (auto [x, y] : p)
            if (x < x1 || x > x2 || y < y1 || y > y2) return false;
        return true;
    }
    // Number of 8-connected components.
    static int components(const Pixels& p) {
        // Flood fill over a working copy: each round of the outer loop takes one remaining pixel
        // and removes everything reachable from it, so the number of rounds is the number of
        // pieces. An empty set gives 0.
        Pixels left = p;
        int n = 0;
        while (!left.empty()) {
            n++;
            std::vector<std::pair<int, int>> stack{*left.begin()};
            left.erase(left.begin());
            while (!stack.empty()) {
                auto [x, y] = stack.back();
                stack.pop_back();
                for (int dy = -1; dy <= 1; dy++)
                    for (int dx = -1; dx <= 1; dx++) {
                        // The offset 0,0 needs no special case, because the current pixel has
                        // already left the set.
                        auto it = left.find({x + dx, y + dy});
                        if (it != left.end()) {
                            // The pixel is copied to the stack before the erase, which invalidates
                            // the iterator. Erasing here and not when it is popped keeps a pixel
                            // from being pushed twice by two neighbours.
                            stack.push_back(*it);
                            left.erase(it);
                        }
                    }
            }
        }
        return n;
    }
};

TEST_F(Raster, SpanClipsToClipRegionAndScreen) {
    clip(10, 5, 20, 15);
    raster_rectangle(true, 0, 0, W - 1, H - 1, 7, nullptr);
    Pixels p = lit();
    // Columns 10 to 20 and rows 5 to 15, both ends included, make 11 by 11.
    EXPECT_EQ(p.size(), 11u * 11u);
    EXPECT_TRUE(inside(p, 10, 5, 20, 15));

    // A clip region reaching past the screen still stops at its edges.
    clear();
    clip(-100, -100, 2000, 2000);
    // The row comes first, then the two ends. -50 to 690 must be trimmed to the 640 columns of the
    // last row.
    raster_span(H - 1, -50, W + 50, 3);
    raster_span(H, 0, 10, 3);
    raster_span(-1, 0, 10, 3);
    // Unclipped, x = -1 would address the byte before the screen, and x = W the first pixel of row
    // 1. Together with the two spans outside the rows, these must add nothing to the W pixels
    // counted below.
    raster_pixel(-1, 0, 3);
    raster_pixel(W, 0, 3);
    EXPECT_EQ(pixels(3).size(), static_cast<size_t>(W));
    EXPECT_EQ(at(0, H - 1), 3);
    EXPECT_EQ(at(W - 1, H - 1), 3);
}

TEST_F(Raster, SpanEitherOrderAndMaskAndSerial) {
    uint64_t serial = machine.screen_serial;
    // The right end is given first; the span must still cover 2 to 12 inclusive.
    raster_span(3, 12, 2, 5);
    EXPECT_EQ(pixels(5), (Pixels{{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 3}, {10, 3}, {11, 3}, {12, 3}}));
    // Drawing has to advance the serial, by how much is left open.
    EXPECT_GT(machine.screen_serial, serial);
    // The top bit stands for x & 7 == 0 and the lowest for 7, so 0x81 over columns 0 to 15 leaves
    // 0, 7, 8 and 15.
    const uint8_t mask[8] = {0, 0, 0, 0x81, 0, 0, 0, 0};
    clear();
    raster_span(11, 0, 15, 5, mask);  // row 11 uses mask[3]
    EXPECT_EQ(pixels(5), (Pixels{{0, 11}, {7, 11}, {8, 11}, {15, 11}}));
}

TEST_F(Raster, TextModeDrawsNothing) {
    machine_set_mode(3);
    raster_rectangle(true, 0, 0, 100, 100, 7, SOLID);
    raster_line(0, 0, 100, 100, 7);
    raster_ellipse(true, 0, 0, 100, 100, 7, SOLID);
    // Checks the whole buffer, not only the W * H visible bytes, and stops at the first byte that
    // differs.
    for (size_t i = 0; i < FRAMEBUFFER_SIZE; i++) ASSERT_EQ(framebuffer_read()[i], 0) << i;
}

// The last graphics screen survives a text mode and the clearing of the next graphics mode.
TEST_F(Raster, SnapshotKeepsTheLastGraphicsScreen) {
    raster_pixel(3, 4, 5);
    // The copy is taken while the graphics screen is still up; the mode changes come after it.
    machine_take_snapshot();
    machine_set_mode(3);
    ASSERT_TRUE(screen_snapshot.taken);
    EXPECT_EQ(machine_snapshot_pixels()[4 * W + 3], 5);
    machine_set_mode(16);   // 640 x 350, cleared
    // The live framebuffer is blank at this spot while the snapshot below still holds 5, which
    // shows that the two do not share storage.
    EXPECT_EQ(framebuffer_read()[4 * W + 3], 0);
    EXPECT_EQ(screen_snapshot.width, W);
    EXPECT_EQ(screen_snapshot.height, H);
    EXPECT_EQ(machine_snapshot_pixels()[4 * W + 3], 5);
    raster_pixel(0, 0, 2);
    machine_take_snapshot();
    machine_set_mode(3);
    EXPECT_EQ(screen_snapshot.height, 350);
    EXPECT_EQ(machine_snapshot_pixels()[0], 2);
    // The second snapshot replaces the first completely: its height is now 350 and the old pixel
    // at (3, 4) is gone.
    EXPECT_EQ(machine_snapshot_pixels()[4 * W + 3], 0);
}

TEST_F(Raster, LineKnownPixelsBothDirections) {
    // The slope is 2/5, so the ideal rows are 0, 0.4, 0.8, 1.2, 1.6 and 2, which round to 0, 0, 1,
    // 1, 2, 2. Drawing from the other end must choose the same pixels.
    const Pixels expected{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}};
    raster_line(0, 0, 5, 2, 1);
    EXPECT_EQ(lit(), expected);
    clear();
    raster_line(5, 2, 0, 0, 1);
    EXPECT_EQ(lit(), expected);
    clear();
    // A line whose ends coincide is one pixel, not nothing.
    raster_line(3, 4, 3, 4, 1);
    EXPECT_EQ(lit(), (Pixels{{3, 4}}));
}

TEST_F(Raster, LineEndsDrawnOnePixelPerMajorStep) {
    struct Case {
        int x0, y0, x1, y1;
    } cases[] = {{10, 10, 100, 37}, {100, 37, 10, 10}, {50, 200, 53, 20}, {300, 10, 200, 110},
                 {5, 5, 5, 60},     {600, 5, 20, 5},   {7, 400, 400, 7},  {0, 0, W - 1, H - 1}};
    for (const Case& c : cases) {
        clear();
        raster_line(c.x0, c.y0, c.x1, c.y1, 2);
        Pixels p = lit();
        int dx = std::abs(c.x1 - c.x0), dy = std::abs(c.y1 - c.y0);
        // The longer axis advances by one for each pixel and both ends are drawn. From (10, 10) to
        // (100, 37) the distances are 90 and 27, giving 91 pixels; from (50, 200) to (53, 20) they
        // are 3 and 180, giving 181.
        EXPECT_EQ(p.size(), static_cast<size_t>(std::max(dx, dy) + 1)) << c.x0 << "," << c.y0;
        EXPECT_EQ(at(c.x0, c.y0), 2);
        EXPECT_EQ(at(c.x1, c.y1), 2);
        // Diagonal neighbours count as joined, so a step along both axes at once leaves no gap.
        EXPECT_EQ(components(p), 1);
    }
}

// Clipping a line must leave exactly the pixels the whole line has inside the clip region.
TEST_F(Raster, ClippedLineMatchesUnclipped) {
    const int lines[][4] = {{3, 7, 631, 401}, {631, 401, 3, 7}, {20, 470, 610, 2},
                            {100, 5, 133, 475}, {500, 470, 480, 3}, {0, 100, 639, 101}};
    // Includes a window one column wide and one a single row high, beside ordinary rectangles.
    const int windows[][4] = {{0, 0, 50, 50}, {200, 100, 260, 180}, {317, 0, 317, 479},
                              {0, 240, 639, 240}, {400, 300, 639, 479}, {101, 1, 139, 478}};
    for (const auto& l : lines) {
        clear();
        raster_line(l[0], l[1], l[2], l[3], 4);
        Pixels whole = lit();
        for (const auto& w : windows) {
            clear();
            clip(w[0], w[1], w[2], w[3]);
            // A clipped line has to enter the window with the rounding of the whole line; starting
            // afresh from a rounded entry point could shift its steps. For 0,100 to 639,101 in the
            // window at column 317, the ideal row is 100 + 317/639, about 100.496, so the pixel
            // belongs in row 100.
            raster_line(l[0], l[1], l[2], l[3], 4);
            Pixels expected;
            for (auto [x, y] : whole)
                if (x >= w[0] && x <= w[2] && y >= w[1] && y <= w[3]) expected.insert({x, y});
            EXPECT_EQ(lit(), expected) << l[0] << "," << l[1] << " window " << w[0] << "," << w[1];
            // The next line's reference drawing needs the full screen, so the window must not
            // outlive this pass.
            clip(0, 0, W - 1, H - 1);
        }
    }
}

// The ends lie near the limits of 16 bits, so their differences, up to 65535, no longer fit that
// size and products of two of them overflow 32 signed bits.
TEST_F(Raster, HugeLinesStayOnTheTrueLine) {
    // Each passes over the screen.
    const int lines[][4] = {{-32768, -25005, 32767, 24995}, {32767, 24995, -32768, -25005},
                            {-32448, 32767, 32767, -32448}, {-300, -32768, 900, 32767},
                            {-32768, 240, 32767, 241}};
    for (const auto& l : lines) {
        clear();
        raster_line(l[0], l[1], l[2], l[3], 6);
        Pixels p = lit();
        ASSERT_FALSE(p.empty());
        // Held as doubles so that the product in the ideal-line formula is computed in floating
        // point, not in int.
        const double dx = l[2] - l[0], dy = l[3] - l[1];
        const bool x_major = std::abs(dx) >= std::abs(dy);
        std::set<int> majors;
        for (auto [x, y] : p) {
            // Distance along the minor axis from the ideal line at most one half.
            double off = x_major ? y - (l[1] + (x - l[0]) * dy / dx) : x - (l[0] + (y - l[1]) * dx / dy);
            // The small allowance absorbs floating-point error where the ideal line passes exactly
            // midway between two pixels.
            EXPECT_LE(std::abs(off), 0.5 + 1e-9) << x << "," << y;
            // insert() reports false for a coordinate already present, which would mean two pixels
            // at the same step of the longer axis.
            EXPECT_TRUE(majors.insert(x_major ? x : y).second) << "two pixels in one major step";
        }
    }
    clear();
    raster_line(-32768, -32768, -100, 32767, 6);  // entirely off screen
    // Stays within rows -5 to -1 while crossing the full width, so it passes just above the
    // screen.
    raster_line(32767, -5, -32768, -1, 6);
    EXPECT_TRUE(lit().empty());
    clip(100, 100, 200, 150);
    raster_line(-32768, -32768, 32767, 32767, 6);
    Pixels p = lit();
    // On this diagonal x equals y, so the window's rows end it first: (100, 100) to (150, 150) is
    // 51 pixels.
    EXPECT_EQ(p.size(), 51u);
    EXPECT_TRUE(inside(p, 100, 100, 200, 150));
}

TEST_F(Raster, RectangleOutlineAndCornerOrder) {
    raster_rectangle(false, 10, 10, 3, 4, 1, SOLID);
    Pixels p = lit();
    // Columns 3 to 10 give two sides of 8. Rows 4 to 10 give 7, less the corners already counted,
    // so 5 for each upright side: 26 in all.
    EXPECT_EQ(p.size(), 2u * 8 + 2u * 5);
    EXPECT_TRUE(inside(p, 3, 4, 10, 10));
    EXPECT_EQ(at(3, 4), 1);
    EXPECT_EQ(at(10, 10), 1);
    EXPECT_EQ(at(5, 6), 0);
    clear();
    raster_rectangle(false, 3, 4, 10, 10, 1, SOLID);
    EXPECT_EQ(lit(), p);

    struct Case {
        int x1, y1, x2, y2;
        size_t count;
    } thin[] = {{5, 5, 5, 5, 1}, {5, 5, 20, 5, 16}, {5, 20, 5, 5, 16}};
    // When opposite sides fall together the outline shrinks to a line or a point; 5 to 20
    // inclusive is 16 pixels.
    for (const Case& c : thin) {
        clear();
        raster_rectangle(false, c.x1, c.y1, c.x2, c.y2, 1, nullptr);
        EXPECT_EQ(lit().size(), c.count);
    }
}

TEST_F(Raster, FilledRectangleMaskLeavesOtherPixels) {
    const uint8_t mask[8] = {0xAA, 0x55, 0xF0, 0x0F, 0x80, 0x01, 0x00, 0xFF};
    // A background of 2 shows whether clear mask bits leave the old pixel alone; over a black
    // screen, writing 0 there would go unnoticed.
    raster_rectangle(true, 0, 0, W - 1, H - 1, 2, nullptr);
    raster_rectangle(true, 37, 21, 3, 50, 5, mask);
    for (int y = 0; y < 60; y++)
        for (int x = 0; x < 60; x++) {
            bool in = x >= 3 && x <= 37 && y >= 21 && y <= 50;
            // The mask is fixed to screen coordinates, not to the rectangle's corner. Row 21 uses
            // mask[5], 0x01, so between columns 3 and 37 only 7, 15, 23 and 31 change.
            bool bit = mask[y & 7] & (0x80 >> (x & 7));
            ASSERT_EQ(at(x, y), in && bit ? 5 : 2) << x << "," << y;
        }
}

TEST_F(Raster, HugeRectangles) {
    raster_rectangle(false, -32768, -32768, 32767, 32767, 1, nullptr);
    EXPECT_TRUE(lit().empty());
    raster_rectangle(false, -32768, -32768, 100, 50, 1, nullptr);
    Pixels p = lit();
    // Only the right and bottom sides reach the screen: rows 0 to 50 at column 100 and columns 0
    // to 100 at row 50, which share the corner (100, 50).
    EXPECT_EQ(p.size(), 51u + 101u - 1u);
    EXPECT_TRUE(inside(p, 0, 0, 100, 50));
    clip(10, 20, 30, 40);
    raster_rectangle(true, 32767, 32767, -32768, -32768, 3, SOLID);
    Pixels f = pixels(3);
    // Columns 10 to 30 and rows 20 to 40, both ends included, although the corners were given in
    // reverse.
    EXPECT_EQ(f.size(), 21u * 21u);
    EXPECT_TRUE(inside(f, 10, 20, 30, 40));
}

// Two opposite corners, both inclusive and in either order.
struct Box {
    int x1, y1, x2, y2;
};
// Mixes odd and even sizes, since 100 to 200 has its centre on a pixel and 100 to 201 between two.
// Also here are boxes two pixels wide or high, the full screen, and one with its corners reversed.
const Box ELLIPSES[] = {{100, 100, 200, 160}, {100, 100, 201, 161}, {10, 10, 12, 12},   {10, 10, 11, 11},
                        {10, 10, 14, 14},     {5, 50, 6, 90},       {20, 30, 320, 31},  {50, 40, 52, 400},
                        {0, 0, 639, 479},     {300, 10, 301, 300},  {400, 300, 250, 200}, {7, 9, 10, 10}};

TEST_F(Raster, EllipseOutlineSymmetricConnectedFillsBox) {
    for (const Box& b : ELLIPSES) {
        clear();
        raster_ellipse(false, b.x1, b.y1, b.x2, b.y2, 1, SOLID);
        Pixels p = lit();
        int x1 = std::min(b.x1, b.x2), x2 = std::max(b.x1, b.x2);
        int y1 = std::min(b.y1, b.y2), y2 = std::max(b.y1, b.y2);
        SCOPED_TRACE(testing::Message() << x1 << "," << y1 << "-" << x2 << "," << y2);
        ASSERT_FALSE(p.empty());
        EXPECT_TRUE(inside(p, x1, y1, x2, y2));
        // Touches every side of the box.
        int minx = W, maxx = -1, miny = H, maxy = -1;
        for (auto [x, y] : p) {
            minx = std::min(minx, x), maxx = std::max(maxx, x);
            miny = std::min(miny, y), maxy = std::max(maxy, y);
            // The mirror of x is x1 + x2 - x, which holds for both parities: in a box from 100 to
            // 201, column 100 pairs with 201 and 150 with 151.
            EXPECT_TRUE(p.count({x1 + x2 - x, y})) << "left/right " << x << "," << y;
            EXPECT_TRUE(p.count({x, y1 + y2 - y})) << "top/bottom " << x << "," << y;
        }
        EXPECT_EQ(minx, x1);
        EXPECT_EQ(maxx, x2);
        EXPECT_EQ(miny, y1);
        EXPECT_EQ(maxy, y2);
        EXPECT_EQ(components(p), 1);
        // A closed curve: every pixel has at least two 8-neighbours on it.
        // Thin ellipses end in one-pixel spikes, so only for roomier boxes.
        if (x2 - x1 >= 4 && y2 - y1 >= 4)
            for (auto [x, y] : p) {
                // Counts the neighbours of the pixel, leaving out the pixel itself. An end or a
                // break in the curve would show as fewer than two.
                int n = 0;
                for (int dy = -1; dy <= 1; dy++)
                    for (int dx = -1; dx <= 1; dx++) n += (dx || dy) && p.count({x + dx, y + dy});
                EXPECT_GE(n, 2) << x << "," << y;
            }
    }
}

TEST_F(Raster, EllipseFillCoversOutlineAndNothingOutside) {
    for (const Box& b : ELLIPSES) {
        clear();
        raster_ellipse(false, b.x1, b.y1, b.x2, b.y2, 1, SOLID);
        int lo[H], hi[H];
        for (int y = 0; y < H; y++) {
            // A row without outline pixels keeps lo = W and hi = -1, an interval no column can
            // satisfy, so the fill is required to leave that row empty too.
            lo[y] = W, hi[y] = -1;
            for (int x = 0; x < W; x++)
                if (at(x, y)) lo[y] = std::min(lo[y], x), hi[y] = std::max(hi[y], x);
        }
        // Drawn over the outline without clearing: if any pixel of colour 1 is left, the fill
        // missed part of its own edge.
        raster_ellipse(true, b.x1, b.y1, b.x2, b.y2, 2, SOLID);
        SCOPED_TRACE(testing::Message() << b.x1 << "," << b.y1 << "-" << b.x2 << "," << b.y2);
        EXPECT_EQ(count(1), 0u);
        // Each row of the fill runs exactly between the row's outermost outline pixels.
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) ASSERT_EQ(at(x, y) == 2, x >= lo[y] && x <= hi[y]) << x << "," << y;
    }
}

TEST_F(Raster, EllipseInsideTheClipEqualsItsClippedHalves) {
    // A box inside the clip is drawn straight into the rows; cut by the clip it takes the
    // clipped way. The two halves, each drawn under a clip at the centre, must make the whole.
    for (const Box& b : ELLIPSES)
        for (bool fill : {false, true}) {
            // The last column of the left half. For 100 to 201 it is 150, so the halves are 100 to
            // 150 and 151 to 201, with no column shared or skipped.
            const int xm = (b.x1 + b.x2) / 2;
            SCOPED_TRACE(testing::Message() << b.x1 << "," << b.y1 << "-" << b.x2 << "," << b.y2 << " fill " << fill);
            clear();
            // The previous pass ends with the clip on the right half, so it is widened before the
            // reference is drawn.
            clip(0, 0, W - 1, H - 1);
            raster_ellipse(fill, b.x1, b.y1, b.x2, b.y2, 3, SOLID);
            const Pixels whole = lit();
            clear();
            clip(0, 0, xm, H - 1);
            raster_ellipse(fill, b.x1, b.y1, b.x2, b.y2, 3, SOLID);
            // The screen is not cleared between the halves, so they add up to one picture.
            clip(xm + 1, 0, W - 1, H - 1);
            raster_ellipse(fill, b.x1, b.y1, b.x2, b.y2, 3, SOLID);
            EXPECT_EQ(lit(), whole);
        }
}

TEST_F(Raster, EllipseDegenerateBoxes) {
    raster_ellipse(false, 30, 40, 30, 40, 1, SOLID);
    EXPECT_EQ(lit(), (Pixels{{30, 40}}));
    clear();
    raster_ellipse(false, 30, 40, 30, 90, 1, SOLID);
    // Zero width turns the ellipse into a vertical line, rows 40 to 90 inclusive.
    EXPECT_EQ(lit().size(), 51u);
    EXPECT_TRUE(inside(lit(), 30, 40, 30, 90));
    clear();
    raster_ellipse(true, 90, 40, 30, 40, 1, SOLID);
    EXPECT_EQ(lit().size(), 61u);
    EXPECT_TRUE(inside(lit(), 30, 40, 90, 40));
    clear();
    raster_ellipse(false, 30, 40, 31, 41, 1, SOLID);
    // In a box of 2 by 2 the outline takes all four pixels.
    EXPECT_EQ(lit().size(), 4u);
}

TEST_F(Raster, HugeEllipses) {
    // Centre far off screen; the screen lies inside the ellipse.
    raster_ellipse(false, -32768, -32768, 32767, 32767, 1, SOLID);
    EXPECT_TRUE(lit().empty());
    raster_ellipse(true, -32768, -32768, 32767, 32767, 1, SOLID);
    EXPECT_EQ(count(1), static_cast<size_t>(W * H));

    // Tall ellipse whose top shows: symmetric about x = 200, connected, starting at row 10.
    clear();
    raster_ellipse(false, 100, 10, 300, 32767, 2, SOLID);
    Pixels p = lit();
    EXPECT_EQ(components(p), 1);
    // The mirror column is 100 + 300 - x.
    for (auto [x, y] : p) EXPECT_TRUE(p.count({400 - x, y}));
    EXPECT_TRUE(p.count({200, 10}));
    for (int x = 0; x < W; x++) EXPECT_EQ(at(x, 9), 0);

    clear();
    clip(50, 60, 300, 200);
    raster_ellipse(false, -32768, 0, 32767, 400, 3, SOLID);
    raster_ellipse(true, 0, -32768, 639, 32767, 4, SOLID);
    Pixels q = lit();
    EXPECT_TRUE(inside(q, 50, 60, 300, 200));
    // The window measures 300 - 50 + 1 by 200 - 60 + 1, and the second ellipse, drawn last, must
    // cover all of it.
    EXPECT_EQ(count(4), 251u * 141u);
}

// Quadrant arcs of a circle with centre (150, 150): counter-clockwise on the screen.
TEST_F(Raster, ArcQuadrants) {
    raster_ellipse(false, 100, 100, 200, 200, 1, SOLID);
    Pixels full = lit();
    // The points need not lie on the circle, whose radius is 50; only their direction from the
    // centre matters. Rows grow downwards, so the upper point has the smaller y.
    const int E[2] = {250, 150}, N[2] = {150, 20}, Wt[2] = {10, 150}, S[2] = {150, 300};
    struct Case {
        const int *from, *to;
        int sx, sy;  // sign of x - 150 and y - 150 for the quadrant
    } cases[] = {{E, N, 1, -1}, {N, Wt, -1, -1}, {Wt, S, -1, 1}, {S, E, 1, 1}};
    Pixels all;
    for (const Case& c : cases) {
        clear();
        raster_arc(100, 100, 200, 200, c.from[0], c.from[1], c.to[0], c.to[1], 1);
        Pixels arc = lit();
        Pixels expected;
        // Pixels on an axis pass for both quadrants that meet there, because an arc includes both
        // of its ends; (200, 150) belongs to the first and the last case.
        for (auto [x, y] : full)
            if ((x - 150) * c.sx >= 0 && (y - 150) * c.sy >= 0) expected.insert({x, y});
        EXPECT_EQ(arc, expected) << c.sx << "," << c.sy;
        all.insert(arc.begin(), arc.end());
    }
    EXPECT_EQ(all, full);

    // North to east goes the long way round: three quadrants.
    clear();
    raster_arc(100, 100, 200, 200, N[0], N[1], E[0], E[1], 1);
    Pixels longway;
    // The strict comparisons remove only the inside of the upper right quadrant, keeping the end
    // pixels at (150, 100) and (200, 150).
    for (auto [x, y] : full)
        if (!(x > 150 && y < 150)) longway.insert({x, y});
    EXPECT_EQ(lit(), longway);

    // Equal rays, also through different points, draw the whole ellipse.
    for (const int* end : {E, static_cast<const int*>(nullptr)}) {
        clear();
        if (end)
            raster_arc(100, 100, 200, 200, E[0], E[1], end[0], end[1], 1);
        else
            raster_arc(100, 100, 200, 200, 160, 150, 400, 150, 1);
        EXPECT_EQ(lit(), full);
    }
}

TEST_F(Raster, ArcOfEvenBoxAndHugeArcClipped) {
    // Box 100..199: centre at 149.5; the upper half arc keeps rows <= 149 and all columns.
    raster_ellipse(false, 100, 100, 199, 199, 1, SOLID);
    Pixels full = lit();
    clear();
    // The ray to (300, 149) rises 0.5 over 150.5, flatter than the direction of pixel (199, 149),
    // 0.5 over 49.5. Row 149 therefore falls inside the arc and row 150 outside.
    raster_arc(100, 100, 199, 199, 300, 149, 0, 149, 1);  // rays at 0.5 px above centre
    Pixels upper;
    for (auto [x, y] : full)
        if (y <= 149) upper.insert({x, y});
    EXPECT_EQ(lit(), upper);

    clear();
    clip(0, 0, 320, 240);
    raster_arc(-32768, -32768, 32767, 32767, 32767, 0, 0, -32768, 1);
    raster_arc(0, -32768, 639, 32767, 639, 0, 0, -32768, 1);
    EXPECT_TRUE(inside(lit(), 0, 0, 320, 240));
}

std::vector<xycoord> pts(std::initializer_list<std::pair<int, int>> l) {
    std::vector<xycoord> v;
    // The casts require coordinates from -32768 to 32767.
    for (auto [x, y] : l) v.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
    return v;
}

TEST_F(Raster, PolygonPentagramEvenOdd) {
    // Star order: each vertex joins the next but one of a regular pentagon around (320, 240).
    std::vector<xycoord> star;
    for (int i = 0; i < 5; i++) {
        // Steps of 144 degrees starting straight up, so the first vertex is (320, 40).
        double a = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
        star.push_back({static_cast<int16_t>(std::lround(320 + 200 * std::cos(a))),
                        static_cast<int16_t>(std::lround(240 + 200 * std::sin(a)))});
    }
    raster_polygon(false, star.data(), 5, 1, SOLID);
    raster_polygon(true, star.data(), 5, 2, SOLID);
    // The fill was drawn second, so no outline colour may remain: a filled polygon includes its
    // border.
    EXPECT_TRUE(pixels(1).empty());
    EXPECT_EQ(at(320, 240), 0);      // centre pentagon overlapped twice
    EXPECT_EQ(at(320, 80), 2);       // upper tip
    EXPECT_EQ(at(320, 40), 2);       // upper vertex
    EXPECT_EQ(at(320, 30), 0);
}

TEST_F(Raster, PolygonMatchesRectangleAndOutline) {
    auto square = pts({{10, 10}, {50, 10}, {50, 40}, {10, 40}});
    raster_polygon(true, square.data(), 4, 3, SOLID);
    Pixels poly = lit();
    clear();
    raster_rectangle(true, 10, 10, 50, 40, 3, SOLID);
    // The right and bottom edges belong to the polygon as they do to the rectangle, 41 by 31
    // pixels here.
    EXPECT_EQ(lit(), poly);

    clear();
    raster_polygon(false, square.data(), 4, 3, SOLID);
    Pixels outline = lit();
    clear();
    raster_rectangle(false, 10, 10, 50, 40, 3, SOLID);
    EXPECT_EQ(lit(), outline);

    // Concave shape with a horizontal edge and a vertex touching a scanline.
    auto shape = pts({{100, 100}, {300, 100}, {300, 300}, {200, 150}, {100, 300}, {150, 200}});
    clear();
    raster_polygon(false, shape.data(), 6, 1, SOLID);
    raster_polygon(true, shape.data(), 6, 2, SOLID);
    EXPECT_TRUE(pixels(1).empty());
    EXPECT_EQ(at(200, 200), 0);  // in the notch
    EXPECT_EQ(at(200, 140), 2);
    // In row 250 the edge from (300, 300) to (200, 150) lies near x = 266.7, so 285 is within the
    // right-hand leg.
    EXPECT_EQ(at(285, 250), 2);
    EXPECT_EQ(at(250, 250), 0);  // right of the edge back to the notch
    EXPECT_EQ(at(99, 150), 0);
    EXPECT_EQ(at(301, 150), 0);
}

TEST_F(Raster, PolygonDegenerateAndHuge) {
    auto two = pts({{10, 10}, {100, 100}, {5, 300}});
    // With 0, 1 or 2 vertices neither the outline nor the fill may draw; the third point is never
    // used.
    for (int n = 0; n < 3; n++) {
        raster_polygon(false, two.data(), n, 1, SOLID);
        raster_polygon(true, two.data(), n, 1, SOLID);
    }
    EXPECT_TRUE(lit().empty());

    // Triangle far beyond the screen covering it entirely.
    auto big = pts({{-32768, -32768}, {32767, -32768}, {0, 32767}});
    clip(10, 20, 200, 100);
    raster_polygon(true, big.data(), 3, 5, SOLID);
    // Columns 10 to 200 by rows 20 to 100.
    EXPECT_EQ(count(5), 191u * 81u);
    clear();
    raster_polygon(false, big.data(), 3, 5, SOLID);
    EXPECT_TRUE(lit().empty());

    // Many vertices: a 600-gon circle fill stays within its clip and fills the centre.
    clip(0, 0, W - 1, H - 1);
    std::vector<xycoord> ring;
    for (int i = 0; i < 600; i++) {
        double a = i * 2 * std::numbers::pi / 600;
        // A radius of 30000 keeps the vertices within 16 bits while the screen lies deep inside
        // the ring.
        ring.push_back({static_cast<int16_t>(std::lround(320 + 30000 * std::cos(a))),
                        static_cast<int16_t>(std::lround(240 + 30000 * std::sin(a)))});
    }
    raster_polygon(true, ring.data(), 600, 6, SOLID);
    EXPECT_EQ(count(6), static_cast<size_t>(W * H));
}

// A fill mask writes exactly the solid shape's pixels whose mask bit is set, outlines included,
// whether or not the mask's rows share a set bit.
TEST_F(Raster, MaskedFillIsTheSolidShapeUnderTheMask) {
    // The second pattern has one bit per row, each in another column, so its rows share none; the
    // third leaves out one pixel in each 8 x 8 tile; the last must draw nothing.
    const uint8_t masks[][8] = {{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},   // one column in eight
                                {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},
                                {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE},
                                {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}};
    const auto triangle = pts({{20, 10}, {300, 60}, {90, 400}});         // x- and y-major edges
    const auto off_screen = pts({{-200, 100}, {700, 50}, {320, 600}});   // edges clipped
    const auto concave = pts({{100, 100}, {300, 100}, {300, 300}, {200, 150}, {100, 300}, {150, 200}});
    const struct {
        const char* name;
        std::function<void(const uint8_t*)> draw;
    } shapes[] = {
        {"rectangle", [](const uint8_t* m) { raster_rectangle(true, 37, 21, 3, 50, 5, m); }},
        {"triangle", [&](const uint8_t* m) { raster_polygon(true, triangle.data(), 3, 5, m); }},
        {"off_screen", [&](const uint8_t* m) { raster_polygon(true, off_screen.data(), 3, 5, m); }},
        {"concave", [&](const uint8_t* m) { raster_polygon(true, concave.data(), 6, 5, m); }},
        {"ellipse", [](const uint8_t* m) { raster_ellipse(true, 100, 100, 201, 161, 5, m); }},
    };
    for (const auto& shape : shapes) {
        clear();
        shape.draw(SOLID);
        // The solid drawing is the reference for each mask, so an error in the shape itself would
        // not show here.
        const Pixels solid = lit();
        for (size_t i = 0; i < std::size(masks); i++) {
            clear();
            shape.draw(masks[i]);
            Pixels expected;
            for (auto [x, y] : solid)
                if (masks[i][y & 7] & (0x80 >> (x & 7))) expected.insert({x, y});
            const Pixels got = lit();
            // Compares inside EXPECT_TRUE so that a failure prints the two sizes and not the
            // contents of both sets.
            EXPECT_TRUE(got == expected) << shape.name << ", mask " << i << ": " << got.size() << " pixels, not "
                                         << expected.size();
        }
    }
}

}  // namespace
