// console.cpp: lines typed and edited at the front end's keyboard, as DOS reads the console.
#include "dos/console.h"

#include <cstring>

#include "dos/pc_input.h"
#include "dos/signals.h"
#include "line_growth.h"
#include "machine/glyphs.h"
#include "machine/machine.h"
#include "machine/text_cells.h"
#include "pc_services.h"

namespace {

constexpr uint8_t CTRL_C = 3, CTRL_D = 4, BACKSPACE = 0x08, ENTER = 0x0D, CTRL_Z = 0x1A;

// The echo of a line being typed, 1-based screen cells: it starts at the text position of the
// read and scrolls sideways within the text window. It is not the program's text position.
int echo_row = 1, echo_col = 1, echo_last_col = 1;
int echo_end_col = 0;   // the last cell the echo wrote

uint8_t character_of(const FrontEndEvent& e) { return static_cast<uint8_t>(e.key & 0xFF); }

void show_cursor(int row, int col) {
    if (front_end.input_cursor) front_end.input_cursor(row, col);
}

// Cells a typed byte takes in the echo: Ctrl-Z shows as ^Z.
int cells_of(char c) { return c == CTRL_Z ? 2 : 1; }

// Echoes the line typed so far: the tail that fits with the cursor after it, the rest of what
// an earlier echo wrote blanked.
void show_echo(const char* line, std::size_t length) {
    const int width = echo_last_col - echo_col + 1;
    std::size_t first = length;
    int used = 0;
    while (first > 0 && used + cells_of(line[first - 1]) < width) used += cells_of(line[--first]);
    show_cursor(echo_row, echo_col + used);
    if (!machine_in_graphics()) return;
    const uint8_t color = static_cast<uint8_t>(machine.text_color);
    int col = echo_col;
    auto put = [&](char ch) {
        font_put_cell(col - 1, echo_row - 1, static_cast<uint8_t>(ch), color);
        col++;
    };
    for (std::size_t i = first; i < length; i++) {
        if (line[i] == CTRL_Z)
            put('^'), put('Z');
        else
            put(line[i]);
    }
    const int end = col - 1;
    while (col <= echo_end_col) put(' ');
    if (end > echo_end_col) echo_end_col = end;
}

}  // namespace

long console_read_line(char** line, std::size_t* capacity) {
    if (!front_end.next_event || !grow_line_buffer(line, capacity, 1)) return -1;
    std::size_t length = 0;
    (*line)[0] = '\0';
    // Beyond the longest line kept, typing is dropped.
    auto put = [&](char c) {
        if (!grow_line_buffer(line, capacity, length + 2)) return;
        (*line)[length++] = c;
        (*line)[length] = '\0';
    };
    echo_row = machine.text_row;
    echo_col = machine.text_col;
    echo_last_col = machine.win_col2;
    echo_end_col = 0;
    show_cursor(echo_row, echo_col);
    auto finish = [&](long result) {
        // The typed text goes: what the row shows next is the program's.
        show_echo(*line, 0);
        show_cursor(0, 0);
        return result;
    };
    for (;;) {
        const FrontEndEvent e = front_end.next_event(false, 0);
        switch (e.kind) {
        case FRONT_END_TIMEOUT: continue;
        case FRONT_END_INTERRUPTED: return finish(PC_INPUT_INTERRUPTED);
        case FRONT_END_GONE: return finish(-1);   // nothing more can be typed: the input ends
        case FRONT_END_CLOSED:
            dos_raise(DOS_SIGINT);
            return finish(PC_INPUT_INTERRUPTED);
        case FRONT_END_TEXT:
            // UTF-8 to code page 437, one character at a time.
            for (const unsigned char* p = reinterpret_cast<const unsigned char*>(e.text); *p;) {
                uint32_t cp = *p++;
                int extra = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : 0;
                if (extra) cp &= 0x3F >> extra;
                for (; extra && (*p & 0xC0) == 0x80; extra--) cp = cp << 6 | (*p++ & 0x3F);
                const int c = font_cp437_of(cp);
                if (c >= 0) put(static_cast<char>(c));
            }
            show_echo(*line, length);
            continue;
        case FRONT_END_KEY: break;
        }
        switch (character_of(e)) {
        case CTRL_C:
            dos_raise(DOS_SIGINT);
            return finish(PC_INPUT_INTERRUPTED);
        case ENTER: {
            // Ctrl-Z then Enter ends the input, as DOS reads it.
            const char* z = static_cast<const char*>(std::memchr(*line, CTRL_Z, length));
            if (!z) return finish(static_cast<long>(length));
            length = static_cast<std::size_t>(z - *line);
            (*line)[length] = '\0';
            return finish(length ? static_cast<long>(length) : -1);
        }
        case BACKSPACE:
            if (length) (*line)[--length] = '\0';
            show_echo(*line, length);
            break;
        case CTRL_D: return finish(length ? static_cast<long>(length) : -1);
        case CTRL_Z:
            put(static_cast<char>(CTRL_Z));
            show_echo(*line, length);
            break;
        default: break;   // printable characters come as text
        }
    }
}

long console_wait_key() {
    if (!front_end.next_event) return 0;
    show_cursor(machine.text_row, machine.text_col);
    long key = PC_INPUT_INTERRUPTED;
    for (bool waiting = true; waiting;) {
        const FrontEndEvent e = front_end.next_event(false, 0);
        switch (e.kind) {
        case FRONT_END_INTERRUPTED: waiting = false; break;
        case FRONT_END_GONE:
        case FRONT_END_CLOSED: key = 0, waiting = false; break;   // closing counts as a key
        case FRONT_END_KEY:
            if (character_of(e) == CTRL_C) dos_raise(DOS_SIGINT);
            key = e.key, waiting = false;
            break;
        default: break;
        }
    }
    show_cursor(0, 0);
    return key;
}

void console_idle_until(uint32_t target_ms) {
    for (;;) {
        const FrontEndEvent e = front_end.next_event(true, target_ms);
        if (e.kind == FRONT_END_TIMEOUT || e.kind == FRONT_END_INTERRUPTED || e.kind == FRONT_END_GONE) return;
        console_unasked(e);
    }
}

void console_unasked(const FrontEndEvent& e) {
    if (e.kind == FRONT_END_CLOSED || (e.kind == FRONT_END_KEY && character_of(e) == CTRL_C)) dos_raise(DOS_SIGINT);
}
