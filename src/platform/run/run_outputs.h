// run_outputs.h: every output of a run behind one protocol. The runner keeps a table of them
// (pc_runner.cpp) and drives each entry the same way: prepare all before the run, start all
// when the machine is reset, then finish and commit all at the end, or abandon all when the
// run fails to start or is cut short. An entry that the run does not ask for does nothing.
#pragma once

#include <cstdint>
#include <string>

#include "run/pc_runner.h"

// What every output is handed: the settings and what the runner decided from them.
struct RunPlan {
    const PcSettings* settings = nullptr;
    bool headless = true;
    std::string picture;           // the picture's path: --png, the default picture, or none
    bool default_picture = false;  // it is the default picture (the run asked for no output)
};

enum OutputEnd {
    OUTPUT_WRITTEN,   // complete (a file in its temporary): committed next
    OUTPUT_DONE,      // nothing to commit: not asked for, a failed start already said, no file
    OUTPUT_NOTHING,   // nothing to write (the run never set a graphics mode): said, not a failure
    OUTPUT_FAILED,    // said, and the run fails
};

// Each step's message, when it has one, is a whole line after "zyp: ".
struct RunOutput {
    const char* option;   // the option that names its file, for refusals; null: no file
    // The path the run asks it to write; "" when it asks for none.
    std::string (*path)(const RunPlan&);
    // Before the run: checks what can be checked and opens its temporary file, creating nothing
    // visible. False with a message: the run does not start (exit 2).
    bool (*prepare)(RunPlan*, std::string* message);
    // With the machine reset, before the program: false with a message, and the run goes on
    // for the other outputs but fails (exit 1).
    bool (*start)(const RunPlan&, std::string* message);
    // At the end time: the output complete, a file still in its temporary. A note or a
    // failure comes with a message. Anything but OUTPUT_WRITTEN is abandoned then.
    OutputEnd (*finish)(const RunPlan&, uint32_t end_ms, std::string* message);
    // Every output finished, and this one OUTPUT_WRITTEN: the file renamed over its target;
    // false with a message.
    bool (*commit)(const RunPlan&, std::string* message);
    // Drops everything, the target untouched (a stream ends where it stands). Safe to call
    // at any step, and again.
    void (*abandon)();
};

// The entries, in the order they are prepared and started (finished and abandoned in the
// reverse order, so the window closes last).
extern const RunOutput WINDOW_OUTPUT;        // the window and the sound device
extern const RunOutput TERMINAL_OUTPUT;      // the terminal drawn in, and the sound device
extern const RunOutput PICTURE_OUTPUT;
extern const RunOutput CALL_LOG_OUTPUT;
extern const RunOutput SOUND_FILE_OUTPUT;
extern const RunOutput VIDEO_OUTPUT;
extern const RunOutput RECORD_OUTPUT;
