// font.h: the code page 437 glyphs of the VGA console fonts (8, 14 and 16 rows) and the
// drawing of one character cell into the framebuffer.
#pragma once

#include <cstdint>
#include <string>

// Loads the three fonts (once per process); false with a message when a font is missing.
bool font_load(std::string* error);
// The glyph of a CP437 byte: cell_height bytes (8, 14 or 16), bit 7 the leftmost pixel.
const uint8_t* font_glyph(int cell_height, uint8_t ch);
// Draws one character into the text cell at 0-based cell column col and row row of the mode
// in force: glyph pixels in color, the rest of the cell in index 0. Clipped to the screen only.
void font_draw_cell(int col, int row, uint8_t ch, uint8_t color);
// Puts a character into a cell like font_draw_cell, but draws it only when the pixels are
// next needed: before anything else draws in its row, and by font_flush. The status rows are
// rewritten after every input line; only what they finally show is ever drawn.
void font_put_cell(int col, int row, uint8_t ch, uint8_t color);
// font_put_cell for the characters of text up to its NUL, at most limit of them, from column
// col on; returns how many were put.
int font_put_string(int col, int row, const unsigned char* text, int limit, uint8_t color);
// strnlen(text, limit), reading only aligned 16-byte pieces.
int font_text_length(const char* text, int limit);
// Draws the pending characters of one text row, or of all rows.
void font_flush_row(int row);
void font_flush();

// Forgets which characters the cells show (after the screen was cleared or its mode set);
// until then a cell that already shows a character in a colour is not drawn again.
void font_forget_cells();

// The CP437 byte that stands for a Unicode code point, or -1 (for typed text).
int font_cp437_of(uint32_t code_point);
