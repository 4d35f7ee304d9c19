// sound_file.cpp (audio module): renders the PC speaker's wave (speaker_wave.h) into a FLAC,
// Ogg Vorbis, AIFF or AU file through libsndfile, loaded only when a run writes one.

#include <sndfile.h>

#include <cstdint>
#include <string>

#include <algorithm>
#include <cmath>

#include "outputs/sound_file.h"
#include "outputs/wave_blocks.h"
#include "zyp_limits.h"
#include "outputs/sound_file_module.h"

namespace {

SNDFILE* sound = nullptr;
WaveBlocks blocks;

bool write_frames(const int16_t* frames, size_t count, std::string* failure) {
    if (sf_writef_short(sound, frames, static_cast<sf_count_t>(count)) == static_cast<sf_count_t>(count)) return true;
    *failure = sf_strerror(sound);
    return false;
}

// Generates frames up to end at the current tone.
void generate_to(uint64_t end) { blocks.generate_to(end, write_frames); }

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
    blocks.reset();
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
    blocks.reset(cone, limit, choice.name);
    return true;
}

extern "C" bool zyp_module_sound_file_is_open() { return sound != nullptr; }

extern "C" void zyp_module_sound_file_speaker(uint32_t ms, double frequency_hz) {
    if (!sound) return;
    generate_to(blocks.wave.frame_at(ms));
    blocks.wave.set_tone(frequency_hz);
}

extern "C" bool zyp_module_sound_file_close(uint32_t end_ms, std::string* error) {
    if (!sound) {
        if (error) *error = "no sound file open";
        return false;
    }
    generate_to(blocks.wave.frame_at(end_ms));
    blocks.flush(write_frames);
    bool ok = !blocks.failed;
    std::string message = blocks.failure;
    int code = sf_close(sound);
    sound = nullptr;
    if (ok && code != 0) ok = false, message = sf_error_number(code);
    if (!ok && error) *error = message.empty() ? "write error" : message;
    clear_state();
    return ok;
}
