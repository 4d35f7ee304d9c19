// coords.h: the logical grid (1000 x 640) scaled to device pixels, and ".aspect".
#pragma once

#include <cstdint>

constexpr double LOGICAL_WIDTH = 1000.0;
constexpr double LOGICAL_HEIGHT = 640.0;

// A logical coordinate to a device one; may raise a floating-point error (real_math.h)
// when ".aspect" made the vertical scale absurd.
int16_t scale_x(int16_t x);
int16_t scale_y(int16_t y);
void cmd_aspect();
