// keyboard_test.cpp: the one key table, found by a key's USB HID usage (the window) and by its
// browser name (the page).
#include <gtest/gtest.h>

#include "machine/keyboard.h"

TEST(Keyboard, KeysGiveTheirBiosCodesByUsageAndByName) {
    const struct {
        int hid;
        const char* name;
        bool shift, ctrl;
        uint16_t code;
    } cases[] = {
        {4, "KeyA", false, false, 0x1E61},   {4, "KeyA", true, false, 0x1E41},
        {6, "KeyC", false, true, 0x2E03},    {30, "Digit1", true, false, 0x0221},
        {40, "Enter", false, false, 0x1C0D}, {88, "NumpadEnter", true, true, 0x1C0D},
        {43, "Tab", true, false, 0x0F00},    {82, "ArrowUp", false, false, 0x4800},
        {76, "Delete", true, false, 0x5300}, {53, "Backquote", true, false, 0x297E},
        {57, "CapsLock", false, false, 0},   {68, "F11", false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keyboard_bios_code(c.hid, c.shift, c.ctrl), c.code);
        EXPECT_EQ(keyboard_bios_code_named(c.name, c.shift, c.ctrl), c.code);
    }
}
