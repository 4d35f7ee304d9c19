// coord_reader.cpp: the continuation-line coordinate reader.
#include "coord_reader.h"

#include <cstring>

#include "convert.h"
#include "line_growth.h"
#include "main_loop.h"
#include "params.h"
#include "pc_services.h"
#include "resets.h"

namespace {

// Grows with the longest command line that ever ended a list; empty when pending[0] is NUL.
char* pending_line = nullptr;
// Handed to grow_line_buffer together with pending_line, so the two must stay a pair. Emptying the
// line leaves both as they are, and the buffer is used again.
std::size_t pending_capacity = 0;

bool pending() { return pending_line && pending_line[0] != '\0'; }

void coord_reader_reset() { clear_pending_line(); }
[[maybe_unused]] const bool registered = register_reset(coord_reader_reset);

}  // namespace

int16_t parse_coordinate(const char* token) {
    for (const char* p = token; *p; p++) {
        if (*p != '0') {
            // The token holds something other than '0', so a result of 0 means no number was read:
            // "abc" gives -1, while "007" gives 7.
            int16_t v = zyp_atoi(token);
            return v == 0 ? -1 : v;
        }
    }
    return 0;
}

bool read_next_line() {
    if (!pending()) {
        if (trace_enabled == 1) {
            // Shown before the read replaces it: the line read last, up to the first NUL the
            // tokeniser put in it.
            set_status_text(line_buffer);
            show_status();
        }
        return dos_getline(&line_buffer, &line_buffer_capacity) >= 0;
    }
    take_pending_line();
    return false;
}

void next_coordinate(int16_t* slot) {
    int16_t empty_lines = 0;
    current_token = next_token(nullptr, token_delimiters);
    if (current_token) {
        // Negative values all become -1, wrapped ones too: "40000" converts to -25536 and so ends
        // the list.
        int16_t v = parse_coordinate(current_token);
        *slot = v >= 0 ? v : -1;
        return;
    }
    for (;;) {
        if (!read_next_line()) {
            *slot = -1;
            return;
        }
        // Tested after the read, so the line just read is lost whatever it holds. With a limit of
        // 20, the 21st line of mere delimiters still passes and the line after it is dropped.
        if (empty_lines > MAX_EMPTY_LINES) {
            dos_warning("line swallowed: too many lines without a value ended the coordinate list", nullptr);
            *slot = -1;
            return;
        }
        // A last line without a newline is used like any other.
        if (line_buffer[0] == '\0' || line_buffer[0] == '#') continue;
        if (line_buffer[0] == '.') {
            // Copied before the tokeniser cuts it, so that the main loop can dispatch it whole.
            set_pending_line(line_buffer);
            *slot = -1;
            return;
        }
        // Starts the tokeniser on the new line; the next call takes up the rest of it.
        current_token = next_token(line_buffer, token_delimiters);
        if (!current_token) {
            empty_lines++;
            dos_printf(" i = %d\n", empty_lines);
            continue;
        }
        int16_t v = parse_coordinate(current_token);
        *slot = v >= 0 ? v : -1;
        return;
    }
}

void set_pending_line(const char* text) {
    std::size_t n = std::strlen(text);
    if (!grow_line_buffer(&pending_line, &pending_capacity, n + 1)) return;
    std::memcpy(pending_line, text, n + 1);
}

void clear_pending_line() {
    if (pending_line) pending_line[0] = '\0';
}

namespace {
// Asked before every line read, and mostly with none pending: the move is kept apart.
[[gnu::noinline]] bool move_pending_line() {
    std::size_t n = std::strlen(pending_line);
    if (!grow_line_buffer(&line_buffer, &line_buffer_capacity, n + 1)) return false;
    std::memcpy(line_buffer, pending_line, n + 1);
    pending_line[0] = '\0';
    return true;
}
}  // namespace

bool take_pending_line() { return pending() && move_pending_line(); }

void cmd_trace() {
    // Upper-cased before the comparison, so "on" counts as ON.
    const char* word = take_word(&current_token, arg_text_2, "OFF", true);
    trace_enabled = std::strcmp(word, "ON") == 0 ? 1 : 0;
}
