// real_math.cpp: checked rounding, truncation and division.
#include "real_math.h"

#include <cmath>

#include "resets.h"

bool fp_error = false;
void (*fp_error_signal)() = nullptr;

namespace {
constexpr long double INT64_LIMIT = 0x1p63L;

[[maybe_unused]] const bool registered = register_reset(real_math_reset);
}  // namespace

float to_single(long double value) {
    // Written as a negated "less than" so that a NaN, which fails every comparison, is an error
    // too.
    if (!(std::fabs(value) < SINGLE_OVERFLOW)) {
        fp_error = true;
        return 0.0f;
    }
    return static_cast<float>(value);
}

int16_t trunc_to_int16(long double value) {
    // The conversion itself truncates toward zero.
    if (!(value < INT64_LIMIT && value > -INT64_LIMIT - 1.0L)) {
        fp_error = true;
        return 0;
    }
    // The unsigned steps keep the low 16 bits: 70000.9 truncates to 70000 and gives 4464.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(static_cast<int64_t>(value))));
}

[[gnu::noinline]] int16_t trunc_single_far(float value) { return trunc_to_int16(value); }

long double real_divide(long double a, long double b) {
    // Negative zero compares equal to zero and is caught as well.
    if (b == 0.0L) {
        fp_error = true;
        return 0.0L;
    }
    return a / b;
}

bool take_fp_error() {
    // Cleared before the signal sounds, so an error met while sounding it stays pending.
    fp_error = false;
    if (fp_error_signal) fp_error_signal();
    return true;
}

void real_math_reset() { fp_error = false; }
