// window_test.cpp: the real window under a virtual X server: keys, typed and edited lines, the
// record of them, a paste, Ctrl-C, closing, the F12 screenshot, the 4:3 picture on the display,
// --pace in real time and the wave the sound device plays.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "machine/glyphs.h"
#include "outputs/speaker_wave.h"
#include "machine/monitor_view.h"
#include "harness.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string x_display;   // ":N" while the server runs
pid_t xvfb_pid = -1;

// The log of a run ends with the display put back: the text mode, then the colours alone.
::testing::AssertionResult ends_restored(const std::string& log) {
    const auto mode = log.rfind("_setvideomode(3)");
    if (mode == std::string::npos) return ::testing::AssertionFailure() << "no restore in:\n" << log;
    const std::string after = log.substr(mode);
    if (after.find("_outtext") != std::string::npos || after.find("wait_for_key") != std::string::npos ||
        after.size() < 2 || after.rfind("_setcolor(") == std::string::npos ||
        after.find('\n', after.rfind("_setcolor(")) != after.size() - 1)
        return ::testing::AssertionFailure() << "the log goes on after the restore:\n" << after;
    return ::testing::AssertionSuccess();
}

// The characters of a text row of 8 x 16 cells in a picture, '?' where no printable glyph
// matches what the cell shows.
std::string row_text(const Picture& p, int row) {
    std::string text;
    for (int col = 0; col * 8 + 8 <= p.width; col++) {
        char found = '?';
        for (int ch = 0x20; ch < 0x7F && found == '?'; ch++) {
            const uint8_t* glyph = glyphs_bitmap(16, static_cast<uint8_t>(ch));
            bool same = true;
            for (int y = 0; y < 16 && same; y++)
                for (int x = 0; x < 8 && same; x++)
                    same = (glyph[y] >> (7 - x) & 1) == (p.at(col * 8 + x, row * 16 + y) != 0);
            if (same) found = static_cast<char>(ch);
        }
        text += found;
    }
    return text;
}

