// star.cpp: the star's vertices, with the angle accumulated in single precision.
#include "star.h"

#include <cmath>

#include "convert.h"
#include "params.h"
#include "pc_services.h"
#include "point_list.h"
#include "real_math.h"
#include "tones.h"

namespace {

// trunc(radius x value) to 32 bits, of which the low 16 are kept.
int16_t vertex_offset(float radius, double value) {
    long double product = static_cast<long double>(radius) * value;
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(product))));
}

}  // namespace

void cmd_star(int16_t fill_control) {
    int16_t params[5] = {500, 300, 250, 80, 5};
    for (int16_t& p : params) {
        current_token = next_token(nullptr, token_delimiters);
        if (!current_token) break;
        p = zyp_atoi(param_text(current_token, arg_text_1, "0"));
    }
    const int16_t cx = params[0], cy = params[1], n = params[4];
    const float outer = params[2], inner = params[3];
    // The vertex count wraps in 16 bits, so below -16384 points it turns positive again.
    const int16_t count = static_cast<int16_t>(2 * n);
    // More points than the store holds: refused like any command that cannot be carried out.
    if (n > MAX_STAR_POINTS || count > MAX_POINTS) {
        dos_warning("star with more points than the point store holds: error signal", nullptr);
        error_signal();
        return;
    }
    const float step = to_single(real_divide(STAR_PI, n));
    if (fp_error_taken()) return;
    float angle = static_cast<float>(STAR_START_ANGLE);
    for (int16_t v = 0; v < count; v += 2) {
        point_x[v] = static_cast<int16_t>(cx + vertex_offset(inner, std::cos(static_cast<double>(angle))));
        point_y[v] = static_cast<int16_t>(cy + vertex_offset(inner, std::sin(static_cast<double>(angle))));
        angle = static_cast<float>(static_cast<long double>(angle) + step);
        point_x[v + 1] = static_cast<int16_t>(cx + vertex_offset(outer, std::cos(static_cast<double>(angle))));
        point_y[v + 1] = static_cast<int16_t>(cy + vertex_offset(outer, std::sin(static_cast<double>(angle))));
        angle = static_cast<float>(static_cast<long double>(angle) + step);
    }
    draw_point_list(count, point_x, point_y, fill_control);
}
