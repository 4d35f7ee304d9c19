// picture_file.cpp: PNG encoding of a screen snapshot: the chunks written here, the image
// data compressed in one call by libdeflate, several times faster than zlib at its fastest.
#include "outputs/picture_file.h"

#include <libdeflate.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "byte_pieces.h"
#include "machine/machine.h"
#include "machine/monitor_view.h"
#include "outputs/output_file.h"

namespace {

void put32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

// Storage kept from picture to picture and left uninitialised: only the bytes written are
// ever touched, so a small compressed picture does not fault in pages for its worst case.
struct Buffer {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
    uint8_t* at_least(size_t n) {
        if (n > size) bytes.reset(new uint8_t[n]), size = n;
        return bytes.get();
    }
};

// One chunk: length, type, data, CRC of type and data.
bool write_chunk(std::FILE* file, const char* type, const uint8_t* data, size_t size) {
    uint8_t head[8];
    put32(head, static_cast<uint32_t>(size));
    std::memcpy(head + 4, type, 4);
    uint32_t crc = libdeflate_crc32(0, head + 4, 4);
    if (size) crc = libdeflate_crc32(crc, data, size);
    uint8_t tail[4];
    put32(tail, crc);
    return std::fwrite(head, 1, 8, file) == 8 && (size == 0 || std::fwrite(data, 1, size, file) == size) &&
           std::fwrite(tail, 1, 4, file) == 4;
}

// Compresses size bytes of rows already laid out with their filter bytes and writes the file:
// a palette image (colour type 3, with its entries) at the given bits per pixel.
bool write_rows(std::FILE* file, int width, int height, const uint8_t* raw, size_t size, int depth,
                const uint8_t* palette, size_t palette_size, uint32_t across, uint32_t down, std::string* error) {
    static libdeflate_compressor* compressor = libdeflate_alloc_compressor(1);
    if (!compressor) {
        if (error) *error = "out of memory";
        return false;
    }
    static Buffer out;
    const size_t bound = libdeflate_zlib_compress_bound(compressor, size);
    uint8_t* packed = out.at_least(bound);
    const size_t packed_size = libdeflate_zlib_compress(compressor, raw, size, packed, bound);
    if (packed_size == 0) {
        if (error) *error = "cannot compress the picture";
        return false;
    }
    static const uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uint8_t header[13];
    put32(header, static_cast<uint32_t>(width));
    put32(header + 4, static_cast<uint32_t>(height));
    header[8] = static_cast<uint8_t>(depth);         // bits per sample
    header[9] = 3;                                   // palette
    header[10] = 0;   // deflate
    header[11] = 0;   // adaptive filtering, each row's filter byte
    header[12] = 0;   // no interlace
    uint8_t physical[9];
    put32(physical, across);
    put32(physical + 4, down);
    physical[8] = 0;   // unit unknown: the aspect alone
    errno = 0;
    bool ok = std::fwrite(SIGNATURE, 1, 8, file) == 8 && write_chunk(file, "IHDR", header, sizeof header) &&
              write_chunk(file, "PLTE", palette, palette_size) &&
              write_chunk(file, "pHYs", physical, sizeof physical) &&
              write_chunk(file, "IDAT", packed, packed_size) && write_chunk(file, "IEND", nullptr, 0);
    // stdio buffers: a full disk shows only once the buffer is pushed out.
    if (!ok || std::fflush(file) != 0 || std::ferror(file)) {
        if (error) *error = errno ? std::strerror(errno) : "write error";
        return false;
    }
    return true;
}

// Rows of row_bytes with filter byte 0 (none): screens are flat colour, which LZ77 catches as
// it is.
uint8_t* raw_rows(size_t row_bytes, int height) {
    static Buffer raw;
    return raw.at_least((row_bytes + 1) * static_cast<size_t>(height));
}

PictureShape picture_shape;

}  // namespace

