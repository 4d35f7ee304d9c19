// console_test.cpp: the DOS console on a front end that replays what was typed: the line read,
// the echo on the prompt row, the cursor, the interrupt, the key wait and idling.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "dos/console.h"
#include "dos/record.h"
#include "harness.h"
#include "dos/pc_input.h"
#include "dos/signals.h"
#include "machine/framebuffer.h"
#include "machine/glyphs.h"
#include "machine/machine.h"
#include "machine/text_cells.h"
#include "pc_services.h"
#include "zyp_limits.h"
#include "harness.h"

namespace {

constexpr int ROW = 23, FIRST_COL = 5;   // the prompt row, and where typing starts
constexpr uint16_t ENTER = 0x1C0D, BACKSPACE = 0x0E08, CTRL_C = 0x2E03, CTRL_D = 0x2004, CTRL_Z = 0x2C1A;
constexpr uint16_t LEFT = 0x4B00, RIGHT = 0x4D00, HOME = 0x4700, END = 0x4F00, DEL = 0x5300, UP = 0x4800,
                   DOWN = 0x5000, INSERT = 0x5200, CTRL_V = 0x2F16;

FrontEndEvent key(uint16_t code) {
    FrontEndEvent e;
    e.kind = FRONT_END_KEY;
    e.key = code;
    return e;
}
FrontEndEvent text(const std::string& utf8) {
    FrontEndEvent e;
    e.kind = FRONT_END_TEXT;
    std::snprintf(e.text, sizeof e.text, "%s", utf8.c_str());
    return e;
}
FrontEndEvent shifted(uint16_t code) {
    FrontEndEvent e = key(code);
    e.shift = true;
    return e;
}
FrontEndEvent only(FrontEndEventKind kind) {
    FrontEndEvent e;
    e.kind = kind;
    return e;
}
// Typed text in events of up to 31 bytes, as the window hands it over.
void type(std::vector<FrontEndEvent>* events, const std::string& utf8) {
    for (size_t i = 0; i < utf8.size(); i += 31) events->push_back(text(utf8.substr(i, 31)));
}

// The characters a text row of the 8 x 16 cells shows, as CP437 bytes; blank cells are spaces.
std::string row_shown(int row) {
    const uint8_t* pixels = framebuffer_read();
    std::string shown;
    for (int col = 0; col < machine.info.width / 8; col++) {
        char found = '?';
        for (int i = 0; i < 256 && found == '?'; i++) {
            const uint8_t ch = static_cast<uint8_t>(i + 0x20);   // blanks read as spaces
            const uint8_t* glyph = glyphs_bitmap(16, ch);
            bool same = true;
            for (int y = 0; y < 16 && same; y++)
                for (int x = 0; x < 8 && same; x++)
                    same = (glyph[y] >> (7 - x) & 1) ==
                           (pixels[((row - 1) * 16 + y) * machine.info.width + col * 8 + x] != 0);
            if (same) found = static_cast<char>(ch);
        }
        shown += found;
    }
    return shown;
}

// The front end: the events in turn, then no more input (or the deadline, when timed). The
// prompt row and the cursor are looked at whenever the next event is asked for.
std::vector<FrontEndEvent> events;
size_t next_event = 0;
int cursor_row = 0, cursor_col = 0;
// When the last event was asked for: the prompt row, and the cursor as row * 100 + column.
std::string row_before_last;
int cursor_before_last = 0;

FrontEndEvent replay(bool timed, uint32_t) {
    if (dos_signal_pending()) return only(FRONT_END_INTERRUPTED);
    if (next_event + 1 >= events.size()) {
        row_before_last = row_shown(ROW);
        cursor_before_last = cursor_row * 100 + cursor_col;
    }
    if (next_event < events.size()) return events[next_event++];
    return only(timed ? FRONT_END_TIMEOUT : FRONT_END_GONE);
}

void move_cursor(int row, int col) { cursor_row = row, cursor_col = col; }

// What a paste brings: the clipboard and the primary selection.
std::string clipboard_text, selection_text;
bool clipboard_empty = false;
char* clipboard(bool selection) {
    return clipboard_empty ? nullptr : strdup((selection ? selection_text : clipboard_text).c_str());
}

class Console : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(glyphs_load(&error)) << error;
        machine_reset(8, 16, 256, true);
        machine_set_mode(18);   // 640 x 480, 80 x 30 cells of 8 x 16
        machine_set_text_window(1, 1, 30, 79);
        machine.text_at = rccoord{ROW, FIRST_COL};
        machine.text_color = 14;
        text_cells_put_string(0, ROW - 1, reinterpret_cast<const unsigned char*>("ZYP>"), 4, 14);
        drop_signals();
        front_end = FrontEnd{};
        front_end.next_event = replay;
        front_end.input_cursor = move_cursor;
        front_end.console = true;
        front_end.clipboard = clipboard;
        clipboard_empty = false;
        console_reset();
        next_event = 0;
        cursor_row = cursor_col = cursor_before_last = 0;
    }
    void TearDown() override {
        front_end = FrontEnd{};
        drop_signals();
        console_reset();
        record_use(-1);
        std::free(line);
    }
    long read(const std::vector<FrontEndEvent>& typed) {
        events = typed;
        next_event = 0;
        return console_read_line(&line, &capacity);
    }
    char* line = nullptr;
    size_t capacity = 0;
};

