// pc_services_run.h: the platform's side of the DOS run time (pc_services.cpp): what the
// runner starts and reads back around a run, and the warning of a line the input read. The
// interpreter sees only pc_services.h.
#pragma once

#include <cstddef>
#include <cstdint>

// Thrown by dos_exit and caught by the runner, which completes the outputs.
struct DosExit {
    int status;
};

// The errno of the first failed write to standard output since dos_stdout_reset, or 0.
int dos_stdout_error();
// A fresh run; when an output file goes to standard output the texts go to standard error.
void dos_stdout_reset(bool output_on_stdout);

// A fresh run's warnings; quiet counts them without printing.
void dos_warnings_reset(bool quiet);
// dos_warning (pc_services.h) for a line being read, word a pointer into line or null.
void dos_warning_in(const char* text, const char* line, const char* word);
// A fresh run's pace: the clock moves on ms after every line read (0: never), when the
// program comes back for the next line or finds the end of the input.
void dos_pace_reset(uint32_t ms);
// A fresh run's first wait: served, it is over at once and the clock jumps past it (in a
// window; headless the clock jumps anyway).
void dos_first_wait_served(bool served);
// The warnings of the run so far, printed or not.
long dos_warnings_given();
// Takes every warning in place of standard error (the language server's runs check a script
// this way): the line's number, the text, and the marked word as characters of the line,
// its first and its count (0 without a mark). Null prints them again.
using DosWarningListener = void (*)(long line, const char* text, std::size_t mark, std::size_t length);
void dos_warnings_listen(DosWarningListener listener);
