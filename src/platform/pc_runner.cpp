// pc_runner.cpp: settings, outputs and the life of one run of the emulated PC.
#include "pc_runner.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "call_log.h"
#include "font.h"
#include "front_end.h"
#include "machine.h"
#include "pc_input.h"
#include "pc_services.h"
#include "picture_file.h"
#include "sound_device.h"
#include "sound_file.h"
#include "speaker.h"
#include "window.h"

#ifndef ZYP_VERSION
// A build that passes no version still compiles, and --version then prints "zyp 0".
#define ZYP_VERSION "0"
#endif

namespace {

const char* const USAGE = "Usage: zyp [OPTION]... [SCRIPT]\n";
const char* const DEFAULT_PICTURE = "zyp.png";

struct Name {
    const char* name;
    int16_t code;
};

// The codes go to machine_reset as they stand. Each name with a leading "o" has the code of the
// plain name plus 64: cga 2 and ocga 66, ega 4 and oega 68, vga 8 and ovga 72. usual_monitor
// repeats some of these numbers, so a change here must be made there too.
constexpr Name ADAPTERS[] = {{"cga", 2},   {"ega", 4},   {"vga", 8},   {"mcga", 16}, {"hgc", 32},
                             {"ocga", 66}, {"oega", 68}, {"ovga", 72}, {"none", 0}};
constexpr Name MONITORS[] = {
    {"mono", 1}, {"color", 2}, {"enhanced", 4}, {"analog-mono", 8}, {"analog-color", 16}};

// Exact, case-sensitive match: "VGA" is not found. On a miss *code keeps its old value.
bool lookup(const Name* table, size_t n, const char* name, int16_t* code) {
    for (size_t i = 0; i < n; i++)
        if (std::strcmp(table[i].name, name) == 0) {
            *code = table[i].code;
            return true;
        }
    return false;
}

// Takes an ADAPTERS code and returns a MONITORS code. The default covers vga, mcga and ovga, and
// also none (0): all get analog-color, 16.
int16_t usual_monitor(int16_t adapter) {
    switch (adapter) {
    case 2:
    case 66: return 2;
    case 4:
    case 68: return 4;
    case 32: return 1;
    default: return 16;
    }
}

// Returns 2, the exit status for bad usage, so that a caller can report and leave in one
// statement.
int bad_option(const char* message, const char* arg) {
    std::fprintf(stderr, "zyp: %s '%s'\n%sTry 'zyp --help' for more information.\n", message, arg, USAGE);
    return 2;
}

void print_help() {
    std::printf(
        "%s"
        "Draws the commands of SCRIPT (or standard input) on an emulated PC screen.\n\n"
        "  --adapter=NAME   cga, ega, vga, mcga, hgc, ocga, oega, ovga or none (default vga)\n"
        "  --monitor=NAME   mono, color, enhanced, analog-mono or analog-color\n"
        "                   (default: the adapter's usual monitor)\n"
        "  --memory=KB      video memory of an EGA: 64 or 256 (default 256)\n"
        "  --png=FILE       write the final screen to FILE\n"
        "  --audio=FILE     write the speaker's sound to FILE (WAV, or by extension)\n"
        "  --log=FILE       write the call log to FILE\n"
        "  --headless       no window, virtual clock\n"
        "  --window         show the window\n"
        "  --help           show this help\n"
        "  --version        show the version\n",
        USAGE);
}

// Whether a path can be created for writing, without disturbing an existing file.
bool can_create(const std::string& path, std::string* error) {
    // Must be asked before the open, since O_CREAT makes the file and would hide whether it was
    // there.
    bool existed = access(path.c_str(), F_OK) == 0;
    // Without O_TRUNC an existing file keeps its contents, so an earlier picture survives a run
    // that stops during setup.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
    if (fd < 0) {
        *error = path + ": " + std::strerror(errno);
        return false;
    }
    close(fd);
    // Removes only the empty file that the probe itself made.
    if (!existed) unlink(path.c_str());
    return true;
}

}  // namespace

