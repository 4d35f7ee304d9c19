// warnings_test.cpp: warnings with line numbers, --quiet, --strict's exit statuses, and how
// script bytes become the PC's characters (--encoding).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "harness.h"

namespace {

namespace fs = std::filesystem;

const std::string HEADLESS = "--headless --png=picture.png ";

struct WarningCase {
    const char* name;
    std::string script;
    std::string warnings;   // standard error, with "@" for the source's name
};

std::string named(std::string text, const std::string& source) {
    for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, source);
    return text;
}

std::string repeated(const std::string& text, int n) {
    std::string out;
    for (int i = 0; i < n; i++) out += text;
    return out;
}

std::string many_points(int n) {
    std::string line = ".polygon";
    for (int i = 1; i <= n; i++) line += " " + std::to_string(i) + " 5";
    return line + "\n";
}

const WarningCase WARNING_CASES[] = {
    {"bad_syntax", "# a comment\n\nfoo 1 2\n",
     "@:3: warning: bad command syntax: a command starts with '.'\n    foo 1 2\n    ^~~~~~~\n"},
    {"tab_shown_as_blank", "\t.dot 1 2\r\n",
     "@:1: warning: bad command syntax: a command starts with '.'\n     .dot 1 2\n    ^~~~~~~~~\n"},
    {"unknown_command", ".dot 1 1\n.FOO 1,2\n",
     "@:2: warning: unknown command\n    .FOO 1,2\n    ^~~~\n"},
    // Lines with more of the script after them, read whole from the block.
    {"amid_the_script", ".dot 1 1\r\n.FOO 1,2\r\n" + repeated(".dot 2 2\n", 4) + "\t3 3\n" + repeated(".dot 2 2\n", 4),
     "@:2: warning: unknown command\n    .FOO 1,2\n    ^~~~\n"
     "@:7: warning: bad command syntax: a command starts with '.'\n     3 3\n    ^~~~\n"},
    {"unknown_colour", ".color purple\n",
     "@:1: warning: unknown colour name: error signal\n    .color purple\n           ^~~~~~\n"},
    {"star_refused", ".star 500 300 250 80 300\n",
     "@:1: warning: star with more points than the point store holds: error signal\n"
     "    .star 500 300 250 80 300\n"},
    {"arc_refused", ".arc3 0 0 500 1 1000 0\n",
     "@:1: warning: arc too large to draw: error signal\n    .arc3 0 0 500 1 1000 0\n"},
    {"floating_point_refused", ".init\n.ellipse 250 1e39\n",
     "@:2: warning: floating-point operation refused (a division by zero or a number too large): error "
     "signal\n    .ellipse 250 1e39\n"},
    {"list_cut", many_points(513),
     "@:1: warning: coordinate list cut: the point store is full\n    ...5 510 5 511 5 512 5 513 5\n"
     "                           ^~~~~\n"},
    {"list_of_exactly_the_store", many_points(512), ""},
    {"require_failed", ".dot 1 1\n.require CGA\n.dot 2 2\n",
     "@:2: warning: '.require' names another display: the run ends\n    .require CGA\n             ^~~\n"},
    {"require_without_name", ".require\n",
     "@:1: warning: '.require' without a display name: the run ends\n    .require\n"},
    // Lines 2 to 22 hold no value; line 23 is one too many and goes, line 24 is no command.
    {"swallowed_by_empty_lines", ".wave 1 1\n" + repeated(",\n", 22) + "5 5\n",
     "@:23: warning: line swallowed: too many lines without a value ended the coordinate list\n    ,\n"
     "@:24: warning: bad command syntax: a command starts with '.'\n    5 5\n    ^~~\n"},
    {"long_line_cut_to_80", ".bad " + std::string(100, 'x') + "\n",
     "@:1: warning: unknown command\n    .bad " + std::string(75, 'x') + "\n    ^~~~\n"},
    {"clean", ".dot 1 1\n.color red\n.wave 1 1 2 2 -1\n", ""},
};

class Warnings : public ::testing::TestWithParam<WarningCase> {};

TEST_P(Warnings, OnStandardErrorWithTheLineNumber) {
    const WarningCase& c = GetParam();
    RunResult from_stdin = run_zyp(HEADLESS, c.script);
    EXPECT_EQ(from_stdin.err, named(c.warnings, "-"));
    RunResult from_file = run_zyp(HEADLESS + "in.zyp", c.script);
    EXPECT_EQ(from_file.err, named(c.warnings, "in.zyp"));
    EXPECT_EQ(from_file.log, from_stdin.log);
    // Quiet, nothing; the call log is the same either way.
    RunResult quiet = run_zyp(HEADLESS + "-q", c.script);
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(quiet.log, from_stdin.log);
}

