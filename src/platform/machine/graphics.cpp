// graphics.cpp: the graphics library operations on the emulated PC, each written to the call log.
#include <algorithm>
#include <cstring>

#include "machine/adapters.h"
#include "machine/call_log.h"
#include "machine/framebuffer.h"
#include "machine/front_end.h"
#include "graphics_library.h"
#include "machine/machine.h"
#include "machine/raster.h"
#include "machine/text_cells.h"

namespace {

// Carries out a program's mode, colour, drawing and text calls against the one shared machine
// state. Setters store colour, position, clip region, line style and fill mask there, mostly
// clamped to the mode in force, and later drawing calls take them from there and leave the pixels
// to the raster and text cell functions. Changes that alter the picture without writing pixels
// advance screen_serial themselves. LOG tests the stream before its arguments are evaluated, so
// they must have no side effects the program relies on.
#define LOG(...) \
    do { \
        if (call_log_file) call_log(__VA_ARGS__); \
    } while (0)

int16_t clamp16(int v, int lo, int hi) { return static_cast<int16_t>(std::clamp(v, lo, hi)); }

// Whether palette entry index exists in the mode in force.
bool palette_entry_exists(int index) {
    // This bound comes before the mode is looked at because _remappalette indexes machine.palette
    // with any index accepted here.
    if (index < 0 || index >= PALETTE_ENTRIES) return false;
    switch (machine.info.mode) {
    case 4:
    case 6:
    case 7:
    case 8:
    case 15:
    case 64: return false;
    case 17: return index < 2;
    // Mode 16 offers the full palette only when the machine has 16 colours in it; otherwise
    // entries 0 to 3 are the ones that can be changed.
    case 16: return machine.colors == 16 || index < 4;
    default: return true;
    }
}

uint8_t drawing_color() { return static_cast<uint8_t>(machine.color); }

}  // namespace

videoconfig* _getvideoconfig(videoconfig* config) {
    const ModeInfo& m = machine.info;
    config->numxpixels = m.width;
    config->numypixels = m.height;
    config->numtextcols = m.text_cols;
    config->numtextrows = m.text_rows;
    config->numcolors = machine.colors;
    config->bitsperpixel = m.bits_per_pixel;
    config->numvideopages = 1;
    config->mode = m.mode;
    config->adapter = machine.adapter;
    config->monitor = machine.monitor;
    // The stored setting is not reported directly: some adapters have a fixed memory size, others
    // take it from the setting, and the adapter table decides.
    config->memory = adapter_memory_kb(machine.adapter, machine.memory_kb);
    LOG("_getvideoconfig() = {%d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d}", config->numxpixels,
        config->numypixels, config->numtextcols, config->numtextrows, config->numcolors,
        config->bitsperpixel, config->numvideopages, config->mode, config->adapter, config->monitor,
        config->memory);
    return config;
}

int16_t _setvideomode(int16_t mode) {
    LOG("_setvideomode(%d)", mode);
    // A refused mode returns 0 and leaves the screen, the colours and the mode as they were; an
    // accepted one returns its number of text rows.
    if (!machine_accepts_mode(mode)) return 0;
    // The snapshot has to come before machine_set_mode, since setting a mode clears the picture it
    // would capture.
    if (machine_in_graphics()) machine_take_snapshot();
    machine_set_mode(mode);
    if (front_end.mode_changed) {
        machine_clock_tell();
        front_end.mode_changed();
    }
    return machine.info.text_rows;
}

long _remappalette(int16_t index, long value) {
    long previous = -1;
    if (palette_entry_exists(index)) {
        previous = machine.palette[index];
        // Six bits are kept in each of the three colour bytes, so 0xFF4081 is stored as 0x3F0001.
        // A value stored this way is never negative and cannot be confused with the -1 returned
        // for a missing entry.
        machine.palette[index] = value & 0x3F3F3F;
        // Pixels hold palette indexes, so the picture changes here although no pixel is written;
        // the serial is what records that.
        machine.screen_serial++;
    }
    if (call_log_file) {
        char a[16], b[16];
        call_log("_remappalette(%d, %s) = %s", index, call_log_color(value, a), call_log_color(previous, b));
    }
    return previous;
}

