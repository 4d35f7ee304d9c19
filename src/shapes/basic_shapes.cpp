// basic_shapes.cpp: the commands that draw one primitive from their own line.
#include "basic_shapes.h"

#include "convert.h"
#include "coords.h"
#include "display.h"
#include "graphics_library.h"
#include "params.h"
#include "real_math.h"

const unsigned char solid_fill_mask[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

namespace {

// Takes an x, y pair of logical coordinates and scales it; false after a floating-point error.
bool take_point(int16_t* x, int16_t* y) {
    int16_t lx = take_number(&current_token, "0");
    int16_t ly = take_number(&second_token, "0");
    *x = scale_x(lx);
    *y = scale_y(ly);
    return !fp_error_taken();
}

int16_t add16(int a, int b) { return static_cast<int16_t>(static_cast<uint16_t>(a + b)); }

}  // namespace

void cmd_dot() {
    int16_t x, y;
    if (!take_point(&x, &y)) return;
    _setpixel(x, y);
}

void cmd_line() {
    int16_t x1, y1, x2, y2;
    if (!take_point(&x1, &y1)) return;
    _moveto(x1, y1);
    if (!take_point(&x2, &y2)) return;
    _lineto(x2, y2);
}

void cmd_box(int16_t fill_control) {
    int16_t x1, y1, x2, y2;
    if (!take_point(&x1, &y1)) return;
    _moveto(x1, y1);
    if (!take_point(&x2, &y2)) return;
    _setfillmask(solid_fill_mask);
    _rectangle(fill_control, x1, y1, x2, y2);
}

void cmd_circle(int16_t fill_control) {
    int16_t cx = scale_x(take_number(&current_token, "150"));
    int16_t cy = scale_y(take_number(&current_token, "150"));
    int16_t rx = scale_x(take_number(&current_token, "100"));
    if (fp_error_taken()) return;
    // The vertical radius follows the aspect factor and the monitor's proportions, worked in
    // extended precision without rounding on the way.
    long double a = real_divide(y_extent, y_extent_base);
    long double c = a * static_cast<long double>(CIRCLE_Y_FACTOR) * rx;
    int16_t ry = trunc_to_int16(c);
    if (fp_error_taken()) return;
    _setfillmask(solid_fill_mask);
    _ellipse(fill_control, add16(cx, -rx), add16(cy, -ry), add16(cx, rx), add16(cy, ry));
}
