// arc3.h: ".arc3": the arc of the circle through three points, and its random source.
#pragma once

#include <cstdint>

constexpr double JITTER_DIVISOR = 32767.0;
constexpr double ARC_HEIGHT_FACTOR = 0.75;

// 0 to 32767, the run time's linear congruential generator, seeded with 1.
int16_t next_random();
void cmd_arc3();
