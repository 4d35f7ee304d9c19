// console.cpp: lines typed and edited at the front end's keyboard, as DOS reads the console.
#include "dos/console.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "dos/pc_input.h"
#include "dos/record.h"
#include "dos/signals.h"
#include "line_growth.h"
#include "machine/cp437.h"
#include "machine/machine.h"
#include "machine/text_cells.h"
#include "pc_services.h"

namespace {

constexpr uint8_t CTRL_C = 3, CTRL_D = 4, BACKSPACE = 0x08, ENTER = 0x0D, CTRL_Z = 0x1A;

constexpr uint8_t CTRL_V = 0x16;
// Scan codes of the editing keys, which come with no character.
constexpr uint8_t KEY_HOME = 0x47, KEY_UP = 0x48, KEY_LEFT = 0x4B, KEY_RIGHT = 0x4D, KEY_END = 0x4F,
                  KEY_DOWN = 0x50, KEY_INSERT = 0x52, KEY_DELETE = 0x53;

// The echo of a line being typed, 1-based screen cells: it starts at the text position of the
// read and scrolls sideways within the text window. It is not the program's text position.
int echo_row = 1, echo_col = 1, echo_last_col = 1;
int echo_end_col = 0;       // the last cell the echo wrote
std::size_t echo_first = 0;   // the first byte of the line shown

// Lines typed in this run, oldest first, for Up and Down; the oldest go when it is full.
constexpr int HISTORY_LINES = 100;
char* history[HISTORY_LINES];
int history_count = 0;

void remember(const char* line, std::size_t length) {
    if (!length) return;
    if (history_count && std::strcmp(history[history_count - 1], line) == 0) return;
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (!copy) return;
    std::memcpy(copy, line, length + 1);
    if (history_count == HISTORY_LINES) {
        std::free(history[0]);
        std::memmove(history, history + 1, sizeof history[0] * (HISTORY_LINES - 1));
        history_count--;
    }
    history[history_count++] = copy;
}

// The front end's next event; the real clock's listeners are told the time around the wait.
FrontEndEvent next_event(bool timed, uint32_t deadline_ms) {
    machine_clock_tell();
    const FrontEndEvent e = front_end.next_event(timed, deadline_ms);
    machine_clock_tell();
    return e;
}

uint8_t character_of(const FrontEndEvent& e) { return static_cast<uint8_t>(e.key & 0xFF); }
uint8_t scan_of(const FrontEndEvent& e) { return static_cast<uint8_t>(e.key >> 8); }

void show_cursor(int row, int col) {
    if (front_end.input_cursor) front_end.input_cursor(row, col);
}

// Cells a typed byte takes in the echo: Ctrl-Z shows as ^Z.
int cells_of(char c) { return c == CTRL_Z ? 2 : 1; }
int cells_of(const char* s, std::size_t n) {
    int cells = 0;
    for (std::size_t i = 0; i < n; i++) cells += cells_of(s[i]);
    return cells;
}

// Echoes the line typed so far with the cursor at byte pos: the view scrolls only as far as
// the cursor needs and, with room to spare at the end, back to show as much as fits; the
// rest of what an earlier echo wrote is blanked.
void show_echo(const char* line, std::size_t length, std::size_t pos) {
    const int width = echo_last_col - echo_col + 1;
    if (echo_first > pos) echo_first = pos;
    int before = cells_of(line + echo_first, pos - echo_first);
    while (before >= width && echo_first < pos) before -= cells_of(line[echo_first++]);
    int tail = cells_of(line + echo_first, length - echo_first);
    while (echo_first > 0 && tail + cells_of(line[echo_first - 1]) < width) {
        const int c = cells_of(line[--echo_first]);
        tail += c, before += c;
    }
    show_cursor(echo_row, echo_col + before);
    if (!machine_in_graphics()) return;
    const uint8_t color = static_cast<uint8_t>(machine.text_color);
    int col = echo_col;
    auto put = [&](char ch) {
        text_cells_put(col - 1, echo_row - 1, static_cast<uint8_t>(ch), color);
        col++;
    };
    for (std::size_t i = echo_first; i < length && col + cells_of(line[i]) - 1 <= echo_last_col; i++) {
        if (line[i] == CTRL_Z)
            put('^'), put('Z');
        else
            put(line[i]);
    }
    const int end = col - 1;
    while (col <= echo_end_col) put(' ');
    if (end > echo_end_col) echo_end_col = end;
}

// Pasted text not yet typed, UTF-8: each line of it is a line read.
char* pasted = nullptr;
std::size_t pasted_at = 0;

// The read types what is left of a paste before it asks for the next event, so a paste
// never finds one pending.
void paste(bool selection) {
    if (!front_end.clipboard) return;
    pasted = front_end.clipboard(selection);
    pasted_at = 0;
}

}  // namespace

