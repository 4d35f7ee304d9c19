// sound_file_module.h: the entry points of the sound file module, one declaration for the
// loader that looks them up, the module that defines them and the page's table that links
// them in: a definition of another type fails to compile.
#pragma once

#include <cstdint>
#include <string>

extern "C" {
void zyp_module_sound_file_reset();
// Starts writing the sound to fd in format (a SoundFormat), at most limit frames.
bool zyp_module_sound_file_open(int fd, int format, uint64_t limit, bool cone, std::string* error);
bool zyp_module_sound_file_is_open();
void zyp_module_sound_file_speaker(uint32_t ms, double frequency_hz);
// Writes the sound up to end_ms and completes the file.
bool zyp_module_sound_file_close(uint32_t end_ms, std::string* error);
}
