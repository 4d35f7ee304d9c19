// pc_runner.cpp: settings, outputs and the life of one run of the emulated PC.
#include "run/pc_runner.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "run/call_log.h"
#include "machine/glyphs.h"
#include "machine/front_end.h"
#include "machine/machine.h"
#include "outputs/output_file.h"
#include "dos/console.h"
#include "dos/pc_input.h"
#include "dos/signals.h"
#include "pc_services.h"
#include "outputs/picture_file.h"
#include "outputs/sound_device.h"
#include "outputs/sound_file.h"
#include "machine/speaker.h"
#include "outputs/video.h"
#include "outputs/window.h"

#ifndef ZYP_VERSION
#define ZYP_VERSION "0"
#endif

namespace {

const char* const USAGE = "Usage: zyp [OPTION]... [SCRIPT]\n";
const char* const DEFAULT_PICTURE = "zyp.png";

struct Name {
    const char* name;
    int16_t code;
};

constexpr Name ADAPTERS[] = {{"cga", 2},   {"ega", 4},   {"vga", 8},   {"mcga", 16}, {"hgc", 32},
                             {"ocga", 66}, {"oega", 68}, {"ovga", 72}, {"none", 0}};
constexpr Name MONITORS[] = {
    {"mono", 1}, {"color", 2}, {"enhanced", 4}, {"analog-mono", 8}, {"analog-color", 16}};

bool lookup(const Name* table, size_t n, const char* name, int16_t* code) {
    for (size_t i = 0; i < n; i++)
        if (std::strcmp(table[i].name, name) == 0) {
            *code = table[i].code;
            return true;
        }
    return false;
}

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

// A whole decimal number from lo to hi; false for anything else.
bool parse_int(const char* v, long lo, long hi, int* out) {
    if (!std::isdigit(static_cast<unsigned char>(*v))) return false;
    errno = 0;
    char* end;
    const long n = std::strtol(v, &end, 10);
    if (*end || errno || n < lo || n > hi) return false;
    *out = static_cast<int>(n);
    return true;
}

// WxH, each even (the video's colour planes are halved) and 16 to 3840 by 16 to 2160.
bool parse_size(const char* v, int* w, int* h) {
    const char* x = std::strchr(v, 'x');
    if (!x) return false;
    const std::string width(v, x);
    return parse_int(width.c_str(), 16, 3840, w) && parse_int(x + 1, 16, 2160, h) && *w % 2 == 0 && *h % 2 == 0;
}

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
        "  --png=FILE       write the final screen to FILE (- for standard output)\n"
        "  --audio=FILE     write the speaker's sound to FILE: .wav, .flac, .ogg, .aiff, .aif or .au\n"
        "  --log=FILE       write the call log to FILE\n"
        "  --record=FILE    append every line typed at the window's prompt to FILE\n"
        "  -q, --quiet      no warnings on standard error\n"
        "  --strict         exit 1 if a line was warned of or .require failed, 128 + N on signal N\n"
        "  --encoding=NAME  auto, cp437 or utf-8: how script bytes become characters (default auto)\n"
        "  --watch          run SCRIPT again in the window whenever it is saved\n"
        "  --headless       no window, virtual clock\n"
        "  --window         show the window\n"
        "  --help           show this help\n"
        "  --version        show the version\n",
        USAGE);
}

// Refuses, with the usage line, an output that is the script or another output: the run
// would write over its own input, or one output over another. Returns 2 then, else -1.
int refuse_collisions(const PcSettings& s, const std::string& picture, const char* picture_name) {
    const struct {
        const char* name;
        const std::string& path;
    } outputs[] = {{picture_name, picture}, {"--audio", s.audio}, {"--log", s.log}, {"--record", s.record},
                 {"--video", s.video}};
    const bool script_file = !s.script.empty() && s.script != "-";
    char message[96];
    for (size_t i = 0; i < std::size(outputs); i++) {
        const char* path = outputs[i].path.c_str();
        if (!*path) continue;
        if (script_file ? output_same_file(path, s.script.c_str()) : output_same_as_fd(path, 0)) {
            std::snprintf(message, sizeof message, "%s would write over the script", outputs[i].name);
            return bad_option(message, path);
        }
        for (size_t j = 0; j < i; j++)
            if (!outputs[j].path.empty() && output_same_file(path, outputs[j].path.c_str())) {
                std::snprintf(message, sizeof message, "%s and %s are the same file", outputs[j].name,
                              outputs[i].name);
                return bad_option(message, path);
            }
    }
    return -1;
}

