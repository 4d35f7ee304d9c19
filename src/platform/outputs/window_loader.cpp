// window_loader.cpp: loads the window module (SDL and the libraries under it) only when a
// window is shown, so a headless run starts without them.
#include <cstdio>
#include <string>

#include "outputs/module.h"

#include "outputs/sound_device.h"
#include "outputs/window.h"
#include "outputs/window_module.h"

namespace {

void* module = nullptr;
decltype(&zyp_module_window_start) start = nullptr;
decltype(&zyp_module_window_stop) stop = nullptr;
decltype(&zyp_module_sound_open) sound_open = nullptr;
decltype(&zyp_module_sound_speaker) sound_speaker = nullptr;
decltype(&zyp_module_sound_close) sound_close = nullptr;

bool load(std::string* error) {
    if (!module)
        module = module_load_symbols("zyp_window",
                                     {{"zyp_module_window_start", &start},
                                      {"zyp_module_window_stop", &stop},
                                      {"zyp_module_sound_open", &sound_open},
                                      {"zyp_module_sound_speaker", &sound_speaker},
                                      {"zyp_module_sound_close", &sound_close}},
                                     error);
    return module != nullptr;
}

}  // namespace

bool window_start(const char* adapter_name, bool console, std::string* error) {
    return load(error) && start(adapter_name, console, error);
}

void window_stop() {
    if (module) stop();
}

// The sound device lives in the window module: a run shown elsewhere (the terminal) loads it
// for the sound alone.
bool sound_device_open(bool cone) {
    std::string error;
    if (!load(&error)) {
        std::fprintf(stderr, "zyp: no sound device (%s): the speaker is silent\n", error.c_str());
        return false;
    }
    return sound_open(cone);
}
void sound_device_speaker(uint32_t ms, double hz) {
    if (module) sound_speaker(ms, hz);
}
void sound_device_close() {
    if (module) sound_close();
}