int16_t _selectpalette(int16_t number) {
    int16_t previous = -1;
    if (machine.info.mode == 4) {
        previous = machine.cga_palette;
        // The number wraps to 0 to 3: 5 selects palette 1 and -1 selects palette 3. In modes other
        // than 4 nothing changes and the result is -1.
        machine.cga_palette = static_cast<int16_t>(number & 3);
        machine.screen_serial++;
    }
    LOG("_selectpalette(%d) = %d", number, previous);
    return previous;
}

namespace {
// Sets a colour index, clamped to the mode's colours; returns the one before.
int16_t swap_color(int16_t* color, int16_t index) {
    // An index out of range is not refused but moved to the nearest end: with 16 colours, 20
    // becomes 15 and -1 becomes 0.
    const int16_t previous = *color;
    *color = clamp16(index, 0, machine.colors - 1);
    return previous;
}
}  // namespace

int16_t _setcolor(int16_t index) {
    LOG("_setcolor(%d)", index);
    return swap_color(&machine.color, index);
}

int16_t _getcolor() {
    LOG("_getcolor() = %d", machine.color);
    return machine.color;
}

int16_t _settextcolor(int16_t index) {
    LOG("_settextcolor(%d)", index);
    return swap_color(&machine.text_color, index);
}

int16_t _gettextcolor() {
    LOG("_gettextcolor() = %d", machine.text_color);
    return machine.text_color;
}

long _setbkcolor(long value) {
    if (call_log_file) {
        char a[16];
        call_log("_setbkcolor(%s)", call_log_color(value, a));
    }
    long previous = machine.background;
    // Modes fall into three groups: the first ignores the request, the second shows the background
    // through palette entry 0, and the rest only remember the value.
    switch (machine.info.mode) {
    case 6:
    case 8:
    case 15:
    case 64: return previous;
    case 14:
    case 16:
    case 17:
    case 18: machine.palette[0] = value & 0x3F3F3F; break;
    default: break;
    }
    // The value is kept unmasked, so after 0xFFFFFF _getbkcolor returns 0xFFFFFF while palette
    // entry 0 holds 0x3F3F3F. _remappalette on entry 0 does not update this field.
    machine.background = value;
    machine.screen_serial++;
    return previous;
}

long _getbkcolor() {
    long value = machine.background;
    if (call_log_file) {
        char a[16];
        call_log("_getbkcolor() = %s", call_log_color(value, a));
    }
    return value;
}

void _setcliprgn(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    LOG("_setcliprgn(%d, %d, %d, %d)", x1, y1, x2, y2);
    if (!machine_in_graphics()) return;
    const int w = machine.info.width - 1, h = machine.info.height - 1;
    // Corners may come in any order and both edges are inclusive. A region wholly off the screen
    // shrinks to an edge rather than to nothing: on a 640-pixel width, 700 to 800 becomes 639 to
    // 639.
    machine.clip_x1 = clamp16(std::min(x1, x2), 0, w);
    machine.clip_x2 = clamp16(std::max(x1, x2), 0, w);
    machine.clip_y1 = clamp16(std::min(y1, y2), 0, h);
    machine.clip_y2 = clamp16(std::max(y1, y2), 0, h);
}

xycoord _setvieworg(int16_t x, int16_t y) {
    // The view origin stays at the screen corner: the program only ever asks for (0, 0).
    LOG("_setvieworg(%d, %d)", x, y);
    return xycoord{0, 0};
}

void _setlinestyle(uint16_t mask) {
    LOG("_setlinestyle(0x%04X)", mask);
    machine.line_style = mask;
}

void _setfillmask(const unsigned char* mask) {
    // A null mask means a solid fill, all bits set. The bytes are copied, so the caller's array
    // need not outlive the call, and the log below shows the mask now in force.
    if (mask)
        std::memcpy(machine.fill_mask, mask, sizeof machine.fill_mask);
    else
        std::memset(machine.fill_mask, 0xFF, sizeof machine.fill_mask);
    if (call_log_file) {
        const uint8_t* m = machine.fill_mask;
        call_log("_setfillmask([%02X %02X %02X %02X %02X %02X %02X %02X])", m[0], m[1], m[2], m[3], m[4],
                 m[5], m[6], m[7]);
    }
}

