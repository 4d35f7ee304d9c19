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
// one that comes between two runs of a watched script ends the next one.
void dos_signals_reset();
