// pc_services.cpp: I/O ports, clock, key wait, DOS text-mode input, console output, signals, exit.
#include "pc_services.h"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

#include "run/call_log.h"
#include "machine/front_end.h"
#include "zyp_limits.h"
#include "machine/machine.h"
#include "dos/pc_input.h"
#include "machine/speaker.h"

// ---- ports ----

int outp(unsigned port, int value) {
    if (call_log_file) call_log("outp(0x%02X, 0x%02X)", port & 0xFFFF, value & 0xFF);
    speaker_port_write(port, static_cast<uint8_t>(value));
    return value;
}

int inp(unsigned port) {
    int value = speaker_port_read(port);
    if (call_log_file) call_log("inp(0x%02X) = 0x%02X", port & 0xFFFF, value);
    return value;
}

// ---- signals ----

volatile std::sig_atomic_t front_end_wake_fd = -1;

namespace {

constexpr int DOS_SIGNALS = 23;
dos_sighandler handlers[DOS_SIGNALS];
volatile std::sig_atomic_t pending[DOS_SIGNALS];
volatile std::sig_atomic_t any_pending = 0;
bool dispatching = false;
bool os_handlers_installed = false;

int dos_number_of(int os_signo) {
    switch (os_signo) {
    case SIGINT:
    case SIGTERM:
    case SIGHUP: return DOS_SIGINT;
    case SIGABRT: return DOS_SIGABRT;
    case SIGFPE: return DOS_SIGFPE;
    default: return -1;
    }
}

// Runs in signal context: only records.
extern "C" void record_signal(int os_signo, siginfo_t* info, void*) {
    // A floating-point or division fault of the program itself cannot be resumed from: the
    // instruction would fault again forever. Only a signal sent by someone is recorded.
    if (os_signo == SIGFPE && info && info->si_code > 0) {
        std::signal(SIGFPE, SIG_DFL);
        return;
    }
    int n = dos_number_of(os_signo);
    if (n < 0) return;
    pending[n] = 1;
    any_pending = 1;
    // Wakes a front end asleep on its events (write is safe here; errno is the interrupted code's).
    const int wake = front_end_wake_fd;
    if (wake >= 0) {
        const int saved = errno;
        const char byte = 0;
        const ssize_t written = write(wake, &byte, 1);   // a full pipe wakes it all the same
        (void)written;
        errno = saved;
    }
}

void install_os_handlers() {
    if (os_handlers_installed) return;
    os_handlers_installed = true;
    struct sigaction action {};
    action.sa_sigaction = record_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;   // no SA_RESTART: a blocked read returns so the signal is acted on
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGFPE, SIGABRT}) sigaction(s, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace

void dos_sig_ignore(int) {}
void dos_sig_error(int) {}

dos_sighandler dos_signal(int dos_signo, dos_sighandler handler) {
    if (dos_signo != DOS_SIGINT && dos_signo != DOS_SIGABRT && dos_signo != DOS_SIGFPE) return DOS_SIG_ERR;
    install_os_handlers();
    dos_sighandler previous = handlers[dos_signo];
    handlers[dos_signo] = handler;
    return previous;
}

bool dos_signal_pending() { return any_pending != 0; }

void dos_poll_signals() {
    if (!any_pending || dispatching) return;
    any_pending = 0;
    for (int n = 0; n < DOS_SIGNALS; n++) {
        if (!pending[n]) continue;
        pending[n] = 0;
        dos_sighandler h = handlers[n];
        if (h == DOS_SIG_IGN || h == DOS_SIG_ERR) continue;
        if (h == DOS_SIG_DFL) {
            // The run time's default for these signals ends the program.
            dos_exit(n == DOS_SIGINT ? 0 : 3);
        }
        // As in DOS, the handler is reset to the default before it runs.
        handlers[n] = DOS_SIG_DFL;
        dispatching = true;
        h(n);
        dispatching = false;
    }
}

void dos_raise(int dos_signo) {
    if (dos_signo <= 0 || dos_signo >= DOS_SIGNALS) return;
    pending[dos_signo] = 1;
    any_pending = 1;
}

void dos_signals_reset() {
    for (int n = 0; n < DOS_SIGNALS; n++) {
        handlers[n] = DOS_SIG_DFL;
        pending[n] = 0;
    }
    any_pending = 0;
    dispatching = false;
}

// ---- clock and waits ----

uint32_t dos_clock_ms() {
    dos_poll_signals();
    return machine_clock();
}

void dos_idle_until(uint32_t target_ms) {
    dos_poll_signals();
    if (machine.headless) {
        if (static_cast<int32_t>(target_ms - machine.clock_ms) > 0) machine.clock_ms = target_ms;
        return;
    }
    if (front_end.sleep_until) {
        front_end.sleep_until(target_ms);
        dos_poll_signals();
        return;
    }
    uint32_t now = machine_clock();
    if (static_cast<int32_t>(target_ms - now) <= 0) return;
    uint32_t wait = target_ms - now;
    if (wait > 50) wait = 50;   // wake regularly to act on signals and keep the window alive
    struct timespec ts {static_cast<time_t>(wait / 1000), static_cast<long>(wait % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
    dos_poll_signals();
}

uint16_t bios_wait_key() {
    dos_poll_signals();
    // Everything up to the wait is in the log while the picture stands on the screen.
    if (call_log_file) std::fflush(call_log_file);
    // A signal ends the wait for its handler to run; a handler that returns waits again.
    long key;
    while ((key = front_end.wait_key ? front_end.wait_key() : pc_wait_key()) == PC_INPUT_INTERRUPTED)
        dos_poll_signals();
    if (call_log_file) call_log("wait_for_key() = %ld", key);
    return static_cast<uint16_t>(key);
}

// ---- input ----

namespace {
// dos_getline with signals to deliver, a front end to serve or an interrupted read.
[[gnu::noinline]] long getline_served(char** line, std::size_t* capacity) {
    for (;;) {
        dos_poll_signals();
        if (front_end.poll) {
            front_end.poll();
            dos_poll_signals();
        }
        long n;
        if (front_end.read_line) {
            // Someone is typing: the log shows everything up to the prompt.
            if (call_log_file) std::fflush(call_log_file);
            n = front_end.read_line(line, capacity);
        } else {
            if (front_end.waiting_for_input) front_end.waiting_for_input(true);
            n = pc_input_line(line, capacity);
            if (front_end.waiting_for_input) front_end.waiting_for_input(false);
        }
        if (n != PC_INPUT_INTERRUPTED) return n;
    }
}
}  // namespace

long dos_getline(char** line, std::size_t* capacity) {
    // A script read with no front end and no signal waiting: the line itself.
    if (!any_pending && !front_end.poll && !front_end.read_line && !front_end.waiting_for_input) {
        const long n = pc_input_line(line, capacity);
        if (n != PC_INPUT_INTERRUPTED) return n;
    }
    return getline_served(line, capacity);
}

bool dos_stdin_eof() { return pc_input_eof(); }

// ---- output ----

namespace {
int stdout_error = 0;   // errno of the first failed write to standard output
bool texts_to_stderr = false;
}

int dos_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    if (texts_to_stderr) {
        int n = std::vfprintf(stderr, format, args);
        va_end(args);
        return n;
    }
    int n = std::vfprintf(stdout, format, args);
    va_end(args);
    // The texts are part of the run: a closed pipe or a full disk fails it in the end.
    if ((std::fflush(stdout) != 0 || n < 0) && !stdout_error) stdout_error = errno ? errno : EIO;
    return n;
}

int dos_stdout_error() {
    if (!stdout_error && (std::fflush(stdout) != 0 || std::ferror(stdout))) stdout_error = errno ? errno : EIO;
    return stdout_error;
}

void dos_stdout_reset(bool output_on_stdout) {
    stdout_error = 0;
    texts_to_stderr = output_on_stdout;
    std::clearerr(stdout);
}

int dos_eprintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = std::vfprintf(stderr, format, args);
    va_end(args);
    return n;
}

// ---- exit ----

void dos_exit(int status) { throw DosExit{status}; }

void dos_abort() {
    std::fputs("Abnormal program termination\n", stderr);
    throw DosExit{3};
}
