// convert_test.cpp: parameter conversions and coordinate scaling, in the program's own
// arithmetic (16-bit wrap, single-precision rounding, detected floating-point errors).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert.h"
#include "coords.h"
#include "display.h"
#include "params.h"
#include "real_math.h"

namespace {

// Calls the conversion and scaling functions directly, without running a script. They report
// overflow and division by zero through the shared flag fp_error, which stays set until
// real_math_reset clears it, so tests reset it before checking and after provoking an error.
// Scaling also reads the global extents, which its test sets itself, and the tokeniser remembers
// its place in a line from one call to the next.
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
    // Only the low 16 bits survive: 70000 - 65536 = 4464, and -32769 + 65536 = 32767. Leading
    // blanks and tabs are skipped but a newline is not, and reading stops at the first character
    // that can't continue the number.
    for (const auto& c : cases) EXPECT_EQ(zyp_atoi(c.text.c_str()), c.value) << '"' << c.text << '"';
}

// A number taken from the line converts as the token copied out and converted would, and the
// line is tokenised alike: the same tokens, the same ends, the same defaults when it runs out.
TEST(Convert, NumberTakenFromTheLineIsItsTokenConverted) {
    const char* lines[] = {
        ".dot 557 210",  ".dot +5,-7",        ".dot\t\t12 ,, 13", ".dot -0 00010",       ".dot 65536 -32769",
        ".dot 1x 2y",    ".dot x1 -",         ".dot + -",          ".dot 3.9e2 0x1F",     ".dot",
        ".dot 7",        ".dot 1,2,3,4,5,6",  ".dot ,,, ",         ".dot 123456789012345678901234567890 5",
        ".dot 4-4 5+5",  ".dot \xff" "9 9\x80",
    };
    for (const char* text : lines) {
        // Each route gets its own copy, since the final comparison covers what tokenising leaves
        // in the line.
        std::string a = text, b = text;
        std::vector<int> taken, copied;
        std::vector<std::ptrdiff_t> at_a, at_b;
        // This takes the command word and starts the tokeniser on the line. The calls after it
        // pass no line, so one route must finish before the other starts.
        next_token(a.data(), token_delimiters);
        // Five numbers are more than most of the lines hold, so the default 42 is reached too.
        for (int i = 0; i < 5; i++) {
            char* token = nullptr;
            taken.push_back(take_number(&token, "42"));
            // Kept as an offset, because the two copies have different addresses; -1 stands for no
            // token.
            at_a.push_back(token ? token - a.data() : -1);
        }
        next_token(b.data(), token_delimiters);
        for (int i = 0; i < 5; i++) {
            char* token = nullptr;
            copied.push_back(zyp_atoi(take_param(&token, arg_text_1, "42")));
            at_b.push_back(token ? token - b.data() : -1);
        }
        EXPECT_EQ(taken, copied) << text;
        EXPECT_EQ(at_a, at_b) << text;
        EXPECT_EQ(a, b) << text;
    }
}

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
        // A value too small, such as 1e-400, becomes 0 without an error; one too large also
        // becomes 0 but sets the flag, as below.
        EXPECT_EQ(zyp_atof(c.text), c.value) << c.text;
        EXPECT_FALSE(fp_error) << c.text;
    }
    real_math_reset();
    EXPECT_EQ(zyp_atof("-1e400"), 0.0);
    EXPECT_TRUE(fp_error);
    real_math_reset();
}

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
    // Results are cut, not rounded: 521 x 319 / 640 = 259.7 gives 259, and 522 gives 260.
    for (auto c : ys) EXPECT_EQ(scale_y(c.in), c.out) << c.in;
    y_extent = y_extent_base = 199.0f;
    EXPECT_EQ(scale_y(640), 199);
    EXPECT_EQ(scale_y(450), 139);
    EXPECT_EQ(scale_y(451), 140);
    EXPECT_FALSE(fp_error);
}

TEST(RealMath, ErrorsAreDetectedNotTrapped) {
    real_math_reset();
    // This lies slightly above the largest float but rounds to it, so it is not an error.
    EXPECT_EQ(to_single(3.4028235e38L), 3.4028235e38f);
    EXPECT_FALSE(fp_error);
    EXPECT_EQ(to_single(3.5e38L), 0.0f);
    EXPECT_TRUE(fp_error);
    real_math_reset();
    EXPECT_EQ(trunc_to_int16(70000.9L), 4464);
    EXPECT_EQ(trunc_to_int16(-1.9L), -1);
    EXPECT_FALSE(fp_error);
    // 70000.9 wraps quietly, but 1e19 is beyond even a signed 64-bit integer and counts as an
    // error.
    EXPECT_EQ(trunc_to_int16(1e19L), 0);
    EXPECT_TRUE(fp_error);
    real_math_reset();
    EXPECT_EQ(real_divide(1.0L, 0.0L), 0.0L);
    EXPECT_TRUE(fp_error);
    real_math_reset();
}

}  // namespace
