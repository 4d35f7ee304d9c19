// progress.h: the line on standard error that says how far a long headless run has come: what
// has been read of the script, the video's frames and the time taken. It shows after the first
// second, at most ten times a second, and is erased before any other text and at the end.
#pragma once

#include <cstdint>

// Starts the run's clock; the line shows only when wanted (headless, not --quiet) and standard
// error is a terminal.
void progress_start(bool wanted);
// The video's frames so far; redraws when due.
void progress_frames(int64_t frames);
// Redraws when due: called at every line read and every frame made.
extern bool progress_on;
void progress_redraw();
inline void progress_tick() {
    if (progress_on) progress_redraw();
}
// Erases the line, before other text goes to standard error; the next tick shows it again.
void progress_clear();
// Erases the line for good.
void progress_end();
