// machine.h: the emulated PC behind the graphics library and the PC services: adapter,
// video mode, palette, drawing and text state, clock and ports (the pixels: framebuffer.h).
#pragma once

#include <bit>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "graphics_library.h"
#include "pc_facts.h"
#include "zyp_limits.h"

// Static description of one video mode.
struct ModeInfo {
    int16_t mode;
    int16_t width, height;        // 0 x 0 in text modes
    int16_t colors;               // colour indexes
    int16_t bits_per_pixel;
    int16_t text_cols, text_rows;
    int16_t cell_width, cell_height;
};

// Look up a mode (graphics modes of the table and the text modes 3 and 7), or null.
const ModeInfo* mode_info(int mode);

struct Machine {
    // Settings, fixed for the run.
    int16_t adapter = _VGA;
    int16_t monitor = _ANALOGCOLOR;
    int16_t memory_kb = 256;
    bool headless = true;
    uint32_t phosphor = 0xFFFFFF;         // 0x00RRGGBB of a monochrome monitor's lit pixels

    // Video mode and screen.
    ModeInfo info{};                      // of the mode in force
    int16_t colors = 16;                  // colour indexes in force (4 for mode 16 with 64 KB)
    long palette[PALETTE_ENTRIES]{};      // 0x00BBGGRR, 6-bit components
    int16_t cga_palette = 0;              // mode 4 palette number
    long background = 0;                  // last _setbkcolor value
    int16_t color = 15, text_color = 15;
    int16_t clip_x1 = 0, clip_y1 = 0, clip_x2 = -1, clip_y2 = -1;
    int16_t pos_x = 0, pos_y = 0;         // graphics position
    uint16_t line_style = 0xFFFF;
    uint8_t fill_mask[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // Text window, screen based, and its rows and columns; held as int for the arithmetic of
    // the calls made after every input line.
    int win_row1 = 1, win_col1 = 1;
    int win_rows = 25, win_cols = 80;
    uint32_t win_cell = 0u - 0x10001u;    // text_at as a word plus this: the 0-based cell, column high
    // Text position in the window, 1-based, as _settextposition returns it: loaded and stored
    // whole (a column moved is added into the whole word, so the next load finds it at once).
    rccoord text_at{1, 1};
    bool cursor_on = false;
    uint64_t screen_serial = 0;           // bumped by every change of the picture

    // Clock and ports.
    uint32_t clock_ms = 0;                // virtual clock (headless)
    std::chrono::steady_clock::time_point start_time = std::chrono::steady_clock::now();
    uint8_t port61 = SPEAKER_PORT_POWER_ON;
    uint16_t timer_divisor = 0;           // channel 2, 0 means 65536
    bool timer_low_next = true;
    uint8_t timer_low = 0;
};

extern Machine machine;

// text_at is taken as a word with the row in its lower half.
static_assert(std::endian::native == std::endian::little && offsetof(rccoord, col) == 2);

// The text position, screen based.
inline int machine_text_row() { return machine.win_row1 + machine.text_at.row - 1; }
inline int machine_text_col() { return machine.win_col1 + machine.text_at.col - 1; }
// The text window's last column, screen based.
inline int machine_text_last_col() { return machine.win_col1 + machine.win_cols - 1; }
// Sets the text window (screen based, already inside the screen's cells) and puts the text
// position at its start.
inline void machine_set_text_window(int row1, int col1, int row2, int col2) {
    machine.win_row1 = row1;
    machine.win_col1 = col1;
    machine.win_rows = row2 - row1 + 1;
    machine.win_cols = col2 - col1 + 1;
    machine.win_cell = (static_cast<uint32_t>(col1 - 1) << 16) + static_cast<uint32_t>(row1 - 1) - 0x10001u;
    machine.text_at = rccoord{1, 1};
}

// The phosphors of a monochrome monitor (0x00RRGGBB at full brightness), in the order of the
// --tint names: white; P1 green (525 nm); P3 amber (602 nm); P4 page white at x 0.270,
// y 0.300, as sRGB.
constexpr uint32_t PHOSPHORS[] = {0xFFFFFF, 0x33FF00, 0xFFB000, 0xBAE5FF};

// Puts the machine in its power-on state for the given settings: the monitor's text mode,
// default palette, clock 0, port 0x61 = 0x30. phosphor tints monochrome monitors alone.
void machine_reset(int16_t adapter, int16_t monitor, int16_t memory_kb, bool headless,
                   uint32_t phosphor = PHOSPHORS[0]);
// Whether the monitor shows grey levels of one phosphor, not colours: mono and analog-mono.
bool machine_monochrome_monitor(int16_t monitor);

// Whether the adapter and monitor of the settings accept a mode.
bool machine_accepts_mode(int mode);
// Switches to a mode (already checked), clearing the screen and resetting the palette.
void machine_set_mode(int mode);
inline bool machine_in_graphics() { return machine.info.width > 0; }

// The 8-bit RGB colour in which a framebuffer index appears on the screen of the mode in force,
// on the monitor of the settings in its phosphor: the one place colours are decided.
uint32_t machine_index_rgb(uint8_t index);   // 0x00RRGGBB

// The screen as it last stood in a graphics mode: its indexes and the colour each showed,
// taken whenever a graphics mode is left and at the end of the run, so the picture file shows
// the screen just before restore.
// The pixels stay in the framebuffer, which a text mode does not touch, until the next
// graphics mode is set: only then are they copied out (most runs end in the text mode).
struct Snapshot {
    bool taken = false;
    bool in_framebuffer = false;   // pixels are still the framebuffer's first bytes
    bool blank = false;            // pixels are all index 0, not yet stored
    int width = 0, height = 0;
    uint32_t rgb_of[256];   // 0x00RRGGBB of each index
    uint8_t pixels[MAX_SCREEN_WIDTH * MAX_SCREEN_HEIGHT];
};
extern Snapshot screen_snapshot;
// Takes screen_snapshot when a graphics mode is in force.
void machine_take_snapshot();
// The snapshot's width * height indexes.
const uint8_t* machine_snapshot_pixels();
// The picture of the screen, for the picture file and the screenshot alike: the snapshot,
// taken now when a graphics mode is in force; null when the run never set one.
const Snapshot* machine_capture();

// Current clock reading in milliseconds (virtual headless, real in a window).
uint32_t machine_clock();
// Moves the virtual clock on to target_ms (never back). What records the screen over time
// (the video) is told first, while the screen still stands as it did until then.
void machine_clock_advance(uint32_t target_ms);
// Told that the clock moved from from_ms to to_ms, as the speaker's listeners are told of its
// tones: headless at every advance, before the clock moves; on the real clock, which moves by
// itself, at every line, around every wait and at every mode change (machine_clock_tell), from
// now to now.
using clock_listener = void (*)(uint32_t from_ms, uint32_t to_ms);
void machine_clock_add_listener(clock_listener listener);
void machine_clock_remove_listener(clock_listener listener);
bool machine_clock_listened();
// On the real clock: tells the listeners the time now. Headless, nothing: the advance tells.
void machine_clock_tell();



