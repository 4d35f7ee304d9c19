// hostile_test.cpp: what the program makes of hostile input: huge lines, lists and scripts,
// stray bytes, odd line ends, extreme numbers and degenerate shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "harness.h"
#include "zyp_limits.h"

namespace {

const std::string& MASK = SOLID_MASK;
const std::string ERROR = "error signal";

// What a run did: the commands' calls, each tone as "tone DIVISOR MS" and the error signal's
// two tones as "error signal"; and the message row's texts after start-up.
struct Seen {
    std::vector<std::string> calls;
    std::vector<std::string> messages;
};

uint32_t clock_of(const std::string& line) { return static_cast<uint32_t>(std::stoul(line.substr(0, line.find(' ')))); }

Seen seen(const std::string& log) {
    Seen s;
    std::vector<std::string> timed = command_calls(log, true);
    std::vector<std::string> plain = without_times(timed);
    for (size_t i = 0; i < plain.size(); i++) {
        // The error signal, its two tones 100 ms each.
        if (plain.size() - i >= ERROR_SIGNAL.size() &&
            std::equal(ERROR_SIGNAL.begin(), ERROR_SIGNAL.end(), plain.begin() + i) &&
            clock_of(timed[i + 5]) - clock_of(timed[i]) == 100 &&
            clock_of(timed[i + 11]) - clock_of(timed[i + 6]) == 100) {
            s.calls.push_back(ERROR);
            i += ERROR_SIGNAL.size() - 1;
            continue;
        }
        if (plain[i] == "outp(0x43, 0xB6)" && i + 5 < plain.size() && plain[i + 5] == "outp(0x61, 0x30)") {
            int lo = std::stoi(plain[i + 1].substr(13, 2), nullptr, 16);
            int hi = std::stoi(plain[i + 2].substr(13, 2), nullptr, 16);
            s.calls.push_back("tone " + std::to_string(hi << 8 | lo) + " " +
                              std::to_string(clock_of(timed[i + 5]) - clock_of(timed[i])));
            i += 5;
            continue;
        }
        s.calls.push_back(plain[i]);
    }
    s.messages = status_messages(log);
    return s;
}

Seen run(const std::string& script, const std::string& options = "") {
    RunResult r = run_zyp("--headless --png=p.png " + options, script);
    EXPECT_EQ(r.status, 0) << r.err;
    return seen(r.log);
}

std::string repeat(const std::string& s, size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; i++) out += s;
    return out;
}

// The vertex count of a _polygon call, or -1.
int vertices(const std::string& call) {
    if (call.rfind("_polygon(", 0) != 0) return -1;
    return std::stoi(call.substr(call.rfind(", ") + 2));
}

struct Case {
    std::string name, script;
    std::vector<std::string> calls, messages;
};

void check(const Case& c) {
    Seen s = run(c.script);
    EXPECT_EQ(s.calls, c.calls) << c.name;
    EXPECT_EQ(s.messages, c.messages) << c.name;
}

// A line is read whole up to the input's bound: its command runs, the message row shows its start.
TEST(Hostile, HugeLines) {
    for (size_t n : {size_t{10000}, size_t{1000000}}) {
        std::string blanks(n, ' '), half(n / 2, ' ');   // two halves keep a list's line within the bound
        std::string shown = ".dot 1000" + std::string(511 - 9, ' ');
        const Case cases[] = {
            {"value after blanks", ".dot 1000" + blanks + "640\n", {"_setpixel(639, 319)"}, {shown}},
            {"list spread by blanks", ".fpolygon 0 0" + half + "1000 0" + half + "500 640\n",
             {MASK, "_polygon(3, [(0, 0), (639, 0), (319, 319)], 3)"}, {".fpolygon 0 0" + std::string(498, ' ')}},
            {"comment", "#" + std::string(n, 'x') + "\n.dot\n", {"_setpixel(0, 0)"}, {".dot"}},
            {"no command", std::string(n, 'x') + "\n", {}, {"Bad command syntax"}},
            {"unknown command", "." + std::string(n, 'x') + "\n", {}, {"Unknown command '." + std::string(493, 'x')}},
        };
        for (const Case& c : cases) check({c.name + " " + std::to_string(n), c.script, c.calls, c.messages});
        // Text longer than the row starts further left, at most as far as a 16-bit column goes.
        Seen text = run(".text 3 0 " + std::string(n, 'x') + "\n");
        ASSERT_EQ(text.calls.size(), 3u);
        EXPECT_EQ(text.calls[1], n == 10000 ? "_settextposition(3, -9921)" : "_settextposition(3, -32768)");
        EXPECT_EQ(text.calls[2].size(), n + 12);
    }
}

