// basic_shapes.h: ".dot", ".line", ".box"/".fbox" and ".circle"/".fcircle".
#pragma once

#include <cstdint>

extern const unsigned char solid_fill_mask[8];
constexpr double CIRCLE_Y_FACTOR = 0.77;

void cmd_dot();
void cmd_line();
void cmd_box(int16_t fill_control);
void cmd_circle(int16_t fill_control);
