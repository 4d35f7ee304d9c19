// colors.h: ".color" and ".backdrop": colours by name, adapted to the adapter.
#pragma once

#include <cstdint>

constexpr int16_t TARGET_FOREGROUND = 3;
constexpr int16_t TARGET_BACKGROUND = 2;

void cmd_color(int16_t target);