TEST(Hostile, ThousandDigitTokens) {
    const std::string nines(1000, '9'), ones(1000, '1');
    const std::string five = std::string(999, '0') + "5";
    const Case cases[] = {
        // 10^1000 - 1 wraps to -1, which scales to 0; in a list it is negative and ends it.
        {"coordinates", ".dot " + nines + " " + five + "\n", {"_setpixel(0, 2)"}, {".dot " + nines.substr(0, 506)}},
        {"list", ".wave 0 0 1000 0 " + nines + " 640\n.wave " + five + " 0 1000 0\n",
         {"_moveto(0, 0)", "_lineto(639, 0)", "_moveto(3, 0)", "_lineto(639, 0)"}, {}},
        {"ratio too large", ".ellipse 250 " + ones + "\n", {ERROR}, {}},
        {"ratio tiny", ".ellipse 250 0." + std::string(998, '0') + "1 0 90\n",
         {MASK, "_polygon(2, [(399, 159), (319, 159), (239, 159), (319, 159)], 4)"}, {}},
        {"aspect too large", ".aspect " + ones + "\n.dot 0 640\n", {ERROR, "_setpixel(0, 319)"}, {}},
        {"beep length", ".beep 0." + std::string(1000, '5') + "\n", {"tone 2711 555"}, {}},
    };
    for (const Case& c : cases) {
        Seen s = run(c.script);
        EXPECT_EQ(s.calls, c.calls) << c.name;
        if (!c.messages.empty()) {
            EXPECT_EQ(s.messages, c.messages) << c.name;
        }
    }
}

TEST(Hostile, StrayBytesInLines) {
    using namespace std::string_literals;
    const Case cases[] = {
        // A NUL ends the line's text; a line starting with one is an empty line.
        {"nul", ".dot 1000\0 640\n\0.dot 5 5\n.li\0ne 0 0 1000 640\n"s,
         {"_setpixel(639, 0)"}, {".dot 1000", "Unknown command '.li'"}},
        {"nul in a list", ".wave 0 0\n\0 500 320\n1000 0\n"s, {"_moveto(0, 0)", "_lineto(639, 0)"}, {".wave 0 0"}},
        // Bytes 0x80-0xFF are ordinary characters: part of words, and they end numbers.
        {"high bytes", ".d\xFFot 1 1\n.dot 500\xE9 320\x80\n\xB0.dot\n.color r\xC9" "D\n",
         {"_setpixel(319, 159)", ERROR, "_getvideoconfig() = {640, 480, 80, 30, 16, 4, 1, 18, 8, 16, 256}",
          "_setcolor(15)", "_settextcolor(15)"},
         {"Unknown command '.d\\xFFot'", ".dot 500\\xE9 320\\x80", "Bad command syntax", ".color r\\xC9D"}},
        {"high bytes in a list", ".wave 0 0 1000 0 \xFF 500 640\n", {"_moveto(0, 0)", "_lineto(639, 0)"}, {}},
        // Control characters other than tab are no delimiters.
        {"control characters", ".dot\v 1 2\n.dot 1000\a 640\x1B\n\x01.dot\n.dot\t1000\t640\n",
         {"_setpixel(639, 319)", "_setpixel(639, 319)"},
         {"Unknown command '.dot\\x0B'", ".dot 1000\\x07 640\\x1B", "Bad command syntax", ".dot\\x091000\\x09640"}},
        {"control characters in text", ".text 1 1 a\x07\x08\x1B\x7F\n",
         {"_settextwindow(0, 0, 23, 79)", "_settextposition(1, 1)", "_outtext(\"a\\x07\\x08\\x1B\\x7F\")"}, {}},
    };
    for (const Case& c : cases) {
        Seen s = run(c.script);
        EXPECT_EQ(s.calls, c.calls) << c.name;
        if (!c.messages.empty()) {
            EXPECT_EQ(s.messages, c.messages) << c.name;
        }
    }
}

