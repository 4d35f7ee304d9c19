// main_loop.h: start-up, the read loop, the status rows and the two ways out.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zyp_limits.h"

// The program's design keeps these in the read loop: one line buffer, which the loop fills and
// every handler tokenises in place (a coordinate list reads its continuation lines into it), and
// the beep mode and the wait that every handler that sounds or pauses goes through. A handler
// includes this header for those, never to report a fault (dos_warning takes the word alone).
extern char* line_buffer;                   // the line read last, tokenised in place
extern std::size_t line_buffer_capacity;
extern char status_text[STATUS_TEXT_SIZE];  // the message row
extern int16_t beep_mode;
extern int16_t cgatext_enabled;
extern int16_t trace_enabled;

// Copies text into the message row, cut to what status_text holds.
void set_status_text(const char* text);
void show_status();
// Sets the display up and lays out the screen: drawing clip region above the status rows, view
// origin, line style, text window, an empty message row.
void lay_out_screen();
void wait_ms(uint32_t milliseconds);
[[noreturn]] void quit_after_key();
[[noreturn]] void quit_now(int signal_number);
