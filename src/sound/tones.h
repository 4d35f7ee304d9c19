// tones.h: PC speaker tones, the error signal, ".beep" and ".pitch".
#pragma once

#include <cstdint>

// A tone of frequency Hz for duration ms (0 Hz: a silent pause); returns with the speaker off.
void play_tone(uint16_t frequency, uint16_t duration);
// 440 Hz for 100 ms, then 256 Hz for 100 ms; also what a floating-point error sounds.
void error_signal();
// Programs the timer back to 440 Hz and takes the speaker off it, as the program leaves it.
void silence_speaker();
void cmd_beep(int16_t mode);
void cmd_pitch();
