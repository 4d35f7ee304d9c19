// signals.cpp: the DOS run time's signals: the handler only records a signal (and wakes a
// front end asleep on its events); the program's handlers run in ordinary code, at its next
// read, wait or command.
#include "dos/signals.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>
#include <unistd.h>

#include "machine/front_end.h"
#include "pc_services.h"

volatile std::sig_atomic_t front_end_wake_fd = -1;
volatile std::sig_atomic_t dos_any_signal = 0;
volatile std::sig_atomic_t dos_cut_short_by = 0;

namespace {

constexpr int DOS_SIGNALS = 23;
dos_sighandler handlers[DOS_SIGNALS];
volatile std::sig_atomic_t pending[DOS_SIGNALS];
volatile std::sig_atomic_t pending_os[DOS_SIGNALS];   // the system's number of each, for the exit status
int taken_signal = 0;                                 // the last one whose handler ran
bool dispatching = false;
bool os_handlers_installed = false;
volatile std::sig_atomic_t arrived = 0;   // a signal came in this run
bool cut_short_thrown = false;            // the runner has been told; the abandon path polls in peace

int dos_number_of(int os_signo) {
    switch (os_signo) {
    case SIGINT: return DOS_SIGINT;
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
    if (os_signo == SIGTERM || os_signo == SIGHUP) {
        if (!dos_cut_short_by) dos_cut_short_by = os_signo;
    } else {
        int n = dos_number_of(os_signo);
        if (n < 0) return;
        pending[n] = 1;
        pending_os[n] = os_signo;
    }
    arrived = 1;
    dos_any_signal = 1;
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

}  // namespace

void dos_signals_install() {
    if (os_handlers_installed) return;
    os_handlers_installed = true;
    struct sigaction action {};
    action.sa_sigaction = record_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;   // no SA_RESTART: a blocked read returns so the signal is acted on
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGFPE, SIGABRT}) sigaction(s, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

void dos_sig_ignore(int) {}
void dos_sig_error(int) {}

dos_sighandler dos_signal(int dos_signo, dos_sighandler handler) {
    if (dos_signo != DOS_SIGINT && dos_signo != DOS_SIGABRT && dos_signo != DOS_SIGFPE) return DOS_SIG_ERR;
    dos_signals_install();
    dos_sighandler previous = handlers[dos_signo];
    handlers[dos_signo] = handler;
    return previous;
}

void dos_poll_signals() {
    if (!dos_any_signal) return;
    // Even inside a handler: a run cut short ends now, whatever the program was doing.
    if (dos_cut_short_by && !cut_short_thrown) {
        cut_short_thrown = true;
        throw DosCutShort{dos_cut_short_by};
    }
    if (dispatching) return;
    dos_any_signal = 0;
    for (int n = 0; n < DOS_SIGNALS; n++) {
        if (!pending[n]) continue;
        pending[n] = 0;
        dos_sighandler h = handlers[n];
        if (h == DOS_SIG_IGN || h == DOS_SIG_ERR) continue;
        taken_signal = pending_os[n];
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
    pending_os[dos_signo] = 0;   // the program's own (Ctrl-C or a close in the window): no system signal
    arrived = 1;
    dos_any_signal = 1;
}

void dos_cut_short(int why) {
    if (!dos_cut_short_by) dos_cut_short_by = why;
    arrived = 1;
    dos_any_signal = 1;
}

void dos_cut_short_clear() {
    dos_cut_short_by = 0;
    cut_short_thrown = false;
    arrived = 0;
}

bool dos_signal_arrived() { return arrived != 0; }

int dos_signal_taken() { return taken_signal; }

void dos_signals_reset() {
    for (int n = 0; n < DOS_SIGNALS; n++) handlers[n] = DOS_SIG_DFL;
    taken_signal = 0;
    dispatching = false;
}