TEST(Hostile, LineEndsAndEndsOfInput) {
    const Case cases[] = {
        {"crlf", ".dot 1000 640\r\n.polygon 0 0\r\n1000 0\r\n500 640\r\n.bye\r\n.dot\r\n",
         {"_setpixel(639, 319)", MASK, "_polygon(2, [(0, 0), (639, 0), (319, 319)], 3)"}, {".dot 1000 640", ".polygon 0 0"}},
        // Only the CR before the LF goes: another stays in the word.
        {"cr cr lf", ".dot\r\r\n.bye\r\r\n.dot 1000 640\n", {"_setpixel(639, 319)"},
         {"Unknown command '.dot\\x0D'", "Unknown command '.bye\\x0D'", ".dot 1000 640"}},
        // A lone CR is an ordinary character: the lines it separates are one.
        {"lone cr", ".dot 1000 640\r.dot 0 0\r\n", {"_setpixel(639, 319)"}, {".dot 1000 640\\x0D.dot 0 0"}},
        {"lone cr in a list", ".wave 0 0 1000\r640 1000 0\n", {"_moveto(0, 0)", "_lineto(639, 498)"}, {".wave 0 0 1000\\x0D640 1000 0"}},
        // Ctrl-Z ends the input where it stands.
        {"ctrl-z", ".dot 1 1\n.dot 1000\x1A 640\n.dot 500 320\n", {"_setpixel(0, 0)", "_setpixel(639, 0)"},
         {".dot 1 1", ".dot 1000"}},
        {"ctrl-z in a list", ".fpolygon 0 0 1000 0\n500 640\x1A 0 0\n.dot\n",
         {MASK, "_polygon(3, [(0, 0), (639, 0), (319, 319)], 3)"}, {".fpolygon 0 0 1000 0"}},
        {"ctrl-z first", "\x1A.dot\n", {}, {}},
        // The last line needs no newline.
        {"end in a command", ".dot 5 5\n.fbox 0 0 1000", {"_setpixel(3, 2)", "_moveto(0, 0)", MASK, "_rectangle(3, 0, 0, 639, 0)"},
         {".dot 5 5", ".fbox 0 0 1000"}},
        {"end in a list after a command", ".wave 0 0 1000 0\n.dot 1000 640",
         {"_moveto(0, 0)", "_lineto(639, 0)", "_setpixel(639, 319)"}, {".wave 0 0 1000 0", ".dot 1000 640"}},
        {"end in a comment", ".dot 1000 640\n# no newline", {"_setpixel(639, 319)"}, {".dot 1000 640"}},
        {"end in a comment in a list", ".wave 0 0 1000 0\n# no newline", {"_moveto(0, 0)", "_lineto(639, 0)"},
         {".wave 0 0 1000 0"}},
    };
    for (const Case& c : cases) check(c);
}

// The same commands with each number as coordinate, list value, ratio, aspect and beep length.
TEST(Hostile, ExtremeNumbers) {
    const std::string flat = "_polygon(2, [(399, 159), (319, 159), (239, 159), (319, 159)], 4)";
    const struct {
        const char* number;
        std::vector<std::string> calls;
    } cases[] = {
        // Integers stop at the exponent; reals beyond single precision are errors.
        {"1e308", {"_setpixel(0, 0)", "_moveto(0, 0)", "_lineto(0, 0)", "_moveto(0, 0)", "_lineto(639, 319)", ERROR,
                   ERROR, "_setpixel(639, 319)", ERROR}},
        {"-1e308", {"_setpixel(0, 0)", ERROR, ERROR, "_setpixel(639, 319)", ERROR}},
        // Underflow is no error: it reads as 0, so no height and the shortest tone.
        {"1e-400", {"_setpixel(0, 0)", "_moveto(0, 0)", "_lineto(0, 0)", "_moveto(0, 0)", "_lineto(639, 319)", MASK, flat,
                    "_setpixel(639, 0)", "tone 2711 75"}},
        // 65536 wraps to 0, which as a list value is no number; 250 x 65536 wraps to 0 too.
        {"65536", {"_setpixel(0, 0)", MASK, flat, "_setpixel(639, 0)", "tone 2711 2000"}},
        {"-32769", {"_setpixel(20938, 16332)", "_moveto(0, 0)", "_lineto(20938, 16332)", "_moveto(20938, 16332)",
                    "_lineto(639, 319)", MASK, "_polygon(2, [(399, 159), (319, 221), (239, 159), (319, 97)], 4)",
                    "_setpixel(639, 32449)", "tone 2711 75"}},
        // Hexadecimal, infinities and NaN are read as 0.
        {"0x10", {"_setpixel(0, 0)", MASK, flat, "_setpixel(639, 0)", "tone 2711 75"}},
        {"inf", {"_setpixel(0, 0)", MASK, flat, "_setpixel(639, 0)", "tone 2711 75"}},
        {"nan", {"_setpixel(0, 0)", MASK, flat, "_setpixel(639, 0)", "tone 2711 75"}},
    };
    for (const auto& c : cases) {
        std::string n = c.number;
        Seen s = run(".dot " + n + " " + n + "\n.wave 0 0 " + n + " " + n + " 1000 640\n.ellipse 250 " + n +
                     " 0 90\n.aspect " + n + "\n.dot 1000 640\n.aspect\n.beep " + n + "\n");
        EXPECT_EQ(s.calls, c.calls) << n;
    }
}

