// front_end.h: the hooks by which a presenting front end (the window) follows the machine and
// hands over what the user does. Headless, every member is null and the machine runs on its own.
#pragma once

#include <csignal>
#include <cstdint>

enum FrontEndEventKind {
    FRONT_END_TIMEOUT,       // the deadline came
    FRONT_END_INTERRUPTED,   // a signal is recorded
    FRONT_END_GONE,          // no input can come: the display is lost, or nothing is shown
    FRONT_END_CLOSED,        // the user closed the window
    FRONT_END_KEY,
    FRONT_END_TEXT,
    FRONT_END_PASTE,         // the primary selection asked for (the middle button)
};

struct FrontEndEvent {
    FrontEndEventKind kind = FRONT_END_TIMEOUT;
    uint16_t key = 0;     // FRONT_END_KEY: the BIOS code, scan code high and character low
    bool shift = false;   // FRONT_END_KEY: with Shift held
    char text[32] = {};   // FRONT_END_TEXT: what was typed, UTF-8, NUL-ended
};

struct FrontEnd {
    void (*mode_changed)() = nullptr;   // after every accepted mode change
    // Cheap: presents when due and hands the events to console_unasked (dos/console.h).
    void (*poll)() = nullptr;
    // Presents the screen while it waits for the next event. FRONT_END_INTERRUPTED comes first
    // once a signal is recorded; timed, FRONT_END_TIMEOUT at clock time deadline_ms; untimed,
    // FRONT_END_GONE rather than a wait that no input can end.
    FrontEndEvent (*next_event)(bool timed, uint32_t deadline_ms) = nullptr;
    // Blinks the input cursor in the 1-based text cell (row, col) while input is awaited; row
    // 0 hides it.
    void (*input_cursor)(int row, int col) = nullptr;
    // Told when the key wait begins (true) and ends (false).
    void (*key_wait)(bool waiting) = nullptr;
    // What a paste brings, UTF-8, malloc'ed for the caller to free; null for nothing.
    char* (*clipboard)(bool selection) = nullptr;
    bool console = false;   // lines are typed in the front end, not read from standard input
    // Set by the runner while it watches the script: the front end wakes for watch_fd and then
    // calls watch, which throws WatchRerun when the script was saved. The key wait then ends
    // on no key: the picture stands until the next save, Ctrl-C or closing.
    int watch_fd = -1;
    void (*watch)() = nullptr;
    // Shows note after the window's title; set by the front end.
    void (*title_note)(const char* note) = nullptr;
    // Shows the program's texts (as written, code page 437) and its warnings (one line each,
    // UTF-8) where no terminal shows them; set by a window that has none.
    void (*message)(const char* text, bool warning) = nullptr;
};

// Thrown out of a watched run when its script was saved: the runner runs it again.
struct WatchRerun {};

extern FrontEnd front_end;

// The write end of a pipe the signal handler writes a byte to, so that a front end asleep on
// its events wakes for the signal; -1 when none is watching.
extern volatile std::sig_atomic_t front_end_wake_fd;
