// video_test.cpp: --video, decoded by Debian's ffprobe and ffmpeg: frame counts, frames against
// the screen, the sound track against the call log's port writes, outputs that cannot seek.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "harness.h"
#include "machine/monitor_view.h"

namespace {

// What a command prints on standard output, run by the shell in dir.
std::string output_of(const std::string& dir, const std::string& command) {
    std::string out;
    FILE* p = popen(("cd '" + dir + "' && " + command).c_str(), "r");
    if (!p) return out;
    char buffer[1 << 16];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
    return out;
}

long decoded_frames(const std::string& dir, const std::string& file) {
    const std::string n = output_of(dir, "ffprobe -v error -select_streams v:0 -count_frames -show_entries "
                                         "stream=nb_read_frames -of csv=p=0 '" + file + "'");
    return n.empty() ? -1 : std::atol(n.c_str());
}

// Every frame as RGB, width * height * 3 bytes each.
std::vector<std::string> decoded_pictures(const std::string& dir, const std::string& file, int width, int height) {
    const std::string all = output_of(dir, "ffmpeg -v error -i '" + file + "' -f rawvideo -pix_fmt rgb24 -");
    const size_t size = static_cast<size_t>(width) * height * 3;
    std::vector<std::string> frames;
    for (size_t at = 0; at + size <= all.size(); at += size) frames.push_back(all.substr(at, size));
    return frames;
}

// The sound track as 44 100 Hz mono samples.
std::vector<int16_t> decoded_sound(const std::string& dir, const std::string& file) {
    const std::string all = output_of(dir, "ffmpeg -v error -i '" + file + "' -map 0:a:0 -f s16le -ac 1 -ar 44100 -");
    std::vector<int16_t> samples(all.size() / 2);
    std::memcpy(samples.data(), all.data(), samples.size() * 2);
    return samples;
}

// The clock readings of a run's log: when its first graphics mode was set, and its end.
void run_span(const std::string& log, long* t0, long* end) {
    *t0 = *end = -1;
    for (const std::string& line : log_lines(log)) {
        const long ms = std::atol(line.c_str());
        *end = ms;
        const auto at = line.find(" _setvideomode(");
        if (*t0 < 0 && at != std::string::npos) {
            const int mode = std::atoi(line.c_str() + at + 15);
            if (mode != 3 && mode != 7) *t0 = ms;
        }
    }
}

// The screen's picture as a frame of width x height shows it: the 4:3 picture (at fit) by the
// monitor's mapping, black around it.
std::string framed(const Picture& screen, int width, int height, int fit_x, int fit_y, int fit_w, int fit_h) {
    std::string out(static_cast<size_t>(width) * height * 3, '\0');
    for (int y = 0; y < fit_h; y++)
        for (int x = 0; x < fit_w; x++) {
            const uint32_t c =
                screen.at(monitor_source(x, fit_w, screen.width), monitor_source(y, fit_h, screen.height));
            char* p = &out[(static_cast<size_t>(y + fit_y) * width + x + fit_x) * 3];
            p[0] = static_cast<char>(c >> 16), p[1] = static_cast<char>(c >> 8), p[2] = static_cast<char>(c);
        }
    return out;
}

// The screen after the first lines of script: the picture of the script cut there.
Picture screen_after(const std::string& script, int lines, const std::string& options = "") {
    std::istringstream in(script);
    std::string cut, line;
    for (int i = 0; i < lines && std::getline(in, line); i++) cut += line + "\n";
    RunResult r = run_zyp("--headless --png=p.png " + options, cut);
    Picture p;
    EXPECT_TRUE(read_png(r.dir + "/p.png", &p));
    return p;
}

// Where two frames differ, for the message: how many pixels, the first of them.
std::string differences(const std::string& a, const std::string& b, int width) {
    size_t count = 0, first = 0;
    for (size_t i = 0; i + 2 < a.size() && a.size() == b.size(); i += 3)
        if (a.compare(i, 3, b, i, 3) != 0 && count++ == 0) first = i / 3;
    return std::to_string(count) + " pixels differ, the first at (" + std::to_string(first % width) + ", " +
           std::to_string(first / width) + ")";
}

// Whether every slice of the H.264 stream numbers its frame as the one before plus one, from 0
// at each keyframe (every frame of ours is a reference frame), by FFmpeg's header trace.
::testing::AssertionResult frame_numbers_count_up(const std::string& dir, const std::string& file) {
    const std::string trace = output_of(dir, "ffmpeg -v trace -i '" + file + "' -map 0:v -c copy -bsf:v trace_headers "
                                             "-f null - 2>&1 | grep -E 'trace_headers.* (nal_unit_type|frame_num|log2_max_frame_num_minus4) '");
    std::istringstream in(trace);
    std::string line;
    long wrap = 0, type = 0, last = -1, slices = 0;
    while (std::getline(in, line)) {
        const long value = std::atol(line.c_str() + line.rfind('=') + 1);
        if (line.find(" log2_max_frame_num_minus4 ") != std::string::npos) wrap = 1L << (value + 4);
        if (line.find(" nal_unit_type ") != std::string::npos) type = value;
        if (line.find(" frame_num ") == std::string::npos || wrap == 0) continue;
        const long expected = type == 5 ? 0 : (last + 1) % wrap;
        if (value != expected)
            return ::testing::AssertionFailure() << "slice " << slices << ": frame_num " << value << ", not " << expected;
        last = value;
        slices++;
    }
    if (slices == 0) return ::testing::AssertionFailure() << "no slices traced";
    return ::testing::AssertionSuccess();
}

double psnr(const std::string& a, const std::string& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); i++) {
        const double d = static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
        sum += d * d;
    }
    const double mse = sum / static_cast<double>(a.size());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace

// The frame count is the run's length times the rate, rounded up, plus the two seconds held.
TEST(Video, FrameCountIsTheRunsLengthTimesTheRatePlusTheHeld) {
    const struct {
        const char* name;
        const char* file;
        int fps;
        std::string script;
    } cases[] = {
        {"tone", "v.mp4", 30, ".fcircle\n.beep 0.5 440\n"},
        {"tone at 10", "v.mp4", 10, ".beep 0.35 440\n"},
        {"silent wait", "v.gif", 25, ".pitch 0\n.beep 0.4\n.dot\n"},
        {"rate that does not divide", "v.webm", 7, ".beep 0.35 880\n"},
        {"one a second, no wait", "v.mkv", 1, ".box\n"},
        {"ended by .bye", "v.gif", 12, ".beep 0.2 440\n.bye\n.beep\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = run_zyp("--headless --png=p.png --video-size=320x240 --fps=" + std::to_string(c.fps) +
                                  " --video=" + c.file,
                              c.script);
        ASSERT_EQ(r.status, 0) << r.err;
        long t0, end;
        run_span(r.log, &t0, &end);
        ASSERT_GE(t0, 0);
        const long run_frames = ((end - t0) * c.fps + 999) / 1000;
        EXPECT_EQ(decoded_frames(r.dir, c.file), run_frames + 2 * c.fps) << t0 << " to " << end;
    }
}