TEST(Hostile, HugeCoordinateLists) {
    // 100,000 points on one line: the store takes 512, the rest of the line is dropped.
    std::string points;
    for (int i = 0; i < 100000; i++) points += " " + std::to_string(i % 1000) + " " + std::to_string(i % 640);
    Seen one = run(".fpolygon" + points + "\n.dot 1000 640\n");
    ASSERT_EQ(one.calls.size(), 3u);
    EXPECT_EQ(vertices(one.calls[1]), 512);
    EXPECT_EQ(one.calls[2], "_setpixel(639, 319)");
    EXPECT_EQ(one.messages.size(), 2u);

    // Over 1,000 lines of 100 points: the list ends inside the sixth line; the next ones are no commands.
    std::string line;
    for (int i = 0; i < 100; i++) line += std::to_string(i * 10) + " " + std::to_string(i * 6) + " ";
    Seen lines = run(".wave\n" + repeat(line + "\n", 1000) + ".dot 1000 640\n");
    ASSERT_EQ(lines.calls.size(), 2u * 511 + 1);
    EXPECT_EQ(lines.calls[2 * 511 - 1], "_lineto(70, 32)");   // point 511: (110, 66) scaled
    EXPECT_EQ(std::count(lines.messages.begin(), lines.messages.end(), "Bad command syntax"), 994);

    // 10,000 lines of delimiters only: 21 are allowed, the 22nd ends the list and is lost, the
    // rest are no commands.
    Seen delimiters = run(".polygon 0 0 1000 0\n" + repeat(", \t,\n", 10000) + "500 640\n.dot 1000 640\n");
    EXPECT_EQ(delimiters.calls, (std::vector<std::string>{"_moveto(0, 0)", "_lineto(639, 0)", "_setpixel(639, 319)"}));
    EXPECT_EQ(std::count(delimiters.messages.begin(), delimiters.messages.end(), "Bad command syntax"),
              10000 - 22 + 1);
}

// Logical coordinates at the 16-bit limits scale beyond the screen; sums wrap; nothing
// outside the clip region is drawn.
TEST(Hostile, SixteenBitLimits) {
    const struct {
        const char* name;
        const char* script;
        std::vector<std::string> calls;
    } cases[] = {
        {"dot", ".dot 32767 -32768\n", {"_setpixel(20938, -16332)"}},
        {"line", ".line -32768 -32768 32767 32767\n", {"_moveto(-20938, -16332)", "_lineto(20938, 16332)"}},
        {"box", ".box 32767 32767 -32768 -32768\n",
         {"_moveto(20938, 16332)", MASK, "_rectangle(2, 20938, 16332, -20938, -16332)"}},
        {"fbox", ".fbox -32768 -32768 32767 32767\n",
         {"_moveto(-20938, -16332)", MASK, "_rectangle(3, -20938, -16332, 20938, 16332)"}},
        {"circle", ".circle 32767 32767 32767\n", {MASK, "_ellipse(2, 0, 210, -23660, 32454)"}},
        {"fcircle", ".fcircle -32768 -32768 -32768\n", {MASK, "_ellipse(3, 0, -210, 23660, -32454)"}},
        {"ellipse", ".ellipse 32767 1.0 -32768 90 32767 -32768\n",
         {MASK, "_polygon(2, [(-10572, -15196), (-19482, 8246), (10571, 15196), (19481, -8246)], 4)"}},
        {"fellipse", ".fellipse -32768 0.5 32767 180 -32768 32767\n", {"_moveto(10547, -15338)", "_lineto(-10547, 15337)"}},
        {"star", ".fstar 32767 32767 32767 32767 2\n",
         {MASK, "_polygon(3, [(20938, -1), (0, 16332), (20938, 0), (-1, 16332)], 4)"}},
        {"arc3", ".arc3 32767 -32768 -32768 32767 32767 32767\n", {ERROR}},
        {"polygon", ".polygon 32767 32767 32767 32767 32767 32767\n",
         {MASK, "_polygon(2, [(20938, 16332), (20938, 16332), (20938, 16332)], 3)"}},
        {"wave", ".wave 32767 32767 -32768 0\n", {}},
        {"text", ".text 32767 -32768 x\n.text -32768 32767 x\n",
         {"_settextwindow(0, 0, 23, 79)", "_settextposition(21, 0)", "_outtext(\"x\")", "_settextwindow(0, 0, 23, 79)",
          "_settextposition(0, 78)", "_outtext(\"x\")"}},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.script).calls, c.calls) << c.name;

    RunResult fill = run_zyp("--headless --png=p.png", ".fbox -32768 -32768 32767 32767\n");
    RunResult line = run_zyp("--headless --png=p.png", ".line -32768 -32768 32767 32767\n");
    Picture f, l;
    ASSERT_TRUE(read_png(fill.dir + "/p.png", &f));
    ASSERT_TRUE(read_png(line.dir + "/p.png", &l));
    int lit = 0, off_line = 0;
    for (int y = 0; y < 260; y++)
        for (int x = 0; x < 640; x++) {
            ASSERT_EQ(f.at(x, y), 0xFFFFFFu) << x << "," << y;
            if (l.at(x, y) == 0) continue;
            lit++;
            off_line += std::abs(y * 20938 - x * 16332) > 20938;   // more than a pixel from the line
        }
    EXPECT_EQ(f.at(0, 260), 0u);
    EXPECT_GE(lit, 332);
    EXPECT_LE(lit, 334);
    EXPECT_EQ(off_line, 0);
}

