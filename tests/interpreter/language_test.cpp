// language_test.cpp: colours, coordinate lists, polygons, waves, arcs, text and the adapter
// check, seen in the call log and on standard output of headless runs.
#include <gtest/gtest.h>

#include "harness.h"

namespace {

// Each colour command in the table logs this query before it sets anything, so the line is
// expected once per command, not once per run.
const std::string VGA_CONFIG = "_getvideoconfig() = {640, 480, 80, 30, 16, 4, 1, 18, 8, 16, 256}";
const std::string& MASK = SOLID_MASK;

// Builds the expected log of a script that starts with an error. The argument is what follows the
// signal, so passing ERROR_SIGNAL itself means two errors in a row. The constant is copied and
// stays unchanged.
std::vector<std::string> with_error_signal(std::vector<std::string> after) {
    std::vector<std::string> v = ERROR_SIGNAL;
    v.insert(v.end(), after.begin(), after.end());
    return v;
}

// The calls are the complete expected log in order, not a selection. The name also becomes the
// test's name, so it must be unique and made of letters, digits and underscores.
struct Case {
    const char* name;
    const char* options;
    const char* script;
    std::vector<std::string> calls;
};

// A failing case names itself and shows its options and script.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name << ": " << testing::PrintToString(c.options) << " " << testing::PrintToString(c.script);
}

class Language : public ::testing::TestWithParam<Case> {};

