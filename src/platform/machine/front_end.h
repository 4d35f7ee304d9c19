// front_end.h: the hooks by which a presenting front end (the window) follows the machine.
// Headless, every member is null and the machine runs on its own.
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>

struct FrontEnd {
    void (*mode_changed)() = nullptr;             // after every accepted mode change
    void (*poll)() = nullptr;                     // cheap: handles events, presents when due
    void (*sleep_until)(uint32_t ms) = nullptr;   // sleeps to a clock time or a signal, handling events
    // The next key (closing the window counts), or PC_INPUT_INTERRUPTED once a signal is recorded.
    long (*wait_key)() = nullptr;
    // Console input typed in the window, or null when lines come from standard input.
    long (*read_line)(char** line, std::size_t* capacity) = nullptr;
    void (*waiting_for_input)(bool waiting) = nullptr;   // shows the cursor while input is awaited
};

extern FrontEnd front_end;

// The write end of a pipe the signal handler writes a byte to, so that a front end asleep on
// its events wakes for the signal; -1 when none is watching.
extern volatile std::sig_atomic_t front_end_wake_fd;
