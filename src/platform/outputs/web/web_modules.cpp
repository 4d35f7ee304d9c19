// web_modules.cpp: the module loader of the WebAssembly build. A page loads no shared objects:
// the window module is linked in (WAV, the page's one sound file, needs no module), and its
// entry points are found here by the names the native loader looks up, declared by the header
// the loader and the module include.
#include "outputs/module.h"

#include <cstring>
#include <string>

#include "outputs/window_module.h"

namespace {

struct Entry {
    const char* module;
    const char* name;
    void* address;
};

const Entry ENTRIES[] = {
    {"zyp_window", "zyp_module_window_start", reinterpret_cast<void*>(zyp_module_window_start)},
    {"zyp_window", "zyp_module_window_stop", reinterpret_cast<void*>(zyp_module_window_stop)},
    {"zyp_window", "zyp_module_sound_open", reinterpret_cast<void*>(zyp_module_sound_open)},
    {"zyp_window", "zyp_module_sound_speaker", reinterpret_cast<void*>(zyp_module_sound_speaker)},
    {"zyp_window", "zyp_module_sound_close", reinterpret_cast<void*>(zyp_module_sound_close)},
};

void* find(const char* module, const char* name) {
    for (const Entry& e : ENTRIES)
        if (std::strcmp(e.module, module) == 0 && std::strcmp(e.name, name) == 0) return e.address;
    return nullptr;
}

}  // namespace

void* module_load(const char* name, std::string* error) {
    for (const Entry& e : ENTRIES)
        if (std::strcmp(e.module, name) == 0) return const_cast<Entry*>(&e);
    *error = std::string("lib") + name + ".so is not part of this build";
    return nullptr;
}

void* module_load_symbols(const char* name, std::initializer_list<ModuleSymbol> symbols, std::string* error) {
    void* module = module_load(name, error);
    if (!module) return nullptr;
    for (const ModuleSymbol& s : symbols)
        if (!find(name, s.name)) {
            *error = std::string("lib") + name + ".so lacks " + s.name;
            return nullptr;
        }
    for (const ModuleSymbol& s : symbols) s.store(s.target, find(name, s.name));
    return module;
}
