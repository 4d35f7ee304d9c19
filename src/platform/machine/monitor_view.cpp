// monitor_view.cpp: the 4:3 mapping of a screen onto a monitor.
#include "machine/monitor_view.h"

#include <cstring>
#include <numeric>
#include <vector>

void monitor_aspect_size(int w, int h, int* out_w, int* out_h) {
    int k = 1;
    while (320 * k < w || 240 * k < h) k++;
    *out_w = 320 * k;
    *out_h = 240 * k;
}

void monitor_fit(int w, int h, int* x, int* y, int* fit_w, int* fit_h) {
    int pw = w, ph = h;
    if (static_cast<int64_t>(w) * 3 > static_cast<int64_t>(h) * 4)
        pw = h * 4 / 3;
    else
        ph = w * 3 / 4;
    *fit_w = pw & ~1;
    *fit_h = ph & ~1;
    *x = (w - *fit_w) / 2 & ~1;
    *y = (h - *fit_h) / 2 & ~1;
}

void monitor_scale(const uint8_t* pixels, int w, int h, uint8_t* out, int out_w, int out_h) {
    // Column sources once; a row equal to the one above (rows repeat when scaling up) is copied.
    static std::vector<int> column;
    column.resize(static_cast<size_t>(out_w));
    int* col = column.data();
    for (int x = 0; x < out_w; x++) col[x] = monitor_source(x, out_w, w);
    int previous = -1;
    for (int y = 0; y < out_h; y++) {
        const int sy = monitor_source(y, out_h, h);
        uint8_t* row = out + static_cast<size_t>(y) * static_cast<size_t>(out_w);
        if (sy == previous) {
            std::memcpy(row, row - out_w, static_cast<size_t>(out_w));
            continue;
        }
        const uint8_t* in = pixels + static_cast<size_t>(sy) * static_cast<size_t>(w);
        for (int x = 0; x < out_w; x++) row[x] = in[col[x]];
        previous = sy;
    }
}

void monitor_pixel_aspect(int w, int h, uint32_t* across, uint32_t* down) {
    // A pixel is 4/w of the width and 3/h of the height: w/4 pixels a unit across, h/3 down.
    uint32_t a = 3 * static_cast<uint32_t>(w), d = 4 * static_cast<uint32_t>(h);
    const uint32_t g = std::gcd(a, d);
    *across = a / g;
    *down = d / g;
}