void _clearscreen(int16_t area) {
    LOG("_clearscreen(%d)", area);
    // The area is only logged: any value clears the whole screen in a graphics mode, and a text
    // mode just gets its text position moved to the top left.
    if (machine_in_graphics()) framebuffer_clear();
    machine.text_at = rccoord{1, 1};
}

xycoord _moveto(int16_t x, int16_t y) {
    LOG("_moveto(%d, %d)", x, y);
    xycoord previous{machine.pos_x, machine.pos_y};
    // The position is stored unclipped and may lie off the screen, so a following _lineto starts
    // from the true point.
    machine.pos_x = x;
    machine.pos_y = y;
    return previous;
}

int16_t _lineto(int16_t x, int16_t y) {
    LOG("_lineto(%d, %d)", x, y);
    // The line starts at the old position, so it must be drawn before the position moves. The end
    // point is then kept as given, letting successive calls join up.
    raster_line(machine.pos_x, machine.pos_y, x, y, drawing_color());
    machine.pos_x = x;
    machine.pos_y = y;
    return 1;
}

namespace {
[[gnu::noinline]] int16_t log_setpixel(int16_t x, int16_t y) {
    call_log("_setpixel(%d, %d)", x, y);
    return raster_pixel(x, y, drawing_color());
}
}  // namespace

// Outside the clip region, or in a text mode: -1 and nothing drawn. Logged by a tail call, so
// the common path saves no registers.
int16_t _setpixel(int16_t x, int16_t y) {
    if (call_log_file) return log_setpixel(x, y);
    return raster_pixel(x, y, drawing_color());
}

int16_t _rectangle(int16_t control, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    LOG("_rectangle(%d, %d, %d, %d, %d)", control, x1, y1, x2, y2);
    // Any control value other than _GFILLINTERIOR counts as not filled.
    raster_rectangle(control == _GFILLINTERIOR, x1, y1, x2, y2, drawing_color(), machine.fill_mask);
    return 1;
}

int16_t _ellipse(int16_t control, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    LOG("_ellipse(%d, %d, %d, %d, %d)", control, x1, y1, x2, y2);
    raster_ellipse(control == _GFILLINTERIOR, x1, y1, x2, y2, drawing_color(), machine.fill_mask);
    return 1;
}

int16_t _arc(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3, int16_t x4,
             int16_t y4) {
    LOG("_arc(%d, %d, %d, %d, %d, %d, %d, %d)", x1, y1, x2, y2, x3, y3, x4, y4);
    raster_arc(x1, y1, x2, y2, x3, y3, x4, y4, drawing_color());
    return 1;
}

int16_t _polygon(int16_t control, const xycoord* points, int16_t count) {
    // The number of points varies, so this line is built piece by piece with its own clock stamp
    // and newline. It comes before the count is checked, so a polygon turned down for having under
    // three points is logged too.
    if (call_log_file) {
        std::fprintf(call_log_file, "%u _polygon(%d, [", machine_clock(), control);
        for (int i = 0; i < count; i++)
            std::fprintf(call_log_file, "%s(%d, %d)", i ? ", " : "", points[i].xcoord, points[i].ycoord);
        std::fprintf(call_log_file, "], %d)\n", count);
    }
    if (count < 3) return 0;
    raster_polygon(control == _GFILLINTERIOR, points, count, drawing_color(), machine.fill_mask);
    return 1;
}