bool picture_write_png_indexed(std::FILE* file, int width, int height, const uint8_t* pixels,
                               const uint32_t* rgb_of, uint32_t per_unit_across, uint32_t per_unit_down,
                               std::string* error) {
    if (width <= 0 || height <= 0 || !pixels) {
        if (error) *error = "empty picture";
        return false;
    }
    // The screen is written as it is held, indexes and palette, at the fewest bits per pixel
    // that hold the largest index used: a third of the bytes of RGB or less to compress.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    uint8_t largest = 0;
    size_t i = 0;
    if (count >= 16) {
        bytes16 most = bytes16_zero();
        for (; i + 16 <= count; i += 16) most = bytes16_max(most, bytes16_load(pixels + i));
        uint8_t each[16];
        bytes16_store(each, most);
        for (uint8_t b : each) largest = std::max(largest, b);
    }
    for (; i < count; i++) largest = std::max(largest, pixels[i]);
    const int depth = largest < 2 ? 1 : largest < 4 ? 2 : largest < 16 ? 4 : 8;
    uint8_t palette[256 * 3];
    const size_t entries = static_cast<size_t>(largest) + 1;
    for (size_t i = 0; i < entries; i++) {
        palette[3 * i] = static_cast<uint8_t>(rgb_of[i] >> 16);
        palette[3 * i + 1] = static_cast<uint8_t>(rgb_of[i] >> 8);
        palette[3 * i + 2] = static_cast<uint8_t>(rgb_of[i]);
    }
    const size_t row = (static_cast<size_t>(width) * static_cast<size_t>(depth) + 7) / 8;
    uint8_t* raw = raw_rows(row, height);
    const int per_byte = 8 / depth;
    for (int y = 0; y < height; y++) {
        uint8_t* out = raw + (row + 1) * static_cast<size_t>(y);
        out[0] = 0;
        const uint8_t* in = pixels + static_cast<size_t>(width) * static_cast<size_t>(y);
        if (depth == 8) {
            std::memcpy(out + 1, in, row);
            continue;
        }
        // Leftmost pixel in the high bits; the last byte of a row padded with zero bits.
        const size_t whole = static_cast<size_t>(width) / static_cast<size_t>(per_byte);
        if (depth == 4) {
            size_t b = 0;
            for (; b + 8 <= whole; b += 8) {
                const uint64_t packed = bytes16_pack_nibbles(bytes16_load(in + 2 * b));
                std::memcpy(out + 1 + b, &packed, 8);
            }
            for (; b < whole; b++) out[1 + b] = static_cast<uint8_t>(in[2 * b] << 4 | in[2 * b + 1]);
        } else {
            for (size_t b = 0; b < whole; b++) {
                unsigned v = 0;
                for (int k = 0; k < per_byte; k++) v = (v << depth) | in[b * static_cast<size_t>(per_byte) + static_cast<size_t>(k)];
                out[1 + b] = static_cast<uint8_t>(v);
            }
        }
        if (whole < row) {
            unsigned v = 0;
            for (int k = 0; k < per_byte; k++) {
                const size_t x = whole * static_cast<size_t>(per_byte) + static_cast<size_t>(k);
                v = (v << depth) | (x < static_cast<size_t>(width) ? in[x] : 0u);
            }
            out[1 + whole] = static_cast<uint8_t>(v);
        }
    }
    return write_rows(file, width, height, raw, (row + 1) * static_cast<size_t>(height), depth, palette,
                      entries * 3, per_unit_across, per_unit_down, error);
}

void picture_file_shape(const PictureShape& shape) {
    picture_shape = shape;
    picture_shape.scale = std::clamp(shape.scale, 1, 8);
}

bool picture_file_encode(OutputFile* out, const Snapshot& screen, std::string* error) {
    std::FILE* f = output_stream(out);
    if (!f) {
        if (error) *error = std::strerror(errno);
        output_abandon(out);
        return false;
    }
    // At the mode's size the pixels keep the monitor's shape; at 4:3 they are square.
    int width = screen.width, height = screen.height;
    const uint8_t* pixels = machine_snapshot_pixels();
    uint32_t across = 1, down = 1;
    if (picture_shape.aspect)
        monitor_aspect_size(screen.width, screen.height, &width, &height);
    else
        monitor_pixel_aspect(screen.width, screen.height, &across, &down);
    width *= picture_shape.scale;
    height *= picture_shape.scale;
    if (width != screen.width || height != screen.height) {
        static Buffer scaled;
        uint8_t* out = scaled.at_least(static_cast<size_t>(width) * static_cast<size_t>(height));
        monitor_scale(pixels, screen.width, screen.height, out, width, height);
        pixels = out;
    }
    if (!picture_write_png_indexed(f, width, height, pixels, screen.rgb_of, across, down, error)) {
        output_abandon(out);
        return false;
    }
    return true;
}

bool picture_file_save(OutputFile* out, const Snapshot& screen, std::string* error) {
    return picture_file_encode(out, screen, error) && output_commit(out, error);
}

bool picture_file_write(const char* path, const Snapshot& screen, std::string* error) {
    static OutputFile out;
    return output_open(&out, path, error) && picture_file_save(&out, screen, error);
}
