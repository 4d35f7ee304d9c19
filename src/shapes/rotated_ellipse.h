// rotated_ellipse.h: ".ellipse" and ".fellipse": ellipses of any ratio, rotation and step,
// built as polygons from a table of whole degrees.
#pragma once

#include <cstdint>

#include "zyp_limits.h"

struct DegreeEntry {
    double sine, cosine;
};
// sin and cos of d x 3.14159265 / 180, each rounded to 8 decimal places.
const DegreeEntry (&degree_table())[DEGREES];

void draw_rotated_ellipse(const int16_t* ellipse_params, int16_t fill_control);
void cmd_ellipse(int16_t fill_control);