void _settextwindow(int16_t row1, int16_t col1, int16_t row2, int16_t col2) {
    LOG("_settextwindow(%d, %d, %d, %d)", row1, col1, row2, col2);
    const int rows = machine.info.text_rows, cols = machine.info.text_cols;
    int r1 = std::clamp<int>(row1, 1, rows), r2 = std::clamp<int>(row2, 1, rows);
    int c1 = std::clamp<int>(col1, 1, cols), c2 = std::clamp<int>(col2, 1, cols);
    // Each coordinate is clamped first and the pairs are sorted afterwards: on a 25-row screen,
    // rows 30 and 5 give a window from row 5 to row 25.
    machine_set_text_window(std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2));
}

namespace {
[[gnu::noinline]] rccoord log_settextposition(int16_t row, int16_t col, rccoord previous) {
    call_log("_settextposition(%d, %d)", row, col);
    return previous;
}
}  // namespace

rccoord _settextposition(int16_t row, int16_t col) {
    const rccoord previous = machine.text_at;
    const uint32_t r = static_cast<uint32_t>(std::min(std::max<int>(row, 1), machine.win_rows));
    const uint32_t c = static_cast<uint32_t>(std::min(std::max<int>(col, 1), machine.win_cols));
    // Row and column are stored as one 32-bit word, row in the lower half: row 5, column 10 is
    // 0x000A0005. The clamping above keeps the row from spilling into the column's half.
    machine.text_at = __builtin_bit_cast(rccoord, r | c << 16);
    // Logged last and by a tail call, so the common path saves no registers.
    if (call_log_file) return log_settextposition(row, col, previous);
    return previous;
}

namespace {
// Characters past the window's right edge are cut; the position stops one past the edge.
[[gnu::noinline]] void outtext_at_large(const char* text) {
    // Columns count from 1 and the last one is usable: in an 80-column window, column 78 leaves 3
    // cells. Writing them puts the position at 81, where the next call finds no room and returns.
    const int room = machine.win_cols - machine.text_at.col + 1;
    if (room <= 0) return;
    // A text mode draws nothing here, but the length is still measured so that the position
    // advances as it would in graphics.
    const int n = machine_in_graphics()
                      ? text_cells_put_string(machine_text_col() - 1, machine_text_row() - 1,
                                              reinterpret_cast<const unsigned char*>(text), room,
                                              static_cast<uint8_t>(machine.text_color))
                      : text_cells_text_length(text, room);
    machine.text_at = rccoord{machine.text_at.row, static_cast<int16_t>(machine.text_at.col + n)};
}

[[gnu::noinline]] void log_outtext(const char* text) {
    std::fprintf(call_log_file, "%u _outtext(", machine_clock());
    call_log_quoted(call_log_file, text);
    std::fputs(")\n", call_log_file);
    outtext_at_large(text);
}
}  // namespace

// Put after every input line into the status rows: the common case calls nothing, and the
// others are tail calls, so it saves no registers. (In a text mode the quick put declines.)
void _outtext(const char* text) {
    if (call_log_file) return log_outtext(text);
    const rccoord at = machine.text_at;
    // One addition moves both coordinates from the window to the screen; the upper half is then
    // the column and the lower half the row.
    const uint32_t cell = __builtin_bit_cast(uint32_t, at) + machine.win_cell;
    const int n = text_cells_put_string_quickly(static_cast<int>(cell >> 16), static_cast<int>(cell & 0xFFFF),
                                                reinterpret_cast<const unsigned char*>(text),
                                                machine.win_cols - at.col + 1, static_cast<uint8_t>(machine.text_color));
    // A negative count means the quick put declined. The text position has not been touched yet,
    // so the slower path can start over from it.
    if (n < 0) return outtext_at_large(text);
    // The column is the word's upper half: the word is stored whole (see machine.h). The
    // compilers' bit cast, as std::bit_cast is not in every C++ library (the page's lacks it).
    machine.text_at = __builtin_bit_cast(rccoord, __builtin_bit_cast(uint32_t, at) + (static_cast<uint32_t>(n) << 16));
}

int16_t _displaycursor(int16_t on) {
    LOG("_displaycursor(%d)", on);
    int16_t previous = machine.cursor_on;
    // Any nonzero argument is stored as 1, so the value a later call returns as the previous state
    // is 0 or 1, not the number passed in.
    machine.cursor_on = on != 0;
    return previous;
}
