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

}  // namespace

bool picture_write_png(std::FILE* file, int width, int height, const uint8_t* rgb, std::string* error) {
    if (width <= 0 || height <= 0 || !rgb) {
        if (error) *error = "empty picture";
        return false;
    }
    // Rows with filter byte 0 (none): screens are flat colour, which LZ77 catches as it is.
    const size_t row = static_cast<size_t>(width) * 3;
    static std::vector<uint8_t> raw, packed;
    raw.resize((row + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; y++) {
        uint8_t* out = &raw[(row + 1) * static_cast<size_t>(y)];
        out[0] = 0;
        std::memcpy(out + 1, rgb + row * static_cast<size_t>(y), row);
    }
    static libdeflate_compressor* compressor = libdeflate_alloc_compressor(1);
    if (!compressor) {
        if (error) *error = "out of memory";
        return false;
    }
    packed.resize(libdeflate_zlib_compress_bound(compressor, raw.size()));
    const size_t packed_size = libdeflate_zlib_compress(compressor, raw.data(), raw.size(), packed.data(), packed.size());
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
