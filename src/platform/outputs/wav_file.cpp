// wav_file.cpp: the speaker's square wave or cone (speaker_wave.h, the samples every writer
// renders) as a WAV file with the canonical 44-byte header, written in blocks and the header's
// sizes put in at the end.
#include "outputs/wav_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "outputs/sound_file.h"
#include "outputs/speaker_wave.h"
#include "zyp_limits.h"

namespace {

constexpr size_t BLOCK = 8192;
constexpr size_t HEADER = 44;

int out_fd = -1;
uint8_t block[2 * BLOCK];
size_t block_used = 0;   // frames
SpeakerWave wave(AUDIO_RATE);
uint64_t frame_limit = 0;
bool failed = false;
std::string failure;

bool write_all(const uint8_t* p, size_t n) {
    while (n > 0) {
        const ssize_t k = write(out_fd, p, n);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        p += k, n -= static_cast<size_t>(k);
    }
    return true;
}

void fail_with_errno() {
    failed = true;
    failure = std::strerror(errno ? errno : ENOSPC);
}

void flush_block() {
    if (block_used && !failed && !write_all(block, 2 * block_used)) fail_with_errno();
    block_used = 0;
}

void put_run(int16_t value, uint64_t count) {
    const uint8_t lo = static_cast<uint8_t>(value), hi = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
    while (count > 0) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(count, BLOCK - block_used));
        for (size_t i = 0; i < n; i++) block[2 * (block_used + i)] = lo, block[2 * (block_used + i) + 1] = hi;
        block_used += n;
        count -= n;
        if (block_used == BLOCK) flush_block();
    }
}

void generate_to(uint64_t end) {
    if (end <= wave.frames() || failed) return;
    if (end > frame_limit) {
        failed = true;
        failure = "WAV cannot hold more than " + std::to_string(frame_limit / AUDIO_RATE) + " seconds of sound";
        return;
    }
    wave.render(end - wave.frames(), put_run);
}

void put16(uint8_t* p, uint32_t v) { p[0] = static_cast<uint8_t>(v), p[1] = static_cast<uint8_t>(v >> 8); }
void put32(uint8_t* p, uint32_t v) { put16(p, v), put16(p + 2, v >> 16); }

// RIFF, fmt (PCM, mono, 16-bit) and data, for frames frames.
void header_of(uint64_t frames, uint8_t* h) {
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
    block_used = 0;
    wave.reset(AUDIO_RATE);
    failed = false;
    failure.clear();
}

}  // namespace

void wav_file_reset() { clear_state(); }

bool wav_file_open(int fd, int format, uint64_t limit, bool cone, std::string* error) {
    clear_state();
    wave.reset(AUDIO_RATE, cone);
    if (format != SOUND_WAV) {
        if (error) *error = "not a WAV file";
        return false;
    }
    out_fd = fd;
    frame_limit = limit;
    uint8_t header[HEADER];
    header_of(0, header);
    if (!write_all(header, HEADER)) {
        if (error) *error = std::strerror(errno ? errno : ENOSPC);
        clear_state();
        return false;
    }
    return true;
}

bool wav_file_is_open() { return out_fd >= 0; }

void wav_file_speaker(uint32_t ms, double frequency_hz) {
    if (out_fd < 0) return;
    generate_to(wave.frame_at(ms));
    wave.set_tone(frequency_hz);
}

bool wav_file_close(uint32_t end_ms, std::string* error) {
    if (out_fd < 0) {
        if (error) *error = "no sound file open";
        return false;
    }
    generate_to(wave.frame_at(end_ms));
    flush_block();
    if (!failed) {
        uint8_t header[HEADER];
        header_of(wave.frames(), header);
        if (pwrite(out_fd, header, HEADER, 0) != static_cast<ssize_t>(HEADER)) fail_with_errno();
    }
    const bool ok = !failed;
    if (!ok && error) *error = failure.empty() ? "write error" : failure;
    clear_state();
    return ok;
}
