// sound_device.h: the speaker played through the sound device (SDL audio).
#pragma once

#include <cstdint>

// Opens the default output device, playing the ideal square wave or, with cone, the small
// speaker's sound (speaker_wave.h); false (and a note on standard error, once) without one.
bool sound_device_open(bool cone);
// Follows the speaker: frequency in Hz, 0 for silence.
void sound_device_speaker(uint32_t ms, double hz);
void sound_device_close();
