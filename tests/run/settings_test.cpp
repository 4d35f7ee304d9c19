// settings_test.cpp: the command line: the GNU forms, bad options, help and version, several
// scripts as one input, outputs on standard output, the #! line, the notes on settings that do
// nothing, the progress line, and the guide's option block against --help.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "harness.h"
#include "run/pc_runner.h"
#include "settings_runs.h"

namespace {

// What a parse gave, for the fields the forms reach.
std::string summary(int status, const PcSettings& s) {
    std::ostringstream o;
    o << "status=" << status << " a=" << s.adapter << " m=" << s.monitor << " png=" << s.png << " log=" << s.log
      << " audio=" << s.audio << " video=" << s.video << " q=" << s.quiet << " headless=" << s.headless << " scripts=";
    for (const std::string& script : s.scripts) o << "[" << script << "]";
    return o.str();
}

// Without a display, as the settings fuzzer parses.
struct NoDisplay {
    std::optional<std::string> display, wayland;
    NoDisplay() {
        if (const char* d = std::getenv("DISPLAY")) display = d;
        if (const char* w = std::getenv("WAYLAND_DISPLAY")) wayland = w;
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }
    ~NoDisplay() {
        if (display) setenv("DISPLAY", display->c_str(), 1);
        if (wayland) setenv("WAYLAND_DISPLAY", wayland->c_str(), 1);
    }
};

std::string parse(const std::string& args, PcSettings* s) {
    std::string text = args;
    for (char& c : text)
        if (c == ' ') c = '\n';
    return summary(parse_settings_text(text.data(), text.size(), s), *s);
}

TEST(Options, EveryGnuForm) {
    NoDisplay no_display;
    const char* vga = "a=8 m=16";
    const struct {
        const char* args;
        std::string expected;
    } cases[] = {
        {"--adapter=ega", "status=-1 a=4 m=4 png= log= audio= video= q=0 headless=1 scripts="},
        {"--adapter ega", "status=-1 a=4 m=4 png= log= audio= video= q=0 headless=1 scripts="},
        {"-a ega", "status=-1 a=4 m=4 png= log= audio= video= q=0 headless=1 scripts="},
        {"-aega", "status=-1 a=4 m=4 png= log= audio= video= q=0 headless=1 scripts="},
        {"--ad=hgc", "status=-1 a=32 m=1 png= log= audio= video= q=0 headless=1 scripts="},
        {"--mon analog-mono", "status=-1 a=8 m=8 png= log= audio= video= q=0 headless=1 scripts="},
        {"-m mono -a cga", "status=-1 a=2 m=1 png= log= audio= video= q=0 headless=1 scripts="},
        {"-o x.png", std::string("status=-1 ") + vga + " png=x.png log= audio= video= q=0 headless=1 scripts="},
        {"-ox.png", std::string("status=-1 ") + vga + " png=x.png log= audio= video= q=0 headless=1 scripts="},
        {"--png x.png --log l.txt", std::string("status=-1 ") + vga + " png=x.png log=l.txt audio= video= q=0 headless=1 scripts="},
        {"-qo x.png", std::string("status=-1 ") + vga + " png=x.png log= audio= video= q=1 headless=1 scripts="},
        {"--qu", std::string("status=-1 ") + vga + " png= log= audio= video= q=1 headless=1 scripts="},
        {"--video=v.gif --au s.wav", std::string("status=-1 ") + vga + " png= log= audio=s.wav video=v.gif q=0 headless=1 scripts="},
        // Options after and between the scripts; -- ends them; - is standard input anywhere.
        {"a.zyp -q b.zyp", std::string("status=-1 ") + vga + " png= log= audio= video= q=1 headless=1 scripts=[a.zyp][b.zyp]"},
        {"- a.zyp -", std::string("status=-1 ") + vga + " png= log= audio= video= q=0 headless=1 scripts=[-][a.zyp][-]"},
        {"-- -q --adapter=ega", std::string("status=-1 ") + vga + " png= log= audio= video= q=0 headless=1 scripts=[-q][--adapter=ega]"},
        {"-h", "status=0 a=8 m=-1 png= log= audio= video= q=0 headless=1 scripts="},
        {"-V", "status=0 a=8 m=-1 png= log= audio= video= q=0 headless=1 scripts="},
        {"--vers", "status=0 a=8 m=-1 png= log= audio= video= q=0 headless=1 scripts="},
    };
    for (const auto& c : cases) {
        PcSettings s;
        std::string got;
        {
            testing::internal::CaptureStdout();
            got = parse(c.args, &s);
            testing::internal::GetCapturedStdout();
        }
        EXPECT_EQ(got, c.expected) << c.args;
    }
    // The values of the sharing options, by their shortest prefixes.
    PcSettings s;
    parse("--fps 60 --video-s 640x480 --pac=20 --png-s 3 --png-a --ti amber --sp cone", &s);
    EXPECT_EQ(s.fps, 60);
    EXPECT_EQ(s.video_width, 640);
    EXPECT_EQ(s.video_height, 480);
    EXPECT_EQ(s.pace_ms, 20);
    EXPECT_EQ(s.png_scale, 3);
    EXPECT_TRUE(s.png_aspect);
    EXPECT_EQ(s.tint, 2);
    EXPECT_TRUE(s.speaker_cone);
}

// Each refusal names the option and what is wrong, then the usage; exit 2 before anything.
TEST(Options, EveryErrorMessage) {
    const char* adapters = "(cga, ega, vga, mcga, hgc, ocga, oega, ovga, none)";
    const struct {
        const char* args;
        std::string message;
    } cases[] = {
        {"--bogus", "unknown option '--bogus'"},
        {"--bogus=1", "unknown option '--bogus'"},
        {"-x", "unknown option -x"},
        {"-qx", "unknown option -x"},
        {"--p=x", "ambiguous option '--p' (--png, --png-scale, --png-aspect, --pace)"},
        {"--png", "missing value for --png"},
        {"--adapter", "missing value for --adapter"},
        {"--ad", "missing value for --adapter"},
        {"-o", "missing value for -o"},
        {"-q -a", "missing value for -a"},
        {"--headless=1", "--headless takes no value"},
        {"--quiet=1", "--quiet takes no value"},
        {"--hel=1", "--help takes no value"},
        {"--adapter=vgaa", std::string("unknown adapter 'vgaa' for --adapter ") + adapters},
        {"-a VGA", std::string("unknown adapter 'VGA' for --adapter ") + adapters},
        {"--monitor=tv", "unknown monitor 'tv' for --monitor (mono, color, enhanced, analog-mono, analog-color)"},
        {"--memory=128", "unknown video memory size '128' for --memory (64, 256)"},
        {"--encoding=latin1", "unknown encoding 'latin1' for --encoding (auto, cp437, utf-8)"},
        {"--tint=blue", "unknown tint 'blue' for --tint (white, green, amber, paperwhite)"},
        {"--speaker=horn", "unknown speaker 'horn' for --speaker (square, cone)"},
        {"--png=", "missing file name for --png"},
        {"--log ''", "missing file name for --log"},
        {"--audio=x.mp3", "sound file names for --audio end in .wav, .flac, .ogg, .aiff, .aif or .au, not 'x.mp3'"},
        {"--video=x.avi", "video file names for --video end in .mp4, .webm, .mkv or .gif, not 'x.avi'"},
        {"--fps=0", "--fps must be 1 to 120, not '0'"},
        {"--fps=121", "--fps must be 1 to 120, not '121'"},
        {"--fps=3x", "--fps must be 1 to 120, not '3x'"},
        {"--fps=51 --video=v.gif", "--fps must be 1 to 50 for a .gif, whose delays are hundredths of a second, not 51"},
        {"--video=V.GIF --fps=120", "--fps must be 1 to 50 for a .gif, whose delays are hundredths of a second, not 120"},
        {"--video-size=960", "--video-size must be WxH, even, from 16x16 to 3840x2160, not '960'"},
        {"--video-size=961x720", "--video-size must be WxH, even, from 16x16 to 3840x2160, not '961x720'"},
        {"--pace=-1", "--pace must be 0 to 60000 ms, not '-1'"},
        {"--png-scale=9", "--png-scale must be 1 to 8, not '9'"},
        {"--png=- --log=-", "only one output can go to standard output, not --png and --log"},
        {"--audio=- --video=-", "only one output can go to standard output, not --audio and --video"},
        {"--record=-", "--record appends to a file, not to standard output"},
        {"--window --headless", "cannot combine --window with --headless"},
        {"--terminal=vt52", "unknown terminal kind 'vt52' for --terminal (auto, sixel, kitty, iterm, symbols)"},
        {"--terminal --window", "cannot combine --terminal with --window"},
        {"--term=sixel --headless", "cannot combine --terminal with --headless"},
        {"--terminal --png=-", "cannot combine --terminal with --png=-: the terminal is standard output"},
        {"--watch", "--watch needs one script file"},
        {"--watch a.zyp b.zyp", "--watch needs one script file"},
        {"--watch --headless in.zyp", "cannot combine --watch with --headless"},
        {"--watch --video=v.mp4 in.zyp", "cannot combine --watch with --video"},
    };
    for (const auto& c : cases) {
        RunResult r = run_zyp("--log=log.txt " + std::string(c.args), ".dot\n");
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.err, "zyp: " + c.message + "\nUsage: zyp [OPTION]... [SCRIPT]...\nTry 'zyp --help' for more information.\n")
            << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_FALSE(std::filesystem::exists(r.dir + "/log.txt")) << c.args;
    }
}

