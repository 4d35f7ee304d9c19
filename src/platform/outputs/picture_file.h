// picture_file.h: writes a screen as a PNG, to a stream or whole to an output file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Writes width x height colour indexes, with the colour of each index (0x00RRGGBB), to an
// open file as a palette image of as few bits per pixel as the indexes need, its pixels'
// shape in a pHYs chunk (pixels per unit across and down, aspect only); false with a message
// on any failure (a full disk included). The file is flushed but not closed.
bool picture_write_png_indexed(std::FILE* file, int width, int height, const uint8_t* pixels,
                               const uint32_t* rgb_of, uint32_t per_unit_across, uint32_t per_unit_down,
                               std::string* error);

// The size a screen is written at: the picture file and the screenshot alike.
struct PictureShape {
    int scale = 1;         // times larger in both directions, 1 to 8
    bool aspect = false;   // at 4:3, sharp, as the monitor shows it (then times scale)
};
// Sets the shape of every picture written from now on (the runner, once for the run).
void picture_file_shape(const PictureShape& shape);

struct OutputFile;
struct Snapshot;
// A screen (machine_capture) into an output opened with output_open, in the shape set, not
// yet committed; false with a message, the output abandoned, on failure.
bool picture_file_encode(OutputFile* out, const Snapshot& screen, std::string* error);
// The same, then committed: the target is replaced only by a complete picture. false with a
// message, the target untouched, on failure.
bool picture_file_save(OutputFile* out, const Snapshot& screen, std::string* error);
// The same to a path in one call (the window's screenshot).
bool picture_file_write(const char* path, const Snapshot& screen, std::string* error);
