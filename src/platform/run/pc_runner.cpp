// pc_runner.cpp: settings, outputs and the life of one run of the emulated PC.
#include "run/pc_runner.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "machine/call_log.h"
#include "outputs/log_file.h"
#include "run/watch.h"
#include "machine/glyphs.h"
#include "machine/front_end.h"
#include "machine/machine.h"
#include "outputs/output_file.h"
#include "dos/console.h"
#include "dos/pc_input.h"
#include "dos/signals.h"
#include "pc_facts.h"
#include "pc_services.h"
#include "outputs/picture_file.h"
#include "outputs/sound_device.h"
#include "outputs/sound_file.h"
#include "machine/speaker.h"
#include "outputs/terminal.h"
#include "outputs/video.h"
#include "outputs/window.h"

namespace {

const char* const DEFAULT_PICTURE = "zyp.png";

// Whether the run reads standard input: no script, or "-" among them.
bool reads_stdin(const PcSettings& s) {
    return s.scripts.empty() || std::find(s.scripts.begin(), s.scripts.end(), "-") != s.scripts.end();
}

// Refuses, with the usage line, an output that is a script or another output: the run
// would write over its own input, or one output over another. Returns 2 then, else -1.
int refuse_collisions(const PcSettings& s, const std::string& picture, const char* picture_name) {
    const struct {
        const char* name;
        const std::string& path;
    } outputs[] = {{picture_name, picture}, {"--audio", s.audio}, {"--video", s.video}, {"--log", s.log},
                   {"--record", s.record}};
    for (size_t i = 0; i < std::size(outputs); i++) {
        const char* path = outputs[i].path.c_str();
        if (!*path) continue;
        bool over_script = reads_stdin(s) && output_same_as_fd(path, 0);
        for (const std::string& script : s.scripts)
            over_script |= script != "-" && output_same_file(path, script.c_str());
        if (over_script)
            return pc_bad_usage(std::string(outputs[i].name) + " would write over the script: '" + path + "'");
        for (size_t j = 0; j < i; j++)
            if (!outputs[j].path.empty() && output_same_file(path, outputs[j].path.c_str()))
                return pc_bad_usage(std::string(outputs[j].name) + " and " + outputs[i].name + " are the same file: '" +
                                    path + "'");
    }
    return -1;
}

// Opens the record for appending and starts it with a comment naming the options that
// replay it; -1 with the message said when it cannot be.
int open_record(const PcSettings& s) {
    const int fd = open(s.record.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        std::fprintf(stderr, "zyp: cannot open record %s: %s\n", s.record.c_str(), std::strerror(errno));
        return -1;
    }
    char when[32] = "";
    const time_t now = time(nullptr);
    struct tm utc;
    if (gmtime_r(&now, &utc)) strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &utc);
    char memory[24] = "";
    if (s.memory_kb != 256) std::snprintf(memory, sizeof memory, " --memory=%d", s.memory_kb);
    char header[160];
    const int n = std::snprintf(header, sizeof header, "# typed at zyp --adapter=%s --monitor=%s%s --encoding=cp437 on %s\n",
                                pc_adapter_name(s.adapter), pc_monitor_name(s.monitor), memory, when);
    if (write(fd, header, static_cast<size_t>(n)) != n) {
        std::fprintf(stderr, "zyp: cannot write record %s: %s\n", s.record.c_str(),
                     std::strerror(errno ? errno : ENOSPC));
        close(fd);
        return -1;
    }
    return fd;
}

// The script's descriptor, or -1 with errno. A folder opens but is no script (EISDIR); a FIFO
// or a device is read as a stream.
int open_script(const char* path) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) close(fd), fd = -1, errno = EISDIR;
    return fd;
}

}  // namespace