TEST(Hostile, StarPointCounts) {
    const struct {
        int points;
        int vertices;   // 0: nothing drawn, -1: refused with the error signal
    } cases[] = {
        {0, -1}, {-1, 0}, {1, 2}, {2, 4}, {256, 512}, {257, -1}, {32767, -1},
        // Below -16384 the doubled count wraps to a positive one.
        {-16384, 0}, {-16385, -1}, {-32600, 336}, {-32768, 0},
    };
    for (const auto& c : cases) {
        Seen s = run(".fstar 500 300 250 80 " + std::to_string(c.points) + "\n");
        if (c.vertices == -1) {
            EXPECT_EQ(s.calls, std::vector<std::string>{ERROR}) << c.points;
        } else if (c.vertices == 0) {
            EXPECT_TRUE(s.calls.empty()) << c.points;
        } else if (c.vertices == 2) {
            EXPECT_EQ(s.calls, (std::vector<std::string>{"_moveto(319, 188)", "_lineto(319, 25)"})) << c.points;
        } else {
            ASSERT_EQ(s.calls.size(), 2u) << c.points;
            EXPECT_EQ(vertices(s.calls[1]), c.vertices) << c.points;
        }
    }
}

// Coinciding points are moved apart by a random fraction; points in a line give a circle too
// large to draw. Each case is the first arc of its run.
TEST(Hostile, ArcsThroughDegeneratePoints) {
    const struct {
        const char* points;
        std::vector<std::string> calls;
    } cases[] = {
        {"300 300 300 300 300 300", {"_arc(191, 148, 191, 148, 191, 149, 191, 149)"}},
        {"300 300 300 300 500 100", {"_arc(64, -46, 318, 144, 191, 149, 319, 49)"}},
        {"300 300 500 100 300 300", {"_arc(64, -46, 318, 144, 191, 149, 191, 149)"}},   // back to the start: whole
        {"500 100 300 300 300 300", {"_arc(64, -46, 318, 144, 319, 49, 191, 149)"}},
        {"100 100 300 300 500 500", {ERROR}},
        {"500 500 100 100 300 300", {ERROR}},
        {"100 300 300 300 500 300", {ERROR}},
        {"300 100 300 300 300 500", {ERROR}},
        {"100 300 500 300 300 300", {ERROR}},
        {"300 100 300 500 300 300", {ERROR}},
    };
    for (const auto& c : cases) EXPECT_EQ(run(std::string(".arc3 ") + c.points + "\n").calls, c.calls) << c.points;
}