// Several scripts are one input, as if concatenated; a warning names the file and line where
// its line starts.
TEST(Options, SeveralScriptsAsOneInput) {
    const std::vector<std::pair<std::string, std::string>> files = {
        {"a.zyp", ".dot 1 1\n"}, {"b.zyp", ".dot 2 2\n.colour RED\n"}, {"c.zyp", ".dot 3 3\n.col"},
        {"d.zyp", "or PURPEL\n.dot 4 4\n.frob\n"}};
    RunResult r = run_zyp("--headless --png=p.png a.zyp - b.zyp c.zyp d.zyp", ".dot 9 9\n.frob\n", files);
    EXPECT_EQ(r.status, 0) << r.err;
    size_t at = 0;
    for (const std::string& line : without_times(log_lines(r.log)))
        if (line.rfind("_setpixel(", 0) == 0) at++;
    EXPECT_EQ(at, 5u) << r.log;
    EXPECT_NE(r.err.find("-:2: warning: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("b.zyp:2: warning: "), std::string::npos) << r.err;
    // The line cut at the end of c.zyp goes on in d.zyp: it is c's third line; d's lines
    // count from its own start.
    EXPECT_NE(r.err.find("c.zyp:2: warning: unknown colour name"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("    .color PURPEL\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("d.zyp:3: warning: "), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("a.zyp:"), std::string::npos) << r.err;

    // A missing script anywhere in the list: nothing is run.
    RunResult missing = run_zyp("--headless --png=p.png a.zyp nothere.zyp", "", files);
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "zyp: cannot read script nothere.zyp: No such file or directory\n");
    EXPECT_EQ(missing.out, "");
    EXPECT_FALSE(std::filesystem::exists(missing.dir + "/p.png"));
}

// Each output to "-" is standard output, decoded on the far side of a pipe; the banner and the
// program's other texts go to standard error.
TEST(Options, OutputOnStandardOutput) {
    const std::string script = ".color RED\n.fcircle\n.beep 0.5 440\n";
    RunResult r = run_zyp("--headless --png=p.png", script);
    auto piped = [&](const std::string& options, const std::string& file) {
        const std::string command = "cd '" + r.dir + "' && '" ZYP_BINARY "' --headless " + options +
                                    " < in.zyp 2> err-" + file + ".txt | cat > " + file;
        EXPECT_EQ(std::system(command.c_str()), 0) << options;
        const std::string err = read_file(r.dir + "/err-" + file + ".txt");
        EXPECT_NE(err.find("Plotwerk  \"ZYP\""), std::string::npos) << options << err;
        EXPECT_EQ(read_file(r.dir + "/" + file).find("Plotwerk"), std::string::npos) << options;
        return r.dir + "/" + file;
    };
    Picture p;
    ASSERT_TRUE(read_png(piped("-o -", "piped.png"), &p));
    EXPECT_EQ(p.width, 640);
    int red = 0;
    for (int y = 0; y < p.height; y++)
        for (int x = 0; x < p.width; x++) red += p.at(x, y) == 0xAA0000u;
    EXPECT_GT(red, 1000);

    const std::string log = read_file(piped("--png=p.png --log=-", "piped.log"));
    EXPECT_EQ(log.rfind("600 _getbkcolor() = 0x000000\n", 0), 0u) << log.substr(0, 80);
    EXPECT_NE(log.find("outp(0x61, 0x33)"), std::string::npos);

    SF_INFO info{};
    SNDFILE* sound = sf_open(piped("--png=p.png --audio=-", "piped.wav").c_str(), SFM_READ, &info);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(info.samplerate, 44100);
    EXPECT_GE(info.frames, 44100 / 2);   // the tone, after the start-up pause
    sf_close(sound);

    const std::string video = piped("--png=p.png --fps=10 --video=-", "piped.mp4");
    const std::string probe = "ffprobe -v error -count_frames -show_entries stream=codec_name,nb_read_frames "
                              "-of csv=p=0 '" + video + "'";
    FILE* f = popen(probe.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char line[256] = "";
    std::string streams;
    while (fgets(line, sizeof line, f)) streams += line;
    pclose(f);
    EXPECT_NE(streams.find("h264,"), std::string::npos) << streams;
    EXPECT_NE(streams.find("aac"), std::string::npos) << streams;
}

// The guide shows --help as it is.
TEST(Options, GuideShowsTheHelp) {
    RunResult help = run_zyp("--help", "");
    ASSERT_EQ(help.status, 0);
    const std::string guide = read_file(ZYP_SOURCE_DIR "/docs/guide.md");
    const size_t start = guide.find("```\nUsage: zyp ");
    ASSERT_NE(start, std::string::npos) << "docs/guide.md has no block starting with the usage line";
    const size_t end = guide.find("```", start + 4);
    EXPECT_EQ(guide.substr(start + 4, end - start - 4), help.out);
}

}  // namespace

namespace {

// Cut anywhere, the scripts draw what the whole does: mid-line, between CR and LF, in a
// coordinate list, into empty files; a UTF-8 character cut in two when the encoding is named
// (with auto each file's own start decides).
TEST(Options, ScriptsCutAnywhereAreTheWhole) {
    const std::string whole = read_file(ZYP_SOURCE_DIR "/examples/night.zyp") +
                              ".text 1 1 caf\xC3\xA9\r\n.polygon 10 10\r\n 20 20\r\n\r\n 30 5\r\n.dot 7 7";
    const size_t crlf = whole.find("\r\n"), utf8 = whole.find("\xC3"), list = whole.find(".polygon 10");
    const struct {
        std::vector<size_t> at;
        const char* options;
    } cases[] = {
        {{1, 2, 3}, ""}, {{whole.size() / 3, whole.size() / 2}, ""}, {{crlf + 1}, ""}, {{0, whole.size()}, ""},
        {{whole.find(" 20", list), whole.find(" 30 5", list)}, ""}, {{whole.size() - 1}, ""},
        {{utf8 + 1, utf8 + 1}, " --encoding=utf-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("cut at " + testing::PrintToString(c.at) + c.options);
        RunResult reference = run_zyp(std::string("--headless --png=p.png") + c.options, whole);
        ASSERT_EQ(reference.status, 0) << reference.err;
        std::vector<std::pair<std::string, std::string>> files;
        std::string names;
        size_t from = 0;
        for (size_t i = 0; i <= c.at.size(); i++) {
            const size_t to = i < c.at.size() ? c.at[i] : whole.size();
            files.push_back({"part" + std::to_string(i) + ".zyp", whole.substr(from, to - from)});
            names += " part" + std::to_string(i) + ".zyp";
            from = to;
        }
        RunResult r = run_zyp(std::string("--headless --png=p.png") + c.options + names, "", files);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.log, reference.log);
        EXPECT_EQ(read_file(r.dir + "/p.png"), read_file(reference.dir + "/p.png"));
    }
}

}  // namespace

TEST(Settings, BadOptionsStopBeforeTheRun) {
    const char* cases[] = {"--bogus",       "--adapter=xga", "--monitor=tv",  "--memory=128", "--png=",
                           "--window --headless", "--audio=x.mp3", "--audio=x.opus",
                           "--audio=x.png", "--audio=x.txt", "--audio=noext", "--audio=x.wav.gz",
                           "--record=",     "--watch",       "--watch -",     "--watch --headless in.zyp",
                           "--watch --audio=x.wav in.zyp", "--video=x.avi", "--video=noext", "--video=x.mp4.gz"};
    for (const char* options : cases) {
        RunResult r = run_zyp(std::string(options) + " --log=log.txt", ".dot\n");
        EXPECT_EQ(r.status, 2) << options;
        EXPECT_NE(r.err.find("Usage: zyp"), std::string::npos) << options << ": " << r.err;
        EXPECT_EQ(r.out, "") << options;   // not even the banner
    }
}

TEST(Settings, HelpAndVersion) {
    RunResult help = run_zyp("--help", "");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--adapter=NAME"), std::string::npos);
    RunResult version = run_zyp("--version", "");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("zyp ", 0), 0u);
}

TEST(Settings, ScriptFileOrStandardInput) {
    RunResult r = run_zyp("--headless --png=p.png in.zyp", ".dot 1000 0\n");   // the harness writes in.zyp
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.log.find("_setpixel(639, 0)"), std::string::npos);
    RunResult dash = run_zyp("--headless --png=p.png -", ".dot 1000 0\n");
    EXPECT_NE(dash.log.find("_setpixel(639, 0)"), std::string::npos);
    RunResult missing = run_zyp("--headless missing.zyp", "");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("missing.zyp"), std::string::npos);
}

// Lines from a script are no typing: the record is not made, and the run says so.
TEST(Settings, RecordWithoutTheWindowsPrompt) {
    for (const char* options : {"--headless --png=p.png", "--headless --png=p.png in.zyp"}) {
        SCOPED_TRACE(options);
        RunResult r = run_zyp(std::string(options) + " --record=typed.zyp", ".dot\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.err.find("nothing recorded in typed.zyp"), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(r.dir + "/typed.zyp"));
        EXPECT_NE(r.log.find("_setpixel("), std::string::npos);
    }
}

// A setting the run cannot use is said once to do nothing: a tint on a colour monitor, the
// memory of an adapter other than an EGA, the video's rate and size without a video.
TEST(Settings, SettingsThatDoNothingAreSaidOnce) {
    const struct {
        const char* options;
        const char* said;   // null: nothing said
    } cases[] = {
        {"--adapter=vga --tint=amber", "zyp: --tint=amber has no effect: the analog-color monitor shows colours\n"},
        {"--adapter=ega --monitor=color --tint=paperwhite",
         "zyp: --tint=paperwhite has no effect: the color monitor shows colours\n"},
        {"--adapter=vga --tint=white", nullptr},
        {"--adapter=hgc --tint=green", nullptr},
        {"--adapter=vga --monitor=analog-mono --tint=green", nullptr},
        {"--adapter=vga --memory=64", "zyp: --memory has no effect: only an EGA's video memory can be chosen, not the vga's\n"},
        {"--adapter=oega --memory=64", nullptr},
        {"--fps=10 --video-size=320x240",
         "zyp: --fps has no effect without --video\nzyp: --video-size has no effect without --video\n"},
        {"--fps=10 --video=v.gif", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        RunResult r = run_zyp(std::string("--headless --png=p.png ") + c.options, ".fbox\n.dot\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, c.said ? c.said : "");
    }
}

// A headless run that goes on for over a second shows one progress line on a terminal's
// standard error, drawn over itself and erased at the end; never with -q, never on a file.
// The script comes through a pipe that pauses, so the run lasts whatever the machine's speed.
TEST(Settings, ProgressLineOnATerminalOnly) {
    const struct {
        const char* name;
        const char* options;
        const char* err;   // where standard error goes: the terminal, or a file
        bool shown;
    } cases[] = {
        {"terminal", "", "", true},
        {"quiet", "-q", "", false},
        {"file", "", "2> err.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = run_zyp("--headless --png=p.png", "");   // a folder to run in
        const std::string run = std::string("{ echo .dot; sleep 1.3; echo .dot; sleep 0.3; echo .dot; } | " ZYP_EMULATOR " '") +
                                ZYP_BUILD_DIR "/zyp' --headless -o p.png " + c.options + " " + c.err;
        const std::string all = shell_output("cd '" + r.dir + "' && script -qec \"" + run + "\" /dev/null");
        std::string shown;   // the control characters seen
        for (char ch : all) shown += ch == '\r' ? std::string("\\r") : ch == '\033' ? std::string("\\e") : std::string(1, ch);
        const size_t first = all.find("\rzyp: line 2, 10 B");
        EXPECT_EQ(first != std::string::npos, c.shown) << shown;
        if (c.shown) {
            // Each drawing erases what it draws over; the last leaves the line blank.
            EXPECT_NE(all.find("\033[K\rzyp: line 3, 15 B", first), std::string::npos) << shown;
            EXPECT_EQ(all.substr(all.rfind('\r')), "\r\033[K") << shown;
        }
        if (*c.err) {
            EXPECT_EQ(read_file(r.dir + "/err.txt").find('\r'), std::string::npos);
        }
    }
}

// A script's #! line naming zyp sets the PC it was written for; the command line wins, and
// nothing else on that line (outputs above all) is taken.
TEST(Settings, HashBangLineSetsTheMachine) {
    const struct {
        const char* first_line;
        const char* options;
        const char* config;   // adapter, monitor and memory as _getvideoconfig reports them
        const char* said;
    } cases[] = {
        {"#!/usr/bin/env -S zyp --adapter=ega", "", "4, 4, 256}", ""},
        {"#!/usr/bin/env -S zyp --adapter=ega", "--adapter=cga", "2, 2, 16}", ""},
        {"#!/usr/local/bin/zyp -a oega --monitor=enhanced --memory=64", "", "68, 4, 64}", ""},
        {"#!/usr/bin/env -S zyp -a ega --monitor=mono", "--monitor=enhanced", "4, 4, 256}", ""},
        {"#! zyp --ad=hgc\r", "", "32, 1, 64}", ""},
        {"#!/bin/sh -a ega", "", "8, 16, 256}", ""},
        {"# zyp -a ega", "", "8, 16, 256}", ""},
        {"#!/usr/bin/env -S zyp --png=stolen.png -qa ega --log=x stray", "", "4, 4, 256}",
         "s.zyp:1: warning: --png on the #! line: ignored\ns.zyp:1: warning: --quiet on the #! line: ignored\n"
         "s.zyp:1: warning: --log on the #! line: ignored\ns.zyp:1: warning: 'stray' on the #! line: ignored\n"},
        {"#!/usr/bin/env -S zyp --png=stolen.png", "-q", "8, 16, 256}", ""},
        {"#!/usr/bin/env -S zyp --adapter=xga --bogus -a", "", "8, 16, 256}",
         "s.zyp:1: warning: unknown adapter 'xga' for --adapter (cga, ega, vga, mcga, hgc, ocga, oega, ovga, none) on the "
         "#! line: ignored\ns.zyp:1: warning: unknown option '--bogus' on the #! line: ignored\n"
         "s.zyp:1: warning: missing value for -a on the #! line: ignored\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first_line);
        RunResult r = run_zyp(std::string("--headless --png=p.png ") + c.options + " s.zyp", "",
                              {{"s.zyp", std::string(c.first_line) + "\n.dot\n"}});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, c.said);
        EXPECT_NE(r.log.find(c.config), std::string::npos) << r.log.substr(0, 200);
        EXPECT_NE(r.log.find("_setpixel"), std::string::npos) << "the #! line is a comment to the interpreter";
        EXPECT_FALSE(std::filesystem::exists(r.dir + "/stolen.png"));
        // Its warnings are warnings: --strict fails the run for them, even when -q hides them.
        const bool quiet = std::string(c.options) == "-q";
        RunResult strict = run_zyp(std::string("--headless --png=p.png --strict ") + (quiet ? "" : c.options) + " s.zyp",
                                   "", {{"s.zyp", std::string(c.first_line) + "\n.dot\n"}});
        EXPECT_EQ(strict.status, strict.err.empty() ? 0 : 1) << strict.err;
        if (quiet) {
            EXPECT_NE(strict.err, "");
            EXPECT_EQ(run_zyp("--headless --png=p.png --strict -q s.zyp", "", {{"s.zyp", std::string(c.first_line) + "\n.dot\n"}})
                          .status,
                      1);
        }
    }
}