int pc_run(const PcSettings& s, pc_program program, pc_program reset) {
    std::string error;
    if (refuse_collisions(s, s.png, "--png") >= 0) return 2;
    // Standard input alone: the window may be where its lines are typed.
    const bool stdin_only = s.scripts.empty() || (s.scripts.size() == 1 && s.scripts[0] == "-");
    bool headless = s.headless;
    if (!headless) {
        // Typed lines come from the window when standard input is the terminal.
        const bool console = stdin_only && isatty(0);
        if (s.terminal >= 0) {
            if (!terminal_start(s.terminal, console, &error)) {
                if (s.terminal_requested) {
                    std::fprintf(stderr, "zyp: cannot draw in the terminal: %s\n", error.c_str());
                    return 2;
                }
                std::fprintf(stderr, "zyp: not drawn in the terminal (%s): drawing headless\n", error.c_str());
                headless = true;
            }
        } else if (!window_start(s.adapter_name.c_str(), console, &error)) {
            if (s.window_requested) {
                std::fprintf(stderr, "zyp: cannot open a window: %s\n", error.c_str());
                return 2;
            }
            std::fprintf(stderr, "zyp: no window (%s): drawing headless\n", error.c_str());
            headless = true;
        }
    }
    // The scripts' descriptors (0 for "-") and names, opened before the run: a missing one
    // costs no run.
    int script_fds[MAX_SCRIPTS];
    const char* script_names[MAX_SCRIPTS];
    size_t scripts_open = 0;
    auto close_scripts = [&]() {
        for (size_t i = 0; i < scripts_open; i++)
            if (script_fds[i] > 0) close(script_fds[i]);
        if (scripts_open) pc_input_from_fd(0);
        scripts_open = 0;
    };
    int record_fd = -1;
    pc_input_set_encoding(s.encoding);
    static OutputFile picture_output;
    // Undoes what was opened so far when an output or the script cannot be opened.
    auto abandon = [&]() {
        output_abandon(&picture_output);
        log_file_abandon();
        sound_file_reset();
        video_reset();
        close_scripts();
        if (record_fd >= 0) console_record(-1), close(record_fd);
        watch_stop();
        if (!headless) s.terminal >= 0 ? terminal_stop() : window_stop();
        return 2;
    };
    // Every output is checked before the run, so a typo never costs a whole run. Nothing is
    // created or truncated: each is written beside its target and renamed over it at the end.
    std::string picture = s.png;
    bool default_picture = false;
    if (picture.empty() && headless && s.default_picture) {
        picture = DEFAULT_PICTURE;
        default_picture = true;
        if (refuse_collisions(s, picture, "the picture") >= 0) return abandon();
    }
    if (!picture.empty() && !output_open(&picture_output, picture.c_str(), &error)) {
        std::fprintf(stderr, "zyp: cannot create picture %s: %s\n", picture.c_str(), error.c_str());
        return abandon();
    }
    if (!s.log.empty() && !log_file_open(s.log.c_str(), &error)) {
        std::fprintf(stderr, "zyp: cannot create call log %s: %s\n", s.log.c_str(), error.c_str());
        return abandon();
    }
    if (!s.audio.empty() && !sound_file_create(s.audio.c_str(), &error)) {
        std::fprintf(stderr, "zyp: cannot create sound file %s\n", error.c_str());
        return abandon();
    }
    if (!s.video.empty() && !video_create(s.video.c_str(), &error)) {
        std::fprintf(stderr, "zyp: cannot create video %s\n", error.c_str());
        return abandon();
    }
    for (const std::string& script : s.scripts) {
        const int fd = script == "-" ? 0 : open_script(script.c_str());
        if (fd < 0) {
            std::fprintf(stderr, "zyp: cannot read script %s: %s\n", script.c_str(), std::strerror(errno));
            return abandon();
        }
        script_names[scripts_open] = script.c_str();
        script_fds[scripts_open++] = fd;
    }
    if (scripts_open) pc_input_from_fds(script_fds, script_names, scripts_open);
    if (!font_load(&error)) {
        std::fprintf(stderr, "zyp: %s\n", error.c_str());
        return abandon();
    }
    if (!s.record.empty()) {
        if (headless || !front_end.console) {
            std::fprintf(stderr, "zyp: nothing recorded in %s: no lines are typed in the window\n", s.record.c_str());
        } else {
            if ((record_fd = open_record(s)) < 0) return abandon();
            console_record(record_fd);
        }
    }
    if (s.watch) {
        if (!watch_start(s.scripts[0])) {
            std::fprintf(stderr, "zyp: cannot watch script %s: %s\n", script_names[0], std::strerror(errno));
            return abandon();
        }
    }
    std::fputs(s.notes.c_str(), stderr);
    machine_reset(s.adapter, s.monitor, s.memory_kb, headless, PHOSPHORS[s.tint]);
    picture_file_shape({s.png_scale, s.png_aspect});
    speaker_clear_listeners();
    int output_status = 0;
    if (!s.audio.empty()) {
        // A file that can be created but not written (a full disk) fails here; the run
        // goes on for its picture, and the failure decides the exit status.
        if (sound_file_start(&error, 0, s.speaker_cone)) {
            speaker_add_listener(sound_file_speaker);
        } else {
            std::fprintf(stderr, "zyp: cannot write sound file %s: %s\n", s.audio.c_str(), error.c_str());
            output_status = 1;
        }
    }
    if (!s.video.empty()) {
        VideoSettings video;
        video.fps = s.fps;
        video.width = s.video_width;
        video.height = s.video_height;
        video.cone = s.speaker_cone;
        if (video_start(video, &error)) {
            speaker_add_listener(video_speaker);
        } else {
            std::fprintf(stderr, "zyp: cannot write video %s: %s\n", s.video.c_str(), error.c_str());
            output_status = 1;
        }
    }
    if (!headless) {
        if (sound_device_open(s.speaker_cone)) speaker_add_listener(sound_device_speaker);
        pc_input_set_idle(front_end.poll);
    }
    dos_stdout_reset(output_to_stdout(picture.c_str()) || output_to_stdout(s.audio.c_str()) ||
                     output_to_stdout(s.log.c_str()) || output_to_stdout(s.video.c_str()));

    int status = 0;
    for (bool rerun = false;; rerun = true) {
        if (rerun) {
            // From the start state, on the script as it is now saved.
            close(script_fds[0]);
            script_fds[0] = open_script(script_names[0]);
            if (script_fds[0] >= 0) {
                pc_input_from_fds(script_fds, script_names, 1);
            } else {
                std::fprintf(stderr, "zyp: cannot read script %s: %s\n", script_names[0], std::strerror(errno));
                pc_input_from_memory("", 0);
            }
            speaker_port_write(SPEAKER_PORT, SPEAKER_PORT_POWER_ON);   // a tone cut off by the save stops
            if (front_end.input_cursor) front_end.input_cursor(0, 0);   // and a key wait's cursor
            machine_reset(s.adapter, s.monitor, s.memory_kb, headless, PHOSPHORS[s.tint]);
            machine.first_wait_served = true;
        }
        // The program's start state, each run.
        dos_signals_reset();
        dos_warnings_reset(s.quiet);
        dos_pace_reset(static_cast<uint32_t>(s.pace_ms));
        if (reset) reset();
        if (s.watch) watch_note_run();
        try {
            program();
        } catch (const DosExit& e) {
            status = e.status;
        } catch (const WatchRerun&) {
            continue;
        }
        break;
    }
    watch_stop();
    std::fflush(stdout);
    if (output_status) status = output_status;
    if (s.strict) {
        if (const int signal_number = dos_signal_taken())
            status = 128 + signal_number;
        else if (!status && (dos_warnings_given()))
            status = 1;
    }

    // Complete the outputs: each failure is reported and makes the exit status 1.
    const Snapshot* screen = machine_capture();
    if (call_log_file && !log_file_close(&error)) {
        std::fprintf(stderr, "zyp: cannot write call log %s: %s\n", s.log.c_str(), error.c_str());
        status = 1;
    }
    if (!picture.empty()) {
        if (!screen) {
            output_abandon(&picture_output);
            std::fprintf(stderr, "zyp: no picture written: the run never set a graphics mode\n");
        } else {
            if (!picture_file_save(&picture_output, *screen, &error)) {
                std::fprintf(stderr, "zyp: cannot write picture %s: %s\n", picture.c_str(), error.c_str());
                status = 1;
            } else if (default_picture) {
                std::fprintf(stderr, "zyp: picture written to %s\n", picture.c_str());
            }
        }
    }
    if (sound_file_is_open()) {
        if (!sound_file_close(machine_clock(), &error)) {
            std::fprintf(stderr, "zyp: cannot write sound file %s: %s\n", s.audio.c_str(), error.c_str());
            status = 1;
        }
    }
    if (video_is_open()) {
        bool no_frames = false;
        if (!video_close(machine_clock(), &no_frames, &error)) {
            if (no_frames) {
                std::fprintf(stderr, "zyp: no video written: the run never set a graphics mode\n");
            } else {
                std::fprintf(stderr, "zyp: cannot write video %s: %s\n", s.video.c_str(), error.c_str());
                status = 1;
            }
        }
    }
    // Input that could not be read is no end of the script: the outputs are kept, the run failed.
    if (int e = pc_input_error()) {
        const char* source = pc_input_source_name();
        const bool named = source && std::strcmp(source, "-") != 0;
        std::fprintf(stderr, "zyp: cannot read %s%s: %s\n", named ? "script " : "standard input", named ? source : "",
                     std::strerror(e));
        status = 1;
    }
    // Standard output was part of the run too: the picture is written, the run failed.
    if (int e = dos_stdout_error()) {
        std::fprintf(stderr, "zyp: cannot write standard output: %s\n", std::strerror(e));
        status = 1;
    }
    if (record_fd >= 0) {
        if (int e = console_record_error()) {
            std::fprintf(stderr, "zyp: cannot write record %s: %s\n", s.record.c_str(), std::strerror(e));
            status = 1;
        }
        console_record(-1);
        close(record_fd);
    }
    speaker_clear_listeners();
    if (!headless) {
        pc_input_set_idle(nullptr);
        sound_device_close();
        s.terminal >= 0 ? terminal_stop() : window_stop();
    }
    close_scripts();
    return status;
}

int pc_main(int argc, char** argv, pc_program program, pc_program reset) {
    PcSettings settings;
    int status = pc_parse_settings(argc, argv, &settings);
    if (status == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout))) {
        std::fprintf(stderr, "zyp: cannot write standard output: %s\n", std::strerror(errno));
        return 1;
    }
    if (status >= 0) return status;
    struct stat st;
    if (reads_stdin(settings) && fstat(0, &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "zyp: cannot read standard input: %s\n", std::strerror(EISDIR));
        return 2;
    }
    pc_input_from_fd(0);
    return pc_run(settings, program, reset);
}

int dos_start(int argc, char** argv, void (*program)(), void (*reset)()) {
    return pc_main(argc, argv, program, reset);
}