const std::string BLANK(80, ' ');
// The prompt row as it shows echo from column 5 on.
std::string prompt_row(const std::string& echo) { return ("ZYP>" + echo + BLANK).substr(0, 80); }

std::string digits(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; i++) s += static_cast<char>('0' + i % 10);
    return s;
}

struct Typing {
    const char* name;
    std::vector<FrontEndEvent> typed;
    long result;
    std::string line;
    std::string echo;   // shown from column 5 before the last event
    int cursor_col;     // the cursor's column then
    bool interrupt;     // the console raised the interrupt
};

std::vector<Typing> typing_cases() {
    const std::string long_line = digits(100);
    std::vector<FrontEndEvent> long_typed, long_backed, long_home, long_left, long_back_and_on;
    type(&long_typed, long_line);
    long_typed.push_back(key(ENTER));
    type(&long_backed, long_line);
    for (int i = 0; i < 30; i++) long_backed.push_back(key(BACKSPACE));
    long_backed.push_back(key(ENTER));
    type(&long_home, long_line);
    long_home.push_back(key(HOME));
    long_home.push_back(key(ENTER));
    // Left scrolls the view only once the cursor reaches its first column, Right not back.
    type(&long_left, long_line);
    for (int i = 0; i < 80; i++) long_left.push_back(key(LEFT));
    long_back_and_on = long_left;
    long_left.push_back(key(ENTER));
    for (int i = 0; i < 10; i++) long_back_and_on.push_back(key(RIGHT));
    long_back_and_on.push_back(key(ENTER));
    return {
        {"Typing", {text(".dot 1"), text(" 2"), key(0x1E61), key(0x3B00), key(ENTER)}, 8, ".dot 1 2", ".dot 1 2", 13,
         false},
        {"BackspaceAtTheStart",
         {key(BACKSPACE), text("ab"), key(BACKSPACE), key(BACKSPACE), key(BACKSPACE), text("c"), key(ENTER)},
         1, "c", "c", 6, false},
        // The tail that fits with the cursor after it, in columns 5 to 79.
        {"LongerThanTheRow", long_typed, 100, long_line, long_line.substr(26), 79, false},
        // What a longer echo wrote is blanked as the line shrinks.
        {"LongLineBackedUp", long_backed, 70, digits(70), digits(70), 75, false},
        {"CtrlZThenEnter", {text("ab"), key(CTRL_Z), text("cd"), key(ENTER)}, 2, "ab", "ab^Zcd", 11, false},
        {"CtrlZAloneThenEnter", {key(CTRL_Z), key(ENTER)}, -1, "", "^Z", 7, false},
        {"CtrlDOnAnEmptyLine", {key(CTRL_D)}, -1, "", "", FIRST_COL, false},
        {"CtrlDOnALine", {text("abc"), key(CTRL_D)}, 3, "abc", "abc", 8, false},
        // A character without a code page 437 byte is '?', as in a script.
        {"Utf8", {text("caf\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x98\x80!"), key(ENTER)}, 8, "caf\x82 ?\?!", "caf\x82 ?\?!", 13,
         false},
        {"CtrlC", {text("ab"), key(CTRL_C)}, PC_INPUT_INTERRUPTED, "ab", "ab", 7, true},
        {"Closed", {text("ab"), only(FRONT_END_CLOSED)}, PC_INPUT_INTERRUPTED, "ab", "ab", 7, true},
        {"Signal", {text("ab"), only(FRONT_END_INTERRUPTED)}, PC_INPUT_INTERRUPTED, "ab", "ab", 7, false},
        {"NothingMoreCanBeTyped", {text("ab"), only(FRONT_END_GONE)}, -1, "ab", "ab", 7, false},
        {"LeftThenTypeInserts", {text("ac"), key(LEFT), text("b"), key(ENTER)}, 3, "abc", "abc", 7, false},
        {"HomeDeleteEnd", {text("xabc"), key(HOME), key(DEL), key(END), text("d"), key(ENTER)}, 4, "abcd", "abcd", 9,
         false},
        {"BackspaceInTheMiddle", {text("abXc"), key(LEFT), key(BACKSPACE), key(ENTER)}, 3, "abc", "abc", 7, false},
        {"MovesStopAtTheEnds",
         {text("ab"), key(DEL), key(HOME), key(LEFT), key(BACKSPACE), key(RIGHT), key(RIGHT), key(RIGHT), key(ENTER)},
         2, "ab", "ab", 7, false},
        {"CtrlZInTheMiddle", {text("ab"), key(LEFT), key(CTRL_Z), key(ENTER)}, 1, "a", "a^Zb", 8, false},
        {"UpWithNothingTyped", {text("ab"), key(UP), key(DOWN), key(ENTER)}, 2, "ab", "ab", 7, false},
        {"HomeOnALongLine", long_home, 100, long_line, long_line.substr(0, 75), FIRST_COL, false},
        {"LeftPastTheView", long_left, 100, long_line, long_line.substr(20, 75), FIRST_COL, false},
        {"LeftThenRight", long_back_and_on, 100, long_line, long_line.substr(20, 75), 15, false},
        // The clipboard holds "caf\u00e9 !", the selection "sel".
        {"PasteAtTheCursor", {text("xy"), key(LEFT), key(CTRL_V), key(ENTER)}, 8, "xcaf\x82 !y", "xcaf\x82 !y", 12,
         false},
        {"ShiftInsertPastesTheClipboard", {text("xy"), key(INSERT), shifted(INSERT), key(ENTER)}, 8, "xycaf\x82 !",
         "xycaf\x82 !", 13, false},
        {"PasteTheSelection", {text("xy"), only(FRONT_END_PASTE), key(ENTER)}, 5, "xysel", "xysel", 10, false},
    };
}

}  // namespace

