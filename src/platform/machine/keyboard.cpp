// keyboard.cpp: the key table of the PC's US keyboard.
#include "machine/keyboard.h"

#include <cstring>

namespace {

struct Key {
    uint8_t hid;   // USB HID usage, keyboard page
    const char* code;
    uint8_t scan, plain, shifted;
};

const Key KEYS[] = {
    {41, "Escape", 0x01, 0x1B, 0x1B}, {30, "Digit1", 0x02, '1', '!'}, {31, "Digit2", 0x03, '2', '@'},
    {32, "Digit3", 0x04, '3', '#'}, {33, "Digit4", 0x05, '4', '$'}, {34, "Digit5", 0x06, '5', '%'},
    {35, "Digit6", 0x07, '6', '^'}, {36, "Digit7", 0x08, '7', '&'}, {37, "Digit8", 0x09, '8', '*'},
    {38, "Digit9", 0x0A, '9', '('}, {39, "Digit0", 0x0B, '0', ')'}, {45, "Minus", 0x0C, '-', '_'},
    {46, "Equal", 0x0D, '=', '+'}, {42, "Backspace", 0x0E, 0x08, 0x08}, {43, "Tab", 0x0F, 0x09, 0x00},
    {20, "KeyQ", 0x10, 'q', 'Q'}, {26, "KeyW", 0x11, 'w', 'W'}, {8, "KeyE", 0x12, 'e', 'E'},
    {21, "KeyR", 0x13, 'r', 'R'}, {23, "KeyT", 0x14, 't', 'T'}, {28, "KeyY", 0x15, 'y', 'Y'},
    {24, "KeyU", 0x16, 'u', 'U'}, {12, "KeyI", 0x17, 'i', 'I'}, {18, "KeyO", 0x18, 'o', 'O'},
    {19, "KeyP", 0x19, 'p', 'P'}, {47, "BracketLeft", 0x1A, '[', '{'}, {48, "BracketRight", 0x1B, ']', '}'},
    {40, "Enter", 0x1C, 0x0D, 0x0D}, {88, "NumpadEnter", 0x1C, 0x0D, 0x0D}, {4, "KeyA", 0x1E, 'a', 'A'},
    {22, "KeyS", 0x1F, 's', 'S'}, {7, "KeyD", 0x20, 'd', 'D'}, {9, "KeyF", 0x21, 'f', 'F'},
    {10, "KeyG", 0x22, 'g', 'G'}, {11, "KeyH", 0x23, 'h', 'H'}, {13, "KeyJ", 0x24, 'j', 'J'},
    {14, "KeyK", 0x25, 'k', 'K'}, {15, "KeyL", 0x26, 'l', 'L'}, {51, "Semicolon", 0x27, ';', ':'},
    {52, "Quote", 0x28, '\'', '"'}, {53, "Backquote", 0x29, '`', '~'}, {49, "Backslash", 0x2B, '\\', '|'},
    {29, "KeyZ", 0x2C, 'z', 'Z'}, {27, "KeyX", 0x2D, 'x', 'X'}, {6, "KeyC", 0x2E, 'c', 'C'},
    {25, "KeyV", 0x2F, 'v', 'V'}, {5, "KeyB", 0x30, 'b', 'B'}, {17, "KeyN", 0x31, 'n', 'N'},
    {16, "KeyM", 0x32, 'm', 'M'}, {54, "Comma", 0x33, ',', '<'}, {55, "Period", 0x34, '.', '>'},
    {56, "Slash", 0x35, '/', '?'}, {44, "Space", 0x39, ' ', ' '}, {58, "F1", 0x3B, 0, 0},
    {59, "F2", 0x3C, 0, 0}, {60, "F3", 0x3D, 0, 0}, {61, "F4", 0x3E, 0, 0}, {62, "F5", 0x3F, 0, 0},
    {63, "F6", 0x40, 0, 0}, {64, "F7", 0x41, 0, 0}, {65, "F8", 0x42, 0, 0}, {66, "F9", 0x43, 0, 0},
    {67, "F10", 0x44, 0, 0}, {74, "Home", 0x47, 0, 0}, {82, "ArrowUp", 0x48, 0, 0}, {75, "PageUp", 0x49, 0, 0},
    {80, "ArrowLeft", 0x4B, 0, 0}, {79, "ArrowRight", 0x4D, 0, 0}, {77, "End", 0x4F, 0, 0},
    {81, "ArrowDown", 0x50, 0, 0}, {78, "PageDown", 0x51, 0, 0}, {73, "Insert", 0x52, 0, 0},
    {76, "Delete", 0x53, 0, 0},
};

uint16_t code_of(const Key& key, bool shift, bool ctrl) {
    uint8_t c = shift ? key.shifted : key.plain;
    if (ctrl && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) c = static_cast<uint8_t>(c & 0x1F);
    return static_cast<uint16_t>(key.scan << 8 | c);
}

}  // namespace

uint16_t keyboard_bios_code(int hid_usage, bool shift, bool ctrl) {
    for (const Key& key : KEYS)
        if (key.hid == hid_usage) return code_of(key, shift, ctrl);
    return 0;
}

uint16_t keyboard_bios_code_named(const char* code, bool shift, bool ctrl) {
    for (const Key& key : KEYS)
        if (std::strcmp(key.code, code) == 0) return code_of(key, shift, ctrl);
    return 0;
}

const char* keyboard_key_name(int i) {
    return i >= 0 && i < static_cast<int>(sizeof KEYS / sizeof KEYS[0]) ? KEYS[i].code : nullptr;
}

uint16_t keyboard_bios_code_of_char(unsigned char c) {
    const bool ctrl = c >= 1 && c <= 26;
    const unsigned char typed = ctrl ? static_cast<unsigned char>('a' + c - 1) : c;
    if (typed < 0x20 || typed > 0x7E) return 0;
    for (const Key& key : KEYS)
        if (key.scan != 0x01 && (key.plain == typed || key.shifted == typed)) return code_of(key, key.plain != typed, ctrl);
    return 0;
}
