// tones.h: PC speaker tones, the error signal, ".beep" and ".pitch".
#pragma once

#include <cstdint>

constexpr uint32_t TIMER_CLOCK_HZ = 1193180;
constexpr uint16_t MIN_TONE_MS = 75;
constexpr float MAX_BEEP_SECONDS = 2.0f;

extern int16_t tone_frequency;
extern int16_t tone_duration;

// A tone of frequency Hz for duration ms (0 Hz: a silent pause); returns with the speaker off.
void play_tone(uint16_t frequency, uint16_t duration);
// 440 Hz for 100 ms, then 256 Hz for 100 ms.
void error_signal();
void cmd_beep(int16_t mode);
void cmd_pitch();
void tones_reset();