TEST(Hostile, AspectFactors) {
    const struct {
        const char* factor;
        std::vector<std::string> calls;
    } cases[] = {
        {"0", {"_setpixel(639, 0)", "_setpixel(0, 0)", MASK, "_ellipse(2, 256, 0, 382, 0)",
               "_arc(64, -47, 190, 47, 63, 0, 191, 0)"}},
        {"-1", {"_setpixel(639, -319)", "_setpixel(0, 0)", MASK, "_ellipse(2, 256, -111, 382, -207)",
                "_arc(64, -96, 190, -2, 63, -49, 191, -49)"}},
        // Taken, but every y beyond 0 is then too large to work with.
        {"1e30", {ERROR, "_setpixel(0, 0)", ERROR, ERROR}},
        // Beyond single precision: refused, the scale stays.
        {"1e40", {ERROR, "_setpixel(639, 319)", "_setpixel(0, 0)", MASK, "_ellipse(2, 256, 111, 382, 207)",
                  "_arc(64, 2, 190, 96, 63, 49, 191, 49)"}},
    };
    for (const auto& c : cases) {
        Seen s = run(std::string(".aspect ") + c.factor +
                     "\n.dot 1000 640\n.dot 0 0\n.circle 500 320 100\n.arc3 100 100 200 200 300 100\n");
        EXPECT_EQ(s.calls, c.calls) << c.factor;
    }
}

// Each beep's divisor and length in virtual time; a frequency of 0 is a pause of the length.
TEST(Hostile, BeepLengthsAndFrequencies) {
    const char* lengths[] = {"-1e9", "0", "1e9"};
    const int ms[] = {75, 75, 2000}, pause_ms[] = {0, 0, 2000};
    const struct {
        const char* frequency;
        int divisor;   // 0: a pause
    } frequencies[] = {{"-1", 18}, {"0", 0}, {"1", 0xFFFF}, {"18", 0xFFFF}, {"19", 62798}, {"65535", 18}, {"99999", 34}};
    std::string script;
    std::vector<std::string> expected;
    for (int l = 0; l < 3; l++)
        for (const auto& f : frequencies) {
            script += std::string(".beep ") + lengths[l] + " " + f.frequency + "\n.dot\n";
            expected.push_back(f.divisor ? "tone " + std::to_string(f.divisor) + " " + std::to_string(ms[l])
                                         : "pause " + std::to_string(pause_ms[l]));
        }
    RunResult r = run_zyp("--headless --png=p.png", script);
    Seen s = seen(r.log);
    // The .dot after each beep marks its end; what comes between is the beep.
    std::vector<std::string> timed = command_calls(r.log, true);
    std::vector<uint32_t> dot_times;
    for (const std::string& t : timed)
        if (t.find("_setpixel(0, 0)") != std::string::npos) dot_times.push_back(clock_of(t));
    ASSERT_EQ(dot_times.size(), expected.size());
    std::vector<std::string> got;
    uint32_t previous = 600;
    size_t dot = 0;
    for (const std::string& c : s.calls) {
        if (c == "_setpixel(0, 0)") {
            if (got.size() == dot) got.push_back("pause " + std::to_string(dot_times[dot] - previous));
            previous = dot_times[dot++];
        } else {
            got.push_back(c);
        }
    }
    EXPECT_EQ(got, expected);
}

// Starts the binary in dir with standard input from in_fd (closed here), output to /dev/null.
// Other descriptors the child must not keep, such as a pipe's write end, are close-on-exec.
pid_t start_zyp(const std::string& dir, const std::vector<std::string>& args, int in_fd) {
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in_fd, 0);
        if (in_fd != 0) close(in_fd);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        if (chdir(dir.c_str()) != 0) _exit(127);
        std::vector<char*> argv{const_cast<char*>(ZYP_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(ZYP_BINARY, argv.data());
        _exit(127);
    }
    close(in_fd);
    return pid;
}

