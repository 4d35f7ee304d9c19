// speaker_wave.h: the PC speaker's sound as samples: an ideal square wave at the speaker's
// frequency while it sounds, silence otherwise, or that wave as the PC's small cone plays it.
// Header-only, so that every module that plays or records the speaker (sound device, sound
// file, video) renders the very same samples.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

// The response of the PC's 2.25-inch speaker: a 2nd-order high-pass at the cone's free-air
// resonance, lightly damped in its open case (Q 1: a 1.2 dB rise around 420 Hz, 12 dB an
// octave below), then a 2nd-order Butterworth low-pass where the cone's mass and the voice
// coil give out. Two biquads (bilinear transform, corners prewarped) at any rate, unity gain
// in the pass band.
class SpeakerCone {
public:
    static constexpr double LOW_HZ = 300.0, LOW_Q = 1.0;
    static constexpr double HIGH_HZ = 5000.0, HIGH_Q = 0.70710678118654752;
    // Bounds the peak: |output| <= GAIN_BOUND * the largest |input|, the sum of the impulse
    // response's magnitudes being 2.53 at 44100 and 48000 Hz, 2.64 at 22050.
    static constexpr double GAIN_BOUND = 2.7;

    explicit SpeakerCone(int rate = 44100) {
        // A rate too low for the high corner keeps it under the Nyquist frequency.
        design(&low_, false, LOW_HZ, LOW_Q, rate);
        design(&high_, true, std::min(HIGH_HZ, 0.45 * rate), HIGH_Q, rate);
    }
    double step(double x) { return high_.step(low_.step(x)); }
    // Whether silence in gives silence out from now on: the ringing is far below half a step
    // of the samples, so it is put to rest.
    bool at_rest() {
        if (std::fabs(low_.s1) + std::fabs(low_.s2) + std::fabs(high_.s1) + std::fabs(high_.s2) > 1e-6) return false;
        low_.s1 = low_.s2 = high_.s1 = high_.s2 = 0;
        return true;
    }

private:
    // Transposed direct form II, a0 folded in.
    struct Biquad {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, s1 = 0, s2 = 0;
        double step(double x) {
            const double y = b0 * x + s1;
            s1 = b1 * x - a1 * y + s2;
            s2 = b2 * x - a2 * y;
            return y;
        }
    };
    static void design(Biquad* f, bool low_pass, double hz, double q, int rate) {
        const double w = 2 * M_PI * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        const double edge = (low_pass ? 1 - c : 1 + c) / 2;
        f->b0 = f->b2 = edge / a0;
        f->b1 = (low_pass ? 2 : -2) * edge / a0;
        f->a1 = -2 * c / a0;
        f->a2 = (1 - alpha) / a0;
    }
    Biquad low_, high_;   // the high-pass at the cone's low limit, the low-pass at its high one
};

class SpeakerWave {
public:
    static constexpr int16_t LEVEL = 8000;
    // Above this the tone is inaudible and a sampled square wave is only aliasing: silence.
    static constexpr double HIGHEST_TONE = 20000.0;

    // cone: through the small speaker's response (SpeakerCone), else the ideal square wave.
    explicit SpeakerWave(int rate = 44100, bool cone = false) : rate_(rate), cone_(cone), filter_(rate) {}
    void reset(int rate, bool cone = false) { *this = SpeakerWave(rate, cone); }
    int rate() const { return rate_; }
    bool cone() const { return cone_; }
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
    // The phase is fixed point and the filter runs sample by sample, so splitting a stretch
    // anywhere yields the same samples.
    template <class Put>
    void render(uint64_t count, Put&& put) {
        written_ += count;
        if (!cone_) {
            square(count, put);
            return;
        }
        int16_t value = 0;
        uint64_t run = 0;
        auto add = [&](int16_t v, uint64_t n) {
            if (run && v != value) put(value, run), run = 0;
            value = v;
            run += n;
        };
        square(count, [&](int16_t in, uint64_t n) {
            for (uint64_t i = 0; i < n; ++i) {
                if (in == 0 && filter_.at_rest()) {
                    add(0, n - i);
                    return;
                }
                // Within int16 by GAIN_BOUND: LEVEL * GAIN_BOUND < 32767.
                add(static_cast<int16_t>(std::lround(filter_.step(in))), 1);
            }
        });
        if (run) put(value, run);
    }
    // The same into a buffer of count samples.
    void render_into(int16_t* out, size_t count) {
        render(count, [&out](int16_t v, uint64_t n) { out = std::fill_n(out, static_cast<size_t>(n), v); });
    }

private:
    static_assert(LEVEL * SpeakerCone::GAIN_BOUND < 32767, "the cone's overshoot would clip");
    // The ideal wave, in runs of one value.
    template <class Put>
    void square(uint64_t count, Put&& put) {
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

    // Position in the wave in units of 2^-32 half-periods, one whole period wide.
    static constexpr int PHASE_BITS = 32;
    static constexpr uint64_t PHASE_MASK = (uint64_t{2} << PHASE_BITS) - 1;
    int rate_;
    bool cone_;
    SpeakerCone filter_;
    uint64_t written_ = 0;
    uint64_t phase_ = 0;
    uint64_t step_ = 0;   // per sample; 0 while silent
};
