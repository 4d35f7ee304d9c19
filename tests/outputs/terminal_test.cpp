// terminal_test.cpp: the screen drawn in a terminal. Under tmux, in symbols: the picture's
// cells where the screen has them, lines typed and pasted, and the terminal given back whole
// on every way out (Ctrl-Z and fg included). On a pseudo-terminal of known cell size: sixel,
// kitty and iTerm2 pictures decoded equal the screen; what the terminal answers decides the
// kind, and silence means symbols; a terminal that goes away ends the run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "harness.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool terminal_module_built() { return fs::exists(ZYP_BUILD_DIR "/libzyp_terminal.so"); }
bool have(const char* tool) { return std::system((std::string("command -v ") + tool + " > /dev/null").c_str()) == 0; }

// Why the terminal cannot be tested here, or empty.
std::string unable(std::initializer_list<const char*> tools) {
    if (!terminal_module_built()) return "built without the terminal module";
    for (const char* tool : tools)
        if (!have(tool)) return std::string(tool) + " is not installed";
    return "";
}
#define NEED_TERMINAL(...)                                               \
    do {                                                                 \
        const std::string why_not = unable({__VA_ARGS__});               \
        if (!why_not.empty()) GTEST_SKIP() << why_not;                   \
    } while (0)

// A fresh folder for one test's files.
std::string test_dir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    const fs::path dir = fs::current_path() / "runs" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    for (const auto end = Clock::now() + limit; Clock::now() < end; std::this_thread::sleep_for(50ms))
        if (done()) return true;
    return done();
}

// Whether the shell has written a whole line to path: the redirection makes the file before
// the command writes it.
bool written(const std::string& path) {
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return !text.empty() && text.back() == '\n';
}

// Whether a run with --log=/dev/fd/3 3> log has come to the key wait at the end of its script:
// the log is written out as the wait begins, the speaker silenced last. A key typed before
// then is not the wait's, which takes the next key pressed.
bool at_key_wait(const std::string& dir) { return read_file(dir + "/log").find("outp(0x61, 0x30)\n") != std::string::npos; }

// A filled white box in the middle of a blue screen.
const char* const BOX_SCRIPT = ".backdrop BLUE\n.color WHITE\n.fbox 250 160 750 480\n";

// ---- under tmux ----

// A tmux server of its own, with one pane of w x h cells running command in dir.
struct Tmux {
    std::string socket, dir;
    Tmux(const std::string& folder, int w, int h, const std::string& command) : dir(folder) {
        static int serial = 0;
        socket = "zyp-test-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
        run("-f /dev/null new-session -d -x " + std::to_string(w) + " -y " + std::to_string(h) +
            " -e TERM=xterm-256color -e COLORTERM=truecolor -e DISPLAY= -e WAYLAND_DISPLAY= -c '" + dir + "' \"" +
            command + "\"");
    }
    ~Tmux() { run("kill-server"); }
    std::string run(const std::string& args) const {
        return shell_output("tmux -L " + socket + " " + args + " 2>/dev/null");
    }
    std::string show(const std::string& format) const { return run("display -p -t 0 '" + format + "'"); }
    void keys(const std::string& keys) const { run("send-keys -t 0 " + keys); }
    std::string screen() const { return run("capture-pane -p -t 0"); }
};

// One cell of a captured pane: its character and the colours it shows.
struct Cell {
    std::string ch = " ";
    int fg = -1, bg = -1;   // 0xRRGGBB, -1 for the default
    // The one colour the cell shows, or -2 when it shows two.
    int colour() const {
        if (ch == " ") return bg;
        if (ch == "\u2588") return fg;
        return fg == bg ? fg : -2;
    }
};

