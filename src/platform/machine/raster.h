// raster.h: scan conversion of the graphics operations into the framebuffer. Every shape is
// clipped to the clip region (inclusive) and to the screen, and writes its colour indexes
// through a ScreenWrite (framebuffer.h).
#pragma once

#include <cstdint>

#include "graphics_library.h"

// Row y, columns xa..xb inclusive (either order). With a fill mask, only pixels whose bit
// (x mod 8, y mod 8) is set are written: mask[y & 7] bit (7 - (x & 7)); null means solid.
void raster_span(int y, int xa, int xb, uint8_t color, const uint8_t* mask = nullptr);
// One pixel; returns its previous index, or -1 outside the visible rectangle (nothing drawn).
int16_t raster_pixel(int x, int y, uint8_t color);
// Bresenham line, both ends drawn. Coordinates may lie anywhere in the 16-bit range.
void raster_line(int x0, int y0, int x1, int y1, uint8_t color);
void raster_rectangle(bool fill, int x1, int y1, int x2, int y2, uint8_t color, const uint8_t* mask);
// Ellipse inscribed in the inclusive box, corners in either order; 8-connected symmetric
// outline; filled = interior and outline.
void raster_ellipse(bool fill, int x1, int y1, int x2, int y2, uint8_t color, const uint8_t* mask);
// Outline pixels of the same ellipse lying counter-clockwise on the screen from the ray
// centre->(x3, y3) to the ray centre->(x4, y4); equal rays draw the whole ellipse.
void raster_arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, uint8_t color);
// Closed polygon: outline joins successive vertices and the last to the first; filled adds
// the even-odd interior. Fewer than 3 vertices draw nothing.
void raster_polygon(bool fill, const xycoord* points, int count, uint8_t color, const uint8_t* mask);
