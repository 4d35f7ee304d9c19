// sound_file_loader.cpp: the sound file's name and output, and its writer: WAV the program's
// own (wav_file.h), the other formats libsndfile's, loaded with its codecs only when a run
// writes one of them.
#include <cctype>
#include <cstring>
#include <string>

#include "outputs/module.h"
#include "outputs/output_file.h"
#include "outputs/sound_file.h"
#include "outputs/sound_file_module.h"
#include "outputs/wav_file.h"

namespace {

struct Writer {
    decltype(&zyp_module_sound_file_open) open = nullptr;
    decltype(&zyp_module_sound_file_is_open) is_open = nullptr;
    decltype(&zyp_module_sound_file_speaker) speaker = nullptr;
    decltype(&zyp_module_sound_file_close) close = nullptr;
    decltype(&zyp_module_sound_file_reset) reset = nullptr;
};
const Writer WAV_WRITER{wav_file_open, wav_file_is_open, wav_file_speaker, wav_file_close, wav_file_reset};
void* module = nullptr;
Writer module_writer;
const Writer* writer = nullptr;   // the last file's

OutputFile output;
SoundFormat format = SOUND_NONE;

// The writer of the format prepared.
bool load(std::string* error) {
    if (format == SOUND_WAV) {
        writer = &WAV_WRITER;
        return true;
    }
    if (!module)
        module = module_load_symbols("zyp_audio",
                                     {{"zyp_module_sound_file_open", &module_writer.open},
                                      {"zyp_module_sound_file_is_open", &module_writer.is_open},
                                      {"zyp_module_sound_file_speaker", &module_writer.speaker},
                                      {"zyp_module_sound_file_close", &module_writer.close},
                                      {"zyp_module_sound_file_reset", &module_writer.reset}},
                                     error);
    if (module) writer = &module_writer;
    return module != nullptr;
}

}  // namespace

const char* const SOUND_FILE_EXTENSIONS = ".wav, .flac, .ogg, .aiff, .aif or .au";

SoundFormat sound_file_format(const char* path) {
    if (std::strcmp(path, "-") == 0) return SOUND_WAV;   // standard output
    if (output_has_extension(path, ".wav")) return SOUND_WAV;
    if (output_has_extension(path, ".flac")) return SOUND_FLAC;
    if (output_has_extension(path, ".ogg")) return SOUND_OGG;
    if (output_has_extension(path, ".aiff") || output_has_extension(path, ".aif")) return SOUND_AIFF;
    if (output_has_extension(path, ".au")) return SOUND_AU;
    return SOUND_NONE;
}

uint64_t sound_file_frame_limit(SoundFormat f) {
    // 32-bit sizes of the whole file and of the data, 2 bytes a frame; the headers of 24 to
    // 54 bytes are granted a whole KiB.
    constexpr uint64_t kThirtyTwoBit = (uint64_t{0xFFFFFFFF} - 1024) / 2;
    switch (f) {
    case SOUND_WAV:
    case SOUND_AIFF:
    case SOUND_AU: return kThirtyTwoBit;
    case SOUND_FLAC: return (uint64_t{1} << 36) - 1;   // STREAMINFO's 36-bit sample count
    case SOUND_OGG: return UINT64_MAX;
    default: return 0;
    }
}

bool sound_file_create(const char* path, std::string* error) {
    sound_file_reset();
    format = sound_file_format(path);
    if (format == SOUND_NONE) {
        *error = std::string(path) + ": the name must end in " + SOUND_FILE_EXTENSIONS;
        return false;
    }
    if (!output_open(&output, path, error)) {
        *error = std::string(path) + ": " + *error;
        return false;
    }
    return true;
}

bool sound_file_start(std::string* error, uint64_t frame_limit, bool cone) {
    if (output.fd < 0) {
        *error = "no sound file prepared";
        return false;
    }
    if (load(error) && writer->open(output.fd, format, frame_limit ? frame_limit : sound_file_frame_limit(format), cone, error))
        return true;
    output_abandon(&output);
    return false;
}

bool sound_file_is_open() { return writer && writer->is_open(); }

void sound_file_speaker(uint32_t ms, double frequency_hz) {
    if (writer) writer->speaker(ms, frequency_hz);
}

bool sound_file_finish(uint32_t end_ms, std::string* error) {
    if (!sound_file_is_open()) {
        *error = "no sound file open";
        output_abandon(&output);
        return false;
    }
    if (!writer->close(end_ms, error)) {
        output_abandon(&output);
        return false;
    }
    return true;
}

bool sound_file_commit(std::string* error) { return output_commit(&output, error); }

void sound_file_reset() {
    if (writer) writer->reset();
    output_abandon(&output);
}
