// monitor_view.h: the screen as a PC monitor shows it: 4:3 whatever the mode's pixel size,
// every pixel sharp. The window, the picture file and the video map pixels the same way.
#pragma once

#include <cstdint>

// The smallest 4:3 size, in steps of 320 x 240, that gives every pixel of a w x h screen at
// least one pixel of its own.
void monitor_aspect_size(int w, int h, int* out_w, int* out_h);

// The screen pixel (column or row) that picture pixel d of a picture dst_size wide shows, of
// a screen src_size wide: the one under its centre, as a texture sampled at nearest shows it.
inline int monitor_source(int d, int dst_size, int src_size) {
    return static_cast<int>((2 * static_cast<int64_t>(d) + 1) * src_size / (2 * static_cast<int64_t>(dst_size)));
}

// Where the 4:3 picture stands, centred, in a w x h frame (bars beside or above it, as the
// window has them): its corner and size, all even so that halved colour planes line up.
void monitor_fit(int w, int h, int* x, int* y, int* fit_w, int* fit_h);

// Scales w x h colour indexes to out_w x out_h by monitor_source in both directions.
void monitor_scale(const uint8_t* pixels, int w, int h, uint8_t* out, int out_w, int out_h);

// The shape of one pixel of a w x h screen on a 4:3 monitor, as a pHYs chunk gives it:
// pixels per unit across and down, in lowest terms (640 x 350: 48 across to 35 down).
void monitor_pixel_aspect(int w, int h, uint32_t* across, uint32_t* down);
