// convert_test.cpp: parameter conversions and coordinate scaling, in the program's own
// arithmetic (16-bit wrap, single-precision rounding, detected floating-point errors).
#include <gtest/gtest.h>

#include <string>

#include "convert.h"
#include "coords.h"
#include "display.h"
#include "real_math.h"

namespace {

// Blanks and tabs are skipped but a newline is not, and reading stops at the first character that
// cannot continue the number. Values wrap modulo 65536: 40000 - 65536 = -25536.
TEST(Convert, IntegerWrapsLikeTheDosRunTime) {
    const struct {
        std::string text;
        int16_t value;
    } cases[] = {
        {"0", 0},        {"40000", -25536}, {"70000", 4464},    {"-32769", 32767}, {"65536", 0},
        {"3.7", 3},      {"12abc", 12},     {"abc", 0},         {" \t-12", -12},   {"+5", 5},
        {"- 5", 0},      {"", 0},           {"0x10", 0},        {"\n5", 0},        {"1e3", 1},
        {std::string(1000, '9'), static_cast<int16_t>(0xFFFF)},   // 10^1000 - 1 = -1 mod 2^16
    };
    for (const auto& c : cases) EXPECT_EQ(zyp_atoi(c.text.c_str()), c.value) << '"' << c.text << '"';
}

// An unfinished exponent is dropped, so "1e+" is 1, and too small a value becomes 0 without an
// error.
TEST(Convert, RealReadsPlainDecimalsOnly) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.5", 1.5}, {" -.5e1", -5.0}, {"2.", 2.0}, {"1e", 1.0},   {"1e+", 1.0}, {"inf", 0.0},
        {"nan", 0.0}, {"-inf", 0.0},    {"0x10", 0.0}, {"x1", 0.0}, {".", 0.0},   {"1e-400", 0.0},
        {"7,5", 7.0}, {"+3", 3.0},      {"1e308", 1e308},
    };
    for (const auto& c : cases) {
        real_math_reset();
        EXPECT_EQ(zyp_atof(c.text), c.value) << c.text;
        EXPECT_FALSE(fp_error) << c.text;
    }
    // Overflow, unlike underflow, gives 0 and sets fp_error.
    real_math_reset();
    EXPECT_EQ(zyp_atof("-1e400"), 0.0);
    EXPECT_TRUE(fp_error);
    // The Scale test expects fp_error clear without resetting it first.
    real_math_reset();
}

// Results are cut toward zero: 500 * 639 / 1000 = 319.5 gives 319, and -1 gives 0. Full scale,
// 1000 across or 640 down, must reach the extent itself.
TEST(Scale, RoundsTheProductToSinglePrecision) {
    x_extent = 639.0f;
    y_extent = y_extent_base = 319.0f;
    const struct {
        int16_t in, out;
    } xs[] = {{0, 0}, {1, 0}, {2, 1}, {500, 319}, {999, 638}, {1000, 639}, {1001, 639},
              {-1, 0}, {-1000, -639}, {32767, 20938}};
    for (auto c : xs) EXPECT_EQ(scale_x(c.in), c.out) << c.in;
    const struct {
        int16_t in, out;
    } ys[] = {{2, 0}, {3, 1}, {500, 249}, {521, 259}, {522, 260}, {640, 319}};
    for (auto c : ys) EXPECT_EQ(scale_y(c.in), c.out) << c.in;
    // Scaling follows the current extent: 450 * 199 / 640 = 139.9 gives 139.
    y_extent = y_extent_base = 199.0f;
    EXPECT_EQ(scale_y(640), 199);
    EXPECT_EQ(scale_y(450), 139);
    EXPECT_EQ(scale_y(451), 140);
    EXPECT_FALSE(fp_error);
}

TEST(RealMath, ErrorsAreDetectedNotTrapped) {
    real_math_reset();
    // Slightly above the largest float, yet it rounds to it, so only 3.5e38 overflows.
    EXPECT_EQ(to_single(3.4028235e38L), 3.4028235e38f);
    EXPECT_FALSE(fp_error);
    EXPECT_EQ(to_single(3.5e38L), 0.0f);
    EXPECT_TRUE(fp_error);
    real_math_reset();
    // Wrapping is no error: 70000 - 65536 = 4464. 1e19, too large even for 64 signed bits, is one.
    EXPECT_EQ(trunc_to_int16(70000.9L), 4464);
    EXPECT_EQ(trunc_to_int16(-1.9L), -1);
    EXPECT_FALSE(fp_error);
    EXPECT_EQ(trunc_to_int16(1e19L), 0);
    EXPECT_TRUE(fp_error);
    real_math_reset();
    EXPECT_EQ(real_divide(1.0L, 0.0L), 0.0L);
    EXPECT_TRUE(fp_error);
    real_math_reset();
}

}  // namespace
