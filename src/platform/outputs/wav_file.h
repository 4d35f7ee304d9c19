// wav_file.h: the sound file as WAV with the canonical 44-byte header (PCM, 16-bit, mono), the
// one WAV writer: the program's own for --audio=FILE.wav, and the page's. Portable, with no
// library; the other formats are libsndfile's, in the sound file module. Its functions have the
// module's entry-point types (sound_file_module.h), so the loader hands WAV to either alike.
#pragma once

#include <cstdint>
#include <string>

void wav_file_reset();
// Writes to fd, a fresh seekable file the caller completes once this is closed, at most limit
// frames; cone: the small speaker's sound. format must be SOUND_WAV.
bool wav_file_open(int fd, int format, uint64_t limit, bool cone, std::string* error);
bool wav_file_is_open();
void wav_file_speaker(uint32_t ms, double frequency_hz);
// The sound up to end_ms, then the header's sizes.
bool wav_file_close(uint32_t end_ms, std::string* error);
