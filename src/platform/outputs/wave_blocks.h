// wave_blocks.h: the speaker's wave as a sound file's writer takes it: rendered at each change
// of tone into blocks of 16-bit frames, each full block handed to the writer, and failed whole
// past the frames the format's size fields can hold. Header-only, for the program's WAV writer
// and the audio module alike.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "outputs/speaker_wave.h"
#include "zyp_limits.h"

struct WaveBlocks {
    static constexpr size_t BLOCK = 8192;   // frames

    SpeakerWave wave{AUDIO_RATE};
    int16_t block[BLOCK];
    size_t used = 0;            // frames in block
    uint64_t frame_limit = 0;   // what the format's size fields can hold
    const char* format_name = "";
    bool failed = false;
    std::string failure;

    // A fresh file: cone, the small speaker's sound; limit and name, the format's.
    void reset(bool cone = false, uint64_t limit = 0, const char* name = "") {
        wave.reset(AUDIO_RATE, cone);
        used = 0;
        frame_limit = limit;
        format_name = name;
        failed = false;
        failure.clear();
    }

    // Hands the frames in the block to write(frames, count, &failure), false when it failed.
    // Nothing is written once a write failed.
    template <class Write>
    void flush(Write&& write) {
        if (used && !failed && !write(static_cast<const int16_t*>(block), used, &failure)) failed = true;
        used = 0;
    }

    // Renders the frames up to end at the tone in force; past the format's limit the file
    // would lie about its length, so it fails whole.
    template <class Write>
    void generate_to(uint64_t end, Write&& write) {
        if (end <= wave.frames() || failed) return;
        if (end > frame_limit) {
            failed = true;
            failure = std::string(format_name) + " cannot hold more than " + std::to_string(frame_limit / AUDIO_RATE) +
                      " seconds of sound";
            return;
        }
        wave.render(end - wave.frames(), [&](int16_t value, uint64_t count) {
            while (count > 0) {
                const size_t n = static_cast<size_t>(std::min<uint64_t>(count, BLOCK - used));
                std::fill_n(block + used, n, value);
                used += n;
                count -= n;
                if (used == BLOCK) flush(write);
            }
        });
    }
};
