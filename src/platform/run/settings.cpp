// settings.cpp: the command line, the GNU way (getopt_long), into PcSettings; --help and
// --version. One table holds every option: getopt's, the help text and the checks follow it.
#include "run/settings.h"

#include <getopt.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "outputs/sound_file.h"
#include "outputs/video.h"
#include "run/pc_runner.h"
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

constexpr Name ADAPTERS[] = {{"cga", 2},   {"ega", 4},   {"vga", 8},   {"mcga", 16}, {"hgc", 32},
                             {"ocga", 66}, {"oega", 68}, {"ovga", 72}, {"none", 0}};
constexpr Name MONITORS[] = {
    {"mono", 1}, {"color", 2}, {"enhanced", 4}, {"analog-mono", 8}, {"analog-color", 16}};
constexpr Name MEMORY[] = {{"64", 64}, {"256", 256}};
constexpr Name ENCODINGS[] = {{"auto", PC_ENCODING_AUTO}, {"cp437", PC_ENCODING_CP437}, {"utf-8", PC_ENCODING_UTF8}};
constexpr Name TINTS[] = {{"white", 0}, {"green", 1}, {"amber", 2}, {"paperwhite", 3}};
static_assert(std::size(TINTS) == std::size(PHOSPHORS));
constexpr Name SPEAKERS[] = {{"square", 0}, {"cone", 1}};

enum OptionId {
    OPT_ADAPTER = 'a', OPT_MONITOR = 'm', OPT_PNG = 'o', OPT_QUIET = 'q', OPT_HELP = 'h', OPT_VERSION = 'V',
    OPT_MEMORY = 256, OPT_PNG_SCALE, OPT_PNG_ASPECT, OPT_AUDIO, OPT_VIDEO, OPT_FPS, OPT_VIDEO_SIZE, OPT_PACE,
    OPT_TINT, OPT_SPEAKER, OPT_LOG, OPT_STRICT, OPT_ENCODING, OPT_WATCH, OPT_RECORD, OPT_HEADLESS, OPT_WINDOW,
    OPT_COMMANDS,
};

struct Option {
    const char* name;
    int id;
    const char* value;   // the value's placeholder, or null for an option without one
    const char* help;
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
    {"fps", OPT_FPS, "N", "the video's frames a second, 1 to 120 (default 30)"},
    {"video-size", OPT_VIDEO_SIZE, "WxH", "the video's frame size, 4:3 content (default 960x720)"},
    {"pace", OPT_PACE, "MS", "the clock moves on MS ms after every line (default 0)"},
    {"tint", OPT_TINT, "NAME", "a monochrome monitor's phosphor:\n"
                                   "white, green, amber or paperwhite (default white)"},
    {"speaker", OPT_SPEAKER, "NAME", "square (the ideal wave, default) or cone (the small\n"
                                     "speaker's sound)"},
    {"log", OPT_LOG, "FILE", "write the call log to FILE"},
    {"record", OPT_RECORD, "FILE", "append every line typed at the window's prompt to FILE"},
    {"quiet", OPT_QUIET, nullptr, "no warnings on standard error"},
    {"strict", OPT_STRICT, nullptr, "exit 1 if a line was warned of or .require failed,\n"
                                    "128 + N when signal N ended the run"},
    {"encoding", OPT_ENCODING, "NAME", "auto, cp437 or utf-8: how script bytes become\n"
                                       "code page 437 (default auto)"},
    {"watch", OPT_WATCH, nullptr, "run SCRIPT again in the window whenever it is saved"},
    {"headless", OPT_HEADLESS, nullptr, "no window, virtual clock"},
    {"window", OPT_WINDOW, nullptr, "show the window (the default where there is a display,\n"
                                    "unless --png or --video is given)"},
    {"commands", OPT_COMMANDS, nullptr, "show the language: every command, the colours\n"
                                        "and the adapters"},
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
    if (o.value) t += std::string("=") + o.value;
    return t;
}

void print_help() {
    std::printf("%sDraws the commands of the SCRIPTs, read one after the other as one input\n"
                "(standard input when none or -), on an emulated PC screen. A FILE of - is\n"
                "standard output, where the program's own texts then give way to standard error.\n\n",
                USAGE);
    for (const Option& o : OPTIONS) {
        std::string line = "  " + option_title(o);
        line.resize(std::max<size_t>(line.size() + 2, HELP_COLUMN), ' ');
        for (const char* h = o.help;;) {
            const char* nl = std::strchr(h, '\n');
            line.append(h, nl ? static_cast<size_t>(nl - h) : std::strlen(h));
            std::printf("%s\n", line.c_str());
            if (!nl) break;
            h = nl + 1;
            line.assign(HELP_COLUMN, ' ');
        }
    }
}

