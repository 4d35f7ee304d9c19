// text_cells.h: the text grid of a graphics screen. A character put into a cell waits and is
// drawn into the framebuffer only when its pixels are next needed: before anything else draws
// in its row (framebuffer.h), and when the screen is read. The status rows are rewritten after
// every input line; only what they finally show is ever drawn, and a cell already showing a
// character in a colour is not drawn again.
#pragma once

#include <cstdint>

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
// strnlen(text, limit), reading only aligned 16-byte pieces.
int text_cells_text_length(const char* text, int limit);
// Draws the waiting characters of one text row, or of all rows.
void text_cells_flush_row(int row);
void text_cells_flush();