// The pane's cells, from capture-pane with its escapes; reverse video swapped out.
std::vector<std::vector<Cell>> cells(const Tmux& t) {
    const std::string text = t.run("capture-pane -p -e -N -t 0");
    std::vector<std::vector<Cell>> grid(1);
    int fg = -1, bg = -1;
    bool reverse = false;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '\n') {
            grid.emplace_back();
            i++;
            continue;
        }
        if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
            const size_t end = text.find('m', i);
            std::vector<int> p;
            std::string params = text.substr(i + 2, end - i - 2);
            for (size_t at = 0; at <= params.size();) {
                const size_t semi = std::min(params.find(';', at), params.size());
                p.push_back(semi > at ? std::stoi(params.substr(at, semi - at)) : 0);
                at = semi + 1;
            }
            for (size_t k = 0; k < p.size(); k++) {
                if (p[k] == 0) fg = bg = -1, reverse = false;
                else if (p[k] == 7) reverse = true;
                else if (p[k] == 27) reverse = false;
                else if (p[k] == 39) fg = -1;
                else if (p[k] == 49) bg = -1;
                else if ((p[k] == 38 || p[k] == 48) && k + 4 < p.size() && p[k + 1] == 2) {
                    (p[k] == 38 ? fg : bg) = p[k + 2] << 16 | p[k + 3] << 8 | p[k + 4];
                    k += 4;
                }
            }
            i = end + 1;
            continue;
        }
        size_t n = 1;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        Cell cell;
        cell.ch = text.substr(i, n);
        cell.fg = reverse ? bg : fg;
        cell.bg = reverse ? fg : bg;
        grid.back().push_back(cell);
        i += n;
    }
    return grid;
}

constexpr int BLUE = 0x0000AA, WHITE = 0xFFFFFF;

// Whether the pane shows the box script's screen: a 4:3 picture of blue cells (cells taken
// as twice as high as wide), white where every pixel under the cell is white, blue where none
// is. A message says what is wrong.
std::string box_shown(const Tmux& t, const Picture& expected) {
    const auto grid = cells(t);
    int top = -1, bottom = -1, left = 1 << 20, right = -1;
    for (int r = 0; r < static_cast<int>(grid.size()); r++)
        for (int c = 0; c < static_cast<int>(grid[r].size()); c++)
            if (grid[r][c].colour() == BLUE || grid[r][c].colour() == WHITE) {
                if (top < 0) top = r;
                bottom = r;
                left = std::min(left, c);
                right = std::max(right, c);
            }
    if (top < 0) return "no picture";
    const int cols = right - left + 1, rows = bottom - top + 1;
    // 4:3 with cells of 1:2: cols / rows = 8 / 3, within a cell.
    if (std::abs(3 * cols - 8 * rows) > 8) return "the picture is " + std::to_string(cols) + " x " + std::to_string(rows) + " cells";
    int checked_white = 0, checked_blue = 0;
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < cols; c++) {
            int whites = 0, total = 0;
            for (int y = r * expected.height / rows; y < (r + 1) * expected.height / rows; y++)
                for (int x = c * expected.width / cols; x < (c + 1) * expected.width / cols; x++)
                    whites += expected.at(x, y) == static_cast<uint32_t>(WHITE), total++;
            if (whites != 0 && whites != total) continue;
            const int want = whites ? WHITE : BLUE;
            const Cell& cell = grid[top + r][left + c];
            if (cell.colour() != want)
                return "cell " + std::to_string(c) + "," + std::to_string(r) + " shows '" + cell.ch + "' " +
                       std::to_string(cell.fg) + "/" + std::to_string(cell.bg);
            (whites ? checked_white : checked_blue)++;
        }
    if (checked_white < 20 || checked_blue < 20) return "too few whole cells";
    return "";
}

// Whether the pane shows a picture at all (cells in colour, not the texts alone); then a
// moment for the program to come to its prompt or key wait, where keys are taken.
bool pictured(const Tmux& t) {
    for (const auto& row : cells(t))
        for (const Cell& c : row)
            if (c.fg >= 0 || c.bg >= 0) {
                std::this_thread::sleep_for(300ms);
                return true;
            }
    return false;
}

Picture box_picture() {
    RunResult r = run_zyp("--headless --png=p.png", BOX_SCRIPT);
    Picture p;
    EXPECT_TRUE(read_png(r.dir + "/p.png", &p)) << r.err;
    return p;
}

// The pane's terminal as a run leaves it: the main screen, the cursor shown, wrapping on.
std::string pane_state(const Tmux& t) { return t.show("#{alternate_on} #{cursor_flag} #{wrap_flag} #{insert_flag}"); }
const std::string GIVEN_BACK = "0 1 1 0";

