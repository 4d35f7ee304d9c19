// geometry_test.cpp: the vertices the rotated ellipse and the star put into the point store,
// and the degree table they come from, worked out in-process.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "arc3.h"
#include "dispatch.h"
#include "display.h"
#include "point_list.h"
#include "rotated_ellipse.h"
#include "zyp.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

// Runs one command line on a machine with no screen (the point store is what is looked at).
void run(const std::string& line) {
    // Every call starts from the reset state, so no case depends on the one before. The extents
    // are then set by hand, because no screen is opened here to supply them.
    zyp_reset();
    x_extent = 639.0f;
    y_extent = y_extent_base = 319.0f;
    static char buffer[256];
    // dispatch_command gets a writable copy. A line must fit in 255 characters plus the
    // terminator, since strcpy does not measure it.
    std::strcpy(buffer, line.c_str());
    dispatch_command(buffer);
}

Points points(std::initializer_list<int> indexes) {
    Points out;
    for (int i : indexes) out.emplace_back(point_x[i], point_y[i]);
    return out;
}

TEST(DegreeTable, SampleEntries) {
    const struct {
        int degree;
        double sine, cosine;
    } cases[] = {
        {0, 0, 1},           {1, 0.01745241, 0.99984770},  {30, 0.5, 0.86602540},  {90, 1, 0},
        {91, 0.99984770, -0.01745240}, {180, 0, -1},       {270, -1, -0.00000001}, {359, -0.01745241, 0.99984770},
        {4, 0.06975647, 0.99756405},   {356, -0.06975648, 0.99756405},
    };
    // EXPECT_EQ on doubles is an exact comparison. The sine is 0.06975647 at 4 degrees but
    // -0.06975648 at 356, so a table mirrored from one quadrant would fail here.
    for (const auto& c : cases) {
        EXPECT_EQ(degree_table()[c.degree].sine, c.sine) << c.degree;
        EXPECT_EQ(degree_table()[c.degree].cosine, c.cosine) << c.degree;
    }
}

// Vertices are stored in the language's units, before scaling to the screen. The axis is a full
// width: 250 puts vertex 0 at 500 + 125 = 625. Offsets lose their fraction before they are
// applied: at 5 degrees 124.5 and 10.9 become 124 and 10, giving (624, 310). With the default step
// of 5, index 18 is a quarter turn and 71 the last vertex.
TEST(RotatedEllipse, Vertices) {
    const struct {
        const char* line;
        std::vector<int> indexes;
        Points expected;
    } cases[] = {
        {".ellipse", {0, 1, 2, 3, 18, 36, 54, 71}, {{625, 320}, {624, 310}, {623, 299}, {620, 288}, {500, 195}, {375, 320}, {500, 445}, {624, 330}}},
        {".ellipse 250 0.7", {18}, {{500, 233}}},   // second axis 174, not 175
        {".ellipse 250 1.0 90", {0, 18}, {{500, 195}, {375, 320}}},
        {".ellipse 250 1.0 -90", {0}, {{500, 445}}},
        {".ellipse 250 1.0 270", {0}, {{500, 445}}},
        {".ellipse 250 0.5 30", {0}, {{608, 258}}},
        {".ellipse -250 1.0", {0, 1}, {{375, 320}, {376, 330}}},
        {".ellipse 250 1.0 0 180", {0, 1}, {{625, 320}, {375, 320}}},
        {".ellipse 250 1.0 0 5 100", {0}, {{225, 320}}},   // the fifth sets centre x only
        {".ellipse 250 1.0 1000", {0}, {{521, 443}}},    // (360 - 1000) mod 360 = 80: as rotation 280
        {".ellipse 250 1.0 -32700", {0}, {{562, 212}}},  // 33060 mod 360 = 300: as rotation 60
    };
    for (const auto& c : cases) {
        run(c.line);
        Points got;
        for (int i : c.indexes) got.emplace_back(point_x[i], point_y[i]);
        EXPECT_EQ(got, c.expected) << c.line;
    }
}

TEST(Star, DefaultAndDegenerateStars) {
    // Inner and outer vertices alternate, starting with an inner one straight below the centre.
    // Both radii come out one short here: 300 + 80 gives 379 and 300 - 250 gives 51.
    run(".star");
    EXPECT_EQ(points({0, 1, 2, 3, 4}), (Points{{500, 379}, {354, 502}, {424, 324}, {263, 223}, {453, 236}}));
    EXPECT_EQ(points({5}), (Points{{500, 51}}));   // one point straight up
    Points default_star = points({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    run(".fstar 500 300 250 80 5");
    EXPECT_EQ(points({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), default_star);
    run(".star 100 100");
    EXPECT_EQ(points({0}), (Points{{100, 179}}));
    run(".star 500 300 250 80 1");
    EXPECT_EQ(points({0, 1}), (Points{{500, 379}, {500, 51}}));
}

TEST(Arc3, RandomSourceSequence) {
    zyp_reset();
    std::vector<int> got;
    for (int i = 0; i < 6; i++) got.push_back(next_random());
    EXPECT_EQ(got, (std::vector<int>{41, 18467, 6334, 26500, 19169, 15724}));
    // A reset restarts the sequence even after six draws, so a run's random numbers are
    // repeatable.
    zyp_reset();
    EXPECT_EQ(next_random(), 41);
}

}  // namespace
