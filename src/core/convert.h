// convert.h: the run time's text-to-number conversions as the DOS program knew them.
#pragma once

#include <cstdint>

// Blanks and tabs, an optional sign, decimal digits; the value wraps to 16 bits as the DOS
// run time's does (40000 gives -25536). No digits give 0.
int16_t zyp_atoi(const char* text);
// White space, then a plain decimal real (sign, digits, point, exponent); anything else,
// including "inf", "nan" and hexadecimal, gives 0.0 from where the decimal number stops.
// A value beyond the range of doubles is a floating-point error (see real_math.h).
double zyp_atof(const char* text);
