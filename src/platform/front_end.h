// front_end.h: the hooks by which a presenting front end (the window) follows the machine.
// Headless, every member is null and the machine runs on its own.
#pragma once

#include <cstddef>
#include <cstdint>

struct FrontEnd {
    void (*mode_changed)() = nullptr;             // after every accepted mode change
    void (*poll)() = nullptr;                     // cheap: handles events, presents when due
    void (*sleep_until)(uint32_t ms) = nullptr;   // sleeps toward a clock time, handling events
    uint16_t (*wait_key)() = nullptr;             // the next key; closing the window counts
    // Console input typed in the window, or null when lines come from standard input.
    long (*read_line)(char** line, std::size_t* capacity) = nullptr;
    void (*waiting_for_input)(bool waiting) = nullptr;   // shows the cursor while input is awaited
};

extern FrontEnd front_end;
