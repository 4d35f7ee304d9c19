// main_loop.h: start-up, the read loop, the status rows and the two ways out.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zyp_limits.h"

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
