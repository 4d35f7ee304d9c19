// star.h: ".star" and ".fstar": n points alternately on an inner and an outer circle.
#pragma once

#include <cstdint>

constexpr double STAR_PI = 3.14159265;
constexpr double STAR_START_ANGLE = 1.570796325;

void cmd_star(int16_t fill_control);