INSTANTIATE_TEST_SUITE_P(Table, Warnings, ::testing::ValuesIn(WARNING_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

struct StrictCase {
    const char* name;
    std::string options, script;
    int status;
};

const StrictCase STRICT_CASES[] = {
    {"clean", "--strict", ".dot 1 1\n", 0},
    {"warning", "--strict", ".dot 1 1\n.color mauve\n.dot 2 2\n", 1},
    {"warning_quiet", "--strict -q", "dot 1 1\n", 1},
    {"require_failed", "--strict", ".require hgc\n", 1},
    {"require_failed_quiet", "--strict --quiet", ".require hgc\n", 1},
    {"require_passes", "--strict", ".require vga\n", 0},
    {"bye", "--strict", ".bye\n.oops\n", 0},
    {"unmappable_character", "--strict --encoding=utf-8", ".text 1 1 \u20AC~\n", 1},
    // An output asked for and never written: the run never set a graphics mode.
    {"no_adapter_no_picture", "--strict --adapter=none --png=n.png", ".dot\n", 1},
    {"no_mode_no_picture", "--strict --adapter=oega --monitor=color --png=n.png", ".dot\n", 1},
    {"no_adapter_no_video", "--strict --adapter=none --video=n.gif", ".dot\n", 1},
    // Without --strict the statuses stay the run's own.
    {"warning_not_strict", "", ".color mauve\n", 0},
    {"require_failed_not_strict", "", ".require hgc\n", 0},
    {"no_picture_not_strict", "--adapter=none --png=n.png", ".dot\n", 0},
};

class Strict : public ::testing::TestWithParam<StrictCase> {};

TEST_P(Strict, ExitStatus) {
    const StrictCase& c = GetParam();
    EXPECT_EQ(run_zyp(HEADLESS + c.options, c.script).status, c.status);
}

INSTANTIATE_TEST_SUITE_P(Table, Strict, ::testing::ValuesIn(STRICT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Under --strict the interrupt's orderly end fails the run; a run cut short fails either way.
TEST(Strict, SignalEndsTheRun) {
    for (const int signal_number : {SIGINT, SIGTERM})
    for (const bool strict : {true, false}) {
        int to_zyp[2], from_zyp[2];
        ASSERT_EQ(pipe(to_zyp), 0);
        ASSERT_EQ(pipe(from_zyp), 0);
        const std::string dir = (fs::current_path() / "runs" / "Strict.SignalEndsTheRun").string();
        fs::create_directories(dir);
        pid_t pid = fork();
        if (pid == 0) {
            if (chdir(dir.c_str()) != 0) _exit(127);
            dup2(to_zyp[0], 0), dup2(from_zyp[1], 1);
            close(to_zyp[0]), close(to_zyp[1]), close(from_zyp[0]), close(from_zyp[1]);
            alarm(60);
            execl(ZYP_BINARY, ZYP_BINARY, "--headless", "--png=picture.png", strict ? "--strict" : "--quiet",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(to_zyp[0]), close(from_zyp[1]);
        // The banner comes after the handlers are set; then the program waits for a line.
        ASSERT_EQ(write(to_zyp[1], ".dot 1 1\n", 9), 9);
        char banner[8];
        ASSERT_EQ(read(from_zyp[0], banner, sizeof banner), static_cast<ssize_t>(sizeof banner));
        kill(pid, signal_number);
        int rc = 0;
        waitpid(pid, &rc, 0);
        close(to_zyp[1]), close(from_zyp[0]);
        ASSERT_TRUE(WIFEXITED(rc));
        EXPECT_EQ(WEXITSTATUS(rc), strict || signal_number == SIGTERM ? 128 + signal_number : 0)
            << "strict " << strict << " " << signal_number;
    }
}

struct EncodingCase {
    const char* name;
    std::string script;   // one .text line, after an optional byte-order mark and comments
    const char* encoding;
    std::string drawn;    // the text's bytes as the call log shows them
    std::string warning;  // what standard error holds, empty for nothing
};

const std::string BOM = "\xEF\xBB\xBF";
const std::string BOX_CP437 = ".text 1 1 \xC9\xCD\xBB~\n";   // as an old editor saved it
const std::string CAFE_UTF8 = ".text 1 1 caf\u00E9 \u2554\u2550\u2557~\n";
const std::string CAFE_DRAWN = "caf\\x82 \\xC9\\xCD\\xBB";
const std::string CAFE_AS_BYTES = "caf\\xC3\\xA9 \\xE2\\x95\\x94\\xE2\\x95\\x90\\xE2\\x95\\x97";
const std::string EURO = ".text 1 1 5\u20AC~\n";

const EncodingCase ENCODING_CASES[] = {
    {"cp437_file_auto", BOX_CP437, "auto", "\\xC9\\xCD\\xBB", ""},
    {"cp437_file_cp437", BOX_CP437, "cp437", "\\xC9\\xCD\\xBB", ""},
    {"cp437_file_utf8", BOX_CP437, "utf-8", "??",
     "@:1: warning: bytes that are not UTF-8 read as '?' (2 in the line)\n    .text 1 1 \xC9\xCD\xBB~\n"
     "              ^\n"},
    {"utf8_file_auto", CAFE_UTF8, "auto", CAFE_DRAWN, ""},
    {"utf8_file_cp437", CAFE_UTF8, "cp437", CAFE_AS_BYTES, ""},
    {"utf8_file_utf8", CAFE_UTF8, "utf-8", CAFE_DRAWN, ""},
    // A byte-order mark is never part of line 1, whatever the encoding.
    {"bom_auto", BOM + CAFE_UTF8, "auto", CAFE_DRAWN, ""},
    {"bom_cp437", BOM + CAFE_UTF8, "cp437", CAFE_AS_BYTES, ""},
    {"bom_utf8", BOM + CAFE_UTF8, "utf-8", CAFE_DRAWN, ""},
    {"bom_ascii_auto", BOM + ".text 1 1 plain~\n", "auto", "plain", ""},
    // Auto takes UTF-8 only when every character has a code page 437 byte, so nothing turns
    // to '?': the euro sign has none, and the blocks and shades are UTF-8 for other characters.
    {"unmappable_auto", EURO, "auto", "5\\xE2\\x82\\xAC", ""},
    {"unmappable_utf8", EURO, "utf-8", "5?",
     "@:1: warning: U+20AC has no code page 437 character: read as '?'\n    .text 1 1 5\u20AC~\n"
     "               ^\n"},
    {"blocks_and_shades_auto", ".text 1 1 \xDB\xB2\xDB\xB1\xDB\xB0~\n", "auto", "\\xDB\\xB2\\xDB\\xB1\\xDB\\xB0", ""},
    {"shade_then_utf8_auto", ".text 1 1 \xDB\xB2 caf\u00E9~\n", "auto", "\\xDB\\xB2 caf\\xC3\\xA9", ""},
    {"unmappable_cp437", EURO, "cp437", "5\\xE2\\x82\\xAC", ""},
    // Auto looks at the first 64 KB only.
    {"utf8_past_the_first_block", repeated("# ascii only, for a while\n", 3000) + CAFE_UTF8, "auto", CAFE_AS_BYTES,
     ""},
    {"utf8_cut_at_the_first_block", repeated("#", 65535) + "\u00E9\n" + CAFE_UTF8, "auto", CAFE_DRAWN, ""},
};

class Encoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(Encoding, ScriptBytesBecomeCodePage437) {
    const EncodingCase& c = GetParam();
    for (const char* source : {"", "in.zyp"}) {
        RunResult r = run_zyp(HEADLESS + "--encoding=" + c.encoding + " " + source, c.script);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.log.find("_outtext(\"" + c.drawn + "\")"), std::string::npos) << source << "\n" << r.log;
        EXPECT_EQ(r.err, named(c.warning, *source ? source : "-")) << source;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Encoding, ::testing::ValuesIn(ENCODING_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// A warning quotes the line in the terminal's character set, one character for each the line
// holds, so the mark stays under its word: on a UTF-8 terminal code page 437 bytes are their
// characters and a bad UTF-8 sequence the '?' it was read as; in the C locale the bytes as read.
TEST(Encoding, WarningsQuoteTheLineInTheTerminalsCharacterSet) {
    const struct {
        const char* name;
        std::string script;
        const char* options;
        const char* locale;
        std::string warning;
    } cases[] = {
        {"cp437 on utf-8", ".color caf\x82 x\n", "", "C.UTF-8",
         "-:1: warning: unknown colour name: error signal\n    .color caf\u00E9 x\n           ^~~~\n"},
        {"cp437 in the C locale", ".color caf\x82 x\n", "", "C",
         "-:1: warning: unknown colour name: error signal\n    .color caf\x82 x\n           ^~~~\n"},
        {"shades on utf-8", "\xB0\xB1 .dot\n", "", "C.UTF-8",
         "-:1: warning: bad command syntax: a command starts with '.'\n    \u2591\u2592 .dot\n    ^~~~~~~\n"},
        {"utf-8 on utf-8", ".color caf\u00E9 x\n", "", "C.UTF-8",
         "-:1: warning: unknown colour name: error signal\n    .color caf\u00E9 x\n           ^~~~\n"},
        {"bad utf-8 on utf-8", ".color caf\xC3 x\n", "--encoding=utf-8", "C.UTF-8",
         "-:1: warning: bytes that are not UTF-8 read as '?'\n    .color caf? x\n              ^\n"
         "-:1: warning: unknown colour name: error signal\n    .color caf? x\n           ^~~~\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = run_zyp(HEADLESS + c.options, c.script, {}, c.locale);
        EXPECT_EQ(r.err, c.warning);
    }
}

TEST(Encoding, UnknownNameIsRefused) {
    RunResult r = run_zyp(HEADLESS + "--encoding=latin1", ".dot 1 1\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("unknown encoding 'latin1' for --encoding (auto, cp437, utf-8)"), std::string::npos) << r.err;
}

}  // namespace
