// real_math.h: the real arithmetic of the commands, with its floating-point errors detected.
//
// The DOS program let a division by zero or an overflow raise the floating-point signal and
// end the run. Here an error only sets a flag: the command that met it stops, sounds the
// error signal and draws nothing more, and the run goes on.
#pragma once

#include <cstdint>

// The midpoint between the largest float and 2^128: anything at or beyond rounds to infinity.
constexpr long double SINGLE_OVERFLOW = 0x1.ffffffp127L;

// Set by a failed operation until fp_error_taken clears it.
extern bool fp_error;
// What an error taken sounds: the sound module sets the error signal here (none while null).
extern void (*fp_error_signal)();

// Rounds to single precision; overflow is an error (the result is then 0).
float to_single(long double value);
// Truncates toward zero and keeps the low 16 bits; a value beyond the 64-bit range is an
// invalid conversion and so an error (the result is then 0).
int16_t trunc_to_int16(long double value);
// trunc_to_int16 for a float outside the 32-bit range (out of line: its caller keeps no frame
// for the long double).
int16_t trunc_single_far(float value);
// The same for a value already in single precision, the common case of scaled coordinates
// (inline: a scaled coordinate is mostly inside 32 bits).
inline int16_t trunc_single_to_int16(float value) {
    if (value < 2147483648.0f && value > -2147483648.0f)
        return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(value))));
    return trunc_single_far(value);
}
// a / b; a zero divisor is an error (the result is then 0).
long double real_divide(long double a, long double b);

// An error pending: cleared, fp_error_signal sounded.
bool take_fp_error();
// When an error is pending: clears it, sounds fp_error_signal and returns true (inline: asked
// after every command's arithmetic, it is mostly false).
inline bool fp_error_taken() { return fp_error && take_fp_error(); }
// No error pending.
void real_math_reset();
