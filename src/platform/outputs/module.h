// module.h: the loader of the optional pieces (window, terminal, sound file, video, language
// server), each a shared module beside the executable or in the installed modules' folder,
// loaded only by a run that needs it. The page links them in (web/web_modules.cpp).
#pragma once

#include <initializer_list>
#include <string>

// Loads lib<name>.so from the executable's folder (or the one above it, for the tests, or the
// installed modules' folder); null with a message when it cannot or the build left it out.
void* module_load(const char* name, std::string* error);

// An entry point to look up, and the function pointer it goes into.
struct ModuleSymbol {
    template <class Function>
    ModuleSymbol(const char* symbol, Function** slot)
        : name(symbol), target(slot), store([](void* to, void* address) {
              *static_cast<Function**>(to) = reinterpret_cast<Function*>(address);
          }) {}
    const char* name;
    void* target;
    void (*store)(void* target, void* address);
};
// Loads the module and fills every slot from it, all or nothing: null with a message naming
// what is missing, the slots untouched and the module unloaded, when any entry point lacks.
void* module_load_symbols(const char* name, std::initializer_list<ModuleSymbol> symbols, std::string* error);
