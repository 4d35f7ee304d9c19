// keyboard.h: the PC keyboard's keys as the BIOS codes them (scan code high, character low),
// one table for every front end: the window finds a key by its USB HID usage (SDL's scancode),
// the page by the name a browser gives it (KeyboardEvent.code).
#pragma once

#include <cstdint>

// The BIOS code of a key press with Shift and Ctrl as held; 0 for a key the PC lacks.
uint16_t keyboard_bios_code(int hid_usage, bool shift, bool ctrl);
uint16_t keyboard_bios_code_named(const char* code, bool shift, bool ctrl);
// The browser's name of the i-th key of the table, from 0; null past its end (the page takes
// the whole table at its start).
const char* keyboard_key_name(int i);
// The BIOS code of the key that types character c (printable ASCII, Shift as it needs), or of
// Ctrl with the letter of control character c (1 to 26); 0 for another. A terminal sends
// characters, not keys.
uint16_t keyboard_bios_code_of_char(unsigned char c);
