// terminal_pictures.h: a screen of colour indexes as a terminal shows pictures: sixel, kitty
// graphics, iTerm2 inline images, or Unicode symbols in colour (by libchafa).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ChafaTermInfo;

// Appends a sixel image of w x h indexes: a colour register for each index used, from rgb_of
// (0x00RRGGBB, as exact as the format's percentages allow), and every pixel painted.
void sixel_append(std::string* out, const uint8_t* pixels, int w, int h, const uint32_t* rgb_of);

// The w x h indexes as a palette PNG of square pixels; false when it cannot be made.
bool png_of(const uint8_t* pixels, int w, int h, const uint32_t* rgb_of, std::string* png);
// Appends a PNG as kitty graphics: image 1, shown at the cursor, which stays; it replaces the
// image 1 shown before.
void kitty_append(std::string* out, const std::string& png);
// Deletes every image kitty graphics showed.
void kitty_clear(std::string* out);
// Appends a PNG as an iTerm2 inline image of w x h pixels at the cursor, which stays.
void iterm_append(std::string* out, const std::string& png, int w, int h);

// A picture of Unicode block and sextant symbols, cols x rows cells, in the colours the
// terminal described by info takes (direct colour, 256 or 16).
struct SymbolPicture {
    SymbolPicture(ChafaTermInfo* info, int cols, int rows);
    ~SymbolPicture();
    SymbolPicture(const SymbolPicture&) = delete;
    SymbolPicture& operator=(const SymbolPicture&) = delete;
    // The rows of w x h pixels (0x00RRGGBB), each a run of colour sequences and symbols that
    // ends with the colours reset.
    void draw(const uint32_t* rgb, int w, int h, std::vector<std::string>* rows_out);
    int cols, rows;

private:
    void* config = nullptr;
    void* canvas = nullptr;
    ChafaTermInfo* info = nullptr;
    std::vector<uint32_t> rgba;
};
