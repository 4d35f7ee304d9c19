// sound_device.cpp (window module): the speaker's wave (speaker_wave.h: the ideal square wave or the
// small cone's sound), with short ramps at its edges so that starting and stopping do not click.

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "outputs/speaker_wave.h"
#include "zyp_limits.h"
#include "outputs/window_module.h"

namespace {

constexpr int BUFFER_SAMPLES = 256;   // about 6 ms: tones start and stop within that
constexpr float LOUDNESS = 0.75f;     // of the wave's level: 6000 for the square wave
constexpr float RAMP_STEP = LOUDNESS / (AUDIO_RATE * 0.002f);   // 2 ms from silence to full

SDL_AudioDeviceID device = 0;
std::atomic<double> frequency{0.0};
// Owned by the audio thread once the device runs.
SpeakerWave wave(AUDIO_RATE);
double playing_hz = 0.0;
float gain = 0.0f;

void fill(void*, Uint8* stream, int bytes) {
    Sint16* out = reinterpret_cast<Sint16*>(stream);
    const int n = bytes / static_cast<int>(sizeof(Sint16));
    const double wanted = frequency.load(std::memory_order_relaxed);
    const bool on = wanted > 0.0 && wanted <= SpeakerWave::HIGHEST_TONE;
    // Keep the pitch while fading out, so the tail is the tone that was playing.
    if (on && wanted != playing_hz) wave.set_tone(playing_hz = wanted);
    if (!on && gain == 0.0f && playing_hz != 0.0) wave.set_tone(playing_hz = 0.0);
    wave.render_into(out, static_cast<size_t>(n));
    for (int i = 0; i < n; i++) {
        if (on && gain < LOUDNESS) gain = std::min(LOUDNESS, gain + RAMP_STEP);
        if (!on && gain > 0.0f) gain = std::max(0.0f, gain - RAMP_STEP);
        out[i] = static_cast<Sint16>(static_cast<float>(out[i]) * gain);
    }
}

// The audio libraries below SDL print their own complaints when there is no device; the
// program says it once, in its own words.
struct QuietStderr {
    int saved = dup(2);
    QuietStderr() {
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 2), close(null);
    }
    ~QuietStderr() {
        if (saved >= 0) dup2(saved, 2), close(saved);
    }
};

bool open_device() {
    QuietStderr quiet;
    // Without a window SDL is started here: the program's signal handling stays in charge.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = AUDIO_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = BUFFER_SAMPLES;
    want.callback = fill;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device != 0;
}

}  // namespace

extern "C" bool zyp_module_sound_open(bool cone) {
    if (device) return true;
    if (!open_device()) {
        std::fprintf(stderr, "zyp: no sound device (%s): the speaker is silent\n", SDL_GetError());
        return false;
    }
    // The device is paused until started: its thread does not run yet.
    wave.reset(AUDIO_RATE, cone);
    playing_hz = 0.0;
    gain = 0.0f;
    frequency = 0.0;
    SDL_PauseAudioDevice(device, 0);
    return true;
}

extern "C" void zyp_module_sound_speaker(uint32_t, double hz) { frequency.store(hz, std::memory_order_relaxed); }

extern "C" void zyp_module_sound_close() {
    if (!device) return;
    frequency = 0.0;
    SDL_Delay(10);   // let the last ramp play out
    SDL_CloseAudioDevice(device);
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
