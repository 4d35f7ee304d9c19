// sound_file.h: records everything the PC speaker plays into a sound file (44100 Hz, 16-bit,
// mono): a square wave at the speaker's frequency while it sounds, silence otherwise.
#pragma once

#include <cstdint>
#include <string>

// Creates the file (WAV, or another format by extension where libsndfile offers one).
bool sound_file_open(const char* path, std::string* error);
bool sound_file_is_open();
// The speaker changed at clock time ms (milliseconds since start, never decreasing): from
// now on it sounds at frequency_hz, or is silent when frequency_hz is 0.
void sound_file_speaker(uint32_t ms, double frequency_hz);
// Writes out everything up to end_ms and closes; false with a message on failure.
bool sound_file_close(uint32_t end_ms, std::string* error);
// Closes any open file without reporting, so a new run can start afresh.
void sound_file_reset();