class InWindow : public ::testing::Test {
protected:
    // Starts a virtual X server: its display name, or empty. The server picks a free display
    // itself and reports it, so parallel tests never share one.
    static std::string start_server(pid_t* server_pid) {
        int report[2];
        if (pipe(report) != 0) return "";
        pid_t pid = fork();
        if (pid == 0) {
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            close(report[0]);
            std::string fd = std::to_string(report[1]);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(report[1]);
        std::string number;
        char c;
        while (read(report[0], &c, 1) == 1 && c != '\n') number += c;
        close(report[0]);
        if (!number.empty()) {
            const std::string name = ":" + number;
            for (int i = 0; i < 100; i++) {
                if (Display* d = XOpenDisplay(name.c_str())) {
                    XCloseDisplay(d);
                    *server_pid = pid;
                    return name;
                }
                std::this_thread::sleep_for(50ms);
            }
        }
        if (kill(pid, SIGTERM) == 0) waitpid(pid, nullptr, 0);
        return "";
    }
    static void SetUpTestSuite() {
        // A run that ends before it reads its input leaves the test's writes to a closed pipe:
        // an error to look at, not the end of the test process.
        signal(SIGPIPE, SIG_IGN);
        if (access("/usr/bin/Xvfb", X_OK) != 0 || access("/usr/bin/xdotool", X_OK) != 0) return;
        x_display = start_server(&xvfb_pid);
    }
    static void TearDownTestSuite() {
        if (xvfb_pid > 0) kill(xvfb_pid, SIGTERM), waitpid(xvfb_pid, nullptr, 0);
        xvfb_pid = -1;
        x_display.clear();
    }
    void SetUp() override {
        if (x_display.empty()) GTEST_SKIP() << "needs Xvfb and xdotool";
        server = x_display;
        fresh_run("");
    }
    void TearDown() override {
        end_run();
        if (own_server_pid > 0) kill(own_server_pid, SIGTERM), waitpid(own_server_pid, nullptr, 0);
    }
    // A new folder for the next run of a test that makes several.
    void fresh_run(const std::string& name) {
        end_run();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = (fs::current_path() / "runs" / (std::string("InWindow.") + info->name() + name)).string();
        fs::remove_all(dir);
        fs::create_directories(dir);
        mkfifo((dir + "/in").c_str(), 0600);
    }
    void end_run() {
        if (pid > 0) {
            kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
            // The server takes a killed client's window away in its own time: the next run's
            // window is then the only one found.
            for (const auto until = std::chrono::steady_clock::now() + 10s;
                 !windows().empty() && std::chrono::steady_clock::now() < until;)
                std::this_thread::sleep_for(20ms);
        }
        if (feed >= 0) close(feed);
        pid = feed = -1;
    }
    // The next runs show on a server of their own, which the test may end.
    bool own_server() {
        if (own_server_pid > 0) kill(own_server_pid, SIGTERM), waitpid(own_server_pid, nullptr, 0);
        own_server_pid = -1;
        server = start_server(&own_server_pid);
        return !server.empty();
    }

    // Starts the program in the run's folder; its input is the FIFO "in", which the test
    // writes through feed. With a terminal, standard input is a pseudo-terminal instead.
    // A log file appears only once complete, so the log is followed through descriptor 3,
    // which the program writes as it goes.
    void start(std::string options, bool terminal = false) {
        std::string live;
        if (auto at = options.find("--log=log.txt"); at != std::string::npos)
            options.replace(at, 13, "--log=/dev/fd/3"), live = " 3> log.txt";
        std::string zyp = std::string("'" ZYP_BINARY "' ") + options;
        std::string command = terminal ? "exec script -qfec \"" + zyp + "\" /dev/null < in > out.txt 2> err.txt" + live
                                       : "exec " + zyp + " < in > out.txt 2> err.txt" + live;
        pid = fork();
        if (pid == 0) {
            setenv("DISPLAY", server.c_str(), 1);
            // The X, D-Bus and GL libraries under SDL keep allocations to the end of the
            // process; leak checking is for the headless runs.
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            if (chdir(dir.c_str()) != 0) _exit(127);
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        feed = open((dir + "/in").c_str(), O_WRONLY);
    }
    void send(const std::string& text) { ASSERT_EQ(write(feed, text.data(), text.size()), ssize_t(text.size())); }

    // The shown windows of the program, one id a line.
    std::string windows() { return shell_output("DISPLAY=" + server + " xdotool search --onlyvisible --name '^ZYP - ' 2>/dev/null"); }
    // The program's window, waited for up to 20 s. A search gives up with an X error when a
    // window goes away while it looks (SDL makes and drops windows of its own as it starts),
    // so it is asked again until the window is found.
    std::string find_window() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::string id;
        while (id.empty() && std::chrono::steady_clock::now() < end) {
            id = shell_output("DISPLAY=" + server +
                              " timeout 5 xdotool search --sync --onlyvisible --name '^ZYP - ' 2>/dev/null | head -1");
            if (id.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return id;
    }
    void xdotool(const std::string& args) { shell_output("DISPLAY=" + server + " xdotool " + args + " 2>/dev/null"); }

    // Waits until the call log shows the program at its key wait.
    bool wait_for_log(const std::string& text, std::chrono::seconds limit = 10s) {
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (read_file(dir + "/log.txt").find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    int wait_exit(std::chrono::seconds limit = 10s) {
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            int status;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }
    // At the terminal's prompt: types line and Enter, waits for the log to show shown, ends
    // the input with Ctrl-D and the key wait with a space.
    void type_one_line(const std::string& line, const std::string& shown) {
        start("--window --log=log.txt", true);
        std::string id = find_window();
        ASSERT_FALSE(id.empty()) << read_file(dir + "/err.txt");
        ASSERT_TRUE(wait_for_log("_displaycursor(1)\n"));
        xdotool("type --window " + id + " --delay 20 '" + line + "'");
        xdotool("key --window " + id + " Return");
        ASSERT_TRUE(wait_for_log(shown));
        xdotool("key --window " + id + " ctrl+d");
        ASSERT_TRUE(wait_for_log("outp(0x61, 0x30)\n"));
        xdotool("key --window " + id + " space");
    }
    // The window manager's close request, as a title bar's close button sends it.
    void close_window(const std::string& id) {
        Display* d = XOpenDisplay(server.c_str());
        ASSERT_NE(d, nullptr);
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = std::stoul(id);
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
        XCloseDisplay(d);
    }
    Picture x_screenshot() {
        Picture p;
        Display* d = XOpenDisplay(server.c_str());
        if (!d) return p;
        ::Window root = DefaultRootWindow(d);
        XWindowAttributes a;
        XGetWindowAttributes(d, root, &a);
        XImage* image = XGetImage(d, root, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        p.width = a.width;
        p.height = a.height;
        p.rgb.resize(size_t(a.width) * a.height * 3);
        for (int y = 0; y < a.height; y++)
            for (int x = 0; x < a.width; x++) {
                unsigned long px = XGetPixel(image, x, y);
                uint8_t* o = &p.rgb[(size_t(y) * a.width + x) * 3];
                o[0] = px >> 16 & 0xFF;
                o[1] = px >> 8 & 0xFF;
                o[2] = px & 0xFF;
            }
        XDestroyImage(image);
        XCloseDisplay(d);
        return p;
    }

    // The window's own pixels, as the display shows them.
    Picture window_pixels(const std::string& id) {
        Picture p;
        Display* d = XOpenDisplay(server.c_str());
        if (!d) return p;
        // A window not yet moved fully onto the screen cannot be read: no picture then.
        XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        const ::Window w = std::stoul(id);
        XWindowAttributes a;
        if (XGetWindowAttributes(d, w, &a))
            if (XImage* image = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap)) {
                p.width = a.width;
                p.height = a.height;
                p.rgb.resize(size_t(a.width) * a.height * 3);
                for (int y = 0; y < a.height; y++)
                    for (int x = 0; x < a.width; x++) {
                        const unsigned long px = XGetPixel(image, x, y);
                        uint8_t* o = &p.rgb[(size_t(y) * a.width + x) * 3];
                        o[0] = px >> 16 & 0xFF, o[1] = px >> 8 & 0xFF, o[2] = px & 0xFF;
                    }
                XDestroyImage(image);
            }
        XCloseDisplay(d);
        XSetErrorHandler(previous);
        return p;
    }

    std::string dir;
    pid_t pid = -1;
    int feed = -1;
    std::string server;          // the display the runs are shown on
    pid_t own_server_pid = -1;   // a server of the test's own
};

TEST_F(InWindow, RedirectedScriptEndsOnAKeyInTheWindow) {
    start("--window --log=log.txt");
    send(".fcircle 500 300 150\n.beep 0.1\n");
    close(feed), feed = -1;
    std::string id = find_window();
    ASSERT_FALSE(id.empty()) << read_file(dir + "/err.txt");
    ASSERT_TRUE(wait_for_log("inp(0x61) = 0x30\n"));
    ASSERT_TRUE(wait_for_log("outp(0x61, 0x30)\n"));
    std::this_thread::sleep_for(200ms);
    xdotool("key --window " + id + " space");
    EXPECT_EQ(wait_exit(), 0);
    std::string log = read_file(dir + "/log.txt");
    EXPECT_NE(log.find("wait_for_key() = 14624"), std::string::npos) << "space: scan code 0x39, character 0x20";
    EXPECT_NE(log.find("_setvideomode(3)"), std::string::npos);
}

// In the window --pace is real time: the lines, all there at once, are drawn 300 ms apart.
TEST_F(InWindow, PaceWaitsInRealTime) {
    start("--window --pace=300 --log=log.txt");
    send(".dot\n.dot 5 5\n");
    close(feed), feed = -1;
    std::string id = find_window();
    ASSERT_FALSE(id.empty()) << read_file(dir + "/err.txt");
    ASSERT_TRUE(wait_for_log("outp(0x61, 0x30)\n"));
    xdotool("key --window " + id + " space");
    EXPECT_EQ(wait_exit(), 0);
    std::vector<uint32_t> at;   // the two dots, the speaker silenced at the end of the input
    for (const std::string& line : log_lines(read_file(dir + "/log.txt")))
        if (line.find("_setpixel(") != std::string::npos || line.find("outp(0x61, 0x30)") != std::string::npos)
            at.push_back(static_cast<uint32_t>(std::stoul(line)));
    ASSERT_EQ(at.size(), 3u);
    EXPECT_GE(at[1] - at[0], 300u);
    EXPECT_GE(at[2] - at[1], 300u);
}

// The sound device plays the speaker's wave, the square or the cone's, at three quarters of the
// sound file's level once its 2 ms ramp is up; SDL's disk driver keeps what it played.
TEST_F(InWindow, SoundDevicePlaysTheSpeakersWave) {
    for (bool cone : {false, true}) {
        SCOPED_TRACE(cone ? "cone" : "square");
        fresh_run(cone ? "-cone" : "-square");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (dir + "/played.raw").c_str(), 1);
        start(std::string("--window --log=log.txt --speaker=") + (cone ? "cone" : "square"));
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        send(".beep 0.5 1000\n");
        close(feed), feed = -1;
        std::string id = find_window();
        ASSERT_FALSE(id.empty()) << read_file(dir + "/err.txt");
        ASSERT_TRUE(wait_for_log("outp(0x61, 0x30)\n"));
        std::this_thread::sleep_for(200ms);
        xdotool("key --window " + id + " space");
        EXPECT_EQ(wait_exit(), 0);
        const std::string raw = read_file(dir + "/played.raw");
        std::vector<int16_t> played(raw.size() / 2);
        std::memcpy(played.data(), raw.data(), played.size() * 2);
        size_t start = 0;   // the tone starts at the top of its wave, at once a sample's worth
        while (start < played.size() && played[start] == 0) start++;
        ASSERT_GE(played.size(), start + 17640) << "0.4 s of the tone";
        SpeakerWave wave(44100, cone);
        wave.set_tone(1193180.0 / 1193);
        std::vector<int16_t> expected(17640);
        wave.render_into(expected.data(), expected.size());
        int wrong = 0;
        for (size_t i = 100; i < expected.size(); i++)
            wrong += played[start + i] != static_cast<int16_t>(static_cast<float>(expected[i]) * 0.75f);
        EXPECT_EQ(wrong, 0);
    }
}

// In the shape and colours of the picture file's options too.
TEST_F(InWindow, ScreenshotEqualsTheHeadlessPicture) {
    const std::string script = ".color ltred\n.fstar\n.color yellow\n.text 3 3 Hello\n.circle 200 200 90\n";
    const struct {
        const char* options;
        int width, height;
        const char* aspect;
    } cases[] = {
        {"--adapter=ega", 640, 350, "48:35"},
        {"--adapter=ega --png-aspect --png-scale=2", 1280, 960, "1:1"},
        {"--adapter=hgc --png-scale=2 --tint=amber", 1440, 696, "45:29"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        fs::remove(dir + "/zyp-1.png");
        start(std::string("--window --log=log.txt ") + c.options);
        send(script);
        close(feed), feed = -1;
        std::string id = find_window();
        ASSERT_FALSE(id.empty());
        ASSERT_TRUE(wait_for_log("outp(0x61, 0x30)\n"));
        std::this_thread::sleep_for(200ms);
        xdotool("key --window " + id + " F12");
        for (int i = 0; i < 100 && !fs::exists(dir + "/zyp-1.png"); i++) std::this_thread::sleep_for(50ms);
        std::this_thread::sleep_for(200ms);
        xdotool("key --window " + id + " Return");
        EXPECT_EQ(wait_exit(), 0);
        EXPECT_NE(read_file(dir + "/err.txt").find("zyp-1.png"), std::string::npos);
        RunResult headless = run_zyp(std::string("--headless --png=p.png ") + c.options, script);
        Picture window_shot, picture;
        ASSERT_TRUE(read_png(dir + "/zyp-1.png", &window_shot));
        ASSERT_TRUE(read_png(headless.dir + "/p.png", &picture));
        EXPECT_EQ(window_shot.width, c.width);
        EXPECT_EQ(window_shot.height, c.height);
        EXPECT_EQ(png_pixel_aspect(dir + "/zyp-1.png"), c.aspect);
        EXPECT_TRUE(window_shot.rgb == picture.rgb);
    }
}

// On the real clock: the frames the run's length makes, within the frame by which the clock's
// readings for the log and for the video may differ, and the held ones the final screen exactly.
TEST_F(InWindow, VideoFollowsTheRealClock) {
    const std::string script = ".fcircle 500 300 150\n.beep 0.3 440\n.color yellow\n.fstar\n";
    start("--window --log=log.txt --fps=10 --video-size=320x240 --video=v.gif");
    send(script);
    close(feed), feed = -1;
    std::string id = find_window();
    ASSERT_FALSE(id.empty()) << read_file(dir + "/err.txt");
    ASSERT_TRUE(wait_for_log("outp(0x61, 0x30)\n"));
    std::this_thread::sleep_for(400ms);
    xdotool("key --window " + id + " space");
    ASSERT_EQ(wait_exit(), 0) << read_file(dir + "/err.txt");
    long t0 = -1, end = 0;
    for (const std::string& line : log_lines(read_file(dir + "/log.txt"))) {
        end = std::atol(line.c_str());
        if (t0 < 0 && line.find(" _setvideomode(18)") != std::string::npos) t0 = end;
    }
    const long expected = ((end - t0) * 10 + 999) / 1000 + 20;
    shell_output("cd '" + dir + "' && ffmpeg -v error -i v.gif -f rawvideo -pix_fmt rgb24 frames.rgb");
    const std::string frames = read_file(dir + "/frames.rgb");
    const long count = static_cast<long>(frames.size() / (320 * 240 * 3));
    EXPECT_GE(count, expected - 1);
    EXPECT_LE(count, expected + 1);
    RunResult headless = run_zyp("--headless --png=p.png", script);
    Picture picture;
    ASSERT_TRUE(read_png(headless.dir + "/p.png", &picture));
    std::string last(320 * 240 * 3, '\0');
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            const uint32_t c = picture.at(monitor_source(x, 320, 640), monitor_source(y, 240, 480));
            last[(y * 320 + x) * 3] = static_cast<char>(c >> 16);
            last[(y * 320 + x) * 3 + 1] = static_cast<char>(c >> 8);
            last[(y * 320 + x) * 3 + 2] = static_cast<char>(c);
        }
    ASSERT_GE(count, 20);
    EXPECT_TRUE(frames.compare(frames.size() - last.size(), last.size(), last) == 0);
}

TEST_F(InWindow, PictureStandsAtFourToThreeOnTheDisplay) {
    start("--window --adapter=cga --log=log.txt");
    send(".fbox 0 0 1000 640\n");
    close(feed), feed = -1;
    std::string id = find_window();
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(wait_for_log("outp(0x61, 0x30)\n"));
    std::this_thread::sleep_for(300ms);   // a frame or two at the key wait
    Picture screen = x_screenshot();
    xdotool("key --window " + id + " space");
    EXPECT_EQ(wait_exit(), 0);
    // The box fills 320 x 140 of the 320 x 200 screen; shown at 4:3 it is 4/3 x 0.7 as tall as
    // the picture is wide.
    const uint32_t YELLOW = 0xFFFF55;   // index 3 of CGA palette 2
    int x0 = -1, y0 = -1;
    for (int y = 0; y < screen.height && y0 < 0; y++)
        for (int x = 0; x < screen.width; x++)
            if (screen.at(x, y) == YELLOW) {
                x0 = x, y0 = y;
                break;
            }
    ASSERT_GE(x0, 0);
    int w = 0, h = 0;
    while (x0 + w < screen.width && screen.at(x0 + w, y0 + 2) == YELLOW) w++;
    while (y0 + h < screen.height && screen.at(x0 + 2, y0 + h) == YELLOW) h++;
    const double width = w, height = h;
    EXPECT_NEAR(height / width, 0.75 * 140.0 / 200.0, 0.02) << width << " x " << height;
}

// At 1.5 times and at a mode of non-square pixels, a 960 x 720 window shows what the 960 x 720
// video frame holds, pixel for pixel: one 4:3 mapping for both. On a terminal, so that no strip
// of texts stands under the screen.
TEST_F(InWindow, WindowShowsTheVideoFramePixelForPixel) {
    const std::string script = read_file(ZYP_SOURCE_DIR "/examples/demo.zyp") + ".beep 5 1000\n";
    for (const char* adapter : {"vga", "ega"}) {
        SCOPED_TRACE(adapter);
        fresh_run(std::string("-") + adapter);
        RunResult headless = run_zyp(std::string("--headless --adapter=") + adapter +
                                         " --video=v.gif --video-size=960x720 --fps=10", script);
        ASSERT_EQ(headless.status, 0) << headless.err;
        shell_output("cd '" + headless.dir + "' && ffmpeg -v error -i v.gif -f rawvideo -pix_fmt rgb24 frames.rgb");
        const std::string frames = read_file(headless.dir + "/frames.rgb");
        const size_t frame_size = 960 * 720 * 3;
        ASSERT_GE(frames.size(), frame_size);
        const char* frame = frames.data() + frames.size() - frame_size;
        write_file(dir + "/s.zyp", script);
        start(std::string("--window --log=log.txt s.zyp --adapter=") + adapter, true);
        const std::string id = find_window();
        ASSERT_FALSE(id.empty()) << read_file(dir + "/err.txt");
        xdotool("windowmove " + id + " 0 0 windowsize " + id + " 960 720");
        ASSERT_TRUE(wait_for_log("outp(0x42, 0xA9)\n"));   // in the last tone: no input awaited
        Picture shown;
        bool found = false;
        // Until the resized window is presented.
        for (int i = 0; i < 40 && !found; i++) {
            std::this_thread::sleep_for(100ms);
            shown = window_pixels(id);
            found = shown.width == 960 && shown.height == 720 && std::memcmp(shown.rgb.data(), frame, frame_size) == 0;
        }
        EXPECT_TRUE(found);
        if (!found) {
            write_png(dir + "/window.png", shown);
            write_png(dir + "/frame.png", Picture{960, 720, std::vector<uint8_t>(frame, frame + frame_size)});
        }
        close_window(id);
        EXPECT_EQ(wait_exit(), 0);
    }
}

// Launched without a terminal, the window shows the program's texts and warnings in a strip
// under the screen, in the PC's 8 x 16 font; the picture file knows nothing of it.
TEST_F(InWindow, WithoutATerminalTheProgramsTextsShowUnderTheScreen) {
    std::string error;
    ASSERT_TRUE(glyphs_load(&error)) << error;
    const std::string script = ".fbox 0 0 300 300\n.require cga\n";
    start("--window --log=log.txt --png=p.png");
    send(script);
    close(feed), feed = -1;
    const std::string id = find_window();
    ASSERT_FALSE(id.empty()) << read_file(dir + "/err.txt");
    ASSERT_TRUE(wait_for_log("outp(0x61, 0x30)\n"));
    std::this_thread::sleep_for(300ms);
    const Picture shown = window_pixels(id);
    // The characters of the strip's lines, which start 4 pixels in.
    auto text_at = [&](int x0, int y0, size_t n) {
        std::string text;
        for (size_t c = 0; c < n && x0 + int(c + 1) * 8 <= shown.width; c++) {
            char found = '?';
            for (int ch = 0x20; ch < 0x7F && found == '?'; ch++) {
                const uint8_t* glyph = glyphs_bitmap(16, static_cast<uint8_t>(ch));
                bool same = true;
                for (int y = 0; y < 16 && same; y++)
                    for (int x = 0; x < 8 && same; x++)
                        same = (glyph[y] >> (7 - x) & 1) ==
                               (shown.at(x0 + int(c) * 8 + x, y0 + y) != shown.at(0, shown.height - 1));
                if (same) found = static_cast<char>(ch);
            }
            text += found;
        }
        return text;
    };
    auto strip_has = [&](const std::string& line) {
        for (int y = shown.height - 16; y >= shown.height - 80 && y >= 0; y--)
            if (text_at(4, y, line.size()) == line) return true;
        return false;
    };
    EXPECT_TRUE(strip_has("Graphics controller mismatch. See instructions."));
    EXPECT_TRUE(strip_has("-:2: warning: '.require' names another display: the run ends"));
    xdotool("key --window " + id + " space");
    EXPECT_EQ(wait_exit(), 0);
    RunResult headless = run_zyp("--headless --png=p.png", script);
    EXPECT_TRUE(same_png_pixels(dir + "/p.png", headless.dir + "/p.png"));
}

TEST_F(InWindow, TypedLineDrawsAndCtrlDEndsTheInput) {
    ASSERT_NO_FATAL_FAILURE(type_one_line(".fbox 0 0 1000 640", "_outtext(\".fbox 0 0 1000 640\")"));
    EXPECT_EQ(wait_exit(), 0) << read_file(dir + "/err.txt") << read_file(dir + "/out.txt");
    std::string log = read_file(dir + "/log.txt");
    EXPECT_NE(log.find("_rectangle(3, 0, 0, 639, 319)"), std::string::npos);
    EXPECT_NE(log.find("_outtext(\".fbox 0 0 1000 640\")"), std::string::npos);
}

// The status row shows a typed line's mistake; standard error stays for scripts.
TEST_F(InWindow, TypedLinesAreNotWarnedOf) {
    ASSERT_NO_FATAL_FAILURE(type_one_line(".oops", "_outtext(\"Unknown command '.oops'\")"));
    EXPECT_EQ(wait_exit(), 0);
    // On the terminal standard error is the output's.
    const std::string texts = read_file(dir + "/out.txt") + read_file(dir + "/err.txt");
    EXPECT_EQ(texts.find("warning"), std::string::npos) << texts;
}

TEST_F(InWindow, CtrlCOrClosingAtThePromptEndsTheProgramWithTheDisplayRestored) {
    for (bool ctrl_c : {true, false}) {
        SCOPED_TRACE(ctrl_c ? "Ctrl-C" : "closed");
        fresh_run(ctrl_c ? "-ctrl-c" : "-closed");
        start("--window --log=log.txt", true);
        std::string id = find_window();
        ASSERT_FALSE(id.empty()) << read_file(dir + "/err.txt");
        ASSERT_TRUE(wait_for_log("_displaycursor(1)\n"));
        xdotool("type --window " + id + " --delay 20 '.dot'");
        if (ctrl_c)
            xdotool("key --window " + id + " ctrl+c");
        else
            close_window(id);
        EXPECT_EQ(wait_exit(), 0);
        const std::string log = read_file(dir + "/log.txt");
        EXPECT_EQ(log.find("wait_for_key"), std::string::npos);
        EXPECT_EQ(log.find("_setpixel"), std::string::npos) << "the line typed is dropped";
        EXPECT_TRUE(ends_restored(log));
    }
}

TEST_F(InWindow, CtrlCEndsTheProgramWithTheDisplayRestored) {
    start("--window --log=log.txt");
    send(".fbox 0 0 500 320\n");
    std::string id = find_window();
    ASSERT_FALSE(id.empty());
    std::this_thread::sleep_for(1000ms);
    xdotool("key --window " + id + " ctrl+c");
    EXPECT_EQ(wait_exit(), 0);
    std::string log = read_file(dir + "/log.txt");
    EXPECT_EQ(log.find("wait_for_key"), std::string::npos);
    EXPECT_NE(log.find("_setvideomode(3)"), std::string::npos);
}

// Closing is no signal: --strict does not make it one.
TEST_F(InWindow, ClosingTheWindowEndsTheProgram) {
    for (const char* strict : {"", " --strict"}) {
        SCOPED_TRACE(strict);
        fresh_run(*strict ? "-strict" : "-plain");
        start(std::string("--window --log=log.txt --png=p.png") + strict);
        send(".fbox 0 0 500 320\n");
        std::string id = find_window();
        ASSERT_FALSE(id.empty());
        std::this_thread::sleep_for(1000ms);
        close_window(id);
        EXPECT_EQ(wait_exit(), 0);
        std::string log = read_file(dir + "/log.txt");
        EXPECT_EQ(log.find("wait_for_key"), std::string::npos);
        EXPECT_NE(log.find("_setvideomode(3)"), std::string::npos);
        Picture p;
        ASSERT_TRUE(read_png(dir + "/p.png", &p));
        EXPECT_EQ(p.at(5, 5), 0xFFFFFFu);
    }
}

TEST_F(InWindow, ClosingDuringTheKeyWaitCountsAsTheKey) {
    start("--window --log=log.txt");
    send(".dot\n");
    close(feed), feed = -1;
    std::string id = find_window();
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(wait_for_log("outp(0x61, 0x30)\n"));
    close_window(id);
    EXPECT_EQ(wait_exit(), 0);
    EXPECT_NE(read_file(dir + "/log.txt").find("wait_for_key() = 0"), std::string::npos);
}

// A window that another program destroys (xdotool windowclose, a crashed window manager)
// sends no close request; the errors its requests then meet are the only sign. It counts as
// closing the window: the key wait ends and every output is written.
TEST_F(InWindow, DestroyedByAnotherProgramCountsAsClosing) {
    start("--window --log=log.txt --png=p.png");
    send(".dot\n");
    close(feed), feed = -1;
    std::string id = find_window();
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(wait_for_log("outp(0x61, 0x30)\n"));
    xdotool("windowclose " + id);
    EXPECT_EQ(wait_exit(), 0) << read_file(dir + "/err.txt");
    EXPECT_NE(read_file(dir + "/err.txt").find("the window was destroyed"), std::string::npos) << read_file(dir + "/err.txt");
    EXPECT_TRUE(fs::exists(dir + "/p.png"));
}

// A watched script runs again from the start state on every save, in place or by an
// editor's rename; the key wait does not end the watch, closing the window does, and the
// picture is the last run's.
TEST_F(InWindow, WatchedScriptRunsAgainOnEverySave) {
    auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
        return n;
    };
    write_file(dir + "/s.zyp", ".color red\n.fbox 0 0 100 100\n");
    start("--watch --log=log.txt --png=p.png --monitor=analog-mono --tint=amber s.zyp");
    std::string id = find_window();
    ASSERT_FALSE(id.empty()) << read_file(dir + "/err.txt");
    ASSERT_TRUE(wait_for_log("_rectangle(3, 0, 0, 63, 49)"));
    EXPECT_NE(shell_output("DISPLAY=" + server + " xdotool getwindowname " + id).find("ZYP - VGA - run at "),
              std::string::npos);
    xdotool("key --window " + id + " space");
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "a key ended the watch";

    write_file(dir + "/s.zyp", ".fbox 0 0 500 500\n.oops\n");
    ASSERT_TRUE(wait_for_log("_rectangle(3, 0, 0, 319, 249)"));
    for (int i = 0; i < 100 && read_file(dir + "/err.txt").find("s.zyp:2: warning") == std::string::npos; i++)
        std::this_thread::sleep_for(50ms);
    EXPECT_NE(read_file(dir + "/err.txt").find("s.zyp:2: warning: unknown command"), std::string::npos);

    write_file(dir + "/t.zyp", ".fcircle 500 300 150\n");
    ASSERT_EQ(rename((dir + "/t.zyp").c_str(), (dir + "/s.zyp").c_str()), 0);
    ASSERT_TRUE(wait_for_log("_ellipse("));
    std::string log = read_file(dir + "/log.txt");
    EXPECT_EQ(count(log, "_setvideomode(18)"), 3u);
    EXPECT_EQ(count(log, "_setcolor(4)"), 1u) << "the rerun starts from the start state, white";
    EXPECT_EQ(log.find("wait_for_key"), std::string::npos);

    std::this_thread::sleep_for(300ms);
    close_window(id);
    EXPECT_EQ(wait_exit(), 0);
    Picture p;
    ASSERT_TRUE(read_png(dir + "/p.png", &p));
    EXPECT_EQ(p.at(5, 5), 0u) << "the boxes of the runs before are gone";
    EXPECT_EQ(p.at(p.width / 2, p.height * 3 / 8), 0xFFB000u) << "white, in the phosphor kept over the reruns";
}

// A script that is a symbolic link reruns when its target is edited or the link retargeted; a
// folder removed or renamed is said to be lost, and coming back, said again and rerun.
TEST_F(InWindow, WatchFollowsLinksAndFoldersThatGoAndComeBack) {
    auto box = [](int size) { return ".fbox 0 0 " + std::to_string(size) + " " + std::to_string(size) + "\n"; };
    auto drawn = [](int size) {   // the box's call on the 640 x 480 screen
        return "_rectangle(3, 0, 0, " + std::to_string(size * 64 / 100 - 1) + ", " + std::to_string(size / 2 - 1) + ")";
    };
    auto said = [&](const std::string& text, size_t times = 1) {   // on standard error, that many times
        auto count = [&] {
            const std::string err = read_file(dir + "/err.txt");
            size_t n = 0;
            for (size_t at = err.find(text); at != std::string::npos; at = err.find(text, at + 1)) n++;
            return n;
        };
        for (int i = 0; i < 200 && count() < times; i++) std::this_thread::sleep_for(50ms);
        return count() >= times;
    };
    {
        SCOPED_TRACE("link");
        fresh_run("-link");
        fs::create_directories(dir + "/real");
        write_file(dir + "/real/t.zyp", box(100));
        fs::create_symlink("real/t.zyp", dir + "/s.zyp");
        start("--watch --log=log.txt s.zyp");
        ASSERT_FALSE(find_window().empty()) << read_file(dir + "/err.txt");
        ASSERT_TRUE(wait_for_log(drawn(100)));
        write_file(dir + "/real/t.zyp", box(200));
        ASSERT_TRUE(wait_for_log(drawn(200))) << "the target edited";
        write_file(dir + "/real/u.zyp", box(300));
        fs::create_symlink("real/u.zyp", dir + "/new");
        fs::rename(dir + "/new", dir + "/s.zyp");
        ASSERT_TRUE(wait_for_log(drawn(300))) << "the link retargeted";
        write_file(dir + "/real/u.zyp", box(400));
        ASSERT_TRUE(wait_for_log(drawn(400))) << "the new target edited";
    }
    {
        SCOPED_TRACE("folder");
        fresh_run("-folder");
        fs::create_directories(dir + "/w");
        write_file(dir + "/w/s.zyp", box(100));
        start("--watch --log=log.txt w/s.zyp");
        const std::string id = find_window();
        ASSERT_FALSE(id.empty()) << read_file(dir + "/err.txt");
        ASSERT_TRUE(wait_for_log(drawn(100)));
        fs::rename(dir + "/w", dir + "/w.old");
        ASSERT_TRUE(said("zyp: lost the watch (its folder was removed or renamed) of w/s.zyp\n"));
        write_file(dir + "/w.old/s.zyp", box(500));   // no longer the script's folder
        fs::rename(dir + "/w.old", dir + "/w");
        ASSERT_TRUE(said("zyp: watches again w/s.zyp\n"));
        ASSERT_TRUE(wait_for_log(drawn(500))) << "run again once back";
        fs::remove_all(dir + "/w");
        ASSERT_TRUE(said("lost the watch", 2));
        fs::create_directories(dir + "/w");
        write_file(dir + "/w/s.zyp", box(200));
        ASSERT_TRUE(wait_for_log(drawn(200))) << read_file(dir + "/err.txt");
        EXPECT_NE(shell_output("DISPLAY=" + server + " xdotool getwindowname " + id).find("ZYP - VGA - run at "),
                  std::string::npos);
        close_window(id);
        EXPECT_EQ(wait_exit(), 0);
    }
}

// The system's inotify limits, lowered to nothing in a user namespace of the test's own, are
// named by their settings.
TEST_F(InWindow, WatchNamesTheInotifyLimitItMeets) {
    if (shell_output("unshare --user --map-root-user sh -c 'echo 0 > /proc/sys/user/max_inotify_watches && echo ok' "
                     "2>/dev/null") != "ok")
        GTEST_SKIP() << "needs user namespaces";
    for (const char* limit : {"watches", "instances"}) {
        SCOPED_TRACE(limit);
        fresh_run(std::string("-") + limit);
        write_file(dir + "/s.zyp", ".dot\n");
        // As for every window run, the libraries under SDL keep allocations to the end.
        const std::string command = "cd '" + dir + "' && DISPLAY=" + server + " ASAN_OPTIONS=detect_leaks=0 unshare --user --map-root-user sh -c 'echo 0 > " +
                                    "/proc/sys/user/max_inotify_" + limit + " && exec \"" ZYP_BINARY "\" --watch s.zyp' 2>&1";
        int status = -1;
        const std::string err = shell_output(command, &status);
        EXPECT_EQ(status, 2) << err;
        EXPECT_NE(err.find(std::string("zyp: cannot watch script s.zyp: the limit of inotify ") + limit +
                           " is reached (fs.inotify.max_user_" + limit + ")"),
                  std::string::npos)
            << err;
    }
}

// A signal in the moments after a save (the burst of the save's events, the script reopened)
// still ends the watch.
TEST_F(InWindow, SignalJustAfterASaveEndsTheWatch) {
    for (int delay_ms : {0, 10, 20, 30}) {
        SCOPED_TRACE(delay_ms);
        fresh_run("-" + std::to_string(delay_ms));
        write_file(dir + "/s.zyp", ".fbox 0 0 100 100\n");
        start("--watch --log=log.txt s.zyp");
        ASSERT_FALSE(find_window().empty()) << read_file(dir + "/err.txt");
        ASSERT_TRUE(wait_for_log("_rectangle(3, 0, 0, 63, 49)"));
        write_file(dir + "/s.zyp", ".fbox 0 0 200 200\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        kill(pid, SIGTERM);
        EXPECT_NE(wait_exit(), -1) << "the signal was lost";
    }
}

// Ctrl-C and closing while a line without end is read: a device, or a point list that a pipe
// never stops feeding.
TEST_F(InWindow, CtrlCOrClosingEndsAnEndlessLine) {
    signal(SIGPIPE, SIG_IGN);
    for (bool device : {true, false})
        for (bool ctrl_c : {true, false}) {
            SCOPED_TRACE(std::string(device ? "/dev/zero" : "endless point list") + (ctrl_c ? ", Ctrl-C" : ", closed"));
            fresh_run(std::string(device ? "-zero" : "-list") + (ctrl_c ? "-c" : "-close"));
            std::thread feeder;
            if (device) {
                start("--window --log=log.txt /dev/zero");
            } else {
                mkfifo((dir + "/endless").c_str(), 0600);
                start("--window --log=log.txt endless");
                feeder = std::thread([path = dir + "/endless"] {
                    const int fd = open(path.c_str(), O_WRONLY);
                    std::string points = ".wave\n";
                    while (points.size() < 65536) points += "1 2 ";
                    for (ssize_t n = write(fd, points.data(), points.size()); n > 0;
                         n = write(fd, points.data() + 6, points.size() - 6)) {
                    }
                    close(fd);
                });
            }
            std::string id = find_window();
            if (id.empty() && feeder.joinable()) end_run(), feeder.join();   // the feeder ends with its reader
            ASSERT_FALSE(id.empty()) << read_file(dir + "/err.txt");
            std::this_thread::sleep_for(300ms);
            if (ctrl_c)
                xdotool("key --window " + id + " ctrl+c");
            else
                close_window(id);
            EXPECT_EQ(wait_exit(), 0) << read_file(dir + "/err.txt");
            end_run();
            if (feeder.joinable()) feeder.join();
            EXPECT_TRUE(ends_restored(read_file(dir + "/log.txt")));
        }
}

// SDL_VIDEODRIVER naming a driver that shows nothing: no window, said once, or refused.
TEST_F(InWindow, DriverThatShowsNothingIsNoWindow) {
    for (const char* driver : {"dummy", "offscreen", "evdev"})
        for (bool window : {true, false}) {
            SCOPED_TRACE(std::string(driver) + (window ? " --window" : ""));
            fresh_run(std::string("-") + driver + (window ? "-window" : ""));
            setenv("SDL_VIDEODRIVER", driver, 1);
            start(window ? "--window" : "");
            unsetenv("SDL_VIDEODRIVER");
            // Refusing the window, the run ends before it reads: the line may find no reader.
            if (write(feed, ".circle\n", 8) != 8) {
                EXPECT_TRUE(window) << "headless, the run reads its script";
            }
            close(feed), feed = -1;
            const int status = wait_exit(20s);
            const std::string err = read_file(dir + "/err.txt");
            const std::string why = std::string("SDL_VIDEODRIVER=") + driver + " shows nothing";
            if (window) {
                EXPECT_EQ(status, 2);
                EXPECT_EQ(err, "zyp: cannot open a window: " + why + "\n");
            } else {
                EXPECT_EQ(status, 0);
                EXPECT_EQ(err, "zyp: no window (" + why + "): drawing headless\nzyp: picture written to zyp.png\n");
            }
        }
}

// The interrupt ends the run in order; SIGTERM and SIGHUP cut it short: the window closes,
// nothing is committed, the earlier file stays.
TEST_F(InWindow, SignalAtTheKeyWaitEndsTheRunWithTheDisplayRestored) {
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal_number));
        fresh_run("-" + std::to_string(signal_number));
        write_file(dir + "/p.png", "old");
        start("--window --log=log.txt --png=p.png");
        send(".dot\n");
        close(feed), feed = -1;
        ASSERT_FALSE(find_window().empty());
        ASSERT_TRUE(wait_for_log("outp(0x61, 0x30)\n"));
        kill(pid, signal_number);
        if (signal_number == SIGINT) {
            EXPECT_EQ(wait_exit(), 0);
            EXPECT_TRUE(ends_restored(read_file(dir + "/log.txt")));
            EXPECT_NE(read_file(dir + "/p.png"), "old");
        } else {
            EXPECT_EQ(wait_exit(), 128 + signal_number);
            EXPECT_NE(read_file(dir + "/err.txt").find(std::string("cut short by SIG") + sigabbrev_np(signal_number)),
                      std::string::npos);
            EXPECT_EQ(read_file(dir + "/p.png"), "old");
        }
    }
}

TEST_F(InWindow, UnreachableDisplayIsAnErrorOrHeadless) {
    for (const char* display : {":999", "garbage"})
        for (bool window : {true, false}) {
            SCOPED_TRACE(std::string(display) + (window ? " --window" : ""));
            fresh_run(std::string("-") + (display[0] == ':' ? "999" : display) + (window ? "-window" : ""));
            server = display;
            start(window ? "--window" : "");
            // Refusing the window, the run ends before it reads: the line may find no reader.
            if (write(feed, ".circle\n", 8) != 8) {
                EXPECT_TRUE(window) << "headless, the run reads its script";
            }
            close(feed), feed = -1;
            const int status = wait_exit(20s);
            const std::string err = read_file(dir + "/err.txt");
            const std::string cannot = std::string("cannot open display '") + display + "'";
            Picture p;
            if (window) {
                EXPECT_EQ(status, 2);
                EXPECT_NE(err.find("zyp: cannot open a window: " + cannot + "\n"), std::string::npos) << err;
                EXPECT_FALSE(fs::exists(dir + "/zyp.png"));
            } else {
                EXPECT_EQ(status, 0);
                EXPECT_TRUE(read_png(dir + "/zyp.png", &p));
                // Said once, and nothing else but where the picture went.
                EXPECT_EQ(err, "zyp: no window (" + cannot + "): drawing headless\nzyp: picture written to zyp.png\n");
            }
        }
}

// A display that goes away cuts the run short: nothing is committed, exit status 1.
TEST_F(InWindow, LostDisplayCutsTheRunShortAndWritesNothing) {
    for (bool server_ends : {true, false})
        for (bool at_key_wait : {false, true}) {
            SCOPED_TRACE(std::string(server_ends ? "server ends" : "window killed") +
                         (at_key_wait ? " at the key wait" : " during a tone"));
            fresh_run(std::string(server_ends ? "-server" : "-kill") + (at_key_wait ? "-key" : "-tone"));
            ASSERT_TRUE(own_server());
            write_file(dir + "/p.png", "old");
            start("--window --log=log.txt --png=p.png --audio=a.wav");
            send(".fbox 0 0 500 320\n");
            if (at_key_wait) {
                close(feed), feed = -1;
            } else {
                send(".beep 2\n.beep 2\n.beep 2\n");
            }
            std::string id = find_window();
            ASSERT_FALSE(id.empty()) << read_file(dir + "/err.txt");
            if (at_key_wait) {
                ASSERT_TRUE(wait_for_log("outp(0x61, 0x30)\n"));
            } else {
                // The box on the display: the program is in the first tone.
                bool drawn = false;
                for (int i = 0; i < 200 && !drawn; i++) {
                    Picture screen = x_screenshot();
                    for (int k = 0; k < screen.width * screen.height && !drawn; k++)
                        drawn = screen.at(k % screen.width, k / screen.width) == 0xFFFFFFu;
                    if (!drawn) std::this_thread::sleep_for(20ms);
                }
                ASSERT_TRUE(drawn);
            }
            if (server_ends) {
                kill(own_server_pid, SIGKILL), waitpid(own_server_pid, nullptr, 0);
                own_server_pid = -1;
            } else {
                xdotool("windowkill " + id);
            }
            EXPECT_EQ(wait_exit(), 1) << read_file(dir + "/err.txt");
            const std::string err = read_file(dir + "/err.txt");
            EXPECT_NE(err.find("broke"), std::string::npos);
            EXPECT_NE(err.find("the display was lost: no output file was written"), std::string::npos) << err;
            EXPECT_EQ(read_file(dir + "/p.png"), "old");
            EXPECT_FALSE(fs::exists(dir + "/a.wav"));
            // The log is a stream here (a descriptor): it ends where the run was cut.
            EXPECT_FALSE(ends_restored(read_file(dir + "/log.txt")));
        }
}

TEST_F(InWindow, TypedLinesEchoOnThePromptRowFromItsCursor) {
    std::string error;
    ASSERT_TRUE(glyphs_load(&error)) << error;
    start("--window --log=log.txt", true);
    std::string id = find_window();
    ASSERT_FALSE(id.empty()) << read_file(dir + "/err.txt");
    ASSERT_TRUE(wait_for_log("_displaycursor(1)\n"));
    const std::string wave = ".wave 10 20 30 40 50 60 70 80 90 100 110 120 130 140 150 160 170 180 190 200 210";
    ASSERT_GT(wave.size(), 74u);
    const std::string blank_echo(76, ' ');
    // What is typed (a "key " prefix: keys), then the prompt row: the tail of a long line
    // scrolled so the cursor after it stays in the text window (to column 79), nothing left
    // of a line once entered, a continuation line from column 5.
    struct Step {
        std::vector<std::string> input;
        std::string row;
    };
    const Step steps[] = {
        {{wave}, "ZYP>" + wave.substr(wave.size() - 74) + "  "},
        {{"key Return"}, "ZYP>" + blank_echo},
        {{".fpolygon 100 100 400 100", "key Return", "250 400"}, "ZYP>250 400" + blank_echo.substr(7)},
    };
    int shots = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.row);
        for (const std::string& in : step.input)
            xdotool(in.rfind("key ", 0) == 0 ? "key --window " + id + " " + in.substr(4)
                                             : "type --window " + id + " --delay 5 '" + in + "'");
        xdotool("key --window " + id + " F12");
        const std::string shot = "zyp-" + std::to_string(++shots) + ".png";
        // Said once the file is complete, on the terminal.
        for (int i = 0; i < 200 && read_file(dir + "/out.txt").find("written to " + shot) == std::string::npos; i++)
            std::this_thread::sleep_for(50ms);
        Picture p;
        ASSERT_TRUE(read_png(dir + "/" + shot, &p)) << read_file(dir + "/out.txt");
        EXPECT_EQ(row_text(p, 22), step.row);
    }
    // A command line ends the list and runs.
    xdotool("key --window " + id + " Return");
    xdotool("type --window " + id + " --delay 5 '.dot'");
    xdotool("key --window " + id + " Return");
    xdotool("key --window " + id + " ctrl+d");
    ASSERT_TRUE(wait_for_log("outp(0x61, 0x30)\n"));
    xdotool("key --window " + id + " space");
    EXPECT_EQ(wait_exit(), 0);
    // The polygon of both lines' points, on the 640 x 480 screen.
    EXPECT_NE(read_file(dir + "/log.txt").find("_polygon(3, [(63, 49), (255, 49), (159, 199)], 3)"),
              std::string::npos);
}