TEST_F(Console, TypedLinesEchoAndEditAsDosReadsThem) {
    for (const Typing& c : typing_cases()) {
        SCOPED_TRACE(c.name);
        SetUp();
        clipboard_text = "caf\xC3\xA9 !";
        selection_text = "sel";
        const long n = read(c.typed);
        EXPECT_EQ(n, c.result);
        EXPECT_EQ(std::string(line), c.line);
        EXPECT_EQ(row_before_last, prompt_row(c.echo));
        EXPECT_EQ(cursor_before_last, ROW * 100 + c.cursor_col);
        EXPECT_EQ(dos_signal_pending(), c.interrupt);
        // The echo goes with the line, the cursor with the wait.
        EXPECT_EQ(row_shown(ROW), prompt_row(""));
        EXPECT_EQ(cursor_row, 0);
        drop_signals();
    }
}

// Up and Down after the lines "one", "two", "two" and "" were typed.
TEST_F(Console, UpAndDownRecallTheLinesOfThisRun) {
    struct Case {
        const char* name;
        std::vector<FrontEndEvent> typed;
        long result;
        std::string line;
        int cursor_col;
    };
    const Case cases[] = {
        {"Up", {key(UP), key(ENTER)}, 3, "two", 8},
        // An empty line and a repeat are not kept.
        {"UpTwice", {key(UP), key(UP), key(ENTER)}, 3, "one", 8},
        {"OldestStays", {key(UP), key(UP), key(UP), key(ENTER)}, 3, "one", 8},
        {"DownAgain", {key(UP), key(UP), key(DOWN), key(ENTER)}, 3, "two", 8},
        {"DownBringsBackWhatWasTyped", {text("xy"), key(LEFT), key(UP), key(DOWN), key(ENTER)}, 2, "xy", 7},
        {"DownAtTheNewest", {key(DOWN), key(ENTER)}, 0, "", FIRST_COL},
        {"EditARecalledLine", {key(UP), key(HOME), key(DEL), text("T"), key(ENTER)}, 3, "Two", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (const char* typed : {"one", "two", "two", ""}) {
            std::vector<FrontEndEvent> events;
            if (*typed) events.push_back(text(typed));
            events.push_back(key(ENTER));
            ASSERT_EQ(read(events), static_cast<long>(std::strlen(typed)));
        }
        EXPECT_EQ(read(c.typed), c.result);
        EXPECT_EQ(std::string(line), c.line);
        EXPECT_EQ(row_before_last, prompt_row(c.line));
        EXPECT_EQ(cursor_before_last, ROW * 100 + c.cursor_col);
    }
    // What the read before gave is recalled first; the oldest go when the history is full.
    SetUp();
    for (int i = 0; i <= 100; i++) read({text("L" + std::to_string(i)), key(ENTER)});
    std::vector<FrontEndEvent> ups(102, key(UP));
    ups.push_back(key(ENTER));
    EXPECT_EQ(read(ups), 2);
    EXPECT_STREQ(line, "L1");
    EXPECT_EQ(read({key(UP), key(ENTER)}), 2);
    EXPECT_STREQ(line, "L1");
}

// Each line of a paste is a line read; what follows its last line waits to be edited.
TEST_F(Console, PastedLinesAreReadOneByOne) {
    clipboard_text = "ab\ncd\r\n\nef";
    EXPECT_EQ(read({text("x"), key(CTRL_V), text("never")}), 3);
    EXPECT_STREQ(line, "xab");
    EXPECT_EQ(read({}), 2);
    EXPECT_STREQ(line, "cd");
    EXPECT_EQ(read({}), 0);
    EXPECT_EQ(read({text("g"), key(ENTER)}), 3);
    EXPECT_STREQ(line, "efg");
    // Pasted lines are kept for Up like typed ones; an empty clipboard types nothing.
    clipboard_empty = true;
    EXPECT_EQ(read({key(CTRL_V), key(UP), key(UP), key(ENTER)}), 2);
    EXPECT_STREQ(line, "cd");
    front_end.clipboard = nullptr;
    EXPECT_EQ(read({key(CTRL_V), text("z"), key(ENTER)}), 1);
}

// Every line read goes to the record as it reached the program, the end of the input not.
TEST_F(Console, LinesReadAreRecorded) {
    char path[] = "/tmp/zyp-record-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    record_use(fd);
    read({text("caf\xC3\xA9"), key(ENTER)});
    read({key(ENTER)});
    read({text("ab"), key(CTRL_Z), text("cd"), key(ENTER)});
    read({key(CTRL_D)});
    EXPECT_EQ(record_error(), 0);
    close(fd);
    FILE* f = std::fopen(path, "rb");
    ASSERT_NE(f, nullptr);
    char got[64] = {};
    const size_t n = std::fread(got, 1, sizeof got - 1, f);
    std::fclose(f);
    std::remove(path);
    EXPECT_EQ(std::string(got, n), "caf\x82\n\nab\n");
    // A record that cannot be written is said once; reading goes on.
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    record_use(full);
    EXPECT_EQ(read({text("a"), key(ENTER)}), 1);
    EXPECT_EQ(record_error(), ENOSPC);
    EXPECT_EQ(read({text("b"), key(ENTER)}), 1);
    EXPECT_EQ(record_error(), ENOSPC);
    close(full);
}

// A text window that ends before the prompt's cursor leaves no room for the echo; the line
// is still typed and edited.
TEST_F(Console, NoRoomForTheEcho) {
    for (int last_col : {FIRST_COL - 1, FIRST_COL}) {
        SCOPED_TRACE(last_col);
        SetUp();
        machine_set_text_window(1, 1, 30, last_col);
        machine.text_at = rccoord{ROW, FIRST_COL};
        EXPECT_EQ(read({text("ab"), key(CTRL_Z), text("c"), key(LEFT), key(LEFT), key(DEL), key(HOME), key(END),
                        key(ENTER)}),
                  3);
        EXPECT_STREQ(line, "abc");
    }
}

TEST_F(Console, TypingBeyondTheLongestLineIsDropped) {
    const std::string chunk(31, 'x');
    std::vector<FrontEndEvent> typed(MAX_INPUT_LINE / chunk.size() + 2, text(chunk));
    typed.push_back(key(ENTER));
    EXPECT_EQ(read(typed), static_cast<long>(MAX_INPUT_LINE - 1));
    EXPECT_EQ(std::strlen(line), MAX_INPUT_LINE - 1);
    EXPECT_LE(capacity, MAX_INPUT_LINE);
}

TEST_F(Console, DosGetlineReadsTheConsoleOrStandardInputWithTheCursorShown) {
    events = {text(".dot"), key(ENTER)};
    EXPECT_EQ(dos_getline(&line, &capacity), 4);
    EXPECT_STREQ(line, ".dot");
    front_end.console = false;
    static const char script[] = ".box\n";
    pc_input_from_memory(script, sizeof script - 1);
    static int cursor_seen;
    cursor_seen = 0;
    front_end.input_cursor = [](int row, int col) {
        if (row) cursor_seen = row * 100 + col;
        move_cursor(row, col);
    };
    EXPECT_EQ(dos_getline(&line, &capacity), 4);
    EXPECT_STREQ(line, ".box");
    EXPECT_EQ(cursor_seen, ROW * 100 + FIRST_COL);
    EXPECT_EQ(cursor_row, 0);
    pc_input_from_fd(0);
}

TEST_F(Console, KeyWait) {
    struct Case {
        const char* name;
        std::vector<FrontEndEvent> typed;
        long key;
        bool interrupt;
    };
    const Case cases[] = {
        {"TextIsNoKey", {text("a"), key(0x1E61)}, 0x1E61, false},
        {"PasteIsNoKey", {only(FRONT_END_PASTE), key(0x1E61)}, 0x1E61, false},
        {"ShiftInsertIsAKey", {shifted(INSERT)}, INSERT, false},
        {"ClosingCountsAsAKey", {only(FRONT_END_CLOSED)}, 0, false},
        {"NoOneCanType", {}, 0, false},
        {"CtrlCIsTheKeyAndTheInterrupt", {key(CTRL_C)}, CTRL_C, true},
        {"Signal", {only(FRONT_END_INTERRUPTED)}, PC_INPUT_INTERRUPTED, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        events = c.typed;
        machine.text_at.col = 9;
        EXPECT_EQ(console_wait_key(), c.key);
        EXPECT_EQ(dos_signal_pending(), c.interrupt);
        EXPECT_EQ(cursor_before_last, ROW * 100 + 9);   // at the text position while waiting
        EXPECT_EQ(cursor_row, 0);
        drop_signals();
    }
}

TEST_F(Console, IdlingDropsKeysAndEndsOnCtrlCOrClosing) {
    for (FrontEndEvent ending : {key(CTRL_C), only(FRONT_END_CLOSED), key(0x3920)}) {
        SetUp();
        events = {key(0x1E61), text("b"), ending};
        next_event = 0;
        console_idle_until(1000);
        EXPECT_EQ(dos_signal_pending(), ending.key != 0x3920) << ending.kind;
        EXPECT_EQ(next_event, events.size());
        drop_signals();
    }
}

// One rule turns UTF-8 into code page 437 whether it is typed, pasted or read from a script: a
// bad sequence (the longest valid start of one, else a single byte) is one '?', as is a
// character the code page lacks. The script is warned of; the typed line is not.
TEST_F(Console, TypedPastedAndReadTextShareOneDecoder) {
    const struct {
        const char* name;
        std::string utf8;
        std::string cp437;
    } cases[] = {
        {"two bytes", "caf\xC3\xA9", "caf\x82"},
        {"three bytes", "\xE2\x96\x92\xE2\x95\x94", "\xB1\xC9"},
        {"overlong slash", "a\xC0\xAF" "b", "a??b"},
        {"overlong three bytes", "\xE0\x80\xAF", "???"},
        {"surrogate", "\xED\xA0\x80", "???"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"stray continuation", "a\x80" "b", "a?b"},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", "?????"},
        {"FE and FF", "\xFE\xFF", "??"},
        {"cut sequence", "\xE2\x94" "x", "?x"},
        {"cut four bytes", "\xF0\x9F\x98" "x", "?x"},
        {"no code page 437 byte", "5\xE2\x82\xAC \xF0\x9F\x98\x80", "5? ?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        EXPECT_EQ(read({text(c.utf8), key(ENTER)}), static_cast<long>(c.cp437.size()));
        EXPECT_EQ(std::string(line), c.cp437) << "typed";
        clipboard_text = c.utf8 + "\n";
        EXPECT_EQ(read({key(CTRL_V)}), static_cast<long>(c.cp437.size()));
        EXPECT_EQ(std::string(line), c.cp437) << "pasted";
        const RunResult r = run_zyp("--headless --png=p.png --encoding=utf-8", ".text 1 1 " + c.utf8 + "~\n");
        std::string drawn;
        for (unsigned char ch : c.cp437) {
            char hex[8];
            std::snprintf(hex, sizeof hex, ch < 0x80 ? "%c" : "\\x%02X", ch);
            drawn += hex;
        }
        EXPECT_NE(r.log.find("_outtext(\"" + drawn + "\")"), std::string::npos) << "read\n" << r.log.substr(0, 400);
        EXPECT_EQ(r.err.find("warning") != std::string::npos, c.cp437.find('?') != std::string::npos) << r.err;
    }
}
