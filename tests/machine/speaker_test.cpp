// speaker_test.cpp: the speaker's wave as the small cone plays it (--speaker=cone): its response
// against the stated design, its peaks within 16 bits, and the sound file a run writes with it.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "harness.h"
#include "outputs/speaker_wave.h"

namespace {

// The gain at hz of the design the guide states: a 2nd-order high-pass at 300 Hz, Q 1, and a
// 2nd-order Butterworth low-pass at 5 kHz, digital by the bilinear transform with each corner
// prewarped, so hz is heard as the analog filter's response at the warped frequency.
double design_gain(int rate, double hz) {
    auto warped = [&](double corner) { return std::tan(M_PI * hz / rate) / std::tan(M_PI * corner / rate); };
    const double h = warped(300.0), l = warped(5000.0);
    const double high_pass = h * h / std::sqrt((1 - h * h) * (1 - h * h) + h * h);
    const double low_pass = 1 / std::sqrt(1 + l * l * l * l);
    return high_pass * low_pass;
}

double db(double ratio) { return 20 * std::log10(ratio); }

// The amplitude of the hz component of v[from, to).
double amplitude(const std::vector<double>& v, size_t from, size_t to, int rate, double hz) {
    double re = 0, im = 0;
    for (size_t i = from; i < to; i++) {
        const double w = 2 * M_PI * hz * static_cast<double>(i) / rate;
        re += v[i] * std::cos(w);
        im += v[i] * std::sin(w);
    }
    return 2 * std::hypot(re, im) / static_cast<double>(to - from);
}

TEST(SpeakerCone, ResponseIsTheStatedDesign) {
    for (int rate : {44100, 48000}) {
        // Roughly: a 100 Hz tone 19 dB down, 1 kHz on the resonance's flank, 10 kHz 14 to 15 dB down.
        EXPECT_NEAR(db(design_gain(rate, 100)), -18.6, 0.1);
        EXPECT_NEAR(db(design_gain(rate, 1000)), 0.35, 0.1);
        EXPECT_NEAR(db(design_gain(rate, 10000)), -14.5, 0.4);
        for (double hz : {100.0, 1000.0, 10000.0}) {
            SCOPED_TRACE(std::to_string(rate) + " Hz sampling, " + std::to_string(hz) + " Hz");
            SpeakerCone cone(rate);
            std::vector<double> out(static_cast<size_t>(rate) / 2);
            for (size_t i = 0; i < out.size(); i++) out[i] = cone.step(std::sin(2 * M_PI * hz * static_cast<double>(i) / rate));
            // A tenth of a second, whole periods of each tone, long after the start has died away.
            const double gain = amplitude(out, out.size() - static_cast<size_t>(rate) / 10, out.size(), rate, hz);
            EXPECT_NEAR(db(gain), db(design_gain(rate, hz)), 0.02);
        }
    }
}

// No input within the 16 bits comes out beyond them: the sum of the impulse response's
// magnitudes bounds the peak, at every rate a codec may ask for.
TEST(SpeakerCone, OvershootStaysWithinSixteenBits) {
    for (int rate : {8000, 22050, 44100, 48000, 96000}) {
        SpeakerCone cone(rate);
        double sum = std::fabs(cone.step(1.0));
        for (int i = 0; i < rate; i++) sum += std::fabs(cone.step(0.0));
        EXPECT_LE(sum, SpeakerCone::GAIN_BOUND) << rate;
        EXPECT_LT(SpeakerWave::LEVEL * sum, 32767) << rate;
    }
}

// A stretch of tones and silences, rendered at once and in pieces cut anywhere.
TEST(SpeakerCone, WaveIsTheSameHoweverItIsCut) {
    struct Change { uint64_t at; double hz; };
    const std::vector<Change> changes = {{0, 440}, {3000, 523.25}, {9000, 0}, {9100, 18.2}, {20000, 0}};
    const uint64_t total = 60000;
    auto render = [&](uint64_t piece) {
        SpeakerWave wave(48000, true);
        std::vector<int16_t> out(total);
        size_t next = 0;
        for (uint64_t at = 0; at < total;) {
            while (next < changes.size() && changes[next].at == at) wave.set_tone(changes[next++].hz);
            uint64_t end = std::min(total, at + piece);
            if (next < changes.size()) end = std::min(end, changes[next].at);
            wave.render_into(out.data() + at, static_cast<size_t>(end - at));
            at = end;
        }
        return out;
    };
    const std::vector<int16_t> whole = render(total);
    for (uint64_t piece : {1, 7, 441, 4096}) EXPECT_TRUE(render(piece) == whole) << piece;
    // Not the square wave; after the last tone the cone rings down to exact silence.
    EXPECT_NE(whole[100], SpeakerWave::LEVEL);
    EXPECT_NE(whole[20010], 0);
    for (size_t i = 22000; i < total; i++) ASSERT_EQ(whole[i], 0) << i;
}

std::vector<double> read_samples(const std::string& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    EXPECT_NE(f, nullptr) << path;
    if (!f) return {};
    std::vector<short> s(static_cast<size_t>(info.frames));
    EXPECT_EQ(sf_read_short(f, s.data(), info.frames), info.frames);
    sf_close(f);
    return std::vector<double>(s.begin(), s.end());
}

// The run's sound file through the cone: each tone's fundamental by the design's gain, the
// harmonics above the cone's high limit cut, the overshoot of the edges within 16 bits.
TEST(SpeakerCone, SoundFileOfARun) {
    const std::string script = ".beep 0.5 100\n.beep 0.5 1000\n";
    RunResult square = run_zyp("--headless --png=p.png --audio=s.wav", script);
    RunResult cone = run_zyp("--headless --png=p.png --audio=s.wav --speaker=cone", script);
    ASSERT_EQ(square.status, 0) << square.err;
    ASSERT_EQ(cone.status, 0) << cone.err;
    EXPECT_EQ(cone.log, square.log);
    const std::vector<double> a = read_samples(square.dir + "/s.wav"), b = read_samples(cone.dir + "/s.wav");
    ASSERT_EQ(a.size(), b.size());
    ASSERT_EQ(a.size(), 1600u * 441 / 10);   // 600 ms of start-up, two tones of 500 ms
    EXPECT_NE(a, b);
    // The tones' middles, from 700 and 1200 ms: 1193180 / 11931 and / 1193 Hz.
    const struct { size_t from; double hz; double harmonic; } tones[] = {{30870, 1193180.0 / 11931, 7},
                                                                         {52920, 1193180.0 / 1193, 7}};
    for (const auto& t : tones) {
        SCOPED_TRACE(t.hz);
        const size_t to = t.from + 13230;
        EXPECT_NEAR(db(amplitude(b, t.from, to, 44100, t.hz) / amplitude(a, t.from, to, 44100, t.hz)),
                    db(design_gain(44100, t.hz)), 0.1);
        const double h = t.hz * t.harmonic;
        EXPECT_NEAR(db(amplitude(b, t.from, to, 44100, h) / amplitude(a, t.from, to, 44100, h)),
                    db(design_gain(44100, h)), 0.3);
    }
    double peak = 0;
    for (double v : b) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, SpeakerWave::LEVEL);   // the edges overshoot
    EXPECT_LT(peak, 32767);                // but are never cut
}

}  // namespace
