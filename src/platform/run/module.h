// module.h: the optional parts of the emulated PC (window, sound file), each a shared module
// beside the executable, loaded only by a run that needs it.
#pragma once

#include <string>

// Loads lib<name>.so from the executable's folder (or the one above it, for the tests);
// null with a message when it cannot.
void* module_load(const char* name, std::string* error);
// A function of a loaded module, or null.
void* module_symbol(void* module, const char* symbol);