TEST(TerminalSymbols, ThePictureStandsWhereTheScreenHasIt) {
    NEED_TERMINAL("tmux");
    const Picture expected = box_picture();
    const std::string dir = test_dir();
    write_file(dir + "/box.zyp", BOX_SCRIPT);
    Tmux t(dir, 90, 32, "'" ZYP_BINARY "' --terminal=symbols --log=/dev/fd/3 box.zyp 3> log; echo status $? > status; sleep 60");
    std::string why;
    EXPECT_TRUE(eventually([&] { return (why = box_shown(t, expected)).empty(); })) << why << "\n" << t.screen();
    EXPECT_EQ(t.show("#{alternate_on} #{cursor_flag}"), "1 0");
    // A smaller terminal: drawn again to fit it.
    t.run("resize-window -t 0 -x 60 -y 20");
    EXPECT_TRUE(eventually([&] { return t.show("#{pane_width}") == "60" && (why = box_shown(t, expected)).empty(); }))
        << why << "\n" << t.screen();
    ASSERT_TRUE(eventually([&] { return at_key_wait(dir); }));
    t.keys("x");   // the key wait at the end of the script
    EXPECT_TRUE(eventually([&] { return written(dir + "/status"); }));
    EXPECT_EQ(read_file(dir + "/status"), "status 0\n");
    EXPECT_EQ(pane_state(t), GIVEN_BACK);
    // The banner, kept aside during the run, is on the main screen after it.
    EXPECT_NE(t.screen().find("for the emulated PC"), std::string::npos) << t.screen();
}

TEST(TerminalSymbols, LinesTypedEditedAndPastedDraw) {
    NEED_TERMINAL("tmux");
    const Picture expected = box_picture();
    const std::string dir = test_dir();
    Tmux t(dir, 90, 32, "'" ZYP_BINARY "' --terminal=symbols; echo status $? > status; sleep 60");
    const auto blue = [&] {
        const auto grid = cells(t);
        return grid.size() > 2 && grid[2].size() > 45 && grid[2][45].colour() == BLUE;
    };
    ASSERT_TRUE(eventually([&] { return pictured(t); }));
    // Typed with a key left out, put in with Home and Right, the line ended from the middle.
    t.keys("'.backdrop BLU' End E Enter");
    ASSERT_TRUE(eventually(blue)) << t.screen();
    t.keys("'.color WHITE' Enter '.fbx 250 160 750 480' Home Right Right Right o Enter");
    std::string why;
    EXPECT_TRUE(eventually([&] { return (why = box_shown(t, expected)).empty(); })) << why << "\n" << t.screen();
    // A bracketed paste of three lines is three lines typed, the last ending the run; a second
    // paste that comes with it waits its turn.
    t.run("set-buffer -b first '.backdrop RED\n.backdrop BLUE\n.bye\n' \\; paste-buffer -p -b first -t 0 \\; "
          "set-buffer -b second '.backdrop GREEN\n' \\; paste-buffer -p -b second -t 0");
    EXPECT_TRUE(eventually([&] { return written(dir + "/status"); })) << t.screen();
    EXPECT_EQ(read_file(dir + "/status"), "status 0\n");
    EXPECT_EQ(pane_state(t), GIVEN_BACK);
}

TEST(TerminalSymbols, EveryWayOutGivesTheTerminalBack) {
    NEED_TERMINAL("tmux");
    const struct {
        const char* name;
        bool typed;   // lines typed at the prompt, or the box script with its key wait
        const char* action;   // keys, or "kill -SIGNAL"
    } ways[] = {
        {"the end of the script and a key", false, "x"},
        {"the end of the input (Ctrl-D) and a key", true, "C-d x"},
        {".bye", true, "'.bye' Enter"},
        {"Ctrl-C at the prompt", true, "C-c"},
        {"Ctrl-C in the key wait", false, "C-c"},
        {"SIGTERM", true, "kill -TERM"},
        {"SIGHUP", false, "kill -HUP"},
    };
    for (const auto& way : ways) {
        const std::string dir = test_dir() + "/" + std::to_string(&way - ways);
        fs::create_directories(dir);
        write_file(dir + "/box.zyp", BOX_SCRIPT);
        const std::string run = std::string("'" ZYP_BINARY "' --terminal=symbols") + (way.typed ? "" : " --log=/dev/fd/3 box.zyp 3> log");
        Tmux t(dir, 80, 24, "stty -g > before; " + run + "; echo $? > status; stty -g > after; sleep 60");
        ASSERT_TRUE(eventually([&] { return pictured(t); })) << way.name;
        if (!way.typed) {
            ASSERT_TRUE(eventually([&] { return at_key_wait(dir); })) << way.name;
        }
        const std::string action = way.action;
        if (action.rfind("kill", 0) == 0) {
            const std::string child = shell_output("pgrep -P " + t.show("#{pane_pid}"));
            ASSERT_FALSE(child.empty()) << way.name;
            shell_output(action + " " + child);
        } else {
            t.keys(action);
        }
        EXPECT_TRUE(eventually([&] { return written(dir + "/after"); })) << way.name << "\n" << t.screen();
        EXPECT_EQ(read_file(dir + "/after"), read_file(dir + "/before")) << way.name;
        EXPECT_EQ(pane_state(t), GIVEN_BACK) << way.name;
        EXPECT_EQ(t.screen().find("\u2580"), std::string::npos) << way.name << ": a picture is left\n" << t.screen();
    }
}

