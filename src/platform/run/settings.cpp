// settings.cpp: the command line, the GNU way (getopt_long), into PcSettings; --help and
// --version. One table holds every option: getopt's, the help text and the checks follow it.
#include "run/settings.h"

#include <fcntl.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "outputs/sound_file.h"
#include "outputs/terminal.h"
#include "outputs/video.h"
#include "run/pc_runner.h"
#include "machine/adapters.h"
#include "machine/machine.h"
#include "reference.h"
#include "zyp_limits.h"

#ifndef ZYP_VERSION
#define ZYP_VERSION "0"
#endif

namespace {

const char* const USAGE = "Usage: zyp [OPTION]... [SCRIPT]...\n";

struct Name {
    const char* name;
    int16_t code;
};

constexpr Name MEMORY[] = {{"64", 64}, {"256", 256}};
constexpr Name ENCODINGS[] = {{"auto", PC_ENCODING_AUTO}, {"cp437", PC_ENCODING_CP437}, {"utf-8", PC_ENCODING_UTF8}};
constexpr Name TINTS[] = {{"white", 0}, {"green", 1}, {"amber", 2}, {"paperwhite", 3}};
static_assert(std::size(TINTS) == std::size(PHOSPHORS));
constexpr Name SPEAKERS[] = {{"square", 0}, {"cone", 1}};
constexpr Name TERMINALS[] = {{"auto", TERMINAL_AUTO},
                              {"sixel", TERMINAL_SIXEL},
                              {"kitty", TERMINAL_KITTY},
                              {"iterm", TERMINAL_ITERM},
                              {"symbols", TERMINAL_SYMBOLS}};

enum OptionId {
    OPT_ADAPTER = 'a', OPT_MONITOR = 'm', OPT_PNG = 'o', OPT_QUIET = 'q', OPT_HELP = 'h', OPT_VERSION = 'V',
    OPT_MEMORY = 256, OPT_PNG_SCALE, OPT_PNG_ASPECT, OPT_AUDIO, OPT_VIDEO, OPT_FPS, OPT_VIDEO_SIZE, OPT_PACE,
    OPT_TINT, OPT_SPEAKER, OPT_LOG, OPT_STRICT, OPT_ENCODING, OPT_WATCH, OPT_RECORD, OPT_HEADLESS, OPT_WINDOW,
    OPT_TERMINAL, OPT_COMMANDS, OPT_LSP,
};

struct Option {
    const char* name;
    int id;
    const char* value;   // the value's placeholder, or null for an option without one
    const char* help;
    bool value_optional = false;   // --opt or --opt=VALUE, never --opt VALUE
};

// In the order of --help.
constexpr Option OPTIONS[] = {
    {"adapter", OPT_ADAPTER, "NAME", "cga, ega, vga, mcga, hgc, ocga, oega, ovga or none\n"
                                     "(default vga)"},
    {"monitor", OPT_MONITOR, "NAME", "mono, color, enhanced, analog-mono or analog-color\n"
                                     "(default: the adapter's usual monitor)"},
    {"memory", OPT_MEMORY, "KB", "video memory of an EGA: 64 or 256 (default 256)"},
    {"png", OPT_PNG, "FILE", "write the final screen to FILE"},
    {"png-scale", OPT_PNG_SCALE, "N", "the picture and the screenshot N times larger,\n"
                                        "1 to 8 (default 1)"},
    {"png-aspect", OPT_PNG_ASPECT, nullptr, "the picture at the monitor's 4:3, sharp pixels"},
    {"audio", OPT_AUDIO, "FILE", "write the speaker's sound to FILE:\n"
                                    ".wav, .flac, .ogg, .aiff, .aif or .au"},
    {"video", OPT_VIDEO, "FILE", "write the run as a video: .mp4, .webm, .mkv or .gif"},
    {"fps", OPT_FPS, "N", "the video's frames a second, 1 to 120, for .gif 1 to 50\n"
                          "(default 30)"},
    {"video-size", OPT_VIDEO_SIZE, "WxH", "the video's frame size, even, 16x16 to 3840x2160,\n"
                                          "4:3 content (default 960x720)"},
    {"pace", OPT_PACE, "MS", "the clock moves on MS ms after every line, 0 to 60000\n"
                             "(default 0)"},
    {"tint", OPT_TINT, "NAME", "a monochrome monitor's phosphor:\n"
                                   "white, green, amber or paperwhite (default white)"},
    {"speaker", OPT_SPEAKER, "NAME", "square (the ideal wave, default) or cone (the small\n"
                                     "speaker's sound)"},
    {"log", OPT_LOG, "FILE", "write the call log to FILE"},
    {"record", OPT_RECORD, "FILE", "append every line typed at the window's prompt to FILE"},
    {"quiet", OPT_QUIET, nullptr, "no warnings on standard error"},
    {"strict", OPT_STRICT, nullptr, "exit 1 if a line was warned of, .require failed or\n"
                                    "an output asked for was not written, 128 + N\n"
                                    "when signal N ended the run"},
    {"encoding", OPT_ENCODING, "NAME", "auto, cp437 or utf-8: how script bytes become\n"
                                       "code page 437 (default auto)"},
    {"watch", OPT_WATCH, nullptr, "run SCRIPT again in the window whenever it is saved\n"
                                  "(not with --audio or --video)"},
    {"headless", OPT_HEADLESS, nullptr, "no window, virtual clock"},
    {"window", OPT_WINDOW, nullptr, "show the window (the default where there is a display,\n"
                                    "unless --png or --video is given)"},
    {"terminal", OPT_TERMINAL, "KIND", "draw in the terminal: auto, sixel, kitty, iterm or\n"
                                       "symbols (the default, auto, where there is no display,\n"
                                       "standard input and output are a terminal and no\n"
                                       "output file is asked for)", true},
    {"commands", OPT_COMMANDS, nullptr, "show the language: every command, the colours\n"
                                        "and the adapters"},
    {"lsp", OPT_LSP, nullptr, "speak the Language Server Protocol on standard input\n"
                              "and output, for editors, instead of running a script"},
    {"help", OPT_HELP, nullptr, "show this help"},
    {"version", OPT_VERSION, nullptr, "show the version"},
};
constexpr const char* SHORT_OPTIONS = ":a:m:o:qhV";
constexpr int HELP_COLUMN = 24;   // where the help texts start

const Option* option_of(int id) {
    for (const Option& o : OPTIONS)
        if (o.id == id) return &o;
    return nullptr;
}

// "-a, --adapter=NAME" or "    --memory=KB".
std::string option_title(const Option& o) {
    std::string t = o.id < 256 ? std::string("-") + static_cast<char>(o.id) + ", --" : std::string("    --");
    t += o.name;
    if (o.value) t += o.value_optional ? std::string("[=") + o.value + "]" : std::string("=") + o.value;
    return t;
}

void print_help() {
    std::printf("%sDraws the commands of the SCRIPTs, read one after the other as one input\n"
                "(standard input when none or -), on an emulated PC screen. A FILE of - is\n"
                "standard output, where the program's own texts then give way to standard error.\n\n",
                USAGE);
    for (const Option& o : OPTIONS) {
        std::string line = "  " + option_title(o);
        // A title too long for its column stands alone on its line.
        if (line.size() + 2 > HELP_COLUMN) std::printf("%s\n", line.c_str()), line.clear();
        line.resize(HELP_COLUMN, ' ');
        for (const char* h = o.help;;) {
            const char* nl = std::strchr(h, '\n');
            line.append(h, nl ? static_cast<size_t>(nl - h) : std::strlen(h));
            std::printf("%s\n", line.c_str());
            if (!nl) break;
            h = nl + 1;
            line.assign(HELP_COLUMN, ' ');
        }
    }
    std::printf("\nThe first SCRIPT's first line may name the PC it was written for, such as\n"
                "'#!/usr/bin/env -S zyp --adapter=ega': its --adapter, --monitor, --memory,\n"
                "--tint and --speaker apply unless the command line gives its own.\n");
}

int bad_usage(const std::string& message) {
    std::fprintf(stderr, "zyp: %s\n%sTry 'zyp --help' for more information.\n", message.c_str(), USAGE);
    return 2;
}

// "--adapter": the option as the messages name it.
std::string spelled(const Option& o) { return std::string("--") + o.name; }

// A value from a table of rows with a name and a code; the message lists the names.
template <typename Row, size_t N>
bool choose(const Option& o, const char* v, const Row (&table)[N], int16_t* code, const char* what,
            std::string* message) {
    for (const Row& row : table)
        if (std::strcmp(row.name, v) == 0) return *code = row.code, true;
    *message = std::string("unknown ") + what + " '" + v + "' for " + spelled(o) + " (";
    for (size_t i = 0; i < N; i++) *message += std::string(i ? ", " : "") + table[i].name;
    *message += ")";
    return false;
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
    return parse_int(width.c_str(), MIN_VIDEO_SIDE, MAX_VIDEO_WIDTH, w) && parse_int(x + 1, MIN_VIDEO_SIDE, MAX_VIDEO_HEIGHT, h) &&
           *w % 2 == 0 && *h % 2 == 0;
}

// What is wrong with the option getopt_long refused, said as GNU tools say it. optopt holds
// the option's value for a short one and for a long one whose value is missing or not
// allowed, 0 for an unknown or ambiguous long one; argv[optind - 1] is then the long one.
std::string option_error(int result, int argc, char** argv) {
    const char* a = optind >= 1 && optind - 1 < argc ? argv[optind - 1] : "";
    const bool long_form = std::strncmp(a, "--", 2) == 0 && a[2];
    const char* eq = long_form ? std::strchr(a, '=') : nullptr;
    const std::string name = long_form ? std::string(a + 2, eq ? static_cast<size_t>(eq - a - 2) : std::strlen(a + 2)) : "";
    const Option* known = optopt ? option_of(optopt) : nullptr;
    if (optopt && !(long_form && known && std::strncmp(known->name, name.c_str(), name.size()) == 0)) {
        const std::string flag = std::string("-") + static_cast<char>(optopt);
        return result == ':' ? "missing value for " + flag : "unknown option " + flag;
    }
    if (known) return result == ':' ? "missing value for " + spelled(*known) : spelled(*known) + " takes no value";
    std::string matches;
    int count = 0;
    for (const Option& o : OPTIONS)
        if (std::strncmp(o.name, name.c_str(), name.size()) == 0) matches += std::string(count++ ? ", --" : "--") + o.name;
    if (count > 1) return "ambiguous option '--" + name + "' (" + matches + ")";
    return std::string("unknown option '") + (long_form ? "--" + name : std::string(a)) + "'";
}

// What the command line named, for the choices and notes that depend on it.
struct Given {
    bool monitor = false, memory = false, fps = false, video_size = false;
    bool window = false, headless = false;
    int16_t terminal = -1;   // --terminal's kind
};

// The options a script's #! line may set: how the PC it was written for is built.
bool set_by_hash_bang(int id) {
    return id == OPT_ADAPTER || id == OPT_MONITOR || id == OPT_MEMORY || id == OPT_TINT || id == OPT_SPEAKER;
}

// A FILE value, into *into: a message when it is empty (the sound file's and the video's
// extensions are checked by their options).
std::string file_value(const Option& o, const char* v, std::string* into) {
    if (!*v) return "missing file name for " + spelled(o);
    *into = v;
    return "";
}

// Sets one option of the settings; a message when its value is bad.
std::string apply(const Option& o, const char* v, PcSettings* s, Given* g) {
    std::string message;
    int16_t code = 0;
    switch (o.id) {
    case OPT_ADAPTER:
        if (choose(o, v, ADAPTERS, &s->adapter, "adapter", &message)) s->adapter_name = v;
        break;
    case OPT_MONITOR: g->monitor |= choose(o, v, MONITORS, &s->monitor, "monitor", &message); break;
    case OPT_MEMORY: g->memory |= choose(o, v, MEMORY, &s->memory_kb, "video memory size", &message); break;
    case OPT_PNG: return file_value(o, v, &s->png);
    case OPT_PNG_SCALE:
        if (!parse_int(v, 1, 8, &s->png_scale)) message = "--png-scale must be 1 to 8, not '" + std::string(v) + "'";
        break;
    case OPT_PNG_ASPECT: s->png_aspect = true; break;
    case OPT_AUDIO:
        message = file_value(o, v, &s->audio);
        if (message.empty() && sound_file_format(v) == SOUND_NONE)
            message = std::string("sound file names for --audio end in ") + SOUND_FILE_EXTENSIONS + ", not '" + v + "'";
        break;
    case OPT_VIDEO:
        message = file_value(o, v, &s->video);
        if (message.empty() && video_format(v) == VIDEO_NONE)
            message = std::string("video file names for --video end in ") + VIDEO_FILE_EXTENSIONS + ", not '" + v + "'";
        break;
    case OPT_FPS:
        g->fps = true;
        if (!parse_int(v, 1, MAX_VIDEO_FPS, &s->fps))
            message = "--fps must be 1 to " + std::to_string(MAX_VIDEO_FPS) + ", not '" + std::string(v) + "'";
        break;
    case OPT_VIDEO_SIZE:
        g->video_size = true;
        if (!parse_size(v, &s->video_width, &s->video_height))
            message = "--video-size must be WxH, even, from 16x16 to 3840x2160, not '" + std::string(v) + "'";
        break;
    case OPT_PACE:
        if (!parse_int(v, 0, MAX_PACE_MS, &s->pace_ms))
            message = "--pace must be 0 to " + std::to_string(MAX_PACE_MS) + " ms, not '" + std::string(v) + "'";
        break;
    case OPT_TINT:
        if (choose(o, v, TINTS, &code, "tint", &message)) s->tint = code;
        break;
    case OPT_SPEAKER:
        if (choose(o, v, SPEAKERS, &code, "speaker", &message)) s->speaker_cone = code == 1;
        break;
    case OPT_LOG: return file_value(o, v, &s->log);
    case OPT_RECORD: return file_value(o, v, &s->record);
    case OPT_QUIET: s->quiet = true; break;
    case OPT_STRICT: s->strict = true; break;
    case OPT_ENCODING:
        if (choose(o, v, ENCODINGS, &code, "encoding", &message)) s->encoding = static_cast<PcEncoding>(code);
        break;
    case OPT_WATCH: s->watch = true; break;
    case OPT_HEADLESS: g->headless = true; break;
    case OPT_WINDOW: g->window = true; break;
    case OPT_LSP: s->lsp = true; break;
    case OPT_TERMINAL:
        code = TERMINAL_AUTO;
        if (!v || choose(o, v, TERMINALS, &code, "terminal kind", &message)) g->terminal = code;
        break;
    }
    return message;
}

// The options of argv (argv[0] the program), each handed to take as getopt_long finds it;
// take's message, or getopt's refusal, goes to refuse, which says whether the scan stops.
// Returns the first argument that is no option, or -1 when the scan stopped.
template <typename Take, typename Refuse>
int scan_options(int argc, char** argv, Take take, Refuse refuse) {
    static option longs[std::size(OPTIONS) + 1];
    for (size_t i = 0; i < std::size(OPTIONS); i++)
        longs[i] = {OPTIONS[i].name,
                    !OPTIONS[i].value ? no_argument : OPTIONS[i].value_optional ? optional_argument : required_argument,
                    nullptr, OPTIONS[i].id};
    opterr = 0;
    optind = 0;   // a fresh scan (the tests parse many command lines in one process)
    for (;;) {
        optopt = 0;
        const int c = getopt_long(argc, argv, SHORT_OPTIONS, longs, nullptr);
        if (c == -1) return optind;
        const std::string message = c == '?' || c == ':' ? option_error(c, argc, argv) : take(*option_of(c), optarg);
        if (!message.empty() && refuse(message)) return -1;
    }
}

// The options after "zyp" on a #! line naming zyp (its first n bytes, up to its end), split
// at blanks (as env -S splits them); empty for any other line.
std::vector<std::string> hash_bang_words(const char* line, size_t n) {
    std::vector<std::string> words;
    if (n < 2 || line[0] != '#' || line[1] != '!') return words;
    const char* end = static_cast<const char*>(std::memchr(line, '\n', n));
    if (!end) end = line + n;
    bool naming_zyp = false;
    for (const char* p = line + 2; p < end;) {
        const char* q = p;
        while (q < end && !std::isspace(static_cast<unsigned char>(*q))) q++;
        const std::string word(p, q);
        const size_t slash = word.rfind('/');
        if (naming_zyp && !word.empty()) words.push_back(word);
        if (!naming_zyp && word.substr(slash == std::string::npos ? 0 : slash + 1) == "zyp") naming_zyp = true;
        p = q + 1;
    }
    return naming_zyp ? words : std::vector<std::string>{};
}

// The words of a script file's #! line. Only a regular file is looked at, so a pipe's first
// line is left for the run.
std::vector<std::string> hash_bang_words(const std::string& script) {
    // Not even opened otherwise: a FIFO's writer would see its reader go away.
    struct stat st;
    if (script == "-" || stat(script.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    const int fd = open(script.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    char line[MAX_HASH_BANG_LINE];
    ssize_t n = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? pread(fd, line, sizeof line, 0) : -1;
    close(fd);
    return n > 0 ? hash_bang_words(line, static_cast<size_t>(n)) : std::vector<std::string>{};
}

// Applies the adapter, monitor, memory, tint and speaker options of a #! line's words; any
// other option or word there goes to refuse as the text of its warning, as does a bad value.
template <typename Refuse>
void apply_hash_bang_words(std::vector<std::string> words, PcSettings* s, Given* g, Refuse refuse) {
    if (words.empty()) return;
    std::string zyp = "zyp";
    std::vector<char*> argv{zyp.data()};
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    auto warn = [&](const std::string& text) {
        refuse(text + " on the #! line: ignored");
        return false;
    };
    const int argc = static_cast<int>(argv.size()) - 1;
    const int rest = scan_options(
        argc, argv.data(),
        [&](const Option& o, const char* v) -> std::string {
            if (set_by_hash_bang(o.id)) return apply(o, v, s, g);
            return spelled(o);
        },
        warn);
    for (int i = rest; i < argc; i++) warn(std::string("'") + argv[i] + "'");
}

// The first script's #! line, its warnings on standard error.
void apply_hash_bang(const std::string& script, PcSettings* s, Given* g) {
    apply_hash_bang_words(hash_bang_words(script), s, g, [&](const std::string& text) {
        s->settings_warnings++;
        if (!s->quiet) std::fprintf(stderr, "%s:1: warning: %s\n", script.c_str(), text.c_str());
    });
}

// The lines a run says once at its start about settings that do nothing in it.
std::string idle_settings(const PcSettings& s, const Given& g) {
    std::string said;
    if (s.tint != 0 && !machine_monochrome_monitor(s.monitor))
        said += std::string("zyp: --tint=") + pc_tint_name(s.tint) + " has no effect: the " + monitor_name_of(s.monitor) +
                " monitor shows colours\n";
    if (g.memory && adapter_info(s.adapter)->memory_kb != MEMORY_OF_SETTINGS)
        said += "zyp: --memory has no effect: only an EGA's video memory can be chosen, not the " +
                std::string(adapter_name_of(s.adapter)) + "'s\n";
    for (const auto& [given, name] : {std::pair{g.fps, "--fps"}, std::pair{g.video_size, "--video-size"}})
        if (given && s.video.empty()) said += std::string("zyp: ") + name + " has no effect without --video\n";
    return said;
}

bool display_is_available() {
#ifdef __EMSCRIPTEN__
    return true;   // the page shows the screen
#else
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
#endif
}

// The checks between options, and the window or headless choice; a message for a refusal.
std::string settle(PcSettings* s, const Given& g) {
    // One output at most on standard output, where the texts then give way to it.
    const char* on_stdout = nullptr;
    for (const auto& [name, path] : {std::pair<const char*, const std::string*>{"--png", &s->png},
                                     {"--log", &s->log}, {"--audio", &s->audio}, {"--video", &s->video}}) {
        if (*path != "-") continue;
        if (on_stdout) return std::string("only one output can go to standard output, not ") + on_stdout + " and " + name;
        on_stdout = name;
    }
    if (s->record == "-") return "--record appends to a file, not to standard output";
    if (s->fps > MAX_GIF_FPS && video_format(s->video.c_str()) == VIDEO_GIF)
        return "--fps must be 1 to " + std::to_string(MAX_GIF_FPS) + " for a .gif, whose delays are hundredths of a second, not " +
               std::to_string(s->fps);
    if (g.window && g.headless) return "cannot combine --window with --headless";
    if (g.terminal >= 0 && (g.window || g.headless))
        return std::string("cannot combine --terminal with ") + (g.window ? "--window" : "--headless");
    if (g.terminal >= 0 && on_stdout)
        return std::string("cannot combine --terminal with ") + on_stdout + "=-: the terminal is standard output";
    if (s->lsp) {
        // The editor hands over the documents; the adapter, monitor and memory given are the
        // defaults of those that name none.
        if (!s->scripts.empty()) return "--lsp takes its scripts from the editor, not '" + s->scripts[0] + "'";
        for (const auto& [given, name] : {std::pair<bool, const char*>{!s->png.empty(), "--png"}, {!s->audio.empty(), "--audio"},
                                          {!s->video.empty(), "--video"}, {!s->log.empty(), "--log"},
                                          {!s->record.empty(), "--record"}, {s->watch, "--watch"},
                                          {g.window, "--window"}, {g.terminal >= 0, "--terminal"}})
            if (given) return std::string("cannot combine --lsp with ") + name;
        if (!g.monitor) s->monitor = adapter_usual_monitor(s->adapter);
        s->headless = true;
        return "";
    }
    bool window = g.window;
    if (s->watch) {
        // The reruns are shown, so a watch is a window run.
        if (s->scripts.size() != 1 || s->scripts[0] == "-") return "--watch needs one script file";
        if (g.headless) return "cannot combine --watch with --headless";
        if (!s->audio.empty()) return "cannot combine --watch with --audio";
        if (!s->video.empty()) return "cannot combine --watch with --video";
        window = g.terminal < 0;
    }
    const bool display_available = display_is_available();
    s->window_requested = window;
    if (window && !display_available) return "";   // said by the caller: no fault of usage
    // Without a display, a user at a terminal who asks for no file sees the screen there.
    s->terminal = g.terminal;
    s->terminal_requested = g.terminal >= 0;
    if (s->terminal < 0 && !g.headless && !window && !display_available && s->png.empty() && s->video.empty() &&
        s->audio.empty() && s->log.empty() && terminal_usable())
        s->terminal = TERMINAL_AUTO;
    // A picture or a video without --window is a batch job; otherwise a display means a window.
    s->headless = s->terminal < 0 && (g.headless || (!window && (!s->png.empty() || !s->video.empty() || !display_available)));
    if (!g.monitor) s->monitor = adapter_usual_monitor(s->adapter);
    s->notes = idle_settings(*s, g);
    return "";
}

// The command line's options and scripts into s; 0 after --help, --commands or --version, 2 for a bad
// usage (said), else -1.
int parse_command_line(int argc, char** argv, PcSettings* s, Given* g) {
    std::string refused;
    const int first = scan_options(
        argc, argv,
        [&](const Option& o, const char* v) -> std::string {
            if (o.id == OPT_HELP) print_help();
            if (o.id == OPT_VERSION) std::printf("zyp %s\n", ZYP_VERSION);
            if (o.id == OPT_COMMANDS) std::fputs(reference_text().c_str(), stdout);
            if (o.id == OPT_HELP || o.id == OPT_VERSION || o.id == OPT_COMMANDS) return "\n";   // done: no refusal
            return apply(o, v, s, g);
        },
        [&](const std::string& message) { return refused = message, true; });
    if (refused == "\n") return 0;
    if (first < 0) return bad_usage(refused);
    for (int i = first; i < argc; i++) {
        if (s->scripts.size() == MAX_SCRIPTS)
            return bad_usage("at most " + std::to_string(MAX_SCRIPTS) + " scripts, not also '" + argv[i] + "'");
        if (!*argv[i]) return bad_usage("an empty script name");
        s->scripts.push_back(argv[i]);
    }
    return -1;
}

}  // namespace

const char* pc_tint_name(int tint) {
    for (const Name& n : TINTS)
        if (n.code == tint) return n.name;
    return "?";
}

int pc_bad_usage(const std::string& message) { return bad_usage(message); }

void pc_apply_hash_bang_line(const char* line, size_t n, PcSettings* s, std::vector<std::string>* refused) {
    Given given;
    const int16_t adapter = s->adapter;
    apply_hash_bang_words(hash_bang_words(line, std::min<size_t>(n, MAX_HASH_BANG_LINE)), s, &given,
                          [&](const std::string& text) { refused->push_back(text); });
    if (s->adapter != adapter && !given.monitor) s->monitor = adapter_usual_monitor(s->adapter);
}

int pc_parse_settings(int argc, char** argv, PcSettings* s) {
    Given given;
    int status = parse_command_line(argc, argv, s, &given);
    if (status >= 0) return status;
    if (!s->scripts.empty()) {
        // The script's own settings come first and the command line's are applied over them.
        const PcSettings command_line = *s;
        *s = PcSettings{};
        s->quiet = command_line.quiet;
        given = Given{};
        apply_hash_bang(command_line.scripts[0], s, &given);
        s->quiet = false;
        s->scripts.clear();
        status = parse_command_line(argc, argv, s, &given);
        if (status >= 0) return status;
    }
    const std::string message = settle(s, given);
    if (!message.empty()) return bad_usage(message);
    if (s->window_requested && !display_is_available()) {
        std::fprintf(stderr, "zyp: cannot open a window: no display (DISPLAY is not set)\n");
        return 2;
    }
    return -1;
}