// The held seconds of an H.264 video, whose frames after the first few are written as copies
// of the last one the encoder made: every one counted, decoded without a complaint, numbered
// in its slice header, and the picture standing still through the second held second. Sizes of a whole number of macroblocks
// and not, a row of held frames past x264's padding pattern of 32, and a run whose held frames
// reach the encoder's keyframe at frame 250, where x264 codes every one.
TEST(Video, HeldFramesAreEveryOneCountedAndStandStill) {
    const struct {
        const char* name;
        const char* file;
        const char* size;
        int fps;
        std::string script;
    } cases[] = {
        {"mp4", "v.mp4", "320x240", 30, ".fcircle\n.beep 0.5 440\n"},
        {"mkv, not whole macroblocks", "v.mkv", "250x186", 25, ".fbox 10 10 600 300\n.beep 0.3 440\n.circle\n"},
        {"one macroblock, 60 a second", "v.mp4", "16x16", 60, ".dot\n.beep 0.1 440\n"},
        {"keyframe among the held", "v.mp4", "64x48", 30, ".fcircle\n.beep 2\n.beep 2\n.beep 2\n.beep 1.6\n.box\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = run_zyp(std::string("--headless --png=p.png --video-size=") + c.size +
                                  " --fps=" + std::to_string(c.fps) + " --video=" + c.file,
                              c.script);
        ASSERT_EQ(r.status, 0) << r.err;
        long t0, end;
        run_span(r.log, &t0, &end);
        const long frames = ((end - t0) * c.fps + 999) / 1000 + 2 * c.fps;
        EXPECT_EQ(decoded_frames(r.dir, c.file), frames);
        EXPECT_EQ(output_of(r.dir, std::string("ffmpeg -v error -i ") + c.file + " -f null - 2>&1"), "");
        EXPECT_TRUE(frame_numbers_count_up(r.dir, c.file));
        int w = 0, h = 0;
        ASSERT_EQ(std::sscanf(c.size, "%dx%d", &w, &h), 2);
        const std::vector<std::string> pictures = decoded_pictures(r.dir, c.file, w, h);
        ASSERT_EQ(static_cast<long>(pictures.size()), frames);
        for (long i = frames - c.fps; i < frames; i++)
            ASSERT_EQ(pictures[static_cast<size_t>(i)], pictures.back()) << "frame " << i;
    }
}

// The muxer's library loads apart from the encoders', while the first frames are encoded: one
// that cannot load fails the video with the loader's word, and the earlier file stays.
TEST(Video, AMuxerLibraryThatCannotLoadFailsTheVideo) {
    std::string soname = output_of(".", "ldconfig -p | grep -o 'libavformat[.]so[.][0-9]*' | head -n 1");
    while (!soname.empty() && soname.back() == '\n') soname.pop_back();
    if (soname.empty()) GTEST_SKIP() << "libavformat is not in ldconfig's cache";
    const std::string dir = run_zyp("--headless --png=p.png", "").dir;   // a folder of its own
    write_file(dir + "/" + soname, "not a library\n");
    write_file(dir + "/v.mp4", "old");
    const std::string environment = "C LD_LIBRARY_PATH='" + dir + "'";
    RunResult r = run_zyp("--headless --png=p.png --pace=50 --video='" + dir + "/v.mp4'",
                          ".fcircle\n.beep 0.3 440\n.box\n", {}, environment.c_str());
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("cannot write video"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(soname), std::string::npos) << r.err;
    EXPECT_EQ(read_file(dir + "/v.mp4"), "old");
}

