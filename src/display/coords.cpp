// coords.cpp: scaling of logical coordinates by the device extents, and the aspect factor.
#include "coords.h"

#include <cmath>

#include "convert.h"
#include "display.h"
#include "params.h"
#include "real_math.h"
#include "resets.h"

namespace {

// factor rounded to single precision, the product rounded again, then truncated: the
// rounding of the product is what makes 1000 land on the last column. The product of a 16-bit
// integer and a float is exact in double precision, so it is formed there.
int16_t scale(int16_t v, float extent, double logical, float* cached_extent, float* cached_factor);

// scale with a new extent: its factor is found first (out of line, so that the common scale
// keeps no frame for the long double).
[[gnu::noinline]] int16_t scale_anew(int16_t v, float extent, double logical, float* cached_extent,
                                     float* cached_factor) {
    *cached_factor = to_single(static_cast<double>(extent) / logical);
    *cached_extent = extent;
    return scale(v, extent, logical, cached_extent, cached_factor);
}

int16_t scale(int16_t v, float extent, double logical, float* cached_extent, float* cached_factor) {
    if (extent != *cached_extent) return scale_anew(v, extent, logical, cached_extent, cached_factor);
    const float factor = *cached_factor;
    const double product = static_cast<double>(v) * static_cast<double>(factor);
    if (!(std::fabs(product) < static_cast<double>(SINGLE_OVERFLOW))) {
        fp_error = true;
        return 0;
    }
    return trunc_single_to_int16(static_cast<float>(product));
}

// The factors of the last extents seen; NaN never equals an extent, so the first call computes.
float x_seen = NAN, x_factor = 0.0f, y_seen = NAN, y_factor = 0.0f;

void coords_reset() {
    x_seen = y_seen = NAN;
    x_factor = y_factor = 0.0f;
}
[[maybe_unused]] const bool registered = register_reset(coords_reset);

}  // namespace

int16_t scale_x(int16_t x) { return scale(x, x_extent, LOGICAL_WIDTH, &x_seen, &x_factor); }
int16_t scale_y(int16_t y) { return scale(y, y_extent, LOGICAL_HEIGHT, &y_seen, &y_factor); }

void cmd_aspect() {
    double factor = zyp_atof(take_param(&current_token, arg_text_1, "1.0"));
    if (fp_error_taken()) return;
    float extent = to_single(static_cast<long double>(factor) * y_extent_base);
    if (fp_error_taken()) return;
    y_extent = extent;
}
