// log_file.cpp: the call log's file.
#include "outputs/log_file.h"

#include <stdio_ext.h>

#include <cerrno>

#include "machine/call_log.h"
#include "outputs/output_file.h"

namespace {
OutputFile log_output;
}

bool log_file_open(const char* path, std::string* error) {
    log_file_abandon();
    // A pipe or a terminal shows the log as it is written.
    if (!output_open(&log_output, path, error, true)) return false;
    call_log_file = output_stream(&log_output);
    if (!call_log_file) {
        *error = "out of memory";
        log_file_abandon();
        return false;
    }
    static char buffer[1 << 16];
    std::setvbuf(call_log_file, buffer, _IOFBF, sizeof buffer);
    // Only the machine's thread writes the log: no lock taken for each call's few bytes.
    __fsetlocking(call_log_file, FSETLOCKING_BYCALLER);
    return true;
}

bool log_file_finish(std::string* error) {
    if (!call_log_file) return true;
    errno = 0;
    const bool ok = std::fflush(call_log_file) == 0 && !std::ferror(call_log_file);
    call_log_file = nullptr;
    if (!ok) {
        *error = output_error_text(errno ? errno : EIO);
        output_abandon(&log_output);
    }
    return ok;
}

bool log_file_commit(std::string* error) { return output_commit(&log_output, error); }

void log_file_abandon() {
    call_log_file = nullptr;
    output_abandon(&log_output);
}
