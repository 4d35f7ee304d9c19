// window_test.cpp: the real window under a virtual X server: keys, typed lines, Ctrl-C,
// closing, the F12 screenshot and the 4:3 picture on the display.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "harness.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Display name and server pid form the state the whole suite shares. SetUpTestSuite sets both
// after a client connection has succeeded, so a non-empty name means the server accepts clients;
// SetUp skips the test on an empty name, and TearDownTestSuite resets both.
std::string x_display;   // ":N" while the server runs
pid_t xvfb_pid = -1;

// Runs the command through the shell and captures its standard output alone. Trailing newlines and
// blanks are cut so that a window id can be pasted straight into the next command. A failed
// command shows up as whatever it printed, often an empty string, because the exit status is
// dropped.
std::string shell_output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

class InWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Returning early leaves x_display empty, which turns a missing tool into skipped tests
        // rather than failures.
        if (access("/usr/bin/Xvfb", X_OK) != 0 || access("/usr/bin/xdotool", X_OK) != 0) return;
        // The server picks a free display itself and reports it, so parallel tests never share one.
        int report[2];
        if (pipe(report) != 0) return;
        pid_t pid = fork();
        if (pid == 0) {
            int null = open("/dev/null", O_WRONLY);
            // Silencing the server leaves the pipe's write end untouched; it stays open across the
            // exec under the number passed to -displayfd.
            dup2(null, 1);
            dup2(null, 2);
            close(report[0]);
            std::string fd = std::to_string(report[1]);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        // The parent must drop its own write end. Otherwise the read loop below would block
        // forever if the server died before reporting, since end of file comes once the last
        // writer is gone.
        close(report[1]);
        std::string number;
        char c;
        while (read(report[0], &c, 1) == 1 && c != '\n') number += c;
        close(report[0]);
        if (number.empty()) {
            if (kill(pid, SIGTERM) == 0) waitpid(pid, nullptr, 0);
            return;
        }
        const std::string name = ":" + number;
        // A reported number is not yet proof of a usable server, so a real connection is tried up
        // to 100 times with 50 ms between tries, about five seconds of sleeping.
        for (int i = 0; i < 100; i++) {
            if (Display* d = XOpenDisplay(name.c_str())) {
                XCloseDisplay(d);
                x_display = name;
                xvfb_pid = pid;
                return;
            }
            std::this_thread::sleep_for(50ms);
        }
        if (kill(pid, SIGTERM) == 0) waitpid(pid, nullptr, 0);
    }
    static void TearDownTestSuite() {
        // The comma keeps kill and waitpid both under the if; waiting reaps the server so no
        // zombie is left.
        if (xvfb_pid > 0) kill(xvfb_pid, SIGTERM), waitpid(xvfb_pid, nullptr, 0);
        xvfb_pid = -1;
        x_display.clear();
    }
    void SetUp() override {
        if (x_display.empty()) GTEST_SKIP() << "needs Xvfb and xdotool";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Each test gets its own absolute folder, such as
        // runs/InWindow.ClosingTheWindowEndsTheProgram. Emptying it first matters because
        // wait_for_log would accept a line left in log.txt by an earlier run.
        dir = (fs::current_path() / "runs" / (std::string("InWindow.") + info->name())).string();
        fs::remove_all(dir);
        fs::create_directories(dir);
        mkfifo((dir + "/in").c_str(), 0600);
    }
    void TearDown() override {
        // A positive pid here means wait_exit has not reaped the program, for instance after a
        // failed ASSERT or a timeout.
        if (pid > 0) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
        if (feed >= 0) close(feed);
    }

    // Starts the program in the run's folder; its input is the FIFO "in", which the test
    // writes through feed. With a terminal, standard input is a pseudo-terminal instead.
    void start(const std::string& options, bool terminal = false) {
        std::string zyp = std::string("'" ZYP_BINARY "' ") + options;
        // Thanks to exec the shell is replaced, so pid belongs to the program itself, or to script
        // in terminal mode. Script's -e option passes on the exit status of the command it runs,
        // which keeps wait_exit meaningful there too.
        std::string command = terminal ? "exec script -qfec \"" + zyp + "\" /dev/null < in > out.txt 2> err.txt"
                                       : "exec " + zyp + " < in > out.txt 2> err.txt";
        pid = fork();
        if (pid == 0) {
            setenv("DISPLAY", x_display.c_str(), 1);
            // The X, D-Bus and GL libraries under SDL keep allocations to the end of the
            // process; leak checking is for the headless runs.
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            if (chdir(dir.c_str()) != 0) _exit(127);
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Opening a FIFO for writing blocks until a reader opens it, so start returns after the
        // child's shell has reached its redirection. Opening after the fork also keeps the write
        // end out of the child, which would otherwise hold its own input open and see no end of
        // file.
        feed = open((dir + "/in").c_str(), O_WRONLY);
    }
    void send(const std::string& text) { ASSERT_EQ(write(feed, text.data(), text.size()), ssize_t(text.size())); }

    std::string find_window() {
        // The --sync option waits for a match to appear and timeout limits that to ten seconds.
        // The result is the first matching id, or an empty string, which callers must check before
        // using it.
        return shell_output("DISPLAY=" + x_display + " timeout 10 xdotool search --sync --onlyvisible --name '^ZYP - ' | head -1");
    }
    void xdotool(const std::string& args) { shell_output("DISPLAY=" + x_display + " xdotool " + args + " 2>/dev/null"); }

    // Waits until the call log shows the program at its key wait.
    bool wait_for_log(const std::string& text, std::chrono::seconds limit = 10s) {
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            // The whole file is read again on each poll, so text logged before the call counts as
            // well. The test must have passed --log=log.txt to start.
            if (read_file(dir + "/log.txt").find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    // Returns the exit status, or 128 plus the signal number, so a death by SIGSEGV (11) gives
    // 139. A timeout gives -1, which no exit status can equal, and leaves pid set for TearDown to
    // kill.
    int wait_exit(std::chrono::seconds limit = 10s) {
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            int status;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                // Once reaped, the number may be reused by another process, so it must not be
                // signalled again.
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }
    // The window manager's close request, as a title bar's close button sends it.
    void close_window(const std::string& id) {
        Display* d = XOpenDisplay(x_display.c_str());
        ASSERT_NE(d, nullptr);
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = std::stoul(id);
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        // With an empty event mask the server delivers the event to the client that created the
        // window. Closing the connection afterwards also flushes the request out.
        XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
        XCloseDisplay(d);
    }
    // Captures the root window, so the result is what the display shows, including any scaling,
    // unlike the program's own PNG. Without a connection it returns an empty Picture.
    Picture x_screenshot() {
        Picture p;
        Display* d = XOpenDisplay(x_display.c_str());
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
                // The 24-bit screen packs a pixel as 0xRRGGBB: 0xFFFF55 becomes the bytes 255,
                // 255, 85.
                o[0] = px >> 16 & 0xFF;
                o[1] = px >> 8 & 0xFF;
                o[2] = px & 0xFF;
            }
        XDestroyImage(image);
        XCloseDisplay(d);
        return p;
    }

    std::string dir;
    pid_t pid = -1;
    int feed = -1;
};

TEST_F(InWindow, RedirectedScriptEndsOnAKeyInTheWindow) {
    start("--window --log=log.txt");
    send(".fcircle 500 300 150\n.beep 0.1\n");
    // Closing the last write end gives the program its end of input; the -1 keeps TearDown from
    // closing the descriptor twice.
    close(feed), feed = -1;
    std::string id = find_window();
    ASSERT_FALSE(id.empty()) << read_file(dir + "/err.txt");
    ASSERT_TRUE(wait_for_log("inp(0x61) = 0x30\n"));
    ASSERT_TRUE(wait_for_log("outp(0x61, 0x30)\n"));
    // The log line comes shortly before the program waits for a key, so a short pause lets it get
    // there before the key is sent.
    std::this_thread::sleep_for(200ms);
    xdotool("key --window " + id + " space");
    EXPECT_EQ(wait_exit(), 0);
    std::string log = read_file(dir + "/log.txt");
    // 0x39 in the high byte and 0x20 in the low byte make 0x3920, which is 14592 + 32 = 14624.
    EXPECT_NE(log.find("wait_for_key() = 14624"), std::string::npos) << "space: scan code 0x39, character 0x20";
    EXPECT_NE(log.find("_setvideomode(3)"), std::string::npos);
}

TEST_F(InWindow, ScreenshotEqualsTheHeadlessPicture) {
    const std::string script = ".color ltred\n.fstar\n.color yellow\n.text 3 3 Hello\n.circle 200 200 90\n";
    start("--window --log=log.txt --adapter=ega");
    send(script);
    close(feed), feed = -1;
    std::string id = find_window();
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(wait_for_log("outp(0x61, 0x30)\n"));
    std::this_thread::sleep_for(200ms);
    xdotool("key --window " + id + " F12");
    for (int i = 0; i < 100 && !fs::exists(dir + "/zyp-1.png"); i++) std::this_thread::sleep_for(50ms);
    // The file exists as soon as it is created, so this gives the program time to finish writing
    // it before Return ends the run.
    std::this_thread::sleep_for(200ms);
    xdotool("key --window " + id + " Return");
    EXPECT_EQ(wait_exit(), 0);
    EXPECT_NE(read_file(dir + "/err.txt").find("zyp-1.png"), std::string::npos);
    RunResult headless = run_zyp("--headless --png=p.png --adapter=ega", script);
    Picture window_shot, picture;
    ASSERT_TRUE(read_png(dir + "/zyp-1.png", &window_shot));
    ASSERT_TRUE(read_png(headless.dir + "/p.png", &picture));
    EXPECT_EQ(window_shot.width, 640);
    EXPECT_EQ(window_shot.height, 350);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both buffers of 640 x 350 x 3 =
    // 672000 bytes.
    EXPECT_TRUE(window_shot.rgb == picture.rgb);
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
    // The scan goes row by row and stops at the first yellow pixel, which is the box's top left
    // corner.
    for (int y = 0; y < screen.height && y0 < 0; y++)
        for (int x = 0; x < screen.width; x++)
            if (screen.at(x, y) == YELLOW) {
                x0 = x, y0 = y;
                break;
            }
    ASSERT_GE(x0, 0);
    // Width and height are counted along lines two pixels inside the corner, so an uneven
    // outermost edge does not cut the count short.
    int w = 0, h = 0;
    while (x0 + w < screen.width && screen.at(x0 + w, y0 + 2) == YELLOW) w++;
    while (y0 + h < screen.height && screen.at(x0 + 2, y0 + h) == YELLOW) h++;
    const double width = w, height = h;
    // The expected ratio is 0.75 x 0.7 = 0.525, so a box 640 wide should be 336 high. Unstretched
    // square pixels would give 140 / 320 = 0.4375, well outside the tolerance.
    EXPECT_NEAR(height / width, 0.75 * 140.0 / 200.0, 0.02) << width << " x " << height;
}

TEST_F(InWindow, TypedLineDrawsAndCtrlDEndsTheInput) {
    start("--window --log=log.txt", true);
    std::string id = find_window();
    ASSERT_FALSE(id.empty()) << read_file(dir + "/err.txt");
    // Typing starts after the cursor call is logged, the sign that the program is ready for a
    // line.
    ASSERT_TRUE(wait_for_log("_displaycursor(1)\n"));
    xdotool("type --window " + id + " --delay 20 '.fbox 0 0 1000 640'");
    xdotool("key --window " + id + " Return");
    // The echoed line must be in the log before Ctrl-D is sent, so that the end of input cannot
    // overtake the typing.
    ASSERT_TRUE(wait_for_log("_outtext(\".fbox 0 0 1000 640\")"));
    xdotool("key --window " + id + " ctrl+d");
    ASSERT_TRUE(wait_for_log("outp(0x61, 0x30)\n"));
    xdotool("key --window " + id + " space");
    EXPECT_EQ(wait_exit(), 0) << read_file(dir + "/err.txt") << read_file(dir + "/out.txt");
    std::string log = read_file(dir + "/log.txt");
    EXPECT_NE(log.find("_rectangle(3, 0, 0, 639, 319)"), std::string::npos);
    EXPECT_NE(log.find("_outtext(\".fbox 0 0 1000 640\")"), std::string::npos);
}

TEST_F(InWindow, CtrlCEndsTheProgramWithTheDisplayRestored) {
    start("--window --log=log.txt");
    send(".fbox 0 0 500 320\n");
    std::string id = find_window();
    ASSERT_FALSE(id.empty());
    // The feed stays open, so the program is still expecting input and logs no key wait to poll
    // for; a fixed pause stands in for that.
    std::this_thread::sleep_for(1000ms);
    xdotool("key --window " + id + " ctrl+c");
    EXPECT_EQ(wait_exit(), 0);
    std::string log = read_file(dir + "/log.txt");
    // No key wait in the log shows that Ctrl-C ended the run directly, while the mode call below
    // shows the display was still restored.
    EXPECT_EQ(log.find("wait_for_key"), std::string::npos);
    EXPECT_NE(log.find("_setvideomode(3)"), std::string::npos);
}

TEST_F(InWindow, ClosingTheWindowEndsTheProgram) {
    start("--window --log=log.txt --png=p.png");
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
    // Pixel (5, 5) lies inside the box drawn from the corner, so white proves that the picture was
    // still saved after the close request.
    EXPECT_EQ(p.at(5, 5), 0xFFFFFFu);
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
    // Here the input has already ended, so closing makes the pending key wait return 0 instead of
    // bypassing it as in the previous test.
    EXPECT_NE(read_file(dir + "/log.txt").find("wait_for_key() = 0"), std::string::npos);
}

}  // namespace