const char* name_of(const Name* table, size_t n, int16_t code) {
    for (size_t i = 0; i < n; i++)
        if (table[i].code == code) return table[i].name;
    return "?";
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
                                name_of(ADAPTERS, std::size(ADAPTERS), s.adapter),
                                name_of(MONITORS, std::size(MONITORS), s.monitor), memory, when);
    if (write(fd, header, static_cast<size_t>(n)) != n) {
        std::fprintf(stderr, "zyp: cannot write record %s: %s\n", s.record.c_str(),
                     std::strerror(errno ? errno : ENOSPC));
        close(fd);
        return -1;
    }
    return fd;
}

// The watch on the script's folder: editors that save by rename or by delete-and-create
// replace the file, so its name is watched, not its inode.
int watch_fd = -1;
std::string watch_name;

int watch_start(const std::string& script) {
    const size_t slash = script.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : script.substr(0, slash);
    watch_name = slash == std::string::npos ? script : script.substr(slash + 1);
    watch_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_fd < 0) return -1;
    if (inotify_add_watch(watch_fd, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
        const int e = errno;
        close(watch_fd), watch_fd = -1;
        errno = e;
        return -1;
    }
    return watch_fd;
}

// True when the queued events hold a save of the script; drains them.
bool watch_drain() {
    alignas(inotify_event) char events[4096];
    bool saved = false;
    ssize_t n;
    while ((n = read(watch_fd, events, sizeof events)) > 0)
        for (ssize_t at = 0; at < n;) {
            const inotify_event* e = reinterpret_cast<const inotify_event*>(events + at);
            if (e->len && watch_name == e->name) saved = true;
            at += static_cast<ssize_t>(sizeof *e + e->len);
        }
    return saved;
}

// Called by the front end; a save ends the run once the burst of events it makes is over.
void watch_check() {
    if (!watch_drain()) return;
    pollfd p{watch_fd, POLLIN, 0};
    for (int quiet_polls = 0; quiet_polls < 20 && poll(&p, 1, 50) > 0; quiet_polls++) watch_drain();
    throw WatchRerun{};
}

void watch_stop() {
    front_end.watch = nullptr;
    front_end.watch_fd = -1;
    if (watch_fd >= 0) close(watch_fd);
    watch_fd = -1;
}

void note_run_time() {
    char when[32] = "";
    const time_t now = time(nullptr);
    struct tm local;
    if (localtime_r(&now, &local)) strftime(when, sizeof when, "run at %H:%M:%S", &local);
    if (front_end.title_note) front_end.title_note(when);
}

}  // namespace

