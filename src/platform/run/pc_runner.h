// pc_runner.h: boots the emulated PC from the command-line settings, runs the program on it
// and completes the outputs (picture, sound file, call log) however the program ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dos/pc_input.h"
#include "machine/adapters.h"
#include "run/settings.h"

struct PcSettings {
    int16_t adapter = _VGA;
    int16_t monitor = -1;        // -1: the adapter's usual monitor
    int16_t memory_kb = 256;
    std::vector<std::string> scripts;   // read one after the other; none or "-": standard input
    std::string png, audio, log;
    std::string record;          // lines typed in the window are appended here
    bool headless = true;
    bool window_requested = false;   // --window: no display is an error, not a fallback
    int terminal = -1;               // drawn in the terminal: a TerminalKind (outputs/terminal.h), or -1
    bool terminal_requested = false; // --terminal: a terminal that cannot be drawn in is an error
    bool default_picture = true;     // headless and no output asked for: write zyp.png
    std::string adapter_name = "vga";
    bool quiet = false;              // no warnings on standard error
    bool strict = false;             // warnings, a failed .require or a signal fail the run
    PcEncoding encoding = PC_ENCODING_AUTO;
    bool watch = false;              // run the script again whenever it is saved
    // Sharing a run.
    std::string video;               // the run as a video
    int fps = 30;
    int video_width = 960, video_height = 720;
    int pace_ms = 0;                 // the clock moves on this much after every line
    int png_scale = 1;               // the picture and the screenshot this many times larger
    bool png_aspect = false;         // the picture at 4:3
    int tint = 0;                    // a monochrome monitor's phosphor: white, green, amber, paperwhite
    bool speaker_cone = false;       // the small speaker's sound, not the ideal square wave
    std::string notes;               // said once at the start: settings that do nothing in this run
    int settings_warnings = 0;       // warned of before the run (the #! line's): they count for --strict
    bool lsp = false;                // serve the Language Server Protocol, run no script
};


using pc_program = void (*)();

// Opens the outputs and the script, resets the machine and the program (reset), runs program
// until it ends and completes the outputs. Returns the exit status: the program's own, 2 when
// an output or the script cannot be opened (nothing is run), 1 when an output failed, 128 + N
// when signal N cut the run short (nothing committed; 1 for a lost display).
// The input source must already be chosen unless settings.scripts names files.
int pc_run(const PcSettings& settings, pc_program program, pc_program reset);

// The whole command line: parse, then run with standard input or the script.
int pc_main(int argc, char** argv, pc_program program, pc_program reset);