TEST_P(Language, CallLog) {
    const Case& c = GetParam();
    // The case's options follow the fixed ones, so a case can choose an adapter or monitor. The
    // exit status must be 0 even for scripts whose commands signal errors.
    RunResult r = run_zyp(std::string("--headless --png=p.png ") + c.options, c.script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(command_calls(r.log), c.calls);
}

// Coordinates of 1000 by 640 map to 639 by 319 and lose their fraction: 100 100 becomes (63, 49)
// from 63.9 and 49.8. Numbers wrap at 16 bits, so 70000 counts as 4464 and lands on 2852. In these
// lists three or more points give a mask and one _polygon call, with 2 for an outline and 3 for a
// fill, while two points give a line and one a pixel. Text that would run too far right is moved
// left: ten characters asked for at column 75 start at 79 - 10 = 69.
INSTANTIATE_TEST_SUITE_P(
    Table, Language,
    ::testing::Values(
        // Colours.
        Case{"color_by_name", "", ".color rEd\n", {VGA_CONFIG, "_setcolor(4)", "_settextcolor(4)"}},
        Case{"backdrop_passes_the_value", "", ".backdrop ltcyan\n.backdrop\n",
             {VGA_CONFIG, "_setbkcolor(0x3F3F15)", VGA_CONFIG, "_setbkcolor(0x3F3F3F)"}},
        Case{"unknown_colour", "", ".color grey\n.backdrop grey\n",
             with_error_signal({VGA_CONFIG, "_setcolor(15)", "_settextcolor(15)", ERROR_SIGNAL[0], ERROR_SIGNAL[1],
                                ERROR_SIGNAL[2], ERROR_SIGNAL[3], ERROR_SIGNAL[4], ERROR_SIGNAL[5], ERROR_SIGNAL[6],
                                ERROR_SIGNAL[7], ERROR_SIGNAL[8], ERROR_SIGNAL[9], ERROR_SIGNAL[10], ERROR_SIGNAL[11],
                                VGA_CONFIG, "_setbkcolor(0x000000)"})},
        Case{"hercules_colours", "--adapter=hgc", ".color blue\n.backdrop black\n",
             {"_getvideoconfig() = {720, 348, 80, 25, 2, 1, 1, 8, 32, 1, 64}", "_setcolor(15)", "_settextcolor(15)",
              "_getvideoconfig() = {720, 348, 80, 25, 2, 1, 1, 8, 32, 1, 64}", "_setbkcolor(0x000000)"}},
        // Point lists.
        Case{"polygon_on_one_line", "", ".fpolygon 0 0 1000 0 500 640 -1 7 7\n",
             {MASK, "_polygon(3, [(0, 0), (639, 0), (319, 319)], 3)"}},
        Case{"polygon_degenerate", "", ".polygon\n.polygon 100 100 200\n.fpolygon 0 0 1000 640 x\n",
             {"_setpixel(63, 49)", "_moveto(0, 0)", "_lineto(639, 319)"}},
        Case{"list_over_lines", "", ".polygon 0\n# a comment\n\n0 1000\n0,,\n500 640\n-1\n",
             {MASK, "_polygon(2, [(0, 0), (639, 0), (319, 319)], 3)"}},
        Case{"zeros_and_wraps", "", ".wave 000 0 70000 0 00x 5\n",
             {"_moveto(0, 0)", "_lineto(2852, 0)"}},
        Case{"wave_has_no_closing_segment", "", ".wave 0 0 1000 0 1000 640\n.wave 5 5\n",
             {"_moveto(0, 0)", "_lineto(639, 0)", "_moveto(639, 0)", "_lineto(639, 319)"}},
        Case{"command_ends_list_and_runs", "", ".polygon 0 0\n1000 0\n.dot 1000 640\n",
             {"_moveto(0, 0)", "_lineto(639, 0)", "_setpixel(639, 319)"}},
        Case{"end_of_input_ends_list", "", ".fpolygon 0 0 1000 0\n500 640",
             {MASK, "_polygon(3, [(0, 0), (639, 0), (319, 319)], 3)"}},
        Case{"too_many_empty_lines", "", ".polygon 0 0\n,\n,\n,\n,\n,\n,\n,\n,\n,\n,\n,\n,\n,\n,\n,\n,\n,\n,\n,\n,\n,\n1000 0\n",
             {"_setpixel(0, 0)"}},
        // Ellipses and stars reach _polygon scaled.
        Case{"ellipse_step_180_is_a_line", "", ".fellipse 250 1.0 0 180\n.ellipse 250 1 0 400\n",
             {"_moveto(399, 159)", "_lineto(239, 159)", "_setpixel(399, 159)"}},
        Case{"star_of_zero_points", "", ".star 500 300 250 80 0\n.star 500 300 250 80 -1\n.fstar 1 1 1 1 257\n",
             with_error_signal(ERROR_SIGNAL)},
        Case{"absurd_ratio", "", ".ellipse 250 1e39\n.ellipse 30000 1e30\n", with_error_signal(ERROR_SIGNAL)},
        // Three-point arcs.
        Case{"arc_through_three_points", "", ".arc3 620 480 340 440 660 200\n",
             {"_arc(192, 64, 446, 254, 396, 239, 421, 99)"}},
        Case{"arc_first_nudges_of_the_run", "", ".arc3\n.arc3 100 100 200 200 300 100\n",
             {"_arc(63, 48, 63, 48, 63, 49, 63, 49)", "_arc(64, 2, 190, 96, 63, 49, 191, 49)"}},
        Case{"arc_out_of_range", "", ".arc3 0 0 500 1 1000 0\n", ERROR_SIGNAL},
        Case{"arc_on_a_slanted_line", "", ".arc3 0 0 100 100 200 200\n", ERROR_SIGNAL},
        Case{"arc_centre_far_below", "", ".arc3 -100 -32717 0 -32700 100 -32717\n", ERROR_SIGNAL},
        // Text.
        Case{"text_defaults", "", ".text\n", {"_settextwindow(0, 0, 23, 79)", "_settextposition(20, 20)", "_outtext(\"\")"}},
        Case{"text_with_commas", "", ".text 5 10 Hello, world\n",
             {"_settextwindow(0, 0, 23, 79)", "_settextposition(5, 10)", "_outtext(\"Hello, world\")"}},
        Case{"text_rows_and_columns_clamped", "", ".text -3 75 0123456789\n.text 40 -5 x\n",
             {"_settextwindow(0, 0, 23, 79)", "_settextposition(0, 69)", "_outtext(\"0123456789\")",
              "_settextwindow(0, 0, 23, 79)", "_settextposition(21, 0)", "_outtext(\"x\")"}},
        Case{"text_tildes", "", ".text 1 1 ~~Hello~world\n.text 1 10~Hello\n.text 1 1   two\n",
             {"_settextwindow(0, 0, 23, 79)", "_settextposition(1, 1)", "_outtext(\"Hello\")",
              "_settextwindow(0, 0, 23, 79)", "_settextposition(1, 10)", "_outtext(\"\")",
              "_settextwindow(0, 0, 23, 79)", "_settextposition(1, 1)", "_outtext(\"  two\")"}},
        Case{"cgatext_halves_columns", "--adapter=cga", ".cgatext On\n.text 1 60 abcd\n.text 1 79 abcd\n.cgatext yes\n.text 1 60 abcd\n",
             {"_settextwindow(0, 0, 23, 79)", "_settextposition(1, 30)", "_outtext(\"abcd\")",
              "_settextwindow(0, 0, 23, 79)", "_settextposition(1, 37)", "_outtext(\"abcd\")",
              "_settextwindow(0, 0, 23, 79)", "_settextposition(1, 60)", "_outtext(\"abcd\")"}},
        Case{"text_bytes_escaped", "", ".text 1 1 \"\\\x01\xB0\n",
             {"_settextwindow(0, 0, 23, 79)", "_settextposition(1, 1)", "_outtext(\"\\\"\\\\\\x01\\xB0\")"}},
        // Adapter check.
        Case{"require_passes", "--adapter=ega --monitor=color", ".require EGA\n.dot\n", {"_setpixel(0, 0)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Language, LongTextIsCutAtTheWindowEdge) {
    std::string text(100, 'x');
    RunResult r = run_zyp("--headless --png=p.png", ".text 1 1 " + text + "\n");
    auto calls = command_calls(r.log);
    // The three calls are window, position and text. The count is asserted first because the next
    // line indexes into the list.
    ASSERT_EQ(calls.size(), 3u);
    // The shift that keeps text inside the right edge has no lower limit: 79 - 100 characters
    // gives column -21, so the text begins to the left of the window.
    EXPECT_EQ(calls[1], "_settextposition(1, -21)");
    Picture p;
    ASSERT_TRUE(read_png(r.dir + "/p.png", &p));
    int lit_in_window = 0;
    for (int x = 0; x < 79 * 8; x++)
        for (int y = 0; y < 16; y++) lit_in_window += p.at(x, y) != 0;
    // Asks for more than ten lit pixels per column on average over the first 79 columns, so a
    // blank picture cannot pass. The eightieth column, x from 632 to 639, must stay black.
    EXPECT_GT(lit_in_window, 79 * 10);
    for (int x = 79 * 8; x < 640; x++)
        for (int y = 0; y < 16; y++) ASSERT_EQ(p.at(x, y), 0u) << x << "," << y;
}

TEST(Language, CountLinesOnStandardOutput) {
    // Lines holding only blanks, a tab or commas supply no number, and each prints a running count
    // while the list waits for more. The list then goes on with 1000 0 and ends at -1.
    RunResult r = run_zyp("--headless --png=p.png", ".wave 0 0\n \n\t\n,,,\n1000 0 -1\n");
    EXPECT_NE(r.out.find(" i = 1\n i = 2\n i = 3\n"), std::string::npos) << r.out;
    EXPECT_EQ(command_calls(r.log), (std::vector<std::string>{"_moveto(0, 0)", "_lineto(639, 0)"}));
    std::string twenty;
    for (int i = 0; i < 20; i++) twenty += ",\n";
    // Twenty such lines are the most a list survives: the point after them is still read and the
    // segment is drawn. The table's too_many_empty_lines case shows the other side, where the list
    // closes with the single point it had.
    RunResult used = run_zyp("--headless --png=p.png", ".wave 0 0\n" + twenty + "1000 0\n");
    EXPECT_EQ(command_calls(used.log), (std::vector<std::string>{"_moveto(0, 0)", "_lineto(639, 0)"}));
    EXPECT_NE(used.out.find(" i = 20\n"), std::string::npos);
    EXPECT_EQ(used.out.find(" i = 21\n"), std::string::npos);
}

TEST(Language, TraceEchoesTheReading) {
    RunResult r = run_zyp("--headless --png=p.png", ".trace on\n.polygon\n 0 0 1000 0\n500 640 -1\n.trace off\n");
    // The comparison is exact, so it also pins what is not echoed: 1000, 500 and 640 leave no
    // message. The command that switches tracing off is still echoed itself.
    EXPECT_EQ(status_messages(r.log), (std::vector<std::string>{".trace on", ".polygon", " 0", " 0", ".trace off"}));
}

TEST(Language, RequireFailuresEndThroughTheKeyWait) {
    // An EGA named without a monitor fails .require ega, whereas the table's require_passes case
    // adds --monitor=color and passes. The monitor therefore counts as well as the card.
    const struct {
        const char* options;
        const char* script;
        const char* message;
    } cases[] = {
        {"", ".require\n.dot\n", "'require' command has a missing parameter.\n"},
        {"", ".require ega\n.dot\n", "Graphics controller mismatch. See instructions.\n"},
        {"--adapter=ega", ".require ega\n.dot\n", "Graphics controller mismatch. See instructions.\n"},
        {"", ".require xga\n.dot\n", "Graphics controller mismatch. See instructions.\n"},
    };
    for (const auto& c : cases) {
        RunResult r = run_zyp(std::string("--headless --png=p.png ") + c.options, c.script);
        // A mismatch is not a failing exit. The run reports it on standard output, waits for a key
        // and ends with status 0, so only the absent _setpixel shows that .dot never ran.
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.script << r.out;
        EXPECT_NE(r.log.find("wait_for_key() = 0"), std::string::npos);
        EXPECT_EQ(r.log.find("_setpixel"), std::string::npos) << "lines after .require are not read";
    }
    // The name is matched in any letter case and further words on the line are ignored. Both
    // .require lines must pass for the final .dot to draw.
    for (const char* pass : {"--adapter=cga --monitor=mono", "--adapter=cga"}) {
        RunResult r = run_zyp(std::string("--headless --png=p.png ") + pass, ".require cga\n.require Cga extra\n.dot\n");
        EXPECT_NE(r.log.find("_setpixel"), std::string::npos) << pass;
    }
    // A CGA card on a monochrome monitor passes for ega as well, so the adapter name alone does
    // not decide the match.
    RunResult mono = run_zyp("--headless --png=p.png --adapter=cga --monitor=mono", ".require ega\n.dot\n");
    EXPECT_NE(mono.log.find("_setpixel"), std::string::npos);
}

TEST(Language, CgaColourIndexes) {
    const char* names[] = {"BLACK", "BLUE", "GREEN", "CYAN", "RED", "MAGENTA", "BROWN", "LTGRAY", "LTGREEN",
                           "DKGRAY", "LTBLUE", "LTCYAN", "LTRED", "LTMAGENTA", "YELLOW", "WHITE", "NOPE"};
    // Sixteen names fold into four indexes, in the order of the list above: BLACK to CYAN give 0,
    // RED to LTGREEN 1, DKGRAY to LTRED 2, and LTMAGENTA to WHITE 3. The last entry is an unknown
    // name, which falls back to 3 as WHITE does.
    const int indexes[] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
    std::string script;
    for (const char* n : names) script += std::string(".color ") + n + "\n";
    for (const char* options : {"--adapter=cga", "--adapter=ocga"}) {
        RunResult r = run_zyp(std::string("--headless --png=p.png ") + options, script + ".backdrop nope\n");
        std::vector<int> got;
        // The prefix is ten characters long, so the number starts at position 10 and stoi stops at
        // the closing parenthesis. Filtering by prefix also drops the text colour calls and the
        // error signal of the unknown name.
        for (const std::string& l : command_calls(r.log))
            if (l.rfind("_setcolor(", 0) == 0) got.push_back(std::stoi(l.substr(10)));
        EXPECT_EQ(got, std::vector<int>(std::begin(indexes), std::end(indexes))) << options;
        EXPECT_EQ(command_calls(r.log).back(), "_setbkcolor(0x000000)") << options;
    }
}

}  // namespace

namespace {

// A filled shape drawn over its own outline covers every outline pixel and nothing beyond
// what the filled shape alone covers.
TEST(Fill, CoversItsOutlineExactly) {
    // Each pair must describe the same shape with the same numbers, because the outline's pixels
    // are compared with the fill's. The list mixes convex, crossing, rotated and very small
    // shapes.
    const struct {
        const char* outline;
        const char* filled;
    } shapes[] = {
        {".box 100 100 300 400", ".fbox 100 100 300 400"},
        {".circle 500 300 157", ".fcircle 500 300 157"},
        {".circle 500 300 8", ".fcircle 500 300 8"},
        {".polygon 100 100 900 150 600 500 300 450 -1", ".fpolygon 100 100 900 150 600 500 300 450 -1"},
        {".polygon 500 50 650 500 200 200 800 200 350 500 -1", ".fpolygon 500 50 650 500 200 200 800 200 350 500 -1"},
        {".ellipse 500 0.4 30", ".fellipse 500 0.4 30"},
        {".star", ".fstar"},
        {".star 500 300 250 200 40", ".fstar 500 300 250 200 40"},
    };
    for (const auto& s : shapes) {
        // The outline goes down first in light red and the fill over it in light blue. Red left in
        // this picture is an outline pixel the fill missed. A difference from the fill drawn alone
        // is a pixel the outline put outside it.
        RunResult both = run_zyp("--headless --png=p.png",
                                 std::string(".color ltred\n") + s.outline + "\n.color ltblue\n" + s.filled + "\n");
        RunResult alone = run_zyp("--headless --png=p.png", std::string(".color ltblue\n") + s.filled + "\n");
        Picture a, b;
        ASSERT_TRUE(read_png(both.dir + "/p.png", &a));
        ASSERT_TRUE(read_png(alone.dir + "/p.png", &b));
        int outline_left = 0, spills = 0, filled = 0;
        for (int y = 0; y < 260; y++)   // above the status rows
            for (int x = 0; x < a.width; x++) {
                outline_left += a.at(x, y) == 0xFF5555;
                spills += a.at(x, y) != b.at(x, y);
                filled += b.at(x, y) == 0x5555FF;
            }
        EXPECT_EQ(outline_left, 0) << s.filled;
        EXPECT_EQ(spills, 0) << s.filled;
        // Guards against an empty result: two blank pictures would have no red left and no
        // differences, and would pass the checks above.
        EXPECT_GT(filled, 50) << s.filled;
    }
}

// The even-odd rule leaves the middle of a five-pointed star drawn as one crossing polygon empty.
TEST(Fill, PentagramHasAnEmptyCentre) {
    // The vertices are joined in crossing order, so the centre is enclosed twice and counts as
    // outside, while the tip is enclosed once and is filled. The top vertex (500, 50) lands at
    // (319, 24), just above the second pixel checked.
    RunResult r = run_zyp("--headless --png=p.png", ".fpolygon 500 50 650 500 200 200 800 200 350 500 -1\n");
    Picture p;
    ASSERT_TRUE(read_png(r.dir + "/p.png", &p));
    EXPECT_EQ(p.at(319, 140), 0u);           // the centre
    EXPECT_EQ(p.at(319, 40), 0xFFFFFFu);     // inside the top point
}

}  // namespace

namespace {

// Ellipses and stars reach _polygon as device points, after scaling.
TEST(Language, PolygonVerticesAfterScaling) {
    // Each of the three commands logs a mask and then its _polygon, hence six calls with the
    // polygons at 1, 3 and 5.
    RunResult r = run_zyp("--headless --png=p.png", ".ellipse\n.fstar\n.fellipse 250 1.0 90 90\n");
    auto calls = command_calls(r.log);
    ASSERT_EQ(calls.size(), 6u);
    // Scaling starts from the whole-number vertices of the point store: (624, 310) gives 398.7 and
    // 154.5, logged as (398, 154).
    EXPECT_EQ(calls[1].rfind("_polygon(2, [(399, 159), (398, 154), (398, 149), (396, 143), ", 0), 0u) << calls[1];
    // The last argument is the vertex count, 360 / 5 = 72 here. The tail compared is six
    // characters long.
    EXPECT_EQ(calls[1].substr(calls[1].size() - 6), "], 72)");
    EXPECT_EQ(calls[3].rfind("_polygon(3, [(319, 188), (226, 250), (270, 161), (168, 111), (289, 117), (319, 25), ", 0), 0u)
        << calls[3];
    // Five points make ten vertices, one inner and one outer for each.
    EXPECT_EQ(calls[3].substr(calls[3].size() - 6), "], 10)");
    // Rotated by 90 degrees, four vertices a quarter turn apart: up, left, down, right.
    EXPECT_EQ(calls[5], "_polygon(3, [(319, 97), (239, 159), (319, 221), (399, 159)], 4)");
}

}  // namespace