int pc_parse_settings(int argc, char** argv, PcSettings* s) {
    bool script_given = false, monitor_given = false, window = false, headless = false;
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        auto value_of = [&](const char* option) -> const char* {
            size_t n = std::strlen(option);
            if (std::strncmp(a, option, n) == 0 && a[n] == '=') return a + n + 1;
            return nullptr;
        };
        const char* v;
        if (std::strcmp(a, "--help") == 0) {
            print_help();
            return 0;
        } else if (std::strcmp(a, "--version") == 0) {
            std::printf("zyp %s\n", ZYP_VERSION);
            return 0;
        } else if ((v = value_of("--adapter"))) {
            if (!lookup(ADAPTERS, std::size(ADAPTERS), v, &s->adapter)) return bad_option("unknown adapter", v);
            s->adapter_name = v;
        } else if ((v = value_of("--monitor"))) {
            if (!lookup(MONITORS, std::size(MONITORS), v, &s->monitor)) return bad_option("unknown monitor", v);
            monitor_given = true;
        } else if ((v = value_of("--memory"))) {
            if (std::strcmp(v, "64") == 0)
                s->memory_kb = 64;
            else if (std::strcmp(v, "256") == 0)
                s->memory_kb = 256;
            else
                return bad_option("video memory must be 64 or 256, not", v);
        } else if ((v = value_of("--png"))) {
            if (!*v) return bad_option("missing file name in", a);
            s->png = v;
        } else if ((v = value_of("--audio"))) {
            if (!*v) return bad_option("missing file name in", a);
            if (sound_file_format(v) == SOUND_NONE) {
                const std::string message = std::string("sound file names end in ") + SOUND_FILE_EXTENSIONS + ", not";
                return bad_option(message.c_str(), v);
            }
            s->audio = v;
        } else if ((v = value_of("--log"))) {
            if (!*v) return bad_option("missing file name in", a);
            s->log = v;
        } else if ((v = value_of("--record"))) {
            if (!*v) return bad_option("missing file name in", a);
            s->record = v;
        } else if (std::strcmp(a, "-q") == 0 || std::strcmp(a, "--quiet") == 0) {
            s->quiet = true;
        } else if (std::strcmp(a, "--strict") == 0) {
            s->strict = true;
        } else if ((v = value_of("--encoding"))) {
            if (std::strcmp(v, "auto") == 0)
                s->encoding = PC_ENCODING_AUTO;
            else if (std::strcmp(v, "cp437") == 0)
                s->encoding = PC_ENCODING_CP437;
            else if (std::strcmp(v, "utf-8") == 0)
                s->encoding = PC_ENCODING_UTF8;
            else
                return bad_option("encoding must be auto, cp437 or utf-8, not", v);
        } else if ((v = value_of("--video"))) {
            if (!*v) return bad_option("missing file name in", a);
            if (video_format(v) == VIDEO_NONE) {
                const std::string message = std::string("video file names end in ") + VIDEO_FILE_EXTENSIONS + ", not";
                return bad_option(message.c_str(), v);
            }
            s->video = v;
        } else if ((v = value_of("--fps"))) {
            if (!parse_int(v, 1, 120, &s->fps)) return bad_option("frame rate must be 1 to 120, not", v);
        } else if ((v = value_of("--video-size"))) {
            if (!parse_size(v, &s->video_width, &s->video_height))
                return bad_option("video size must be WxH, even, 16x16 to 3840x2160, not", v);
        } else if ((v = value_of("--pace"))) {
            if (!parse_int(v, 0, 60000, &s->pace_ms)) return bad_option("pace must be 0 to 60000 ms, not", v);
        } else if ((v = value_of("--png-scale"))) {
            if (!parse_int(v, 1, 8, &s->png_scale)) return bad_option("picture scale must be 1 to 8, not", v);
        } else if (std::strcmp(a, "--png-aspect") == 0) {
            s->png_aspect = true;
        } else if ((v = value_of("--tint"))) {
            size_t i = 0;
            while (i < std::size(PC_TINTS) && std::strcmp(PC_TINTS[i], v) != 0) i++;
            if (i == std::size(PC_TINTS)) return bad_option("tint must be white, green, amber or paperwhite, not", v);
            s->tint = static_cast<int>(i);
        } else if ((v = value_of("--speaker"))) {
            if (std::strcmp(v, "square") == 0)
                s->speaker_cone = false;
            else if (std::strcmp(v, "cone") == 0)
                s->speaker_cone = true;
            else
                return bad_option("speaker must be square or cone, not", v);
        } else if (std::strcmp(a, "--watch") == 0) {
            s->watch = true;
        } else if (std::strcmp(a, "--headless") == 0) {
            headless = true;
        } else if (std::strcmp(a, "--window") == 0) {
            window = true;
        } else if (a[0] == '-' && a[1] != '\0') {
            return bad_option("unknown option", a);
        } else if (!script_given) {
            s->script = a;
            script_given = true;
        } else {
            return bad_option("only one script can be given, not also", a);
        }
    }
    if (window && headless) return bad_option("cannot combine --window with", "--headless");
    if (s->watch) {
        // The reruns are shown, so a watch is a window run.
        if (s->script.empty() || s->script == "-") return bad_option("--watch needs a script file, not", "-");
        if (headless) return bad_option("cannot combine --watch with", "--headless");
        if (!s->audio.empty()) return bad_option("cannot combine --watch with", "--audio");
        window = true;
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool display_available = (display && *display) || (wayland && *wayland);
    if (window && !display_available) {
        std::fprintf(stderr, "zyp: cannot open a window: no display (DISPLAY is not set)\n");
        return 2;
    }
    // A picture file without --window is a batch job; otherwise a display means a window.
    s->headless = headless || (!window && (!s->png.empty() || !s->video.empty() || !display_available));
    s->window_requested = window;
    if (!monitor_given) s->monitor = usual_monitor(s->adapter);
    return -1;
}

