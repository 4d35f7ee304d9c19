// terminal.h: the PC's screen drawn in the terminal the program runs in (sixel, kitty graphics,
// iTerm2 inline images or Unicode symbols), with the terminal's keyboard as the PC's.
#pragma once

#include <string>

enum TerminalKind { TERMINAL_AUTO, TERMINAL_SIXEL, TERMINAL_KITTY, TERMINAL_ITERM, TERMINAL_SYMBOLS };

// Whether the run could be drawn in the terminal: standard input and output are terminals of
// a known type (not "dumb").
bool terminal_usable();
// Takes the terminal over (raw mode, the alternate screen; the program's own texts kept for
// below the picture and for after the run) and fills front_end; false with a message when
// it cannot. console makes the terminal the place where input lines are typed.
bool terminal_start(int kind, bool console, std::string* error);
// Gives the terminal back as it was found, then writes the texts the run printed.
void terminal_stop();
