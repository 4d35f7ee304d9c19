// wav_file.cpp: the speaker's square wave or cone (speaker_wave.h, the samples every writer
// renders) as a WAV file with the canonical 44-byte header, written in blocks and the header's
// sizes put in at the end.
#include "outputs/wav_file.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "outputs/sound_file.h"
#include "outputs/wave_blocks.h"
#include "zyp_limits.h"

namespace {

constexpr size_t HEADER = 44;

// The one file being written, -1 when none is open; the caller owns the descriptor, and nothing
// here closes it.
int out_fd = -1;
WaveBlocks blocks;
uint8_t bytes[2 * WaveBlocks::BLOCK];   // a block as the file holds it, on a big-endian machine

// A write may take only part of the bytes, so it repeats from where the last one stopped. A return
// of 0 counts as failure, or the loop could spin forever.
bool write_all(const uint8_t* p, size_t n) {
    while (n > 0) {
        const ssize_t k = write(out_fd, p, n);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        p += k, n -= static_cast<size_t>(k);
    }
    return true;
}

// A write that returns 0 need not set errno, so an errno of 0 is reported as a full disk.
std::string errno_text() { return std::strerror(errno ? errno : ENOSPC); }

// WAV samples are little-endian, so a big-endian machine swaps them into bytes first. That buffer
// suffices because WaveBlocks hands over at most BLOCK frames at a time.
bool write_frames(const int16_t* frames, size_t count, std::string* failure) {
    const uint8_t* out = reinterpret_cast<const uint8_t*>(frames);   // as the file holds them
    if constexpr (std::endian::native != std::endian::little) {
        for (size_t i = 0; i < count; i++) {
            const uint16_t v = static_cast<uint16_t>(frames[i]);
            bytes[2 * i] = static_cast<uint8_t>(v), bytes[2 * i + 1] = static_cast<uint8_t>(v >> 8);
        }
        out = bytes;
    }
    if (write_all(out, 2 * count)) return true;
    *failure = errno_text();
    return false;
}

void generate_to(uint64_t end) { blocks.generate_to(end, write_frames); }

void put16(uint8_t* p, uint32_t v) { p[0] = static_cast<uint8_t>(v), p[1] = static_cast<uint8_t>(v >> 8); }
// Low half first: 0x12345678 is stored as 78 56 34 12.
void put32(uint8_t* p, uint32_t v) { put16(p, v), put16(p + 2, v >> 16); }

// RIFF, fmt (PCM, mono, 16-bit) and data, for frames frames.
void header_of(uint64_t frames, uint8_t* h) {
    // Two bytes a frame: 1000 frames give data 2000 and a RIFF size of 2036, the 44 header bytes
    // less the first 8. The sizes are 32-bit, so the limit given at open must keep data + 36
    // within them.
    const uint32_t data = static_cast<uint32_t>(2 * frames);
    std::memcpy(h, "RIFF", 4);
    put32(h + 4, data + 36);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1);
    put16(h + 22, 1);
    put32(h + 24, AUDIO_RATE);
    put32(h + 28, 2 * AUDIO_RATE);
    put16(h + 32, 2);
    put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, data);
}

void clear_state() {
    out_fd = -1;
    blocks.reset();
}

}  // namespace

void wav_file_reset() { clear_state(); }

bool wav_file_open(int fd, int format, uint64_t limit, bool cone, std::string* error) {
    clear_state();
    blocks.reset(cone, limit, "WAV");
    if (format != SOUND_WAV) {
        if (error) *error = "not a WAV file";
        return false;
    }
    out_fd = fd;
    uint8_t header[HEADER];
    // Sizes of zero hold the header's place, so that the samples start at byte 44.
    header_of(0, header);
    if (!write_all(header, HEADER)) {
        if (error) *error = errno_text();
        clear_state();
        return false;
    }
    return true;
}

bool wav_file_is_open() { return out_fd >= 0; }

void wav_file_speaker(uint32_t ms, double frequency_hz) {
    if (out_fd < 0) return;
    // The time up to ms is rendered at the old tone before the new one is set; the other order
    // would change sound already past. A failed write shows only at the close.
    generate_to(blocks.wave.frame_at(ms));
    blocks.wave.set_tone(frequency_hz);
}

bool wav_file_close(uint32_t end_ms, std::string* error) {
    if (out_fd < 0) {
        if (error) *error = "no sound file open";
        return false;
    }
    generate_to(blocks.wave.frame_at(end_ms));
    // The last block is usually part full and must go out before the sizes are written.
    blocks.flush(write_frames);
    if (!blocks.failed) {
        uint8_t header[HEADER];
        header_of(blocks.wave.frames(), header);
        // Written at offset 0, over the placeholder, which needs a seekable file; after a failure
        // the sizes stay zero.
        if (pwrite(out_fd, header, HEADER, 0) != static_cast<ssize_t>(HEADER))
            blocks.failed = true, blocks.failure = errno_text();
    }
    const bool ok = !blocks.failed;
    // The message is copied before clear_state empties it.
    if (!ok && error) *error = blocks.failure.empty() ? "write error" : blocks.failure;
    clear_state();
    return ok;
}
