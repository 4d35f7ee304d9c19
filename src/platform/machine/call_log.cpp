// call_log.cpp: formatting of the call log lines.
#include "machine/call_log.h"

#include <cstdarg>

#include "machine/machine.h"

// Turns graphics operations into text lines stamped with the machine clock, written to one shared
// stream. While that stream is null, call_log returns without formatting.
std::FILE* call_log_file = nullptr;

void call_log(const char* format, ...) {
    if (!call_log_file) return;
    std::fprintf(call_log_file, "%u ", machine_clock());
    va_list args;
    va_start(args, format);
    std::vfprintf(call_log_file, format, args);
    va_end(args);
    std::fputc('\n', call_log_file);
}

void call_log_quoted(std::FILE* out, const char* text) {
    std::fputc('"', out);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    for (;;) {
        // The plain run up to the next byte that needs escaping goes out in one write.
        const unsigned char* run = p;
        while (*p >= 0x20 && *p <= 0x7E && *p != '"' && *p != '\\') p++;
        if (p > run) std::fwrite(run, 1, static_cast<size_t>(p - run), out);
        if (!*p) break;
        if (*p == '"' || *p == '\\') {
            std::fputc('\\', out);
            std::fputc(*p, out);
        } else {
            // Control bytes, DEL and bytes from 0x80 up become two hex digits, so a newline inside
            // the text appears as \x0A and cannot split the log line.
            std::fprintf(out, "\\x%02X", *p);
        }
        p++;
    }
    std::fputc('"', out);
}

const char* call_log_color(long value, char (&buffer)[16]) {
    // Only -1 prints in decimal; -2 comes out as 0xFFFFFFFE, eight digits, which still fits the
    // buffer.
    if (value == -1)
        std::snprintf(buffer, sizeof buffer, "-1");
    else
        std::snprintf(buffer, sizeof buffer, "0x%06lX", static_cast<unsigned long>(value) & 0xFFFFFFFFul);
    return buffer;
}
