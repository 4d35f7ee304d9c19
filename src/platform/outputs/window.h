// window.h: the PC's screen as a real SDL window, and the window as the console.
#pragma once

#include <string>

// Initialises the video system and fills front_end; false with a message when there is no
// display. The window itself opens when the program first sets a graphics mode. console
// makes the window the place where input lines are typed.
bool window_start(const char* adapter_name, bool console, std::string* error);
// Closes the window and the video system.
void window_stop();
