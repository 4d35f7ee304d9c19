// commands_test.cpp: what each command line passes to the graphics library and the ports,
// seen in the call log of a headless VGA run (640 x 480, extents 639 and 319).
#include <gtest/gtest.h>

#include "harness.h"

namespace {

// Runs small scripts through the whole program and compares the calls it logs, in order, with the
// calls expected. Two tables drive most of it: CommandCase rows compare calls without times,
// ToneCase rows keep the clock reading in front of each call. The plain tests cover what a row
// can't express, such as the status row, very long lines, and the start and end of a run. Each
// test makes its own run with run_zyp, so a row holds all the state it depends on.
struct CommandCase {
    const char* name;
    const char* script;
    std::vector<std::string> calls;
};

// A failing case names itself and shows its script.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name << ": " << testing::PrintToString(c.script); }

// Empty: it only ties the row type to TEST_P. The plain TEST(Commands, ...) cases below don't use
// it.
class Commands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(Commands, CallTheGraphicsLibrary) {
    const CommandCase& c = GetParam();
    RunResult r = run_zyp("--headless --png=p.png", c.script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(command_calls(r.log), c.calls);
}

// In the table this call comes straight before each _rectangle and _ellipse, and never before a
// dot or a line.
const std::string& MASK = SOLID_MASK;

INSTANTIATE_TEST_SUITE_P(
    Table, Commands,
    ::testing::Values(
        CommandCase{"dot_default", ".dot\n", {"_setpixel(0, 0)"}},
        CommandCase{"dot_extra_ignored", ".dot 500 320 77\n", {"_setpixel(319, 159)"}},
        CommandCase{"capitals_and_commas", ".DoT,500,,320\n.INIT\n", {"_setpixel(319, 159)", "_clearscreen(0)"}},
        CommandCase{"line_default_end", ".line 500 320\n", {"_moveto(319, 159)", "_lineto(0, 0)"}},
        CommandCase{"box_corners_unsorted", ".box 100 100 50 50\n",
                    {"_moveto(63, 49)", MASK, "_rectangle(2, 63, 49, 31, 24)"}},
        CommandCase{"fbox", ".fbox 0 0 1000 640\n", {"_moveto(0, 0)", MASK, "_rectangle(3, 0, 0, 639, 319)"}},
        CommandCase{"circle_default", ".circle\n", {MASK, "_ellipse(2, 32, 26, 158, 122)"}},
        CommandCase{"fcircle_rx_100_gives_ry_77", ".fcircle 500 320 157\n", {MASK, "_ellipse(3, 219, 82, 419, 236)"}},
        CommandCase{"circle_zero_radius", ".circle 500 320 0\n", {MASK, "_ellipse(2, 319, 159, 319, 159)"}},
        CommandCase{"circle_negative_radius", ".circle 500 320 -157\n", {MASK, "_ellipse(2, 419, 236, 219, 82)"}},
        CommandCase{"aspect_stretches_circles", ".aspect 1.5\n.circle 500 320 157\n.aspect\n.circle 500 320 157\n",
                    {MASK, "_ellipse(2, 219, 124, 419, 354)", MASK, "_ellipse(2, 219, 82, 419, 236)"}},
        CommandCase{"aspect_two_scales_y", ".aspect 2\n.dot 0 320\n.dot 0 640\n",
                    {"_setpixel(0, 319)", "_setpixel(0, 638)"}},
        CommandCase{"aspect_zero", ".aspect zero\n.dot 1000 640\n", {"_setpixel(639, 0)"}},
        CommandCase{"sums_wrap_in_16_bits", ".circle 32767 0 32767\n",
                    {MASK, "_ellipse(2, 0, -16122, -23660, 16122)"}},
        CommandCase{"not_commands", ".line10 1 2\n.do\n.dots\n  .dot 1 1\nhello\n", {}},
        CommandCase{"long_token_converts_whole", ".dot 0000000000000000000000500 00000000000000000000000320\n",
                    {"_setpixel(319, 159)"}},
        CommandCase{"bye_ends_at_once", ".dot 1000 0\n.bye now please\n.dot 0 0\n", {"_setpixel(639, 0)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Commands, AbsurdAspectSoundsTheErrorSignalAndKeepsTheScale) {
    // 1e39 is too large for single precision and 1e400 for double, so both ways of overflowing are
    // covered. The dot between them lands on row 319, the unscaled place for y 640, which shows
    // that the refused value was not kept.
    RunResult r = run_zyp("--headless --png=p.png", ".aspect 1e39\n.dot 0 640\n.aspect 1e400\n");
    std::vector<std::string> expected = ERROR_SIGNAL;
    expected.push_back("_setpixel(0, 319)");
    expected.insert(expected.end(), ERROR_SIGNAL.begin(), ERROR_SIGNAL.end());
    EXPECT_EQ(command_calls(r.log), expected);
}

TEST(Commands, StatusRowShowsTheLineOrAMessage) {
    // The command line is shown as typed, trailing spaces and capitals included, while an unknown
    // name is reported in lower case. The three lines between .Foo and .x give one message in all.
    RunResult r = run_zyp("--headless --png=p.png", ".DOT 1 2   \n.Foo 1\n \n# comment\n\n.x\n");
    EXPECT_EQ(status_messages(r.log), (std::vector<std::string>{".DOT 1 2   ", "Unknown command '.foo'",
                                                                 "Bad command syntax", "Unknown command '.x'"}));
}

// A line far longer than the program's 511 characters is read whole: its command runs and
// the message row shows the beginning of it.
TEST(Commands, LongLinesAreReadWhole) {
    // The 77 after the spaces shows whether the far end is parsed: in the first line it is an
    // ignored third parameter, in the second it is y, and 77 x 319 / 640 = 38.4 gives row 38.
    std::string tail(10000, ' ');
    tail += "77";
    RunResult r = run_zyp("--headless --png=p.png", ".dot 500 320" + tail + "\n.dot 1000" + tail + "\n");
    EXPECT_EQ(command_calls(r.log), (std::vector<std::string>{"_setpixel(319, 159)", "_setpixel(639, 38)"}));
    // ".dot 1000" takes 9 of the 511 characters shown, so 502 spaces follow it and the 77 is not
    // displayed.
    std::string shown = "_outtext(\".dot 1000" + std::string(511 - 9, ' ') + "\")";
    auto lines = without_times(log_lines(r.log));
    EXPECT_NE(std::find(lines.begin(), lines.end(), shown), lines.end());
}

struct ToneCase {
    const char* name;
    const char* script;
    std::vector<std::string> calls;   // with clock readings; the script starts at 600 ms
};

void PrintTo(const ToneCase& c, std::ostream* os) { *os << c.name << ": " << testing::PrintToString(c.script); }

class Tones : public ::testing::TestWithParam<ToneCase> {};

TEST_P(Tones, ProgramTheTimerAndWait) {
    const ToneCase& c = GetParam();
    RunResult r = run_zyp("--headless --png=p.png", c.script);
    // The times are kept here because a wait logs no call of its own and shows only in the clock
    // of the calls around it.
    EXPECT_EQ(command_calls(r.log, true), c.calls);
}

// A tone of the divisor hi:lo, on from start to end.
std::vector<std::string> tone(int start, int end, int lo, int hi) {
    std::vector<std::string> v = tone_calls(hi << 8 | lo);
    // The last call switches the speaker off after the wait, so it alone carries the end time.
    for (size_t i = 0; i < v.size(); i++) v[i] = std::to_string(i + 1 < v.size() ? start : end) + " " + v[i];
    return v;
}

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The divisor is the timer's 1,193,182 Hz over the frequency: 0x0A97 is 2711, about 440 Hz.
// Lengths are cut to whole milliseconds after single-precision rounding, so 0.7 gives 699 and the
// tone ends at 1299. They are held between 75 ms and 2 s, but silence has no such minimum: under
// .pitch 0 the two beeps take 50 and 1000 ms, so the next tone starts at 1650. Frequency -1 counts
// as 65535, giving divisor 18.
INSTANTIATE_TEST_SUITE_P(
    Table, Tones,
    ::testing::Values(
        ToneCase{"beep_default", ".beep\n", tone(600, 1600, 0x97, 0x0A)},
        ToneCase{"length_capped", ".beep 5\n.beep 2.5 300\n",
                 join({tone(600, 2600, 0x97, 0x0A), tone(2600, 4600, 0x89, 0x0F)})},
        ToneCase{"single_precision_lengths", ".beep 0.7\n.beep 0.9 880\n.beep 1.1 256\n",
                 join({tone(600, 1299, 0x97, 0x0A), tone(1299, 2198, 0x4B, 0x05), tone(2198, 3298, 0x34, 0x12)})},
        ToneCase{"minimum_length", ".beep 0.05\n.beep 0\n.beep -1e9\n",
                 join({tone(600, 675, 0x97, 0x0A), tone(675, 750, 0x97, 0x0A), tone(750, 825, 0x97, 0x0A)})},
        ToneCase{"pitch_fixes_frequency", ".pitch 300\n.beep 0.5 1000\n.pitch -5\n.beep 0.1\n",
                 join({tone(600, 1100, 0x89, 0x0F), tone(1100, 1200, 0x97, 0x0A)})},
        ToneCase{"pitch_zero_is_silence", ".pitch 0\n.beep 0.05\n.beep\n.pitch\n.beep 0.1 1000\n",
                 tone(1650, 1750, 0x97, 0x0A)},
        ToneCase{"extreme_frequencies", ".beep 0.1 1\n.beep 0.1 18\n.beep 0.1 19\n.beep 0.1 -1\n",
                 join({tone(600, 700, 0xFF, 0xFF), tone(700, 800, 0xFF, 0xFF), tone(800, 900, 0x4E, 0xF5),
                       tone(900, 1000, 0x12, 0x00)})},
        ToneCase{"frequency_zero_pauses", ".beep 0.3 0\n.dot\n", {"900 _setpixel(0, 0)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lifecycle, StartUpPausesThenEndsThroughTheKeyWait) {
    RunResult r = run_zyp("--headless --png=p.png", "");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("Plotwerk  \"ZYP\" ", 0), 0u) << r.out;
    auto lines = log_lines(r.log);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "600 _getbkcolor() = 0x000000");
    auto key = std::find(lines.begin(), lines.end(), "600 wait_for_key() = 0");
    ASSERT_NE(key, lines.end());
    // The speaker is silenced before the key wait, and the display restored after it.
    std::vector<std::string> before(key - 5, key);
    // The two low bits of port 0x61 switch the speaker; writing back 0x30 leaves both clear.
    EXPECT_EQ(before, (std::vector<std::string>{"600 outp(0x43, 0xB6)", "600 outp(0x42, 0x97)", "600 outp(0x42, 0x0A)",
                                                "600 inp(0x61) = 0x30", "600 outp(0x61, 0x30)"}));
    EXPECT_EQ(*(key + 1), "600 _getvideoconfig() = {640, 480, 80, 30, 16, 4, 1, 18, 8, 16, 256}");
    EXPECT_EQ(*(key + 2), "600 _setvideomode(3)");
    EXPECT_EQ(lines.back(), "600 _setcolor(15)");
}

TEST(Lifecycle, ByeSkipsTheKeyWait) {
    RunResult r = run_zyp("--headless --png=p.png", ".bye\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.log.find("wait_for_key"), std::string::npos);
    EXPECT_NE(r.log.find("_setvideomode(3)"), std::string::npos);
}

}  // namespace
