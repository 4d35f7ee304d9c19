// present_pace.h: when a presenting front end (the window, the page, the terminal) draws the
// screen again: at the display's pace, never once per command, and as the input cursor blinks.
// Header-only, for the window and terminal modules and the page alike.
#pragma once

#include <cmath>
#include <cstdint>

#include "machine/machine.h"

struct PresentPace {
    static constexpr double FRAME_MS = 16;        // the pace of presentation while the program waits
    static constexpr double BUSY_FRAME_MS = 40;   // and while it runs flat out, so drawing keeps the time
    static constexpr double BLINK_MS = 266;       // the cursor's half period, as on the PC

    int cursor_row = 0, cursor_col = 0;   // the 1-based cell of the input cursor; row 0: no input awaited
    uint64_t presented_serial = ~0ull;    // the screen last drawn; ~0: draw it whatever it is
    double last_present = 0;
    bool last_cursor_visible = false;

    bool cursor_visible(double now) const {
        return cursor_row > 0 && machine.cursor_on && static_cast<long>(std::floor(now / BLINK_MS)) % 2 == 0;
    }
    // Whether the screen or the cursor's blink differs from what was drawn last.
    bool changed(double now) const {
        return presented_serial != machine.screen_serial || cursor_visible(now) != last_cursor_visible;
    }
    // Whether to draw now: frame_ms since the last drawing, and something changed.
    bool due(double now, bool changed_too, double frame_ms = FRAME_MS) const {
        return now - last_present >= frame_ms && (changed_too || changed(now));
    }
    // Milliseconds until a drawing is due: a change not yet shown, or the cursor's next blink;
    // -1 when nothing is.
    double ms_until_due(double now, bool changed_too, double frame_ms = FRAME_MS) const {
        const double since = now - last_present;
        if (changed_too || changed(now)) return since >= frame_ms ? 0 : frame_ms - since;
        if (cursor_row > 0 && machine.cursor_on) return BLINK_MS - std::fmod(now, BLINK_MS);
        return -1;
    }
    // Moves the input cursor; true when it moved.
    bool move_cursor(int row, int col) {
        if (row == cursor_row && col == cursor_col) return false;
        cursor_row = row;
        cursor_col = col;
        return true;
    }
    void drawn(double now) {
        presented_serial = machine.screen_serial;
        last_present = now;
        last_cursor_visible = cursor_visible(now);
    }
};

// The wait of a front end's event loop: until a drawing is due (due_ms, -1 for none), and in a
// timed wait at most until its deadline; false once the deadline is reached.
inline bool event_wait_ms(int due_ms, bool timed, uint32_t deadline, uint32_t now, int* wait) {
    *wait = due_ms;
    if (!timed) return true;
    const int32_t left = static_cast<int32_t>(deadline - now);
    if (left <= 0) return false;
    if (*wait < 0 || *wait > left) *wait = left;
    return true;
}
