// point_list.h: the point store, ".polygon", ".fpolygon", ".wave" and draw_point_list.
#pragma once

#include <cstdint>

#include "graphics_library.h"
#include "zyp_limits.h"

extern int16_t point_x[MAX_POINTS];
extern int16_t point_y[MAX_POINTS];

// Draws count logical points: nothing, a pixel, a line, or one polygon of up to 512 vertices.
void draw_point_list(int16_t count, const int16_t* xs, const int16_t* ys, int16_t fill_control);
void cmd_polygon(int16_t fill_control);
void cmd_wave();
