// window_module.h: the entry points of the window module (window and sound device), one
// declaration for the loader that looks them up, the module that defines them and the page's
// table that links them in: a definition of another type fails to compile.
#pragma once

#include <cstdint>
#include <string>

extern "C" {
// Opens the window (hidden until a graphics mode is set) and sets the front-end hooks; typed
// lines come from it when as_console. False with the reason when there is no display to show it.
bool zyp_module_window_start(const char* adapter_name, bool as_console, std::string* error);
void zyp_module_window_stop();
// The sound device: the speaker's wave, through the cone's filter when cone.
bool zyp_module_sound_open(bool cone);
void zyp_module_sound_speaker(uint32_t ms, double frequency_hz);
void zyp_module_sound_close();
}
