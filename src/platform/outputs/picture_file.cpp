// picture_file.cpp: PNG encoding of a screen snapshot: the chunks written here, the image
// data compressed in one call by libdeflate, several times faster than zlib at its fastest.
// A screen blank at the top (most are: the drawing is small, or none) has its leading zero
// bytes written here as one small block of matches, for libdeflate hashes every byte it
// compresses, a blank row as dearly as a drawn one.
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

// Deflate's bits, first bit lowest, into a buffer with room for them.
struct BitWriter {
    uint8_t* at;
    uint64_t bits = 0;
    int count = 0;
    void put(uint32_t value, int n) {
        bits |= static_cast<uint64_t>(value) << count;
        for (count += n; count >= 8; count -= 8) *at++ = static_cast<uint8_t>(bits), bits >>= 8;
    }
    // A Huffman code, which goes first bit highest.
    void code(uint32_t value, int n) {
        uint32_t reversed = 0;
        for (int i = 0; i < n; i++) reversed |= (value >> i & 1u) << (n - 1 - i);
        put(reversed, n);
    }
    uint8_t* flush() {
        if (count > 0) *at++ = static_cast<uint8_t>(bits);
        bits = 0, count = 0;
        return at;
    }
};

// The longest match deflate has, and the zero bytes worth a block of their own.
constexpr size_t MATCH_MOST = 258;
constexpr size_t ZERO_BLOCK_LEAST = 8192;
// The most bytes zero_block writes for n zero bytes.
size_t zero_block_bound(size_t n) { return 32 + (n / MATCH_MOST * 2 + 7) / 8; }

// How many of the first zeros bytes of size the zero block takes: 1 + 258 * k, at least one
// byte left for libdeflate; 0 when they are too few to be worth it.
size_t zero_block_bytes(size_t zeros, size_t size) {
    zeros = std::min(zeros, size - 1);
    return zeros < ZERO_BLOCK_LEAST ? 0 : 1 + (zeros - 1) / MATCH_MOST * MATCH_MOST;
}

// 1 + 258 * k zero bytes as a non-final deflate block with codes of its own (a literal 0, then
// k copies of the 258 bytes before, two bits each), then an empty stored block that ends on a
// byte, as zlib's sync flush does, so that a whole deflate stream may follow. Returns the end
// of its bytes.
uint8_t* zero_block(uint8_t* at, size_t matches) {
    BitWriter w{at};
    w.put(0, 1);    // not the last block
    w.put(2, 2);    // codes of its own
    w.put(29, 5);   // 286 literal and length codes
    w.put(0, 5);    // one distance code
    w.put(14, 4);   // 18 code length codes
    // Their lengths in deflate's order (16 17 18 0 8 7 9 6 10 5 11 4 12 3 13 2 14 1): 18 (a run
    // of zeros) one bit, lengths 1 and 2 two bits each; canonically 18 = 0, 1 = 10, 2 = 11.
    static const uint8_t ORDERED[18] = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2};
    for (uint8_t length : ORDERED) w.put(length, 3);
    // The lengths of the literal/length codes: 0 two bits, 1 to 255 none, 256 (end) two bits,
    // 257 to 284 none, 285 (a length of 258) one bit; then the distance code 0 (distance 1),
    // one bit. So 258 = 0, literal 0 = 10, end = 11, distance 1 = 0.
    w.code(3, 2);                  // length 2
    w.code(0, 1), w.put(127, 7);   // 138 zeros
    w.code(0, 1), w.put(106, 7);   // 117 zeros
    w.code(3, 2);                  // length 2
    w.code(0, 1), w.put(17, 7);    // 28 zeros
    w.code(2, 2);                  // length 1
    w.code(2, 2);                  // length 1
    w.code(2, 2);                  // the literal 0
    for (size_t i = 0; i < matches; i++) w.code(0, 1), w.code(0, 1);   // 258 bytes from 1 back
    w.code(3, 2);                  // end of block
    w.put(0, 3);                   // a stored block, not the last
    at = w.flush();
    const uint8_t empty[4] = {0, 0, 0xFF, 0xFF};
    std::memcpy(at, empty, 4);
    return at + 4;
}

// Compresses size bytes of rows laid out with their filter bytes and writes the file: a
// palette image (colour type 3, with its entries) at the given bits per pixel. The first
// skipped bytes (zero_block_bytes) are 0 and need not be stored; raw + skipped onwards is.
bool write_rows(std::FILE* file, int width, int height, const uint8_t* raw, size_t size, size_t skipped, int depth,
                const uint8_t* palette, size_t palette_size, uint32_t across, uint32_t down, std::string* error) {
    static libdeflate_compressor* compressor = libdeflate_alloc_compressor(1);
    if (!compressor) {
        if (error) *error = "out of memory";
        return false;
    }
    static Buffer out;
    size_t packed_size = 0;
    uint8_t* packed = nullptr;
    if (skipped == 0) {
        const size_t bound = libdeflate_zlib_compress_bound(compressor, size);
        packed = out.at_least(bound);
        packed_size = libdeflate_zlib_compress(compressor, raw, size, packed, bound);
    } else {
        // zlib's header (deflate, 32 KB window, fastest), the zero block, the rest as one
        // deflate stream, the Adler-32 of all: of n zero bytes that is n << 16 | 1.
        const size_t matches = (skipped - 1) / MATCH_MOST, rest = size - skipped;
        const size_t bound = 2 + zero_block_bound(skipped) + libdeflate_deflate_compress_bound(compressor, rest) + 4;
        packed = out.at_least(bound);
        packed[0] = 0x78, packed[1] = 0x01;
        uint8_t* at = zero_block(packed + 2, matches);
        const size_t used = static_cast<size_t>(at - packed);
        const size_t deflated = libdeflate_deflate_compress(compressor, raw + skipped, rest, at, bound - used - 4);
        if (deflated) {
            const uint32_t adler = libdeflate_adler32(static_cast<uint32_t>(skipped % 65521) << 16 | 1, raw + skipped, rest);
            put32(at + deflated, adler);
            packed_size = used + deflated + 4;
        }
    }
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
    // The blank pixels at the top first: their rows need not be laid out.
    size_t i = 0;
    while (i + 16 <= count && bytes16_eq_mask(bytes16_load(pixels + i), bytes16_zero()) == 0xFFFF) i += 16;
    while (i < count && pixels[i] == 0) i++;
    const size_t blank_rows = i / static_cast<size_t>(width);
    if (count - i >= 16) {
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
    const size_t size = (row + 1) * static_cast<size_t>(height);
    const size_t skipped = zero_block_bytes(blank_rows * (row + 1), size);
    uint8_t* raw = raw_rows(row, height);
    const int per_byte = 8 / depth;
    for (int y = static_cast<int>(skipped / (row + 1)); y < height; y++) {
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
    return write_rows(file, width, height, raw, size, skipped, depth, palette, entries * 3, per_unit_across,
                      per_unit_down, error);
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