// Its exit status (-1 when it did not exit, or was killed after timeout_s: a hang) and peak
// resident memory in KB.
int end_zyp(pid_t pid, int timeout_s, long* peak_kb = nullptr) {
    int status = 0;
    rusage usage{};
    pid_t done = 0;
    for (int ms = 0; done == 0 && ms < timeout_s * 1000; ms += 5) {
        done = wait4(pid, &status, WNOHANG, &usage);
        if (done == 0) usleep(5000);
    }
    const bool hung = done == 0;
    if (hung) kill(pid, SIGKILL), done = wait4(pid, &status, 0, &usage);
    if (peak_kb) *peak_kb = usage.ru_maxrss;
    return done == pid && !hung && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Peak resident memory of the binary reading a script of `lines` lines through a pipe, or -1.
long peak_kb(long lines, const std::string& dir) {
    int in[2];
    if (pipe2(in, O_CLOEXEC) != 0) return -1;
    pid_t pid = start_zyp(dir, {"--headless", "--png=p.png"}, in[0]);
    // Ten-line blocks: a list over three lines with a comment inside, comments, an empty line.
    const std::string block = ".polygon 0 0 1000 0\n# inside the list\n500 640 -1\n" + repeat("# comment\n", 6) + "\n";
    const std::string chunk = repeat(block, 1000);
    std::signal(SIGPIPE, SIG_IGN);
    bool ok = true;
    for (long written = 0; ok && written < lines; written += 10000) {
        for (size_t off = 0; ok && off < chunk.size();) {
            ssize_t n = write(in[1], chunk.data() + off, chunk.size() - off);
            ok = n > 0;
            off += n > 0 ? static_cast<size_t>(n) : 0;
        }
    }
    const std::string last = ".fbox 0 0 1000 640\n";
    ok = ok && write(in[1], last.data(), last.size()) == static_cast<ssize_t>(last.size());
    close(in[1]);
    long peak = 0;
    if (end_zyp(pid, 600, &peak) != 0 || !ok) return -1;
    return peak;
}

TEST(Hostile, TenMillionLinesInConstantMemory) {
#ifdef ZYP_UNDER_SANITIZER
    GTEST_SKIP() << "memory and speed under the sanitizers say nothing about the program";
#endif
    RunResult setup = run_zyp("--headless --png=p.png", "");   // a fresh folder for the runs
    long million = peak_kb(1000000, setup.dir);
    long ten_million = peak_kb(10000000, setup.dir);
    ASSERT_GT(million, 0);
    ASSERT_GT(ten_million, 0);
    EXPECT_LT(ten_million, 64 * 1024);
    EXPECT_LE(ten_million, million + 1024) << "grows with the length of the script";
    Picture p;   // the last line was reached
    ASSERT_TRUE(read_png(setup.dir + "/p.png", &p));
    EXPECT_EQ(p.at(10, 10), 0xFFFFFFu);
}

// A line past the input's bound is cut there: the rest up to its newline is dropped, a Ctrl-Z
// in it still ends the input, and the next line runs.
TEST(Hostile, LinesPastTheBound) {
    const std::string blanks(MAX_INPUT_LINE, ' ');
    const std::string shown = ".wave 0 0 1000 0" + std::string(511 - 16, ' ');
    const Case cases[] = {
        {"list", ".wave 0 0 1000 0" + blanks + "500 640\n.dot 0 0\n", {"_moveto(0, 0)", "_lineto(639, 0)", "_setpixel(0, 0)"},
         {shown, ".dot 0 0"}},
        {"ctrl-z", ".wave 0 0 1000 0" + blanks + "\x1A\n.dot 0 0\n", {"_moveto(0, 0)", "_lineto(639, 0)"}, {shown}},
        {"comment", "#" + blanks + blanks + "\r\n.dot 0 0\n", {"_setpixel(0, 0)"}, {".dot 0 0"}},
    };
    for (const Case& c : cases) check(c);
}

// A folder given as the script is refused as a missing file is; a FIFO or a device is a stream.
TEST(Hostile, ScriptsThatAreNoFiles) {
    RunResult folder = run_zyp("--headless --png=p.png .", ".dot\n");
    EXPECT_EQ(folder.status, 2);
    EXPECT_EQ(folder.err, "zyp: cannot read script .: Is a directory\n");
    EXPECT_EQ(folder.out, "");
    // Standard input that is a folder is refused alike, before anything is written.
    const std::string in_folder = "cd '" + folder.dir + "' && '" ZYP_BINARY "' --headless --png=q.png < . 2> err2.txt";
    const int rc = std::system(in_folder.c_str());
    EXPECT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 2);
    EXPECT_EQ(read_file(folder.dir + "/err2.txt"), "zyp: cannot read standard input: Is a directory\n");
    EXPECT_FALSE(std::filesystem::exists(folder.dir + "/q.png"));
    // A script whose read fails (the process's own memory at address 0) is no end of input:
    // the picture is written and the run fails.
    RunResult unreadable = run_zyp("--headless --png=p.png /proc/self/mem", "");
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_EQ(unreadable.err, "zyp: cannot read script /proc/self/mem: Input/output error\n");
    EXPECT_TRUE(std::filesystem::exists(unreadable.dir + "/p.png"));
    RunResult device = run_zyp("--headless --png=p.png /dev/null", ".dot\n");
    EXPECT_EQ(device.status, 0) << device.err;
    EXPECT_EQ(device.log.find("_setpixel"), std::string::npos);
    EXPECT_NE(device.log.find("wait_for_key() = 0"), std::string::npos);

    RunResult setup = run_zyp("--headless --png=p.png", "");
    const std::string fifo = setup.dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    pid_t pid = start_zyp(setup.dir, {"--headless", "--png=p.png", "--log=fifo.txt", "fifo"}, open("/dev/null", O_RDONLY));
    int fd = -1;   // opened once the program reads it, so a failed start cannot block the test
    for (int tries = 0; fd < 0 && tries < 2000; tries++)
        if ((fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) < 0) usleep(5000);
    ASSERT_GE(fd, 0);
    const std::string script = ".dot 1000 640\n";
    EXPECT_EQ(write(fd, script.data(), script.size()), static_cast<ssize_t>(script.size()));
    close(fd);
    EXPECT_EQ(end_zyp(pid, 60), 0);
    EXPECT_NE(read_file(setup.dir + "/fifo.txt").find("_setpixel(639, 319)"), std::string::npos);
}

