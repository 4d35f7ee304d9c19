// display.h: choosing the graphics mode, the palette and default colours, and restoring both.
#pragma once

#include <cstdint>

#include "graphics_library.h"
#include "zyp_limits.h"

extern videoconfig display_config;
extern const char* blank_row;   // clears a status row: 78 blanks, or 39 on 40 columns (the end of BLANK_TEXT)
extern float x_extent, y_extent, y_extent_base;

void setup_display();
void set_default_colors();
void restore_display();
