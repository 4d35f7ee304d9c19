// sound_file.cpp (audio module): renders the PC speaker's wave (speaker_wave.h) into a FLAC,
// Ogg Vorbis, AIFF or AU file through libsndfile, loaded only when a run writes one.

#include <sndfile.h>

#include <cstdint>
#include <string>

#include <algorithm>
#include <cmath>

#include "outputs/sound_file.h"
#include "outputs/speaker_wave.h"
#include "zyp_limits.h"
#include "outputs/sound_file_module.h"

namespace {

constexpr size_t kBlock = 8192;

SNDFILE* sound = nullptr;
int16_t block[kBlock];
size_t block_used = 0;
SpeakerWave wave(AUDIO_RATE);
uint64_t frame_limit = 0;   // what the format's size fields can hold
const char* format_name = "";
bool failed = false;
std::string failure;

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

// Generates frames up to end at the current tone.
void generate_to(uint64_t end) {
    if (end <= wave.frames() || failed) return;
    // Past what its header can say the file would lie about its length: it fails whole.
    if (end > frame_limit) {
        failed = true;
        failure = std::string(format_name) + " cannot hold more than " + std::to_string(frame_limit / AUDIO_RATE) +
                  " seconds of sound";
        return;
    }
    wave.render(end - wave.frames(), put_run);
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
    // WAV is the program's own (wav_file.h).
    default: return {0, "this format"};
    }
}

void clear_state() {
    sound = nullptr;
    block_used = 0;
    wave.reset(AUDIO_RATE);
    failed = false;
    failure.clear();
}

}  // namespace

extern "C" void zyp_module_sound_file_reset() {
    if (sound) sf_close(sound);
    clear_state();
}

// Writes to fd, a fresh seekable file the caller completes once this is closed; cone: the
// small speaker's sound.
extern "C" bool zyp_module_sound_file_open(int fd, int format, uint64_t limit, bool cone, std::string* error) {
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
    wave.reset(AUDIO_RATE, cone);
    frame_limit = limit;
    format_name = choice.name;
    return true;
}

extern "C" bool zyp_module_sound_file_is_open() { return sound != nullptr; }

extern "C" void zyp_module_sound_file_speaker(uint32_t ms, double frequency_hz) {
    if (!sound) return;
    generate_to(wave.frame_at(ms));
    wave.set_tone(frequency_hz);
}

extern "C" bool zyp_module_sound_file_close(uint32_t end_ms, std::string* error) {
    if (!sound) {
        if (error) *error = "no sound file open";
        return false;
    }
    generate_to(wave.frame_at(end_ms));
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