// Ctrl-Z in an interactive shell: the shell gets the terminal as it was, and fg brings the
// picture back in raw mode.
TEST(TerminalSymbols, CtrlZStopsAndFgDrawsAgain) {
    NEED_TERMINAL("tmux", "bash");
    const Picture expected = box_picture();
    const std::string dir = test_dir();
    write_file(dir + "/box.zyp", BOX_SCRIPT);
    // A job of two processes, as the shell stops and continues it whole.
    write_file(dir + "/run.sh", "stty -g > before; '" ZYP_BINARY "' --terminal=symbols --log=/dev/fd/3 box.zyp 3> log; echo $? > status; stty -g > after\n");
    Tmux t(dir, 90, 32, "env PS1=$ bash --norc --noprofile -i");
    ASSERT_TRUE(eventually([&] { return t.screen().find('$') != std::string::npos; }));
    t.keys("'sh run.sh' Enter");
    std::string why;
    ASSERT_TRUE(eventually([&] { return (why = box_shown(t, expected)).empty(); })) << why;
    t.keys("C-z");
    ASSERT_TRUE(eventually([&] { return t.screen().find("Stopped") != std::string::npos; })) << t.screen();
    EXPECT_EQ(pane_state(t), GIVEN_BACK);
    t.keys("'stty -g > stopped' Enter");
    ASSERT_TRUE(eventually([&] { return fs::exists(dir + "/stopped") && !read_file(dir + "/stopped").empty(); }));
    EXPECT_EQ(read_file(dir + "/stopped"), read_file(dir + "/before"));
    t.keys("fg Enter");
    EXPECT_TRUE(eventually([&] { return (why = box_shown(t, expected)).empty(); })) << why << "\n" << t.screen();
    EXPECT_EQ(t.show("#{alternate_on} #{cursor_flag}"), "1 0");
    // SIGTSTP sent from outside stops it the same way.
    const std::string sh = shell_output("pgrep -P " + t.show("#{pane_pid}"));
    const std::string zyp = sh.empty() ? "" : shell_output("pgrep -P " + sh);
    ASSERT_FALSE(zyp.empty());
    shell_output("kill -TSTP " + zyp);
    EXPECT_TRUE(eventually([&] { return t.show("#{alternate_on}") == "0"; })) << t.screen();
    EXPECT_EQ(pane_state(t), GIVEN_BACK);
    t.keys("fg Enter");
    EXPECT_TRUE(eventually([&] { return (why = box_shown(t, expected)).empty(); })) << why << "\n" << t.screen();
    ASSERT_TRUE(eventually([&] { return at_key_wait(dir); }));
    t.keys("x");
    EXPECT_TRUE(eventually([&] { return fs::exists(dir + "/after") && !read_file(dir + "/after").empty(); }));
    EXPECT_EQ(read_file(dir + "/status"), "0\n");
    EXPECT_EQ(read_file(dir + "/after"), read_file(dir + "/before"));
    EXPECT_EQ(pane_state(t), GIVEN_BACK);
}

// ---- on a pseudo-terminal of our own ----

struct PtyRun {
    std::string out;    // everything the program wrote to the terminal
    int status = -1;    // -1: killed after 10 s
};

struct PtyTerminal {
    int cols = 80, rows = 31, cell_w = 8, cell_h = 16;   // cell_w 0: no pixel size told
    std::string answer;          // sent back when the device attributes are asked for
    bool hang_up = false;        // the terminal goes away instead of a key being typed
};