// A run that never sets a graphics mode has no frames: no video, said so, an earlier file kept,
// and no failure.
TEST(Video, NoGraphicsModeNoVideo) {
    const std::string earlier = run_zyp("--headless --png=p.png", "").dir + "/v.mp4";   // a folder of its own
    write_file(earlier, "old");
    RunResult r = run_zyp("--headless --adapter=none --video=" + earlier, ".fcircle\n.beep 0.2\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("no video written: the run never set a graphics mode"), std::string::npos) << r.err;
    EXPECT_EQ(read_file(earlier), "old");
}

// A GIF's frame at time t is the screen at t exactly, the palette changing under it included.
TEST(Video, GifFramesAreTheScreenExactly) {
    // fps 10 from 600: frames 0-4 in the first tone, 5-7 in the second, 8-9 in the third. A
    // line shows in the message row once it has run: while it sounds, the screen is that of the
    // script cut before it.
    const std::string script =
        ".fcircle 500 300 200\n.beep 0.5 440\n"
        ".backdrop BLUE\n.color LTRED\n.fbox 100 100 300 300\n.beep 0.3 880\n"
        ".backdrop RED\n.text 5 10 palette~\n.beep 0.2 220\n";
    const struct {
        int width, height, fit_x, fit_y, fit_w, fit_h;
    } sizes[] = {{400, 300, 0, 0, 400, 300}, {500, 300, 50, 0, 400, 300}, {320, 400, 0, 80, 320, 240}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
        RunResult r = run_zyp("--headless --png=p.png --fps=10 --video=v.gif --video-size=" + size, script);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> frames = decoded_pictures(r.dir, "v.gif", s.width, s.height);
        ASSERT_EQ(frames.size(), 30u);
        const struct {
            size_t frame;
            int lines;
        } at[] = {{0, 1}, {4, 1}, {6, 5}, {9, 8}, {29, 9}};
        for (const auto& a : at) {
            SCOPED_TRACE(a.frame);
            const std::string expected =
                framed(screen_after(script, a.lines), s.width, s.height, s.fit_x, s.fit_y, s.fit_w, s.fit_h);
            EXPECT_TRUE(frames[a.frame] == expected) << differences(frames[a.frame], expected, s.width);
        }
    }
}

// H.264 and VP9 are lossy: a frame within a stated distance of the screen. Measured at 640 x 480
// of a VGA screen of shapes and text: H.264 and VP9 alike 37.6 to 40.6 dB, most of the loss the
// halved colour planes under one-pixel detail.
TEST(Video, LossyFramesAreCloseToTheScreen) {
    const std::string script =
        ".fcircle 500 300 200\n.color LTGREEN\n.text 3 5 Lossy but close~\n.beep 0.3 440\n"
        ".color YELLOW\n.fstar\n.beep 0.3 880\n";
    const struct {
        const char* file;
        double least_db;
    } cases[] = {{"v.mp4", 36}, {"v.webm", 36}, {"v.mkv", 36}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        RunResult r =
            run_zyp(std::string("--headless --png=p.png --fps=10 --video-size=640x480 --video=") + c.file, script);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> frames = decoded_pictures(r.dir, c.file, 640, 480);
        ASSERT_EQ(frames.size(), 26u);
        const struct {
            size_t frame;
            int lines;
        } at[] = {{1, 3}, {4, 6}, {25, 7}};
        for (const auto& a : at) {
            const double db = psnr(frames[a.frame], framed(screen_after(script, a.lines), 640, 480, 0, 0, 640, 480));
            EXPECT_GE(db, c.least_db) << "frame " << a.frame;
        }
    }
}

// The sound track's tones start where the log's port writes turn the speaker on, within one
// frame, at the frequency the timer was given; the held seconds are silent.
TEST(Video, SoundTrackFollowsThePortWrites) {
    const std::string script =
        ".dot\n.beep 0.3 440\n.pitch 0\n.beep 0.2\n.pitch -1\n.beep 0.25 1000\n.pitch 0\n.beep 0.1\n.pitch -1\n"
        ".dot 5 5\n.beep 0.15 250\n";
    for (const char* file : {"v.mp4", "v.webm", "v.mkv"}) {
        SCOPED_TRACE(file);
        RunResult r =
            run_zyp(std::string("--headless --png=p.png --fps=20 --video-size=320x240 --video=") + file, script);
        ASSERT_EQ(r.status, 0) << r.err;
        long t0, end;
        run_span(r.log, &t0, &end);
        // Tones from the log: onset and frequency.
        std::vector<std::pair<double, double>> tones;
        unsigned low = 0, divisor = 0;
        bool low_next = true;
        for (const std::string& line : log_lines(r.log)) {
            unsigned port, value;
            if (std::sscanf(line.c_str(), "%*u outp(0x%x, 0x%x)", &port, &value) != 2) continue;
            if (port == 0x42) {
                if (low_next) low = value; else divisor = value << 8 | low;
                low_next = !low_next;
            } else if (port == 0x61 && (value & 3) == 3) {
                tones.push_back({std::atof(line.c_str()), 1193180.0 / divisor});
            }
        }
        ASSERT_EQ(tones.size(), 3u);
        // Tones in the track: runs of samples swinging past +-2000, split by silences of 5 ms.
        const std::vector<int16_t> sound = decoded_sound(r.dir, file);
        std::vector<std::pair<double, double>> heard;
        size_t i = 0;
        while (i < sound.size()) {
            while (i < sound.size() && std::abs(sound[i]) < 2000) i++;
            if (i == sound.size()) break;
            const size_t onset = i;
            std::vector<size_t> rises;
            size_t quiet = 0;
            int side = sound[i] > 0 ? 1 : -1;
            for (; i < sound.size() && quiet < 220; i++) {
                quiet = std::abs(sound[i]) < 500 ? quiet + 1 : 0;
                if (side < 0 && sound[i] > 2000) side = 1, rises.push_back(i);
                if (side > 0 && sound[i] < -2000) side = -1;
            }
            const double hz = rises.size() < 2 ? 0 : (rises.size() - 1) * 44100.0 / (rises.back() - rises.front());
            heard.push_back({t0 + onset * 1000.0 / 44100, hz});
        }
        ASSERT_EQ(heard.size(), tones.size());
        for (size_t k = 0; k < tones.size(); k++) {
            EXPECT_NEAR(heard[k].first, tones[k].first, 1000.0 / 20) << k;
            EXPECT_NEAR(heard[k].second, tones[k].second, tones[k].second * 0.01) << k;
        }
        // As long as the pictures, within a frame.
        const double frames = static_cast<double>(((end - t0) * 20 + 999) / 1000 + 40);
        EXPECT_NEAR(sound.size() / 44100.0, frames / 20, 1.0 / 20);
    }
}

// A FIFO or a pipe cannot seek: a fragmented MP4, a live WebM, a GIF, each whole; standard
// output (-) is an MP4.
TEST(Video, OutputsThatCannotSeek) {
    const struct {
        const char* name;
        const char* before;   // the shell's command line around the program, which writes
        const char* option;   // its status to rc.txt; the stream ends up in file
        const char* after;
        const char* file;
    } cases[] = {
        {"fifo mp4", "mkfifo f.mp4; cat f.mp4 > o.mp4 & ", "--video=f.mp4", "; wait", "o.mp4"},
        {"fifo webm", "mkfifo f.webm; cat f.webm > o.webm & ", "--video=f.webm", "; wait", "o.webm"},
        {"fifo gif", "mkfifo f.gif; cat f.gif > o.gif & ", "--video=f.gif", "; wait", "o.gif"},
        {"standard output", "", "--video=-", " | cat > o.mp4", "o.mp4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = run_zyp("--headless --png=p.png", "");   // a folder to run in
        write_file(r.dir + "/in.zyp", ".fcircle\n.beep 0.2 440\n");
        output_of(r.dir, std::string(c.before) + "{ timeout 60 '" ZYP_BINARY "' --headless --fps=10 " +
                             "--video-size=320x240 --png=p.png " + c.option + " in.zyp 2>err.txt; echo $? > rc.txt; }" +
                             c.after);
        EXPECT_EQ(read_file(r.dir + "/rc.txt"), "0\n") << read_file(r.dir + "/err.txt");
        EXPECT_EQ(decoded_frames(r.dir, c.file), 2 + 20) << read_file(r.dir + "/err.txt");
    }
}

namespace {

// The animation the README shows is what the program makes of its example today, frame for frame.
TEST(Video, ReadmeAnimationIsMadeAgain) {
    const std::string options = "--headless --pace=120 --fps=10 --video-size=480x360 --video=night.gif";
    RunResult r = run_zyp(options + " " ZYP_SOURCE_DIR "/examples/night.zyp", "");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> made = decoded_pictures(r.dir, "night.gif", 480, 360);
    const std::vector<std::string> committed = decoded_pictures(r.dir, ZYP_SOURCE_DIR "/docs/night.gif", 480, 360);
    ASSERT_GT(committed.size(), 40u);
    const bool same = made == committed;
    if (!same) std::rename((r.dir + "/night.gif").c_str(), "night.actual.gif");
    EXPECT_TRUE(same) << made.size() << " frames made, " << committed.size()
                      << " committed: docs/night.gif is made with " << options
                      << " examples/night.zyp; see night.actual.gif in " << std::filesystem::current_path();
}

}  // namespace