// Returns -1 when the run should go on, otherwise the exit status to end with: 0 after --help or
// --version, 2 after an error. On an error *s may already hold the options read before it.
int pc_parse_settings(int argc, char** argv, PcSettings* s) {
    bool script_given = false, monitor_given = false, window = false, headless = false;
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        // Accepts only the form with "=": for "--png=a.png" n is 5, a[5] is '=' and the result
        // points at "a.png" inside argv. "--png" alone gives null and ends up as an unknown
        // option.
        auto value_of = [&](const char* option) -> const char* {
            size_t n = std::strlen(option);
            if (std::strncmp(a, option, n) == 0 && a[n] == '=') return a + n + 1;
            return nullptr;
        };
        const char* v;
        if (std::strcmp(a, "--help") == 0) {
            print_help();
            // Leaves at once, so arguments after --help are not checked, while a bad one before it
            // has already failed.
            return 0;
        } else if (std::strcmp(a, "--version") == 0) {
            std::printf("zyp %s\n", ZYP_VERSION);
            return 0;
        } else if ((v = value_of("--adapter"))) {
            if (!lookup(ADAPTERS, std::size(ADAPTERS), v, &s->adapter)) return bad_option("unknown adapter", v);
            s->adapter_name = v;
        } else if ((v = value_of("--monitor"))) {
            if (!lookup(MONITORS, std::size(MONITORS), v, &s->monitor)) return bad_option("unknown monitor", v);
            // The usual monitor depends on the adapter, which may come later on the command line,
            // so the default waits until the loop is done.
            monitor_given = true;
        } else if ((v = value_of("--memory"))) {
            if (std::strcmp(v, "64") == 0)
                s->memory_kb = 64;
            else if (std::strcmp(v, "256") == 0)
                s->memory_kb = 256;
            else
                return bad_option("video memory must be 64 or 256, not", v);
        } else if ((v = value_of("--png"))) {
            // An empty name is refused because pc_run takes an empty string to mean that no such
            // output was asked for.
            if (!*v) return bad_option("missing file name in", a);
            s->png = v;
        } else if ((v = value_of("--audio"))) {
            if (!*v) return bad_option("missing file name in", a);
            s->audio = v;
        } else if ((v = value_of("--log"))) {
            if (!*v) return bad_option("missing file name in", a);
            s->log = v;
        } else if (std::strcmp(a, "--headless") == 0) {
            headless = true;
        } else if (std::strcmp(a, "--window") == 0) {
            window = true;
        } else if (a[0] == '-' && a[1] != '\0') {
            return bad_option("unknown option", a);
        } else if (!script_given) {
            // A lone "-" also arrives here, as the option test wants a second character; pc_run
            // reads it as standard input.
            s->script = a;
            script_given = true;
        } else {
            return bad_option("only one script can be given, not also", a);
        }
    }
    // Checked after the loop, so the order of the two options does not matter.
    if (window && headless) return bad_option("cannot combine --window with", "--headless");
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    const bool display_available = (display && *display) || (wayland && *wayland);
    if (window && !display_available) {
        std::fprintf(stderr, "zyp: cannot open a window: no display (DISPLAY is not set)\n");
        return 2;
    }
    // A picture file without --window is a batch job; otherwise a display means a window.
    s->headless = headless || (!window && (!s->png.empty() || !display_available));
    s->window_requested = window;
    if (!monitor_given) s->monitor = usual_monitor(s->adapter);
    return -1;
}

