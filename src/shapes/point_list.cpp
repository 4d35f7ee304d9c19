// point_list.cpp: coordinate lists read into the point store and drawn as one call.
#include "point_list.h"

#include <cstring>

#include "basic_shapes.h"
#include "coord_reader.h"
#include "coords.h"
#include "params.h"
#include "pc_services.h"
#include "real_math.h"
#include "resets.h"

// Coordinates are read into this store in logical units, then scaled only when drawn. Commands
// that compute their vertices can fill the same arrays and pass them to draw_point_list, which
// picks a pixel, a line or a polygon by count. The wave command instead joins neighbouring points
// with separate lines and leaves the figure open.
int16_t point_x[MAX_POINTS];
int16_t point_y[MAX_POINTS];

namespace {

xycoord device_points[MAX_POINTS];

void point_list_reset() {
    std::memset(point_x, 0, sizeof point_x);
    std::memset(point_y, 0, sizeof point_y);
    std::memset(device_points, 0, sizeof device_points);
}
[[maybe_unused]] const bool registered = register_reset(point_list_reset);

// Reads points until a coordinate ends the list or the store is full; returns their count.
int16_t read_point_list() {
    clear_pending_line();
    int16_t n = 0;
    while (n < MAX_POINTS) {
        // A negative x or y ends the list, and a point counts only once both are read: 10 20 30 -1
        // gives one point, and the 30 stays in the store uncounted.
        next_coordinate(&point_x[n]);
        if (point_x[n] < 0) break;
        next_coordinate(&point_y[n]);
        if (point_y[n] < 0) break;
        n++;
    }
    if (n == MAX_POINTS) {
        if (const char* rest = peek_token())
            dos_warning("coordinate list cut: the point store is full", rest);
    }
    return n;
}

}  // namespace

void draw_point_list(int16_t count, const int16_t* xs, const int16_t* ys, int16_t fill_control) {
    if (count <= 0) return;
    if (count == 1) {
        int16_t x = scale_x(xs[0]), y = scale_y(ys[0]);
        if (fp_error_taken()) return;
        _setpixel(x, y);
        return;
    }
    if (count == 2) {
        int16_t x0 = scale_x(xs[0]), y0 = scale_y(ys[0]);
        int16_t x1 = scale_x(xs[1]), y1 = scale_y(ys[1]);
        if (fp_error_taken()) return;
        _moveto(x0, y0);
        _lineto(x1, y1);
        return;
    }
    if (count > MAX_POINTS) count = MAX_POINTS;
    // All points are scaled before the error check, so a failure draws no part of the polygon.
    for (int i = 0; i < count; i++) device_points[i] = xycoord{scale_x(xs[i]), scale_y(ys[i])};
    if (fp_error_taken()) return;
    _setfillmask(solid_fill_mask);
    _polygon(fill_control, device_points, count);
}

void cmd_polygon(int16_t fill_control) {
    int16_t n = read_point_list();
    draw_point_list(n, point_x, point_y, fill_control);
}

void cmd_wave() {
    int16_t n = read_point_list();
    // Four points give three lines; with none or one the loop does not run. The error check is
    // made per segment, so lines drawn before a failure remain.
    for (int16_t j = 0; j < n - 1; j++) {
        int16_t x0 = scale_x(point_x[j]), y0 = scale_y(point_y[j]);
        int16_t x1 = scale_x(point_x[j + 1]), y1 = scale_y(point_y[j + 1]);
        if (fp_error_taken()) return;
        _moveto(x0, y0);
        _lineto(x1, y1);
    }
}