int bad_usage(const std::string& message) {
    std::fprintf(stderr, "zyp: %s\n%sTry 'zyp --help' for more information.\n", message.c_str(), USAGE);
    return 2;
}

// "--adapter" or "-a" as the user may have written it.
std::string spelled(const Option& o) { return std::string("--") + o.name; }

// A value from a table of names; the message lists them.
bool choose(const Option& o, const char* v, const Name* table, size_t n, int16_t* code, const char* what,
            std::string* message) {
    for (size_t i = 0; i < n; i++)
        if (std::strcmp(table[i].name, v) == 0) return *code = table[i].code, true;
    *message = std::string("unknown ") + what + " '" + v + "' for " + spelled(o) + " (";
    for (size_t i = 0; i < n; i++) *message += std::string(i ? ", " : "") + table[i].name;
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
    return parse_int(width.c_str(), 16, 3840, w) && parse_int(x + 1, 16, 2160, h) && *w % 2 == 0 && *h % 2 == 0;
}

// What is wrong with the option getopt_long refused, said as GNU tools say it. optopt holds
// the option's value for a short one and for a long one whose value is missing or not
// allowed, 0 for an unknown or ambiguous long one; argv[optind - 1] is then the long one.
int option_error(int result, int argc, char** argv) {
    const char* a = optind >= 1 && optind - 1 < argc ? argv[optind - 1] : "";
    const bool long_form = std::strncmp(a, "--", 2) == 0 && a[2];
    const char* eq = long_form ? std::strchr(a, '=') : nullptr;
    const std::string name = long_form ? std::string(a + 2, eq ? static_cast<size_t>(eq - a - 2) : std::strlen(a + 2)) : "";
    const Option* known = optopt ? option_of(optopt) : nullptr;
    if (optopt && !(long_form && known && std::strncmp(known->name, name.c_str(), name.size()) == 0)) {
        const std::string flag = std::string("-") + static_cast<char>(optopt);
        return bad_usage(result == ':' ? "missing value for " + flag : "unknown option " + flag);
    }
    if (known) return bad_usage(result == ':' ? "missing value for " + spelled(*known) : spelled(*known) + " takes no value");
    std::string matches;
    int count = 0;
    for (const Option& o : OPTIONS)
        if (std::strncmp(o.name, name.c_str(), name.size()) == 0) matches += std::string(count++ ? ", --" : "--") + o.name;
    if (count > 1) return bad_usage("ambiguous option '--" + name + "' (" + matches + ")");
    return bad_usage(std::string("unknown option '") + (long_form ? "--" + name : std::string(a)) + "'");
}

}  // namespace

const char* pc_adapter_name(int16_t code) {
    for (const Name& n : ADAPTERS)
        if (n.code == code) return n.name;
    return "?";
}

const char* pc_monitor_name(int16_t code) {
    for (const Name& n : MONITORS)
        if (n.code == code) return n.name;
    return "?";
}

const char* pc_tint_name(int tint) {
    for (const Name& n : TINTS)
        if (n.code == tint) return n.name;
    return "?";
}

int16_t pc_usual_monitor(int16_t adapter) {
    switch (adapter) {
    case 2:
    case 66: return 2;
    case 4:
    case 68: return 4;
    case 32: return 1;
    default: return 16;
    }
}

int pc_bad_usage(const std::string& message) { return bad_usage(message); }

