// glyphs.h: the code page 437 glyphs of the VGA console fonts (8, 14 and 16 rows), and the
// masks text cells are drawn with.
#pragma once

#include <cstdint>
#include <string>

#include "zyp_limits.h"

// Loads the glyphs (once per process); false with a message when a font is missing.
bool glyphs_load(std::string* error);
// The glyph of a CP437 byte: cell_height bytes (8, 14 or 16), bit 7 the leftmost pixel.
const uint8_t* glyphs_bitmap(int cell_height, uint8_t ch);

// The glyphs of one cell height as drawing masks.
struct GlyphMasks {
    uint64_t row[256][MAX_CELL_HEIGHT];    // byte i 0xFF where pixel i of the row is set
    uint8_t ninth[256][MAX_CELL_HEIGHT];   // the 9th column of the 9-pixel cells, 0 or 0xFF
};
// The masks of cell_height rows (8, 14 or 16), loaded first; null for other heights.
const GlyphMasks* glyphs_masks(int cell_height);

