// rotated_ellipse.cpp: the degree table and the vertices of a rotated ellipse.
#include "rotated_ellipse.h"

#include <cmath>

#include "convert.h"
#include "params.h"
#include "point_list.h"
#include "real_math.h"

namespace {

constexpr long double TABLE_PI = 3.14159265L;   // the short pi the table was made with

// The nearest double to a value rounded to 8 decimal places.
double round8(long double v) { return static_cast<double>(std::round(v * 1e8L)) / 1e8; }

// Parameter slots of ellipse_params.
enum { FIRST_AXIS, SECOND_AXIS, ROTATION, STEP, CENTRE_X, CENTRE_Y };

}  // namespace

const DegreeEntry (&degree_table())[DEGREES] {
    // Made when first needed: most runs draw no rotated ellipse, and the 720 extended-precision
    // sines and cosines are a tenth of the start-up.
    static const struct Table {
        DegreeEntry entries[DEGREES];
        Table() {
            for (int d = 0; d < DEGREES; d++) {
                long double radians = d * TABLE_PI / 180.0L;
                entries[d] = DegreeEntry{round8(std::sin(radians)), round8(std::cos(radians))};
            }
        }
    } table;
    return table.entries;
}

void draw_rotated_ellipse(const int16_t* params, int16_t fill_control) {
    const int16_t a = static_cast<int16_t>(params[FIRST_AXIS] / 2);
    const int16_t b = static_cast<int16_t>(params[SECOND_AXIS] / 2);
    // The entry of (360 - rotation) degrees, taken into 0..359 for any rotation.
    int r = (360 - static_cast<int>(params[ROTATION])) % 360;
    if (r < 0) r += 360;
    int step = params[STEP] < 1 ? 1 : params[STEP];
    const DegreeEntry (&degrees)[DEGREES] = degree_table();
    const long double cos_r = degrees[r].cosine, sin_r = degrees[r].sine;
    int16_t n = 0;
    for (int h = 0; h < DEGREES; h += step) {
        int16_t u = trunc_to_int16(a * static_cast<long double>(degrees[h].cosine));
        int16_t v = trunc_to_int16(b * static_cast<long double>(degrees[h].sine));
        int16_t x = trunc_to_int16(u * cos_r + v * sin_r);
        int16_t y = trunc_to_int16(u * sin_r - v * cos_r);
        point_x[n] = static_cast<int16_t>(params[CENTRE_X] + x);
        point_y[n] = static_cast<int16_t>(params[CENTRE_Y] + y);
        n++;
    }
    draw_point_list(n, point_x, point_y, fill_control);
}

void cmd_ellipse(int16_t fill_control) {
    int16_t params[6] = {0, 0, 0, 5, 500, 320};
    params[FIRST_AXIS] = take_number(&current_token, "250");
    float ratio = to_single(zyp_atof(take_param(&current_token, arg_text_1, "1.0")));
    if (fp_error_taken()) return;
    params[SECOND_AXIS] = trunc_to_int16(static_cast<long double>(params[FIRST_AXIS]) * ratio);
    if (fp_error_taken()) return;
    for (int field = ROTATION; field <= CENTRE_Y; field++) {
        current_token = next_token(nullptr, token_delimiters);
        if (!current_token) break;
        params[field] = zyp_atoi(param_text(current_token, arg_text_1, "0"));
    }
    draw_rotated_ellipse(params, fill_control);
}
