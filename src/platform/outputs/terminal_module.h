// terminal_module.h: the entry points of the terminal module, one declaration for the loader
// that looks them up and the module that defines them: a definition of another type fails to
// compile.
#pragma once

#include <string>

extern "C" {
// Draws the screen in the terminal of the kind wanted (terminal.h), typed lines coming from it
// when as_console; false with the reason when the terminal cannot show it.
bool zyp_module_terminal_start(int wanted, bool as_console, std::string* error);
void zyp_module_terminal_stop();
}
