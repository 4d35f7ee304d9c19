// sound_file_loader.cpp: the sound file writer, loaded with libsndfile and its codecs only
// when a run writes sound.
#include <string>

#include "module.h"
#include "sound_file.h"

namespace {

// Set only while all five pointers below are resolved, so a non-null handle is the test for
// calling any of them.
void* module = nullptr;
bool (*open_file)(const char*, std::string*) = nullptr;
bool (*is_open)() = nullptr;
void (*speaker)(uint32_t, double) = nullptr;
bool (*close_file)(uint32_t, std::string*) = nullptr;
void (*reset)() = nullptr;

// Runs on each open. Once loaded it returns at once, and after a failure the handle is null again,
// so the next open makes a fresh attempt.
bool load(std::string* error) {
    if (module) return true;
    module = module_load("zyp_audio", error);
    if (!module) return false;
    open_file = reinterpret_cast<decltype(open_file)>(module_symbol(module, "zyp_module_sound_file_open"));
    is_open = reinterpret_cast<decltype(is_open)>(module_symbol(module, "zyp_module_sound_file_is_open"));
    speaker = reinterpret_cast<decltype(speaker)>(module_symbol(module, "zyp_module_sound_file_speaker"));
    close_file = reinterpret_cast<decltype(close_file)>(module_symbol(module, "zyp_module_sound_file_close"));
    reset = reinterpret_cast<decltype(reset)>(module_symbol(module, "zyp_module_sound_file_reset"));
    if (!open_file || !is_open || !speaker || !close_file || !reset) {
        *error = "the sound file module lacks its entry points";
        // Without this the other functions would take the module for loaded and call through a
        // null pointer.
        module = nullptr;
        return false;
    }
    return true;
}

}  // namespace

// The shared error takes the message of whichever step fails, the load or the open.
bool sound_file_open(const char* path, std::string* error) {
    return load(error) && open_file(path, error);
}

bool sound_file_is_open() { return module && is_open(); }

void sound_file_speaker(uint32_t ms, double frequency_hz) {
    if (module) speaker(ms, frequency_hz);
}

// With no module loaded nothing was recorded, so there is nothing to write and closing succeeds.
bool sound_file_close(uint32_t end_ms, std::string* error) { return !module || close_file(end_ms, error); }

void sound_file_reset() {
    if (module) reset();
}