int pc_parse_settings(int argc, char** argv, PcSettings* s) {
    static option longs[std::size(OPTIONS) + 1];
    for (size_t i = 0; i < std::size(OPTIONS); i++)
        longs[i] = {OPTIONS[i].name, OPTIONS[i].value ? required_argument : no_argument, nullptr, OPTIONS[i].id};
    longs[std::size(OPTIONS)] = {nullptr, 0, nullptr, 0};

    bool monitor_given = false, window = false, headless = false;
    opterr = 0;
    optind = 0;   // a fresh scan (the tests parse many command lines in one process)
    for (;;) {
        optopt = 0;
        const int c = getopt_long(argc, argv, SHORT_OPTIONS, longs, nullptr);
        if (c == -1) break;
        if (c == '?' || c == ':') return option_error(c, argc, argv);
        const Option& o = *option_of(c);
        const char* v = optarg;
        std::string message;
        int16_t code = 0;
        // A FILE value: not empty, and for the formats by name a known extension.
        auto file = [&](std::string* into) {
            if (!*v) return message = "missing file name for " + spelled(o), false;
            *into = v;
            return true;
        };
        switch (c) {
        case OPT_HELP: print_help(); return 0;
        case OPT_COMMANDS: std::fputs(reference_text().c_str(), stdout); return 0;
        case OPT_VERSION: std::printf("zyp %s\n", ZYP_VERSION); return 0;
        case OPT_ADAPTER:
            if (!choose(o, v, ADAPTERS, std::size(ADAPTERS), &s->adapter, "adapter", &message)) break;
            s->adapter_name = v;
            break;
        case OPT_MONITOR:
            if (choose(o, v, MONITORS, std::size(MONITORS), &s->monitor, "monitor", &message)) monitor_given = true;
            break;
        case OPT_MEMORY: choose(o, v, MEMORY, std::size(MEMORY), &s->memory_kb, "video memory size", &message); break;
        case OPT_PNG: file(&s->png); break;
        case OPT_PNG_SCALE:
            if (!parse_int(v, 1, 8, &s->png_scale)) message = "--png-scale must be 1 to 8, not '" + std::string(v) + "'";
            break;
        case OPT_PNG_ASPECT: s->png_aspect = true; break;
        case OPT_AUDIO:
            if (file(&s->audio) && sound_file_format(v) == SOUND_NONE)
                message = std::string("sound file names for --audio end in ") + SOUND_FILE_EXTENSIONS + ", not '" + v + "'";
            break;
        case OPT_VIDEO:
            if (file(&s->video) && video_format(v) == VIDEO_NONE)
                message = std::string("video file names for --video end in ") + VIDEO_FILE_EXTENSIONS + ", not '" + v + "'";
            break;
        case OPT_FPS:
            if (!parse_int(v, 1, 120, &s->fps)) message = "--fps must be 1 to 120, not '" + std::string(v) + "'";
            break;
        case OPT_VIDEO_SIZE:
            if (!parse_size(v, &s->video_width, &s->video_height))
                message = "--video-size must be WxH, even, from 16x16 to 3840x2160, not '" + std::string(v) + "'";
            break;
        case OPT_PACE:
            if (!parse_int(v, 0, 60000, &s->pace_ms)) message = "--pace must be 0 to 60000 ms, not '" + std::string(v) + "'";
            break;
        case OPT_TINT:
            if (choose(o, v, TINTS, std::size(TINTS), &code, "tint", &message)) s->tint = code;
            break;
        case OPT_SPEAKER:
            if (choose(o, v, SPEAKERS, std::size(SPEAKERS), &code, "speaker", &message)) s->speaker_cone = code == 1;
            break;
        case OPT_LOG: file(&s->log); break;
        case OPT_RECORD: file(&s->record); break;
        case OPT_QUIET: s->quiet = true; break;
        case OPT_STRICT: s->strict = true; break;
        case OPT_ENCODING:
            if (choose(o, v, ENCODINGS, std::size(ENCODINGS), &code, "encoding", &message))
                s->encoding = static_cast<PcEncoding>(code);
            break;
        case OPT_WATCH: s->watch = true; break;
        case OPT_HEADLESS: headless = true; break;
        case OPT_WINDOW: window = true; break;
        }
        if (!message.empty()) return bad_usage(message);
    }
    for (int i = optind; i < argc; i++) {
        if (s->scripts.size() == MAX_SCRIPTS)
            return bad_usage("at most " + std::to_string(MAX_SCRIPTS) + " scripts, not also '" + argv[i] + "'");
        if (!*argv[i]) return bad_usage("an empty script name");
        s->scripts.push_back(argv[i]);
    }
    // One output at most on standard output, where the texts then give way to it.
    const char* on_stdout = nullptr;
    for (const auto& [name, path] : {std::pair<const char*, const std::string*>{"--png", &s->png},
                                     {"--log", &s->log}, {"--audio", &s->audio}, {"--video", &s->video}}) {
        if (*path != "-") continue;
        if (on_stdout) return bad_usage(std::string("only one output can go to standard output, not ") + on_stdout + " and " + name);
        on_stdout = name;
    }
    if (s->record == "-") return bad_usage("--record appends to a file, not to standard output");
    if (window && headless) return bad_usage("cannot combine --window with --headless");
    if (s->watch) {
        // The reruns are shown, so a watch is a window run.
        if (s->scripts.size() != 1 || s->scripts[0] == "-") return bad_usage("--watch needs one script file");
        if (headless) return bad_usage("cannot combine --watch with --headless");
        if (!s->audio.empty()) return bad_usage("cannot combine --watch with --audio");
        if (!s->video.empty()) return bad_usage("cannot combine --watch with --video");
        window = true;
    }
#ifdef __EMSCRIPTEN__
    const bool display_available = true;   // the page shows the screen
#else
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool display_available = (display && *display) || (wayland && *wayland);
#endif
    if (window && !display_available) {
        std::fprintf(stderr, "zyp: cannot open a window: no display (DISPLAY is not set)\n");
        return 2;
    }
    // A picture or a video without --window is a batch job; otherwise a display means a window.
    s->headless = headless || (!window && (!s->png.empty() || !s->video.empty() || !display_available));
    s->window_requested = window;
    if (!monitor_given) s->monitor = pc_usual_monitor(s->adapter);
    return -1;
}
