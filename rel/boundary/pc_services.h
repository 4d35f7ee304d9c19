// pc_services.h: the PC and DOS services under the interpreter: I/O ports, the millisecond
// clock, the BIOS key wait, DOS text-mode line reading, console output, signals and exit.
#pragma once

#include <cstddef>
#include <cstdint>

// I/O ports (timer channel 2 at 0x42/0x43, speaker control at 0x61).
int outp(unsigned port, int value);
int inp(unsigned port);

// Milliseconds since the program started.
uint32_t dos_clock_ms();
// Lets time pass until the clock reads at least target: headless the virtual clock jumps
// there at once; in a window the process sleeps. Returns early when a signal is recorded.
void dos_idle_until(uint32_t target_ms);

// BIOS keyboard service, interrupt 0x16 function 0: scan code high, character low.
uint16_t bios_wait_key();

// Reads one line of standard input as DOS text mode does (CR before LF dropped, Ctrl-Z ends
// the input) into *line, growing it as needed (like POSIX getline) up to MAX_INPUT_LINE bytes:
// a longer line is cut there and the rest of it read and dropped. The newline is not stored.
// Signals are served while the line is read. Returns the line's length, or -1 when the input
// ended before any character.
long dos_getline(char** line, std::size_t* capacity);

// Formatted output to standard output and standard error. A failure to write standard
// output is kept for the end of the run; standard error's are ignored.
int dos_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int dos_eprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Reports that the line just read went wrong: a warning on standard error, "FILE:LINE:
// warning: text", then the line as read with word marked: a pointer into the line dos_getline
// gave last, or null. Lines typed in the window are left to the status row. Changes nothing
// in the run.
void dos_warning(const char* text, const char* word);

// Signals by their DOS numbers. A handler is called in ordinary code at the program's next
// read, wait or graphics call after the signal arrived, never from the signal itself.
using dos_sighandler = void (*)(int);
constexpr int DOS_SIGINT = 2;
constexpr int DOS_SIGFPE = 8;
constexpr int DOS_SIGBREAK = 21;
constexpr int DOS_SIGABRT = 22;
dos_sighandler const DOS_SIG_DFL = nullptr;
extern void dos_sig_ignore(int);
extern void dos_sig_error(int);
dos_sighandler const DOS_SIG_IGN = dos_sig_ignore;
dos_sighandler const DOS_SIG_ERR = dos_sig_error;
dos_sighandler dos_signal(int dos_signo, dos_sighandler handler);

// Ends the program with the status; the outputs (picture, sound file, call log) are completed.
[[noreturn]] void dos_exit(int status);
[[noreturn]] void dos_abort();

// The run time's start-up: parses the command line into the PC's settings, runs program
// (after reset) on the emulated PC and completes its outputs. Returns the exit status.
int dos_start(int argc, char** argv, void (*program)(), void (*reset)());