// Runs zyp with args in dir on a new pseudo-terminal; once a picture was written and the
// output has been quiet 150 ms, a key is typed (or the terminal closed).
PtyRun run_in_pty(const std::string& dir, const std::string& args, const PtyTerminal& term) {
    PtyRun r;
    int master = -1, slave = -1;
    winsize ws{static_cast<unsigned short>(term.rows), static_cast<unsigned short>(term.cols),
               static_cast<unsigned short>(term.cols * term.cell_w), static_cast<unsigned short>(term.rows * term.cell_h)};
    if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) return r;
    const pid_t pid = fork();
    if (pid == 0) {
        // A session of its own whose controlling terminal this is not: closing it is a lost
        // terminal, with no hang-up signal.
        setsid();
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        close(master);
        close(slave);
        if (chdir(dir.c_str()) != 0) _exit(127);
        setenv("TERM", "xterm-256color", 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("TERM_PROGRAM");
        execl("/bin/sh", "sh", "-c", ("exec '" ZYP_BINARY "' " + args).c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(slave);
    bool answered = false, typed = false, exited = false;
    auto last_output = Clock::now();
    const auto end = Clock::now() + 10s;
    while (Clock::now() < end) {
        pollfd p{master, POLLIN, 0};
        if (master >= 0 && poll(&p, 1, 20) > 0) {
            char buf[65536];
            const ssize_t n = read(master, buf, sizeof buf);
            if (n > 0) {
                r.out.append(buf, static_cast<size_t>(n));
                last_output = Clock::now();
            } else if (exited) {
                break;
            }
        } else if (master < 0) {
            std::this_thread::sleep_for(20ms);
        }
        if (!answered && !term.answer.empty() && r.out.find("\x1b[c") != std::string::npos) {
            answered = true;
            if (write(master, term.answer.data(), term.answer.size()) < 0) break;
        }
        const bool pictured = r.out.find("\x1b[?1049h") != std::string::npos &&
                              (r.out.find("\x1bP0;1;0q") != std::string::npos || r.out.find("a=T") != std::string::npos ||
                               r.out.find("1337;File") != std::string::npos || r.out.find("\x1b[38;2;") != std::string::npos);
        if (!typed && pictured && Clock::now() - last_output > 150ms) {
            typed = true;
            if (term.hang_up) {
                close(master);
                master = -1;
            } else if (write(master, "x", 1) != 1) {
                break;
            }
        }
        int status;
        if (!exited && waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            if (master < 0) break;
        }
    }
    if (!exited) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (master >= 0) close(master);
    write_file(dir + "/terminal.out", r.out);   // what the terminal was sent, to look at
    return r;
}

// The screen the program drew: every image it wrote, each decoded where the cursor put it,
// on a canvas of the terminal's pixels.
Picture composed(const std::string& dir, const std::string& out, const PtyTerminal& term, const std::string& kind) {
    Picture canvas;
    canvas.width = term.cols * term.cell_w;
    canvas.height = term.rows * term.cell_h;
    canvas.rgb.assign(static_cast<size_t>(canvas.width) * canvas.height * 3, 0);
    int row = 1, col = 1, images = 0;
    for (size_t i = 0; i < out.size(); i++) {
        if (out.compare(i, 2, "\x1b[") == 0) {
            int r, c;
            char h;
            if (std::sscanf(out.c_str() + i + 2, "%d;%d%c", &r, &c, &h) == 3 && h == 'H') row = r, col = c;
            continue;
        }
        std::string png;
        const std::string file = dir + "/image" + std::to_string(images++);
        if (kind == "sixel" && out.compare(i, 5, "\x1bP0;1") == 0) {
            const size_t end = out.find("\x1b\\", i);
            write_file(file + ".six", out.substr(i, end + 2 - i));
            shell_output("sixel2png -i '" + file + ".six' -o '" + file + ".png'");
            i = end + 1;
        } else if (kind == "kitty" && out.compare(i, 6, "\x1b_Ga=T") == 0) {
            std::string payload;
            for (size_t at = i;;) {
                const size_t semi = out.find(';', at), end = out.find("\x1b\\", at);
                payload += out.substr(semi + 1, end - semi - 1);
                const bool more = out.compare(out.find("m=", at) + 2, 1, "1") == 0;
                at = end + 2;
                if (!more) {
                    i = at - 1;
                    break;
                }
            }
            write_file(file + ".b64", payload);
            shell_output("base64 -d '" + file + ".b64' > '" + file + ".png'");
        } else if (kind == "iterm" && out.compare(i, 15, "\x1b]1337;File=inl") == 0) {
            const size_t colon = out.find(':', i), end = out.find('\a', i);
            write_file(file + ".b64", out.substr(colon + 1, end - colon - 1));
            shell_output("base64 -d '" + file + ".b64' > '" + file + ".png'");
            i = end;
        } else {
            continue;
        }
        Picture image;
        if (!read_png(file + ".png", &image)) continue;
        for (int y = 0; y < image.height; y++)
            for (int x = 0; x < image.width; x++) {
                const int cx = (col - 1) * term.cell_w + x, cy = (row - 1) * term.cell_h + y;
                if (cx < canvas.width && cy < canvas.height)
                    std::memcpy(&canvas.rgb[(static_cast<size_t>(cy) * canvas.width + cx) * 3],
                                &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3], 3);
            }
    }
    return canvas;
}

// Whether the canvas shows expected (a screen of src_w x src_h scaled) with its top left at
// (x0, y0), each colour within tolerance; the pixels of the blinking input cursor (one cell's
// underline, two screen rows of at most 9 pixels, in one colour) may differ.
::testing::AssertionResult shows(const Picture& canvas, const Picture& expected, int x0, int y0, int tolerance,
                                 int src_w, int src_h) {
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1, differing = 0;
    uint32_t cursor_colour = 0;
    for (int y = 0; y < expected.height; y++)
        for (int x = 0; x < expected.width; x++) {
            const uint32_t want = expected.at(x, y), got = canvas.at(x0 + x, y0 + y);
            bool near = true;
            for (int shift : {16, 8, 0})
                near &= std::abs(static_cast<int>(want >> shift & 0xFF) - static_cast<int>(got >> shift & 0xFF)) <= tolerance;
            if (near) continue;
            if (!differing++) cursor_colour = got;
            if (got != cursor_colour) return ::testing::AssertionFailure() << "at " << x << "," << y << std::hex << " 0x" << got << " for 0x" << want;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    const int cursor_w = (9 * expected.width + src_w - 1) / src_w + 1, cursor_h = (2 * expected.height + src_h - 1) / src_h + 1;
    if (differing && (right - left >= cursor_w || bottom - top >= cursor_h))
        return ::testing::AssertionFailure() << differing << " pixels differ from " << left << "," << top << " to " << right << "," << bottom;
    return ::testing::AssertionSuccess();
}

const char* const SHAPES_SCRIPT =
    ".color RED\n.fcircle 300 300 120\n.color YELLOW\n.box 100 100 900 500\n.color LTCYAN\n"
    ".line 0 0 999 639\n.color GREEN\n.fbox 600 200 700 260\n.text 5 10 Hello\n";

TEST(TerminalPictures, DecodedTheyEqualTheScreen) {
    NEED_TERMINAL("sixel2png", "base64");
    const struct {
        const char* kind;
        const char* adapter;
        int scale;   // of the 640 x 480 picture at 4:3
        int tolerance;   // sixel colours are percentages
        int src_w, src_h;   // the screen's pixels
    } cases[] = {
        {"sixel", "vga", 1, 2, 640, 480}, {"sixel", "vga", 2, 2, 640, 480}, {"sixel", "ega", 1, 2, 640, 350},
        {"sixel", "cga", 2, 2, 320, 200}, {"kitty", "vga", 1, 0, 640, 480}, {"kitty", "ega", 2, 0, 640, 350},
        {"iterm", "vga", 1, 0, 640, 480}, {"iterm", "hgc", 1, 0, 720, 348},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.kind) + " " + c.adapter + " x" + std::to_string(c.scale);
        RunResult headless = run_zyp(std::string("--headless --png=p.png --png-aspect --png-scale=") + std::to_string(c.scale) +
                                         " --adapter=" + c.adapter,
                                     SHAPES_SCRIPT);
        Picture expected;
        ASSERT_TRUE(read_png(headless.dir + "/p.png", &expected)) << what;
        if (std::string(c.adapter) == "hgc") {
            ASSERT_EQ(expected.width, 960) << what;
        }
        // Cells of 8 x 16 pixels, as many as the picture takes and one row for the texts.
        PtyTerminal term;
        term.cols = expected.width / 8;
        term.rows = expected.height / 16 + 1;
        const std::string dir = headless.dir;
        write_file(dir + "/shapes.zyp", SHAPES_SCRIPT);
        PtyRun r = run_in_pty(dir, std::string("--terminal=") + c.kind + " --adapter=" + c.adapter + " shapes.zyp", term);
        EXPECT_EQ(r.status, 0) << what;
        const Picture canvas = composed(dir, r.out, term, c.kind);
        EXPECT_TRUE(shows(canvas, expected, 0, 0, c.tolerance, c.src_w, c.src_h)) << what;
        // Given back: no image left, the main screen, the cursor shown.
        const std::string tail = r.out.substr(r.out.rfind("\x1b[0m\x1b[r"));
        EXPECT_NE(tail.find("\x1b[?25h"), std::string::npos) << what;
        EXPECT_NE(tail.find("\x1b[?1049l"), std::string::npos) << what;
        if (std::string(c.kind) == "kitty") {
            EXPECT_NE(r.out.rfind("a=d,d=A"), std::string::npos) << what;
        }
    }
}

TEST(TerminalPictures, WhatTheTerminalAnswersDecidesTheKind) {
    NEED_TERMINAL();
    const struct {
        const char* name;
        std::string answer;
        int cell_w;
        const char* expected;   // what the pictures are written with
    } cases[] = {
        {"no answer at all", "", 8, "\x1b[38;2;"},
        {"a VT340's attributes", "\x1b[?63;1;2;4;6;9;15;22c", 8, "\x1bP0;1;0q"},
        {"kitty graphics", "\x1b_Gi=31;OK\x1b\\\x1b[?62;22c", 8, "a=T,f=100"},
        {"no sixel among the attributes", "\x1b[?62;22c", 8, "\x1b[38;2;"},
        // No pixel size in the window size: the terminal's own answer gives it.
        {"the cell size answered", "\x1b[6;16;8t\x1b[?62;4c", 0, "\x1bP0;1;0q"},
        {"sixel, but no cell size", "\x1b[?62;4c", 0, "\x1b[38;2;"},
    };
    const std::string dir = test_dir();
    write_file(dir + "/box.zyp", BOX_SCRIPT);
    for (const auto& c : cases) {
        PtyTerminal term;
        term.answer = c.answer;
        term.cell_w = c.cell_w;
        if (!c.cell_w) term.cell_h = 0;
        const auto start = Clock::now();
        PtyRun r = run_in_pty(dir, "--terminal box.zyp", term);
        EXPECT_EQ(r.status, 0) << c.name;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.name;
        EXPECT_LT(Clock::now() - start, 8s) << c.name;
        for (const char* other : {"\x1bP0;1;0q", "a=T,f=100", "1337;File", "\x1b[38;2;"})
            if (std::strcmp(other, c.expected) != 0) {
                EXPECT_EQ(r.out.find(other), std::string::npos) << c.name << ": " << other;
            }
    }
}

// The terminal goes away mid-run (its other end closed, and no hang-up signal): the run ends
// at once instead of writing to it or waiting for a key that cannot come.
TEST(TerminalPictures, ALostTerminalEndsTheRun) {
    NEED_TERMINAL();
    const std::string dir = test_dir();
    write_file(dir + "/box.zyp", BOX_SCRIPT);
    PtyTerminal term;
    term.hang_up = true;
    const auto start = Clock::now();
    PtyRun r = run_in_pty(dir, "--terminal=sixel box.zyp", term);
    EXPECT_NE(r.status, -1);
    EXPECT_LT(Clock::now() - start, 5s);
}

}  // namespace

namespace {

// Asked for where standard output is no terminal: refused before the run, nothing written.
TEST(TerminalPictures, WithoutATerminalItIsRefused) {
    NEED_TERMINAL();
    RunResult r = run_zyp("--terminal=sixel --png=p.png", BOX_SCRIPT);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "zyp: cannot draw in the terminal: standard output is not a terminal\n");
    EXPECT_FALSE(fs::exists(r.dir + "/p.png"));
    EXPECT_FALSE(fs::exists(r.dir + "/log.txt"));
}

}  // namespace
