// zyp_limits.h: every fixed size and range of the interpreter and the emulated PC.
#pragma once

#include <cstddef>

// Interpreter buffers.
constexpr std::size_t LINE_BUFFER_SIZE = 514;   // a line of up to 511 characters as the program was laid out
constexpr std::size_t STATUS_TEXT_SIZE = 512;   // message row text, cut to fit
constexpr std::size_t ROW_TEXT_SIZE = 80;       // blank_row and row_scratch
constexpr std::size_t ARG_TEXT_SIZE = 20;       // a parameter token of up to 19 characters
constexpr int MAX_POINTS = 512;                 // point store capacity
constexpr int DEGREES = 360;                    // entries of the degree table

// Emulated PC.
constexpr int MAX_SCREEN_WIDTH = 720;           // mode 8
constexpr int MAX_SCREEN_HEIGHT = 480;          // modes 17 and 18
constexpr int PALETTE_ENTRIES = 16;
constexpr int MAX_TEXT_COLUMNS = 80;
constexpr int MAX_TEXT_ROWS = 30;
constexpr int MAX_CELL_HEIGHT = 16;
constexpr unsigned TIMER_INPUT_HZ = 1193180;    // 8253 input clock
constexpr int AUDIO_RATE = 44100;               // sound file sample rate
constexpr std::size_t MAX_INPUT_LINE = 1 << 20; // standard input line buffer, its NUL included
