// speaker_wave.h: the PC speaker's sound as samples: an ideal square wave at the speaker's
// frequency while it sounds, silence otherwise. Header-only, so that every module that plays
// or records the speaker (sound file, video) renders the very same samples.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

class SpeakerWave {
public:
    static constexpr int16_t LEVEL = 8000;
    // Above this the tone is inaudible and a sampled square wave is only aliasing: silence.
    static constexpr double HIGHEST_TONE = 20000.0;

    explicit SpeakerWave(int rate = 44100) : rate_(rate) {}
    void reset(int rate) { *this = SpeakerWave(rate); }
    int rate() const { return rate_; }
    uint64_t frames() const { return written_; }
    // The sample index at which clock time ms falls.
    uint64_t frame_at(uint32_t ms) const { return static_cast<uint64_t>(ms) * static_cast<uint64_t>(rate_) / 1000; }

    // From the next sample on the speaker sounds at hz (0 or out of range: silent). A fresh
    // tone starts at the top of its wave; a change of pitch carries the phase on.
    void set_tone(double hz) {
        const bool audible = hz > 0 && hz <= HIGHEST_TONE;   // NaN fails both
        const uint64_t step = audible ? static_cast<uint64_t>(std::llround(std::ldexp(hz * 2 / rate_, PHASE_BITS))) : 0;
        if (step_ == 0) phase_ = 0;
        step_ = step;
    }
    bool sounding() const { return step_ != 0; }

    // Renders the next count samples through put(value, run_length), in runs of one value.
    // The phase is fixed point, so splitting a stretch anywhere yields the same samples.
    template <class Put>
    void render(uint64_t count, Put&& put) {
        written_ += count;
        if (step_ == 0) {
            if (count) put(int16_t{0}, count);
            return;
        }
        while (count > 0) {
            // Chunks keep phase + k * step far from 64-bit overflow on endless tones.
            const uint64_t chunk = std::min<uint64_t>(count, uint64_t{1} << 24);
            uint64_t k = 0;
            uint64_t half = phase_ >> PHASE_BITS;
            while (k < chunk) {
                // First sample of the next half-period: phase + k * step reaches (half + 1) << PHASE_BITS.
                const uint64_t next = (((half + 1) << PHASE_BITS) - phase_ + step_ - 1) / step_;
                const uint64_t stop = std::min(chunk, next);
                put((half & 1) ? static_cast<int16_t>(-LEVEL) : LEVEL, stop - k);
                k = stop;
                ++half;
            }
            phase_ = (phase_ + chunk * step_) & PHASE_MASK;
            count -= chunk;
        }
    }
    // The same into a buffer of count samples.
    void render_into(int16_t* out, size_t count) {
        render(count, [&out](int16_t v, uint64_t n) { out = std::fill_n(out, static_cast<size_t>(n), v); });
    }

private:
    // Position in the wave in units of 2^-32 half-periods, one whole period wide.
    static constexpr int PHASE_BITS = 32;
    static constexpr uint64_t PHASE_MASK = (uint64_t{2} << PHASE_BITS) - 1;
    int rate_;
    uint64_t written_ = 0;
    uint64_t phase_ = 0;
    uint64_t step_ = 0;   // per sample; 0 while silent
};
