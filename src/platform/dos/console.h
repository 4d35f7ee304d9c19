// console.h: the DOS console on a front end: lines typed at its keyboard and echoed on the
// screen's text cells, the key wait, and Ctrl-C or closing the window as the interrupt.
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine/front_end.h"

// One line typed in the front end, echoed in the text colour on the row of the text position
// from its column on, scrolled sideways to stay in the text window, and blanked when it ends.
// Left, Right, Home and End move in the line, Backspace and Delete take a character out, Up and
// Down recall the lines of this run, Ctrl-V and Shift-Insert type the clipboard in and
// FRONT_END_PASTE the primary selection, each of its lines a line; Enter ends the line, Ctrl-D or Ctrl-Z then Enter ends the input; typed text
// becomes code page 437. Each line read is appended to the record (dos/record.h), if one is kept. Like pc_input_line: the length, -1 at the end of
// the input, or PC_INPUT_INTERRUPTED for a signal (Ctrl-C and closing raise the interrupt);
// what was typed is then gone.
long console_read_line(char** line, std::size_t* capacity);
// Forgets the lines typed and what is left of a paste.
void console_reset();
// The next key pressed in the front end, 0 for closing the window or a screen no one can
// type at; Ctrl-C is the key and raises the interrupt. PC_INPUT_INTERRUPTED for a signal.
long console_wait_key();
// Lets time pass in the front end until clock time target_ms or a signal.
void console_idle_until(uint32_t target_ms);
// What the user did while no input was awaited: closing and Ctrl-C raise the interrupt,
// anything else is dropped.
void console_unasked(const FrontEndEvent& event);
