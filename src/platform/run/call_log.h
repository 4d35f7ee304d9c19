// call_log.h: the call log, one line per graphics operation, port access and key wait.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The open log, or null when the run keeps no log. Callers test it before formatting, so a
// run without a log pays one branch per call.
extern std::FILE* call_log_file;

// Starts a log to path, written whole or not at all (output_file.h); false with a message.
bool call_log_open(const char* path, std::string* error);
// Ends the log: nothing more is logged. False with a message when it could not be written
// (the old file stays).
bool call_log_finish(std::string* error);
// Replaces the target by the log finished; false with a message, the old file kept.
bool call_log_commit(std::string* error);
// Drops a log being written.
void call_log_abandon();

// Writes "<ms> " then the formatted text and a newline.
void call_log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Appends a text argument in double quotes with \" \\ and \xHH escapes to a log line being
// built; the caller formats the rest.
void call_log_quoted(std::FILE* out, const char* text);
// Formats a colour value as 0x and six hex digits, or -1.
const char* call_log_color(long value, char (&buffer)[16]);
