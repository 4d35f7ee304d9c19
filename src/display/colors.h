// colors.h: ".color" and ".backdrop": colours by name, adapted to the adapter.
#pragma once

#include <cstdint>

constexpr int16_t TARGET_FOREGROUND = 3;
constexpr int16_t TARGET_BACKGROUND = 2;

struct ColorName {
    const char* name;
    int16_t index;
    long value;
};
extern const ColorName color_names[16];

void cmd_color(int16_t target);