// Bytes read so far by a process, from /proc, or -1.
long bytes_read(pid_t pid) {
    std::string io = read_file("/proc/" + std::to_string(pid) + "/io");
    auto at = io.find("rchar: ");
    return at == std::string::npos ? -1 : std::stol(io.substr(at + 7));
}

// Endless lines: a gigabyte of zeros through a pipe, and /dev/zero until the interrupt, which
// is acted on while the line is read. Both in a few megabytes.
TEST(Hostile, EndlessLinesInConstantMemory) {
    const long limit_kb = 64 * 1024;   // the sanitizers' own memory included
    RunResult setup = run_zyp("--headless --png=p.png", "");
    int in[2];
    ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
    pid_t writer = fork();
    if (writer == 0) {
        static const char zeros[1 << 16] = {};
        for (int i = 0; i < (1 << 30) / static_cast<int>(sizeof zeros); i++)
            if (write(in[1], zeros, sizeof zeros) != static_cast<ssize_t>(sizeof zeros)) _exit(1);
        _exit(0);
    }
    close(in[1]);
    long peak = 0;
    pid_t pid = start_zyp(setup.dir, {"--headless", "--png=zeros.png"}, in[0]);
    EXPECT_EQ(end_zyp(pid, 300, &peak), 0);
    int status = 0;
    waitpid(writer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the stream was not read to its end";
    EXPECT_LT(peak, limit_kb);
    Picture p;
    EXPECT_TRUE(read_png(setup.dir + "/zeros.png", &p));

    pid = start_zyp(setup.dir, {"--headless", "--png=p.png", "--log=zero.txt", "/dev/zero"}, open("/dev/null", O_RDONLY));
    for (int ms = 0; bytes_read(pid) < 64 * static_cast<long>(MAX_INPUT_LINE) && ms < 60000; ms += 5) usleep(5000);
    ASSERT_GE(bytes_read(pid), 64 * static_cast<long>(MAX_INPUT_LINE));
    kill(pid, SIGINT);
    EXPECT_EQ(end_zyp(pid, 60, &peak), 0);
    EXPECT_LT(peak, limit_kb);
    // Ended by the signal: the display restored without the key wait, the picture written.
    std::vector<std::string> log = without_times(log_lines(read_file(setup.dir + "/zero.txt")));
    EXPECT_NE(std::find(log.begin(), log.end(), "_setvideomode(3)"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "wait_for_key() = 0"), log.end());
    EXPECT_TRUE(read_png(setup.dir + "/p.png", &p));
}

// Non-blocking standard input is waited for as a blocking one is: every line of a producer
// that pauses between them is run, and none of its writes fails.
TEST(Hostile, NonBlockingInputIsWaitedFor) {
    RunResult setup = run_zyp("--headless --png=p.png", "");
    int in[2];
    ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
    ASSERT_EQ(fcntl(in[0], F_SETFL, fcntl(in[0], F_GETFL) | O_NONBLOCK), 0);
    pid_t pid = start_zyp(setup.dir, {"--headless", "--png=p.png", "--log=log.txt"}, in[0]);
    std::signal(SIGPIPE, SIG_IGN);
    const std::string first = ".dot 1000 640\n", second = ".dot 0 0\n";
    EXPECT_EQ(write(in[1], first.data(), first.size()), static_cast<ssize_t>(first.size()));
    usleep(300000);
    EXPECT_EQ(write(in[1], second.data(), second.size()), static_cast<ssize_t>(second.size()));
    close(in[1]);
    EXPECT_EQ(end_zyp(pid, 60), 0);
    EXPECT_EQ(seen(read_file(setup.dir + "/log.txt")).calls,
              (std::vector<std::string>{"_setpixel(639, 319)", "_setpixel(0, 0)"}));
}

}  // namespace