// A line typed, recalled with Up and edited in the middle and at the end; the record of the
// lines replays headless to the same picture.
TEST_F(InWindow, EditedLinesAreRecordedAndReplayToTheSamePicture) {
    start("--window --log=log.txt --png=p.png --adapter=ega --record=typed.zyp", true);
    std::string id = find_window();
    ASSERT_FALSE(id.empty()) << read_file(dir + "/err.txt");
    ASSERT_TRUE(wait_for_log("_displaycursor(1)\n"));
    auto keys = [&](const std::string& names) { xdotool("key --window " + id + " --delay 10 " + names); };
    auto type = [&](const std::string& text) { xdotool("type --window " + id + " --delay 10 '" + text + "'"); };
    type(".box 10 10 500 300");
    keys("Return");
    ASSERT_TRUE(wait_for_log("_outtext(\".box 10 10 500 300\")"));
    keys("Up Home Right Delete Delete Delete");
    type("fbox");
    keys("End BackSpace BackSpace BackSpace");
    type("200");
    keys("Left Left Left Left Left Left Left Left Left Left Left Left BackSpace");
    type("4");
    keys("Return");
    ASSERT_TRUE(wait_for_log("_outtext(\".fbox 40 10 500 200\")")) << read_file(dir + "/log.txt");
    keys("ctrl+d");
    ASSERT_TRUE(wait_for_log("outp(0x61, 0x30)\n"));
    keys("space");
    EXPECT_EQ(wait_exit(), 0) << read_file(dir + "/err.txt");
    const std::string typed = read_file(dir + "/typed.zyp");
    const std::string header = "# typed at zyp --adapter=ega --monitor=enhanced --encoding=cp437 on ";
    ASSERT_EQ(typed.compare(0, header.size(), header), 0) << typed;
    const std::string lines = typed.substr(typed.find('\n') + 1);
    EXPECT_EQ(lines, ".box 10 10 500 300\n.fbox 40 10 500 200\n");
    RunResult replayed = run_zyp("--headless --png=p.png --adapter=ega --monitor=enhanced", typed);
    EXPECT_TRUE(same_png_pixels(dir + "/p.png", replayed.dir + "/p.png"));
}