namespace {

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
    // A rerun would start the clock again in the middle of the video.
    if (s.watch && !s.video.empty()) return bad_option("cannot combine --watch with", "--video");
    bool headless = s.headless;
    if (!headless) {
        // Typed lines come from the window when standard input is the terminal.
        const bool console = (s.script.empty() || s.script == "-") && isatty(0);
        if (!window_start(s.adapter_name.c_str(), console, &error)) {
            if (s.window_requested) {
                std::fprintf(stderr, "zyp: cannot open a window: %s\n", error.c_str());
                return 2;
            }
            std::fprintf(stderr, "zyp: no window (%s): drawing headless\n", error.c_str());
            headless = true;
        }
    }
    int script_fd = -1, record_fd = -1;
    const bool named_script = !s.script.empty() && s.script != "-";
    pc_input_set_encoding(s.encoding);
    static OutputFile picture_output;
    // Undoes what was opened so far when an output or the script cannot be opened.
    auto abandon = [&]() {
        output_abandon(&picture_output);
        call_log_abandon();
        sound_file_reset();
        video_reset();
        if (script_fd >= 0) close(script_fd), pc_input_from_fd(0);
        if (record_fd >= 0) console_record(-1), close(record_fd);
        watch_stop();
        if (!headless) window_stop();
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
    if (!s.log.empty() && !call_log_open(s.log.c_str(), &error)) {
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
    if (named_script) {
        script_fd = open_script(s.script.c_str());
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
    if (!s.record.empty()) {
        if (headless || !front_end.console) {
            std::fprintf(stderr, "zyp: nothing recorded in %s: no lines are typed in the window\n", s.record.c_str());
        } else {
            if ((record_fd = open_record(s)) < 0) return abandon();
            console_record(record_fd);
        }
    }
    if (s.watch) {
        if (watch_start(s.script) < 0) {
            std::fprintf(stderr, "zyp: cannot watch script %s: %s\n", s.script.c_str(), std::strerror(errno));
            return abandon();
        }
        front_end.watch_fd = watch_fd;
        front_end.watch = watch_check;
    }
    machine_reset(s.adapter, s.monitor, s.memory_kb, headless);
    speaker_clear_listeners();
    int output_status = 0;
    if (!s.audio.empty()) {
        // A file that can be created but not written (a full disk) fails here; the run
        // goes on for its picture, and the failure decides the exit status.
        if (sound_file_start(&error)) {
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
        if (sound_device_open()) speaker_add_listener(sound_device_speaker);
        pc_input_set_idle(front_end.poll);
    }
    dos_stdout_reset(output_to_stdout(picture.c_str()) || output_to_stdout(s.audio.c_str()) ||
                     output_to_stdout(s.log.c_str()) || output_to_stdout(s.video.c_str()));

    int status = 0;
    for (bool rerun = false;; rerun = true) {
        if (rerun) {
            // From the start state, on the script as it is now saved.
            close(script_fd);
            script_fd = open_script(s.script.c_str());
            if (script_fd >= 0) {
                pc_input_from_fd(script_fd);
            } else {
                std::fprintf(stderr, "zyp: cannot read script %s: %s\n", s.script.c_str(), std::strerror(errno));
                pc_input_from_memory("", 0);
            }
            speaker_port_write(0x61, 0x30);   // a tone cut off by the save stops
            if (front_end.input_cursor) front_end.input_cursor(0, 0);   // and a key wait's cursor
            machine_reset(s.adapter, s.monitor, s.memory_kb, headless);
            machine.first_wait_served = true;
        }
        // The program's start state, each run.
        dos_signals_reset();
        dos_warnings_reset(named_script ? s.script.c_str() : "-", s.quiet);
        if (reset) reset();
        if (s.watch) note_run_time();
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
    if (call_log_file && !call_log_close(&error)) {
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
        std::fprintf(stderr, "zyp: cannot read %s%s: %s\n", named_script ? "script " : "standard input",
                     named_script ? s.script.c_str() : "", std::strerror(e));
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
        window_stop();
    }
    if (script_fd >= 0) {
        close(script_fd);
        pc_input_from_fd(0);
    }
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
    if ((settings.script.empty() || settings.script == "-") && fstat(0, &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "zyp: cannot read standard input: %s\n", std::strerror(EISDIR));
        return 2;
    }
    pc_input_from_fd(0);
    return pc_run(settings, program, reset);
}

int dos_start(int argc, char** argv, void (*program)(), void (*reset)()) {
    return pc_main(argc, argv, program, reset);
}
