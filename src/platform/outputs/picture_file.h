// picture_file.h: writes a screen as a PNG, to a stream or whole to an output file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Writes width x height RGB triples to an open file; false with a message on any failure
// (a full disk included). The file is flushed but not closed.
bool picture_write_png(std::FILE* file, int width, int height, const uint8_t* rgb, std::string* error);

// The same picture from colour indexes and the colour of each index (0x00RRGGBB), written
// as a palette image of as few bits per pixel as the indexes need.
bool picture_write_png_indexed(std::FILE* file, int width, int height, const uint8_t* pixels,
                               const uint32_t* rgb_of, std::string* error);

struct OutputFile;
// The indexed picture into an output opened with output_open, then committed: the target is
// replaced only by a complete picture. false with a message, the target untouched, on failure.
bool picture_file_save(OutputFile* out, int width, int height, const uint8_t* pixels, const uint32_t* rgb_of,
                       std::string* error);
// The same to a path in one call (the window's screenshot).
bool picture_file_write(const char* path, int width, int height, const uint8_t* pixels, const uint32_t* rgb_of,
                        std::string* error);