void console_reset() {
    for (int i = 0; i < history_count; i++) std::free(history[i]);
    history_count = 0;
    std::free(pasted);
    pasted = nullptr;
    pasted_at = 0;
}

namespace {

// A line being typed: its bytes, the cursor within them and the line recalled by Up and Down.
struct Editor {
    char** line;
    std::size_t* capacity;
    std::size_t length = 0, pos = 0;
    int recalled = history_count;   // history_count: the line being typed, not a recalled one
    char* draft = nullptr;          // the line being typed while earlier ones are looked at

    // Beyond the longest line kept, typing is dropped.
    void insert(char c) {
        if (!grow_line_buffer(line, capacity, length + 2)) return;
        std::memmove(*line + pos + 1, *line + pos, length - pos + 1);
        (*line)[pos++] = c;
        length++;
    }
    void erase(std::size_t at) {
        std::memmove(*line + at, *line + at + 1, length - at);
        length--;
    }
    // UTF-8 to code page 437, one character at a time, up to the end or a newline, as a
    // script's lines are read; control characters (a pasted tab or CR) are not typed.
    const char* type_utf8(const char* text) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
        const unsigned char* end = p + std::strcspn(text, "\n");
        while (p < end) {
            if (*p < 0x20 || *p == 0x7F) {
                p++;
                continue;
            }
            std::size_t n;
            insert(static_cast<char>(cp437_from_utf8(p, end, &n)));
            p += n;
        }
        return reinterpret_cast<const char*>(p);
    }
    void recall(int to) {
        if (to < 0 || to > history_count || to == recalled) return;
        if (recalled == history_count) {
            std::free(draft);
            draft = static_cast<char*>(std::malloc(length + 1));
            if (!draft) return;
            std::memcpy(draft, *line, length + 1);
        }
        recalled = to;
        const char* shown = to == history_count ? draft : history[to];
        const std::size_t n = std::strlen(shown);
        if (!grow_line_buffer(line, capacity, n + 1)) return;
        std::memcpy(*line, shown, n + 1);
        length = pos = n;
    }
    long finish(long result) {
        std::free(draft);
        draft = nullptr;
        if (result >= 0) record_line(*line, static_cast<std::size_t>(result));
        if (result > 0) remember(*line, static_cast<std::size_t>(result));
        // The typed text goes: what the row shows next is the program's.
        show_echo(*line, 0, 0);
        show_cursor(0, 0);
        return result;
    }
    // Enter: Ctrl-Z then Enter ends the input, as DOS reads it.
    long enter() {
        const char* z = static_cast<const char*>(std::memchr(*line, CTRL_Z, length));
        if (!z) return finish(static_cast<long>(length));
        length = static_cast<std::size_t>(z - *line);
        (*line)[length] = '\0';
        return finish(length ? static_cast<long>(length) : -1);
    }
};

constexpr long GO_ON = PC_INPUT_INTERRUPTED - 1;   // the line is not over

