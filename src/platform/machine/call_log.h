// call_log.h: the call log, one line per graphics operation, port access and key wait.
#pragma once

#include <cstdint>
#include <cstdio>

// The stream the runner hands the machine (outputs/log_file.h), or null when the run keeps no
// log. Callers test it before formatting, so a run without a log pays one branch per call.
extern std::FILE* call_log_file;

// Writes "<ms> " then the formatted text and a newline.
void call_log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Appends a text argument in double quotes with \" \\ and \xHH escapes to a log line being
// built; the caller formats the rest.
void call_log_quoted(std::FILE* out, const char* text);
// Formats a colour value as 0x and six hex digits, or -1.
const char* call_log_color(long value, char (&buffer)[16]);
