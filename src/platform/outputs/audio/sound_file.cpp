// sound_file.cpp (audio module): renders the PC speaker's square wave into a sound file through
// libsndfile, loaded only when a run writes sound.

#include <sndfile.h>

#include <cstdint>
#include <string>

#include <algorithm>
#include <cmath>

#include "outputs/sound_file.h"
#include "zyp_limits.h"

namespace {

constexpr int16_t kLevel = 8000;
// Above this the speaker's tone is inaudible and a sampled square wave is only aliasing: silence.
constexpr double kHighestTone = 20000.0;
constexpr size_t kBlock = 8192;

SNDFILE* sound = nullptr;
int16_t block[kBlock];
size_t block_used = 0;
uint64_t written = 0;       // frames generated so far
// Position in the wave in units of 2^-32 half-periods, one whole period wide; the step is per frame.
constexpr int kPhaseBits = 32;
constexpr uint64_t kPhaseMask = (uint64_t{2} << kPhaseBits) - 1;
uint64_t phase = 0;
uint64_t tone_step = 0;     // 0 while silent
uint64_t frame_limit = 0;   // what the format's size fields can hold
const char* format_name = "";
bool failed = false;
std::string failure;

uint64_t frame_at(uint32_t ms) { return static_cast<uint64_t>(ms) * AUDIO_RATE / 1000; }

void flush_block() {
    if (block_used == 0) return;
    if (!failed && sf_writef_short(sound, block, static_cast<sf_count_t>(block_used)) !=
                       static_cast<sf_count_t>(block_used)) {
        failed = true;
        failure = sf_strerror(sound);
    }
    block_used = 0;
}

void put_run(int16_t value, uint64_t count) {
    while (count > 0) {
        size_t n = static_cast<size_t>(std::min<uint64_t>(count, kBlock - block_used));
        std::fill_n(block + block_used, n, value);
        block_used += n;
        count -= n;
        if (block_used == kBlock) flush_block();
    }
}

// Generates frames [written, end) at the current tone, carrying the phase on. Phase is fixed
// point so that splitting a stretch at any event yields exactly the same samples.
void generate_to(uint64_t end) {
    if (end <= written || failed) return;
    // Past what its header can say the file would lie about its length: it fails whole.
    if (end > frame_limit) {
        failed = true;
        failure = std::string(format_name) + " cannot hold more than " + std::to_string(frame_limit / AUDIO_RATE) +
                  " seconds of sound";
        return;
    }
    uint64_t count = end - written;
    written = end;
    if (tone_step == 0) {
        put_run(0, count);
        return;
    }
    while (count > 0) {
        // Chunks keep phase + k * step far from 64-bit overflow on endless tones.
        uint64_t chunk = std::min<uint64_t>(count, uint64_t{1} << 24);
        uint64_t k = 0;
        uint64_t half = phase >> kPhaseBits;
        while (k < chunk) {
            // First frame of the next half-period: phase + k * step reaches (half + 1) << kPhaseBits.
            uint64_t next = (((half + 1) << kPhaseBits) - phase + tone_step - 1) / tone_step;
            uint64_t stop = std::min(chunk, next);
            put_run((half & 1) ? -kLevel : kLevel, stop - k);
            k = stop;
            ++half;
        }
        phase = (phase + chunk * tone_step) & kPhaseMask;
        count -= chunk;
    }
}

struct Choice {
    int format;
    const char* name;
};

Choice format_for(int format) {
    switch (format) {
    case SOUND_FLAC: return {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "FLAC"};
    case SOUND_OGG: return {SF_FORMAT_OGG | SF_FORMAT_VORBIS, "Ogg Vorbis"};
    case SOUND_AIFF: return {SF_FORMAT_AIFF | SF_FORMAT_PCM_16, "AIFF"};
    case SOUND_AU: return {SF_FORMAT_AU | SF_FORMAT_PCM_16, "AU"};
    // The canonical 44-byte header every reader knows. libsndfile's RF64, even made small,
    // would be an extensible WAV that older readers refuse, for runs of over 13 hours.
    case SOUND_WAV: return {SF_FORMAT_WAV | SF_FORMAT_PCM_16, "WAV"};
    default: return {0, "this format"};
    }
}

void clear_state() {
    sound = nullptr;
    block_used = 0;
    written = 0;
    phase = 0;
    tone_step = 0;
    failed = false;
    failure.clear();
}

}  // namespace

extern "C" void zyp_module_sound_file_reset() {
    if (sound) sf_close(sound);
    clear_state();
}

// Writes to fd, a fresh seekable file the caller completes once this is closed.
extern "C" bool zyp_module_sound_file_open(int fd, int format, uint64_t limit, std::string* error) {
    zyp_module_sound_file_reset();
    Choice choice = format_for(format);
    SF_INFO info{};
    info.samplerate = AUDIO_RATE;
    info.channels = 1;
    info.format = choice.format;
    // A known extension whose codec this libsndfile lacks is refused: a WAV named .flac misleads.
    if (!sf_format_check(&info)) {
        if (error) *error = std::string("this build cannot write ") + choice.name;
        return false;
    }
    SNDFILE* file = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
    if (!file) {
        if (error) *error = sf_strerror(nullptr);
        return false;
    }
    sound = file;
    frame_limit = limit;
    format_name = choice.name;
    return true;
}

extern "C" bool zyp_module_sound_file_is_open() { return sound != nullptr; }

extern "C" void zyp_module_sound_file_speaker(uint32_t ms, double frequency_hz) {
    if (!sound) return;
    generate_to(frame_at(ms));
    bool audible = frequency_hz > 0 && frequency_hz <= kHighestTone;  // NaN fails both
    uint64_t step =
        audible ? static_cast<uint64_t>(std::llround(std::ldexp(frequency_hz * 2 / AUDIO_RATE, kPhaseBits))) : 0;
    // A fresh tone starts at the top of its wave; a change of pitch carries the phase on.
    if (tone_step == 0) phase = 0;
    tone_step = step;
}

extern "C" bool zyp_module_sound_file_close(uint32_t end_ms, std::string* error) {
    if (!sound) {
        if (error) *error = "no sound file open";
        return false;
    }
    generate_to(frame_at(end_ms));
    flush_block();
    bool ok = !failed;
    std::string message = failure;
    int code = sf_close(sound);
    sound = nullptr;
    if (ok && code != 0) ok = false, message = sf_error_number(code);
    if (!ok && error) *error = message.empty() ? "write error" : message;
    clear_state();
    return ok;
}
