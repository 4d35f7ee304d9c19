// arc3.cpp: circle through three points in single precision, drawn with _arc.
#include "arc3.h"

#include <cmath>

#include "convert.h"
#include "coords.h"
#include "graphics_library.h"
#include "params.h"
#include "pc_services.h"
#include "point_list.h"
#include "real_math.h"
#include "resets.h"
#include "tones.h"

namespace {

// Reads three points into the shared point store, finds the circle through them and draws the arc
// from the first point to the third; the second only fixes the circle. Equal coordinates are first
// moved apart by next_random, whose state carries over from arc to arc until a reset.
// Floating-point errors are checked between stages, before anything is drawn.
uint32_t random_state = 1;

// Back to the seed, so the same arcs get the same nudges after a reset.
void arc3_reset() { random_state = 1; }
[[maybe_unused]] const bool registered = register_reset(arc3_reset);

using real = long double;

float f(real v) { return to_single(v); }

// Moves a coordinate by a random fraction of a unit, up (sign 1) or down (sign -1).
void nudge(float* coordinate, int sign) {
    real r = next_random();
    *coordinate = f(*coordinate + sign * (r / JITTER_DIVISOR));
}

bool in_16_bits(long v) { return v >= -32768 && v <= 32767; }

}  // namespace

// The state wraps modulo 2^32 and its bits 16 to 30 are the result: from seed 1 it becomes
// 2745024, which gives 41.
int16_t next_random() {
    random_state = random_state * 214013u + 2531011u;
    return static_cast<int16_t>((random_state >> 16) & 0x7FFF);
}

void cmd_arc3() {
    for (int k = 0; k < 3; k++) {
        point_x[k] = take_number(&current_token, "100");
        point_y[k] = take_number(&second_token, "100");
    }
    float x1 = point_x[0], y1 = point_y[0], x2 = point_x[1], y2 = point_y[1], x3 = point_x[2], y3 = point_y[2];

    // The slopes below divide by differences of y1 with y2 and y3, and cx by a slope that is zero
    // when x1 equals x2. Each nudge uses up a random number, so the order of these tests matters.
    if (y3 == y1) nudge(&y3, 1);
    if (y3 == y2) nudge(&y3, 1);
    if (y1 == y2) nudge(&y1, -1);
    if (x3 == x1) nudge(&x3, 1);
    if (x3 == x2) nudge(&x3, 1);
    if (x1 == x2) nudge(&x1, -1);

    // The centre where the perpendicular bisectors of 1-2 and 1-3 meet, each quantity
    // rounded to single precision as it is formed.
    float a1 = f(real(x1) * x1 + real(y1) * y1);
    float bx1 = f(2 * real(x1)), by1 = f(2 * real(y1));
    float a2 = f(real(x2) * x2 + real(y2) * y2);
    float bx2 = f(2 * real(x2)), by2 = f(2 * real(y2));
    float g = f(real(by2) - by1);
    float h = f(real(a2) - a1);
    float i = f(real(bx1) - bx2);
    float a3 = f(real(x3) * x3 + real(y3) * y3);
    float bx3 = f(2 * real(x3)), by3 = f(2 * real(y3));
    // The bisectors are y = m + n * x and y = s + t * x. For (1,2), (2,1), (10,5): m = 0, n = 1, s
    // = 20, t = -3, so cy = 20 / 4 = 5 and cx = 5.
    float m = f(real_divide(h, g));
    float n = f(real_divide(i, g));
    float o = f(real(by3) - by1);
    float p = f(real(a3) - a1);
    float q = f(real(bx1) - bx3);
    float s = f(real_divide(p, o));
    float t = f(real_divide(q, o));
    float cy = f(real_divide(real(s) * n - real(t) * m, real(n) - t));
    float cx = f(real_divide(real(cy) - m, n));
    if (fp_error_taken()) return;
    real dx = real(x1) - cx, dy = real(y1) - cy;
    float rad = f(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    if (fp_error_taken()) return;
    // Circles beyond the 16-bit grid are refused, below it as above it.
    if (cx > ARC_RANGE_LIMIT || cy > ARC_RANGE_LIMIT || rad > ARC_RANGE_LIMIT || cx < -ARC_RANGE_LIMIT ||
        cy < -ARC_RANGE_LIMIT) {
        dos_warning("arc too large to draw: error signal", nullptr);
        error_signal();
        return;
    }
    int16_t centre_x = scale_x(trunc_to_int16(cx)), centre_y = scale_y(trunc_to_int16(cy));
    int16_t rx = scale_x(trunc_to_int16(rad));
    // The height also goes through scale_x: a radius of 100 becomes 75 before scaling.
    int16_t ry = scale_x(trunc_to_int16(real(rad) * ARC_HEIGHT_FACTOR));
    int16_t sx = scale_x(trunc_to_int16(x1)), sy = scale_y(trunc_to_int16(y1));
    int16_t ex = scale_x(trunc_to_int16(x3)), ey = scale_y(trunc_to_int16(y3));
    if (fp_error_taken()) return;
    // Summed as long so that an edge such as 30000 + 5000 is refused below instead of wrapping to
    // a negative coordinate.
    long left = long(centre_x) - rx, top = long(centre_y) - ry, right = long(centre_x) + rx,
         bottom = long(centre_y) + ry;
    if (!in_16_bits(left) || !in_16_bits(top) || !in_16_bits(right) || !in_16_bits(bottom)) {
        dos_warning("arc too large to draw: error signal", nullptr);
        error_signal();
        return;
    }
    _arc(static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
         static_cast<int16_t>(bottom), sx, sy, ex, ey);
}
