// signals.h: the signals recorded for the program, polled and dispatched in ordinary code.
#pragma once

#include <csignal>

// Set when a signal is recorded and cleared when they are dispatched: every line's read looks.
extern volatile std::sig_atomic_t dos_any_signal;
inline bool dos_signal_pending() { return dos_any_signal != 0; }
// Runs the handlers of the recorded signals (a default one ends the program).
void dos_poll_signals();
// Records a signal as if it arrived.
void dos_raise(int dos_signo);
// The system's number of the last signal from outside acted on (its handler or the default
// ran), or 0; one that dos_raise records counts as none.
int dos_signal_taken();
// Every handler back to the default. A signal recorded and not yet acted on stays recorded:
// one that comes between two runs of a watched script ends the next one (a run cut short too).
void dos_signals_reset();
// Installs the system's handlers, so that a signal arriving before the program sets its own
// is recorded rather than killing the process with its temporary files.
void dos_signals_install();

// A run cut short from outside: SIGTERM or SIGHUP (someone asked the process to stop), or its
// display went away. It is no orderly end: no handler of the program runs, the next poll
// throws DosCutShort, and the runner abandons every output. Set once, cleared only by
// dos_cut_short_clear (a new run).
constexpr int DOS_DISPLAY_LOST = -1;   // the reason when the display went away
extern volatile std::sig_atomic_t dos_cut_short_by;   // the signal's number, DOS_DISPLAY_LOST, or 0
inline int dos_run_cut_short() { return dos_cut_short_by; }
void dos_cut_short(int why);
void dos_cut_short_clear();
struct DosCutShort {
    int why;
};
// Whether any signal arrived in this run, dispatched or not (Ctrl-C and closing included): a
// stream write that would block is given up from then on, since the run is ending.
bool dos_signal_arrived();
