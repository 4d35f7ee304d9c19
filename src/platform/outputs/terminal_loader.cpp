// terminal_loader.cpp: loads the terminal module (libchafa and the libraries under it) only
// when the screen is drawn in the terminal.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "outputs/module.h"

#include "outputs/terminal.h"
#include "outputs/terminal_module.h"

namespace {

void* module = nullptr;
decltype(&zyp_module_terminal_start) start = nullptr;
decltype(&zyp_module_terminal_stop) stop = nullptr;

}  // namespace

bool terminal_usable() {
    const char* term = std::getenv("TERM");
    return isatty(0) && isatty(1) && term && *term && std::strcmp(term, "dumb") != 0;
}

bool terminal_start(int kind, bool console, std::string* error) {
    if (!module)
        module = module_load_symbols("zyp_terminal",
                                     {{"zyp_module_terminal_start", &start}, {"zyp_module_terminal_stop", &stop}}, error);
    return module && start(kind, console, error);
}

void terminal_stop() {
    if (module) stop();
}
