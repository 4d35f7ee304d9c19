// call_log.cpp: formatting of the call log lines.
#include "run/call_log.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "machine/machine.h"
#include "outputs/output_file.h"

// Keeps one log at a time and hands it over in stages: opening takes the stream from log_output,
// call_log writes lines to it, finishing flushes it and stops the logging, and committing then
// passes log_output to output_commit. The stream pointer doubles as the on/off switch, so clearing
// it silences call_log while log_output still has the output to commit or drop.
std::FILE* call_log_file = nullptr;

namespace {
OutputFile log_output;
}

bool call_log_open(const char* path, std::string* error) {
    call_log_abandon();
    // A pipe or a terminal shows the log as it is written.
    if (!output_open(&log_output, path, error, true)) return false;
    call_log_file = output_stream(&log_output);
    if (!call_log_file) {
        *error = "out of memory";
        call_log_abandon();
        return false;
    }
    // Static because the stream goes on using this buffer after the function returns.
    static char buffer[1 << 16];
    std::setvbuf(call_log_file, buffer, _IOFBF, sizeof buffer);
    return true;
}

bool call_log_finish(std::string* error) {
    if (!call_log_file) return true;
    // A write that failed earlier leaves only the stream's error flag; with errno cleared here,
    // that case is reported as EIO and not as some stale code.
    errno = 0;
    const bool ok = std::fflush(call_log_file) == 0 && !std::ferror(call_log_file);
    call_log_file = nullptr;
    if (!ok) {
        *error = output_error_text(errno ? errno : EIO);
        output_abandon(&log_output);
    }
    return ok;
}

bool call_log_commit(std::string* error) { return output_commit(&log_output, error); }

void call_log_abandon() {
    call_log_file = nullptr;
    output_abandon(&log_output);
}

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
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
        if (*p == '"' || *p == '\\') {
            std::fputc('\\', out);
            std::fputc(*p, out);
        } else if (*p < 0x20 || *p > 0x7E) {
            std::fprintf(out, "\\x%02X", *p);
        } else {
            std::fputc(*p, out);
        }
    }
    std::fputc('"', out);
}

// Six digits are the minimum: 0xFF gives 0x0000FF, while -2 is masked to 32 bits and gives
// 0xFFFFFFFE, which still fits the 16 bytes.
const char* call_log_color(long value, char (&buffer)[16]) {
    if (value == -1)
        std::snprintf(buffer, sizeof buffer, "-1");
    else
        std::snprintf(buffer, sizeof buffer, "0x%06lX", static_cast<unsigned long>(value) & 0xFFFFFFFFul);
    return buffer;
}
