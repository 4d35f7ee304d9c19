// colors.cpp: the sixteen colour names and their mapping on each adapter.
#include "colors.h"

#include <cstring>

#include "dispatch.h"
#include "display.h"
#include "graphics_library.h"
#include "tones.h"

const ColorName color_names[16] = {
    {"BLACK", 0, 0x000000},    {"BLUE", 1, 0x2A0000},     {"GREEN", 2, 0x002A00},   {"CYAN", 3, 0x2A2A00},
    {"RED", 4, 0x00002A},      {"MAGENTA", 5, 0x2A002A},  {"BROWN", 6, 0x00152A},   {"LTGRAY", 7, 0x2A2A2A},
    {"DKGRAY", 8, 0x151515},   {"LTBLUE", 9, 0x3F1515},   {"LTGREEN", 10, 0x153F15}, {"LTCYAN", 11, 0x3F3F15},
    {"LTRED", 12, 0x15153F},   {"LTMAGENTA", 13, 0x3F153F}, {"YELLOW", 14, 0x153F3F}, {"WHITE", 15, 0x3F3F3F},
};

namespace {
constexpr long WHITE_VALUE = 0x3F3F3F;
}

void cmd_color(int16_t target) {
    const char* name = take_word(&current_token, arg_text_2, "WHITE", true);
    int16_t index = -1;
    long value = 0;
    for (const ColorName& c : color_names)
        if (std::strcmp(name, c.name) == 0) {
            index = c.index;
            value = c.value;
            break;
        }
    if (index < 0) {
        error_signal();
        index = target == TARGET_FOREGROUND ? 15 : 0;
        value = target == TARGET_FOREGROUND ? WHITE_VALUE : 0;
    }
    _getvideoconfig(&display_config);
    switch (display_config.adapter) {
    case _CGA:
    case _OCGA:
        // Four indexes: the colours of CGA palette 2 by value, the rest by a quarter of the index.
        if (value == 0x000000)
            index = 0;
        else if (value == 0x153F15)
            index = 1;
        else if (value == 0x15153F)
            index = 2;
        else if (value == WHITE_VALUE)
            index = 3;
        else
            index = static_cast<int16_t>(index >> 2);
        break;
    case _EGA:
    case _OEGA:
    case _VGA:
    case _MCGA:
    case _OVGA: break;
    case _HGC:
        if (value != 0) {
            index = 15;
            value = WHITE_VALUE;
        }
        break;
    default:
        index = target == TARGET_FOREGROUND ? 15 : 0;
        value = target == TARGET_FOREGROUND ? WHITE_VALUE : 0;
        break;
    }
    if (target == TARGET_FOREGROUND) {
        _setcolor(index);
        _settextcolor(index);
    } else if (target == TARGET_BACKGROUND) {
        _setbkcolor(value);
    }
}
