// convert.cpp: integer and real conversion of parameter text.
#include "convert.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "real_math.h"

namespace {
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
}  // namespace

int16_t zyp_atoi(const char* text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t') p++;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    uint16_t value = 0;
    for (; is_digit(*p); p++) value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(*p - '0'));
    if (negative) value = static_cast<uint16_t>(0u - value);
    return static_cast<int16_t>(value);
}

double zyp_atof(const char* text) {
    const char* p = text;
    while (is_space(*p)) p++;
    const char* start = p;
    if (*p == '+' || *p == '-') p++;
    // Only a decimal number is read: it must begin with a digit or a point and a digit, and
    // "0x" is the number 0 followed by other text, never hexadecimal.
    bool leading_digit = is_digit(p[0]);
    if (!leading_digit && !(p[0] == '.' && is_digit(p[1]))) return 0.0;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) return 0.0;
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(start, &end);
    if (errno == ERANGE && std::isinf(value)) {
        fp_error = true;
        return 0.0;
    }
    return value;
}
