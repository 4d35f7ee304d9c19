// text_cells.h: the text grid of a graphics screen. A character put into a cell waits and is
// drawn into the framebuffer only when its pixels are next needed: before anything else draws
// in its row (framebuffer.h), and when the screen is read. The status rows are rewritten after
// every input line; only what they finally show is ever drawn, and a cell already showing a
// character in a colour is not drawn again.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "byte_pieces.h"
#include "machine/machine.h"
#include "zyp_limits.h"

// The text rows under the screen rows, read inline by the framebuffer's writes.
struct TextRows {
    uint8_t of_y[MAX_SCREEN_HEIGHT];          // text row of each screen row; MAX_TEXT_ROWS below the grid
    uint32_t generation[MAX_TEXT_ROWS + 1];   // bumped whenever drawing changes a row's pixels
    uint8_t pending[MAX_TEXT_ROWS + 1];       // the row has characters waiting
    bool any_pending;
};
extern TextRows text_rows;

// The rows of a mode's cells of cell_height pixels (after it was set and its screen cleared).
void text_cells_lay_out(int cell_height);
// Forgets which characters the cells show and drops the waiting ones (after the screen was
// cleared or its mode set).
void text_cells_forget();

// Draws one character into the text cell at 0-based cell column col and row row of the mode
// in force: glyph pixels in color, the rest of the cell in index 0. Clipped to the screen only.
void text_cells_draw(int col, int row, uint8_t ch, uint8_t color);
// Puts a character into a cell like text_cells_draw, to be drawn when needed.
void text_cells_put(int col, int row, uint8_t ch, uint8_t color);
// text_cells_put for the characters of text up to its NUL, at most limit of them, from column
// col on; returns how many were put.
int text_cells_put_string(int col, int row, const unsigned char* text, int limit, uint8_t color);
// The same for the two cases the status rows put after every input line, inline (below), or -1
// for text_cells_put_string to take.
inline int text_cells_put_string_quickly(int col, int row, const unsigned char* text, int limit, uint8_t color);
// strnlen(text, limit), reading only aligned 16-byte pieces.
int text_cells_text_length(const char* text, int limit);
// Draws the waiting characters of one text row, or of all rows.
void text_cells_flush_row(int row);
void text_cells_flush();

// The characters waiting in a row, as the inline part of text_cells_put_string reads them.
struct TextRowCells {
    uint8_t lo, hi;            // columns lo <= col < hi hold their characters in wanted; the rest are blanks
    uint8_t wait_lo, wait_hi;  // the cells waiting to be drawn: wait_lo <= col < wait_hi
    uint16_t wait_color;       // the colour they all wait in; TEXT_COLORS_MIXED when none waits or they differ
    bool mixed;                // their colours are per cell (wanted_color in text_cells.cpp)
};
inline constexpr uint16_t TEXT_COLORS_MIXED = 0x100;
// A row of characters is padded past its last column so that a 16-byte piece stored or read
// at any column, or just past the last, stays inside it; a power of two, for the indexing.
inline constexpr int TEXT_WANTED_STRIDE = std::bit_ceil(static_cast<unsigned>(MAX_TEXT_COLUMNS + 1 + 16));
struct TextCells {
    TextRowCells row[MAX_TEXT_ROWS];
    alignas(16) uint8_t wanted[MAX_TEXT_ROWS][TEXT_WANTED_STRIDE];   // the characters wanted, by row
};
extern TextCells text_cells;

// When text points into BLANK_TEXT (the status rows' blanks, known by their address), how many
// of its blanks a put of at most limit characters takes; -1 when it points elsewhere.
inline int text_cells_known_blanks(const unsigned char* text, int limit) {
    const std::size_t offset = static_cast<std::size_t>(reinterpret_cast<uintptr_t>(text) -
                                                        reinterpret_cast<uintptr_t>(BLANK_TEXT));
    return offset < sizeof BLANK_TEXT - 1 ? std::min(static_cast<int>(sizeof BLANK_TEXT - 1 - offset), limit) : -1;
}

// What the status rows put after every input line, with as little as can be: the blanks that
// clear a row (BLANK_TEXT, known by its address) over all its written columns, and a text shorter
// than 16 bytes into a row with none written, into cells already waiting in its colour. The
// caller has 0 <= col. A row waits in no colour in a text mode (text_cells_forget). What is
// stored stays inside the waiting cells, and so inside the row, whatever the limit.
[[gnu::no_sanitize_address]] inline int text_cells_put_string_quickly(int col, int row, const unsigned char* text,
                                                                      int limit, uint8_t color) {
    if (static_cast<unsigned>(row) >= MAX_TEXT_ROWS) return -1;
    TextRowCells& r = text_cells.row[row];
    if (r.wait_color != color || col < r.wait_lo) return -1;
    if (const int n = text_cells_known_blanks(text, limit); n >= 0) {
        if (n == 0 || col > r.lo || col + n < r.hi || col + n > r.wait_hi) return -1;
        r.lo = r.hi = 0;
        machine.screen_serial++;
        return n;
    }
    // A piece read past the text stays in its page (and the compiler is not to judge it by the
    // size of the text it sees: the asm hides where the pointer came from).
    if ((reinterpret_cast<uintptr_t>(text) & 4095) > 4096 - 16) return -1;
    const unsigned char* piece = text;
    asm("" : "+r"(piece));
    const bytes16 v = bytes16_load(piece);
    const int n = count_trailing_zeros(bytes16_eq_mask(v, bytes16_zero()) | 0x10000);
    if (static_cast<unsigned>(n - 1) >= 15 || n >= limit || r.lo < r.hi || col + n > r.wait_hi) return -1;
    // The 16 bytes land inside the row's padding; those past the text are not written.
    bytes16_store(&text_cells.wanted[row][col], v);
    r.lo = static_cast<uint8_t>(col);
    r.hi = static_cast<uint8_t>(col + n);
    machine.screen_serial++;
    return n;
}