// What a key does to the line being typed: GO_ON, or the read's result.
long edit(Editor& ed, const FrontEndEvent& e) {
    switch (character_of(e)) {
    case CTRL_C:
        dos_raise(DOS_SIGINT);
        return ed.finish(PC_INPUT_INTERRUPTED);
    case ENTER: return ed.enter();
    case BACKSPACE:
        if (ed.pos) ed.erase(--ed.pos);
        break;
    case CTRL_D: return ed.finish(ed.length ? static_cast<long>(ed.length) : -1);
    case CTRL_Z: ed.insert(static_cast<char>(CTRL_Z)); break;
    case CTRL_V: paste(false); return GO_ON;
    case 0:
        switch (scan_of(e)) {
        case KEY_LEFT: ed.pos -= ed.pos > 0; break;
        case KEY_RIGHT: ed.pos += ed.pos < ed.length; break;
        case KEY_HOME: ed.pos = 0; break;
        case KEY_END: ed.pos = ed.length; break;
        case KEY_DELETE:
            if (ed.pos < ed.length) ed.erase(ed.pos);
            break;
        case KEY_UP: ed.recall(ed.recalled - 1); break;
        case KEY_DOWN: ed.recall(ed.recalled + 1); break;
        case KEY_INSERT:
            if (e.shift) paste(false);
            return GO_ON;
        default: break;
        }
        break;
    default: break;   // printable characters come as text
    }
    show_echo(*ed.line, ed.length, ed.pos);
    return GO_ON;
}

}  // namespace

long console_read_line(char** line, std::size_t* capacity) {
    if (!front_end.next_event || !grow_line_buffer(line, capacity, 1)) return -1;
    (*line)[0] = '\0';
    Editor ed{line, capacity};
    echo_row = machine_text_row();
    echo_col = machine_text_col();
    echo_last_col = machine_text_last_col();
    echo_end_col = 0;
    echo_first = 0;
    show_cursor(echo_row, echo_col);
    for (;;) {
        if (pasted) {
            const char* rest = ed.type_utf8(pasted + pasted_at);
            pasted_at = static_cast<std::size_t>(rest - pasted);
            if (*rest == '\n') {
                pasted_at++;
                return ed.enter();
            }
            std::free(pasted);
            pasted = nullptr;
            show_echo(*line, ed.length, ed.pos);
        }
        const FrontEndEvent e = next_event(false, 0);
        switch (e.kind) {
        case FRONT_END_TIMEOUT: continue;
        case FRONT_END_INTERRUPTED: return ed.finish(PC_INPUT_INTERRUPTED);
        case FRONT_END_GONE: return ed.finish(-1);   // nothing more can be typed: the input ends
        case FRONT_END_CLOSED:
            dos_raise(DOS_SIGINT);
            return ed.finish(PC_INPUT_INTERRUPTED);
        case FRONT_END_TEXT:
            ed.type_utf8(e.text);
            show_echo(*line, ed.length, ed.pos);
            continue;
        case FRONT_END_PASTE:
            paste(true);
            continue;
        case FRONT_END_KEY: break;
        }
        if (const long result = edit(ed, e); result != GO_ON) return result;
    }
}

long console_wait_key() {
    if (!front_end.next_event) return 0;
    show_cursor(machine_text_row(), machine_text_col());
    if (front_end.key_wait) front_end.key_wait(true);
    long key = PC_INPUT_INTERRUPTED;
    for (bool waiting = true; waiting;) {
        const FrontEndEvent e = next_event(false, 0);
        switch (e.kind) {
        case FRONT_END_INTERRUPTED: waiting = false; break;
        case FRONT_END_GONE:
        case FRONT_END_CLOSED: key = 0, waiting = false; break;   // closing counts as a key
        case FRONT_END_KEY:
            if (character_of(e) == CTRL_C) dos_raise(DOS_SIGINT);
            if (front_end.watch) break;   // a watched script's picture stands for the next save
            key = e.key, waiting = false;
            break;
        default: break;
        }
    }
    show_cursor(0, 0);
    if (front_end.key_wait) front_end.key_wait(false);
    return key;
}

void console_idle_until(uint32_t target_ms) {
    for (;;) {
        const FrontEndEvent e = next_event(true, target_ms);
        if (e.kind == FRONT_END_TIMEOUT || e.kind == FRONT_END_INTERRUPTED || e.kind == FRONT_END_GONE) return;
        console_unasked(e);
    }
}

void console_unasked(const FrontEndEvent& e) {
    if (e.kind == FRONT_END_CLOSED || (e.kind == FRONT_END_KEY && character_of(e) == CTRL_C)) dos_raise(DOS_SIGINT);
}