// A record that cannot be opened or written stops the run before it starts.
TEST_F(InWindow, UnwritableRecordIsRefusedBeforeTheRun) {
    for (const char* record : {"no/such/dir/typed.zyp", "/dev/full"}) {
        SCOPED_TRACE(record);
        fresh_run(std::to_string(record[0] == '/'));
        start(std::string("--window --record=") + record, true);
        EXPECT_EQ(wait_exit(), 2);
        EXPECT_NE(read_file(dir + "/out.txt").find(record), std::string::npos) << read_file(dir + "/out.txt");
        EXPECT_EQ(read_file(dir + "/out.txt").find("ZYP"), std::string::npos);
    }
}

// Three lines in the X primary selection, pasted with the middle button, or in the clipboard,
// pasted with Ctrl-V or Shift-Insert, are three lines read.
TEST_F(InWindow, PastedTextIsTypedLineByLine) {
    if (access("/usr/bin/xsel", X_OK) != 0) GTEST_SKIP() << "needs xsel";
    const struct {
        const char* name;
        const char* xsel;
        const char* paste;
    } ways[] = {
        {"MiddleButton", "-p", "mousemove --window ID 50 50 click 2"},
        {"CtrlV", "-b", "key --window ID ctrl+v"},
        {"ShiftInsert", "-b", "key --window ID shift+Insert"},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        fresh_run(way.name);
        start("--window --log=log.txt", true);
        std::string id = find_window();
        ASSERT_FALSE(id.empty()) << read_file(dir + "/err.txt");
        ASSERT_TRUE(wait_for_log("_displaycursor(1)\n"));
        shell_output("printf '.dot 1 1\\n.dot 2 2\\n.dot 3 3\\n' | DISPLAY=" + server + " xsel " + way.xsel + " -i");
        std::string paste = way.paste;
        paste.replace(paste.find("ID"), 2, id);
        xdotool(paste);
        ASSERT_TRUE(wait_for_log("_outtext(\".dot 3 3\")")) << read_file(dir + "/log.txt");
        xdotool("key --window " + id + " ctrl+d");
        ASSERT_TRUE(wait_for_log("outp(0x61, 0x30)\n"));
        xdotool("key --window " + id + " space");
        EXPECT_EQ(wait_exit(), 0);
        const std::string log = read_file(dir + "/log.txt");
        const auto first = log.find("_outtext(\".dot 1 1\")"), second = log.find("_outtext(\".dot 2 2\")");
        EXPECT_NE(first, std::string::npos);
        EXPECT_NE(second, std::string::npos);
        EXPECT_LT(first, second);
        shell_output("DISPLAY=" + server + " xsel " + std::string(way.xsel) + " -c");
    }
}

}  // namespace