// Returns the exit status: 2 when setup fails, 1 when an output could not be written, otherwise
// the program's own. reset may be null; program may not.
int pc_run(const PcSettings& s, pc_program program, pc_program reset) {
    std::string error;
    // A copy, because a window that fails to open turns the run headless; everything below must
    // test this one and not s.headless.
    bool headless = s.headless;
    if (!headless) {
        // Typed lines come from the window when standard input is the terminal.
        const bool console = (s.script.empty() || s.script == "-") && isatty(0);
        // Comes first because its result settles headless, on which the default picture, the
        // machine's clock and the sound device depend.
        if (!window_start(s.adapter_name.c_str(), console, &error)) {
            if (s.window_requested) {
                std::fprintf(stderr, "zyp: cannot open a window: %s\n", error.c_str());
                return 2;
            }
            std::fprintf(stderr, "zyp: no window (%s): drawing headless\n", error.c_str());
            headless = true;
        }
    }
    int script_fd = -1;
    // Undoes what was opened so far when an output or the script cannot be opened.
    auto abandon = [&]() {
        // The captures are references, so each call sees the log, script and headless state of
        // that moment and undoes just what exists by then.
        if (call_log_file) std::fclose(call_log_file), call_log_file = nullptr;
        if (script_fd >= 0) close(script_fd), pc_input_from_fd(0);
        if (!headless) window_stop();
        return 2;
    };
    // Every output is checked before the run, so a typo never costs a whole run.
    std::string picture = s.png;
    bool default_picture = false;
    if (picture.empty() && headless && s.default_picture) {
        picture = DEFAULT_PICTURE;
        default_picture = true;
    }
    if (!picture.empty() && !can_create(picture, &error)) {
        std::fprintf(stderr, "zyp: cannot create picture %s\n", error.c_str());
        return abandon();
    }
    // An empty script name leaves the input source as the caller set it; "-" selects descriptor 0
    // explicitly.
    if (!s.script.empty() && s.script != "-") {
        script_fd = open(s.script.c_str(), O_RDONLY);
        if (script_fd < 0) {
            std::fprintf(stderr, "zyp: cannot read script %s: %s\n", s.script.c_str(), std::strerror(errno));
            return abandon();
        }
        pc_input_from_fd(script_fd);
    } else if (s.script == "-") {
        pc_input_from_fd(0);
    }
    if (!font_load(&error)) {
        std::fprintf(stderr, "zyp: %s\n", error.c_str());
        return abandon();
    }
    if (!s.log.empty()) {
        // Needs no can_create, as the file is opened for good here; mode "w" empties an old log
        // even if a later step of the setup fails.
        call_log_file = std::fopen(s.log.c_str(), "w");
        if (!call_log_file) {
            std::fprintf(stderr, "zyp: cannot create call log %s: %s\n", s.log.c_str(), std::strerror(errno));
            return abandon();
        }
        // Static because the stream uses the buffer until fclose, and setvbuf has to come before
        // the first write.
        static char log_buffer[1 << 16];
        std::setvbuf(call_log_file, log_buffer, _IOFBF, sizeof log_buffer);
    }
    machine_reset(s.adapter, s.monitor, s.memory_kb, headless);
    // Drops listeners left from an earlier run before this one adds its own.
    speaker_clear_listeners();
    int output_status = 0;
    if (!s.audio.empty()) {
        if (!can_create(s.audio, &error)) {
            std::fprintf(stderr, "zyp: cannot create sound file %s\n", error.c_str());
            return abandon();
        }
        // A file that can be created but not written (a full disk) fails here; the run
        // goes on for its picture, and the failure decides the exit status.
        if (sound_file_open(s.audio.c_str(), &error)) {
            speaker_add_listener(sound_file_speaker);
        } else {
            std::fprintf(stderr, "zyp: cannot write sound file %s: %s\n", s.audio.c_str(), error.c_str());
            output_status = 1;
        }
    }
    if (!headless) {
        // A device that does not open is no error: the run just gets no listener for it.
        if (sound_device_open()) speaker_add_listener(sound_device_speaker);
        // While a read waits for input, pc_input calls this hook about every 16 ms, which keeps
        // the window served. The pointer is copied here, so window_start must have set the hooks
        // before.
        pc_input_set_idle(front_end.poll);
    }
    dos_signals_reset();
    if (reset) reset();

    int status = 0;
    try {
        // The program ends by returning, which leaves status 0, or by throwing DosExit from any
        // depth. Both ways reach the output code below.
        program();
    } catch (const DosExit& e) {
        status = e.status;
    }
    // Puts the program's buffered text out ahead of the messages that follow on stderr.
    std::fflush(stdout);
    // Replaces even a nonzero status: a program that exits with 3 after the sound file failed to
    // open gives 1.
    if (output_status) status = output_status;

    // Complete the outputs: each failure is reported and makes the exit status 1.
    if (machine_in_graphics()) machine_take_snapshot();
    if (call_log_file) {
        // ferror also catches a write that failed during the run, which a successful last flush
        // would not show.
        bool ok = std::fflush(call_log_file) == 0 && !std::ferror(call_log_file);
        // fclose may change errno, so the reason is kept first.
        int saved = errno;
        if (std::fclose(call_log_file) != 0) ok = false, saved = errno;
        call_log_file = nullptr;
        if (!ok) {
            std::fprintf(stderr, "zyp: cannot write call log %s: %s\n", s.log.c_str(), std::strerror(saved));
            status = 1;
        }
    }
    if (!picture.empty()) {
        // Only a message: the status stays as it was, and an existing picture file is left alone
        // because it is opened for writing only in the other branch.
        if (!screen_snapshot.taken) {
            std::fprintf(stderr, "zyp: no picture written: the run never set a graphics mode\n");
        } else {
            std::FILE* f = std::fopen(picture.c_str(), "wb");
            bool ok = f != nullptr;
            if (!f) error = std::strerror(errno);
            if (f) {
                ok = picture_write_png_indexed(f, screen_snapshot.width, screen_snapshot.height,
                                               machine_snapshot_pixels(), screen_snapshot.rgb_of, &error);
                // The file is closed in either case, but a failed close is recorded only if the
                // writing went well, so the first error is the one reported.
                if (std::fclose(f) != 0 && ok) ok = false, error = std::strerror(errno);
            }
            if (!ok) {
                std::fprintf(stderr, "zyp: cannot write picture %s: %s\n", picture.c_str(), error.c_str());
                status = 1;
            } else if (default_picture) {
                // Announced only for the default name, which the user did not choose.
                std::fprintf(stderr, "zyp: picture written to %s\n", picture.c_str());
            }
        }
    }
    // False when the file failed to open above, so that failure is not reported a second time.
    if (sound_file_is_open()) {
        if (!sound_file_close(machine_clock(), &error)) {
            std::fprintf(stderr, "zyp: cannot write sound file %s: %s\n", s.audio.c_str(), error.c_str());
            status = 1;
        }
    }
    // Goes before sound_device_close, so that no listener is left pointing at a closed device.
    speaker_clear_listeners();
    if (!headless) {
        // Cleared before the window stops, or a later read of the input would poll a window that
        // is gone.
        pc_input_set_idle(nullptr);
        sound_device_close();
        window_stop();
    }
    if (script_fd >= 0) {
        close(script_fd);
        // Also discards what is left of the script's block, and keeps pc_input from reading a
        // closed descriptor number that may be reused.
        pc_input_from_fd(0);
    }
    return status;
}

int pc_main(int argc, char** argv, pc_program program, pc_program reset) {
    PcSettings settings;
    int status = pc_parse_settings(argc, argv, &settings);
    if (status >= 0) return status;
    // The source for a run without a script, a case in which pc_run selects none itself.
    pc_input_from_fd(0);
    return pc_run(settings, program, reset);
}

int dos_start(int argc, char** argv, void (*program)(), void (*reset)()) {
    return pc_main(argc, argv, program, reset);
}
