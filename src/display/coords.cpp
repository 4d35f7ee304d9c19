// coords.cpp: scaling of logical coordinates by the device extents, and the aspect factor.
#include "coords.h"

#include "convert.h"
#include "dispatch.h"
#include "display.h"
#include "real_math.h"

namespace {

// factor rounded to single precision, the product rounded again, then truncated: the
// rounding of the product is what makes 1000 land on the last column.
int16_t scale(int16_t v, float extent, double logical) {
    float factor = to_single(static_cast<double>(extent) / logical);
    float product = to_single(static_cast<long double>(v) * factor);
    return trunc_to_int16(product);
}

}  // namespace

int16_t scale_x(int16_t x) { return scale(x, x_extent, LOGICAL_WIDTH); }
int16_t scale_y(int16_t y) { return scale(y, y_extent, LOGICAL_HEIGHT); }

void cmd_aspect() {
    double factor = zyp_atof(take_param(&current_token, arg_text_1, "1.0"));
    if (fp_error_taken()) return;
    float extent = to_single(static_cast<long double>(factor) * y_extent_base);
    if (fp_error_taken()) return;
    y_extent = extent;
}

void coords_reset() {}
