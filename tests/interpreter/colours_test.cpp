// colours_test.cpp: the colour each index shows on each monitor, monochrome ones in their
// phosphor, analog-mono as the VGA's grey-scale summing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "machine/machine.h"

namespace {

// Runs a table of rows through one machine: reset it with the row's adapter, monitor and phosphor,
// set the mode, replace one palette entry if the row gives a value, then compare the RGB shown for
// one index. The enumerators index PHOSPHORS, so their order must match that table. The machine is
// a global that is reset for each row, so no row relies on the one before it.
enum Tint { WHITE, GREEN, AMBER, PAPERWHITE };

TEST(Colours, EachMonitorInItsPhosphor) {
    const struct {
        int16_t adapter, monitor;
        int mode;
        Tint tint;
        uint8_t index;
        // Red sits in the low byte, the reverse of rgb below: 0x000005 is red 5, while the full
        // red of amber is the FF that leads 0xFFB000.
        long value;   // loaded into the index first; -1: the standard colour
        uint32_t rgb;
        const char* why;
    } cases[] = {
        {32, 1, 8, WHITE, 1, -1, 0xFFFFFF, "hgc, white: as it always was"},
        {32, 1, 8, AMBER, 1, -1, 0xFFB000, "hgc lit in amber"},
        {32, 1, 8, AMBER, 0, -1, 0x000000, "off stays black"},
        {4, 1, 15, GREEN, 3, -1, 0x33FF00, "mode 15 bright in green"},
        {4, 1, 15, GREEN, 1, -1, 0x22AA00, "mode 15 normal: 170/255 of the phosphor, rounded"},
        {4, 1, 15, WHITE, 2, -1, 0xAAAAAA, "mode 15 normal in white"},
        {2, 1, 6, GREEN, 1, -1, 0x33FF00, "cga on mono, mode 6"},
        {8, 1, 18, PAPERWHITE, 9, -1, 0xBAE5FF, "vga on mono: every index lit"},
        {8, 1, 18, PAPERWHITE, 0, -1, 0x000000, "vga on mono: index 0 off"},
        {8, 16, 15, AMBER, 1, -1, 0xAAAAAA, "colour monitor, mode 15: no tint"},
        {8, 16, 18, AMBER, 12, -1, 0xFF5555, "colour monitor: the palette colour"},
        {4, 4, 16, GREEN, 15, -1, 0xFFFFFF, "enhanced monitor: no tint"},
        {8, 8, 18, WHITE, 1, -1, 0x141414, "analog-mono blue: 0.11 x 42 = 4.62, grey 5"},
        {8, 8, 18, WHITE, 2, -1, 0x656565, "analog-mono green: 0.59 x 42 = 24.78, grey 25"},
        {8, 8, 18, WHITE, 4, -1, 0x353535, "analog-mono red: 0.30 x 42 = 12.6, grey 13"},
        {8, 8, 18, WHITE, 14, -1, 0xEBEBEB, "analog-mono yellow: grey 58"},
        {8, 8, 18, WHITE, 15, -1, 0xFFFFFF, "analog-mono white: grey 63"},
        {8, 8, 18, WHITE, 0, -1, 0x000000, "analog-mono black"},
        {8, 8, 18, WHITE, 3, 0x000005, 0x080808, "0.30 x 5 = 1.5 rounds up to grey 2"},
        {8, 8, 18, AMBER, 2, -1, 0x654600, "analog-mono grey 25 in amber"},
        {8, 8, 18, AMBER, 15, -1, 0xFFB000, "analog-mono white in amber"},
        {4, 8, 16, WHITE, 1, 0x000020, 0x353535, "EGA mode: red 32 shows as 42 before the sum"},
        {8, 8, 17, GREEN, 1, -1, 0x041400, "mode 17 index 1, blue 42: grey 5, 20/255 of green"},
        {8, 8, 4, WHITE, 3, -1, 0x656565, "mode 4, palette 0, index 3 brown: grey 25"},
        {8, 8, 6, GREEN, 1, -1, 0x33FF00, "mode 6 on analog-mono: white, lit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        machine_reset(c.adapter, c.monitor, 256, true, PHOSPHORS[c.tint]);
        ASSERT_TRUE(machine_accepts_mode(c.mode));
        machine_set_mode(c.mode);
        // Written after the mode is set, so the row's value is the one in place when the index is
        // read. With red 5 the sum 1.5 becomes grey 2, and 2 x 255 / 63 rounds to 8, hence
        // 0x080808.
        if (c.value >= 0) machine.palette[c.index] = c.value;
        char got[16], want[16];
        // Compared as six hex digits so that a failure reads as a colour.
        std::snprintf(got, sizeof got, "%06X", machine_index_rgb(c.index));
        std::snprintf(want, sizeof want, "%06X", c.rgb);
        EXPECT_STREQ(got, want);
    }
    // The last row leaves a green analog-mono display; later tests in the process get a colour one
    // with the default phosphor.
    machine_reset(8, 16, 256, true);
}

}  // namespace
