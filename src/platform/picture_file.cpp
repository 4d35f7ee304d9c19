// picture_file.cpp: PNG encoding of a screen snapshot: the chunks written here, the image
// data compressed in one call by libdeflate, several times faster than zlib at its fastest.
#include "picture_file.h"

#include <libdeflate.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

void put32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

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


// Compresses rows already laid out with their filter bytes and writes the file.
bool write_rows(std::FILE* file, int width, int height, const std::vector<uint8_t>& raw, std::string* error) {
    static libdeflate_compressor* compressor = libdeflate_alloc_compressor(1);
    if (!compressor) {
        if (error) *error = "out of memory";
        return false;
    }
    static std::vector<uint8_t> packed;
    const size_t size = (static_cast<size_t>(width) * 3 + 1) * static_cast<size_t>(height);
    packed.resize(libdeflate_zlib_compress_bound(compressor, size));
    const size_t packed_size = libdeflate_zlib_compress(compressor, raw.data(), size, packed.data(), packed.size());
    if (packed_size == 0) {
        if (error) *error = "cannot compress the picture";
        return false;
    }
    static const uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uint8_t header[13];
    put32(header, static_cast<uint32_t>(width));
    put32(header + 4, static_cast<uint32_t>(height));
    header[8] = 8;    // bits per sample
    header[9] = 2;    // RGB
    header[10] = 0;   // deflate
    header[11] = 0;   // adaptive filtering, each row's filter byte
    header[12] = 0;   // no interlace
    errno = 0;
    bool ok = std::fwrite(SIGNATURE, 1, 8, file) == 8 && write_chunk(file, "IHDR", header, sizeof header) &&
              write_chunk(file, "IDAT", packed.data(), packed_size) && write_chunk(file, "IEND", nullptr, 0);
    // stdio buffers: a full disk shows only once the buffer is pushed out.
    if (!ok || std::fflush(file) != 0 || std::ferror(file)) {
        if (error) *error = errno ? std::strerror(errno) : "write error";
        return false;
    }
    return true;
}

// Rows with filter byte 0 (none): screens are flat colour, which LZ77 catches as it is.
// Four spare bytes let each pixel be stored as one 32-bit word.
std::vector<uint8_t>& raw_rows(int width, int height) {
    static std::vector<uint8_t> raw;
    raw.resize((static_cast<size_t>(width) * 3 + 1) * static_cast<size_t>(height) + 4);
    return raw;
}

}  // namespace

bool picture_write_png(std::FILE* file, int width, int height, const uint8_t* rgb, std::string* error) {
    if (width <= 0 || height <= 0 || !rgb) {
        if (error) *error = "empty picture";
        return false;
    }
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<uint8_t>& raw = raw_rows(width, height);
    for (int y = 0; y < height; y++) {
        uint8_t* out = &raw[(row + 1) * static_cast<size_t>(y)];
        out[0] = 0;
        std::memcpy(out + 1, rgb + row * static_cast<size_t>(y), row);
    }
    return write_rows(file, width, height, raw, error);
}

bool picture_write_png_indexed(std::FILE* file, int width, int height, const uint8_t* pixels,
                               const uint32_t* rgb_of, std::string* error) {
    if (width <= 0 || height <= 0 || !pixels) {
        if (error) *error = "empty picture";
        return false;
    }
    // Each index's colour as the bytes R, G, B in memory order, stored a word at a time; the
    // fourth byte is overwritten by the next pixel (or the next row's filter byte).
    uint32_t word[256];
    for (int i = 0; i < 256; i++) {
        const uint8_t bytes[4] = {static_cast<uint8_t>(rgb_of[i] >> 16), static_cast<uint8_t>(rgb_of[i] >> 8),
                                  static_cast<uint8_t>(rgb_of[i]), 0};
        std::memcpy(&word[i], bytes, 4);
    }
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<uint8_t>& raw = raw_rows(width, height);
    for (int y = 0; y < height; y++) {
        uint8_t* out = &raw[(row + 1) * static_cast<size_t>(y)];
        out[0] = 0;
        const uint8_t* in = pixels + static_cast<size_t>(width) * static_cast<size_t>(y);
        uint8_t* p = out + 1;
        for (int x = 0; x < width; x++, p += 3) std::memcpy(p, &word[in[x]], 4);
    }
    return write_rows(file, width, height, raw, error);
}
