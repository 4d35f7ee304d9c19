// terminal.cpp: the screen drawn in the terminal the program runs in, at 4:3, with the
// terminal's keyboard as the PC's (the terminal module, loaded only for such a run). The
// terminal is in raw mode on its alternate screen for the run; the program's own texts are
// kept aside, shown in the rows below the picture and written out after the run.
#include <chafa.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "dos/console.h"
#include "dos/signals.h"
#include "machine/framebuffer.h"
#include "machine/front_end.h"
#include "machine/machine.h"
#include "machine/monitor_view.h"
#include "outputs/present_pace.h"
#include "outputs/terminal.h"
#include "pc_services.h"
#include "outputs/terminal/terminal_keys.h"
#include "outputs/terminal/terminal_pictures.h"
#include "outputs/terminal_module.h"

extern char** environ;

namespace {

// At most 30 pictures a second while the program waits (a terminal takes more bytes a picture
// than a window); while it runs flat out, the front ends' own pace.
constexpr uint32_t FRAME_MS = 34;
constexpr uint32_t BUSY_FRAME_MS = static_cast<uint32_t>(PresentPace::BUSY_FRAME_MS);
constexpr int QUERY_MS = 100;            // a terminal that has not answered by then never will
constexpr uint32_t ESCAPE_MS = 30;       // an Escape alone this long is the Escape key
constexpr int GIVE_BACK_MS = 1000;       // the longest the last bytes may take at the end
constexpr int TEXT_LINES_KEPT = 256;
constexpr std::size_t KEYS_KEPT = 4096;  // events typed ahead, two for each character
// A pixel protocol's cell size when the terminal tells none (a common one).
constexpr int DEFAULT_CELL_W = 10, DEFAULT_CELL_H = 20;

int tty = -1;   // the terminal, opened anew so that its non-blocking mode is ours alone
termios saved_modes;
bool active = false;   // raw mode and the alternate screen are in force
bool lost = false;     // the terminal went away: it is never written again
int kind = TERMINAL_SYMBOLS;
bool console = false;
ChafaTermInfo* term_info = nullptr;

// The terminal's size, and where the picture stands in it (cells from 0; pixels for the
// pixel protocols). The rows below the picture show the program's texts.
int cols = 80, rows = 24;
int cell_w = 0, cell_h = 0;   // 0 when the terminal tells none
int pic_col = 0, pic_cols = 0, pic_rows = 0;
int pic_w = 0, pic_h = 0;
std::unique_ptr<SymbolPicture> symbols;

// Bytes for the terminal not yet taken by it: a picture is begun only when the last is gone.
std::string pending;
std::size_t pending_at = 0;

// What the program printed on standard output and error while it ran.
int texts_fd = -1, saved_out = -1, saved_err = -1;
off_t texts_read = 0;
std::deque<std::string> text_lines;
std::string text_partial;
bool texts_dirty = false;

// The picture last sent, to send only what changed.
PresentPace pace;   // the screen and the input cursor last drawn
bool dirty = true;   // the terminal's screen was cleared or resized
bool showing = false;   // a graphics picture stands in the picture area
uint32_t present_cost = 0;   // ms the last picture took
std::vector<uint8_t> frame, scaled, sent;
uint32_t sent_rgb[256];
int sent_w = 0, sent_h = 0;
std::vector<uint32_t> frame_rgb;
std::vector<std::string> symbol_rows, sent_rows;

TerminalKeys keys;
std::deque<FrontEndEvent> events;
uint32_t kept_since = 0;

int wake_pipe[2] = {-1, -1};
volatile sig_atomic_t got_resize = 0, got_stop = 0, got_continue = 0;
struct sigaction old_winch, old_tstp, old_cont;

uint32_t now_ms() { return machine_clock(); }

extern "C" void note_signal(int signo) {
    if (signo == SIGWINCH) got_resize = 1;
    if (signo == SIGTSTP) got_stop = 1;
    if (signo == SIGCONT) got_continue = 1;
    const int saved = errno;
    if (wake_pipe[1] >= 0) {
        const char byte = 0;
        const ssize_t n = write(wake_pipe[1], &byte, 1);
        (void)n;
    }
    errno = saved;
}

// The terminal is gone (hung up, or it cannot be written): the run ends as the interrupt
// ends it, and nothing more is sent.
void lose() {
    if (lost) return;
    lost = true;
    pending.clear();
    pending_at = 0;
    dos_raise(DOS_SIGINT);
}

// Writes what the terminal takes without waiting; false when it is lost.
bool flush_some() {
    while (!lost && pending_at < pending.size()) {
        const ssize_t n = write(tty, pending.data() + pending_at, pending.size() - pending_at);
        if (n > 0) {
            pending_at += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        lose();
    }
    if (pending_at == pending.size()) pending.clear(), pending_at = 0;
    return !lost;
}

// Writes everything pending, waiting for the terminal up to ms; what it has not taken by then
// is dropped. False when not all of it went.
bool flush_all(int ms) {
    for (int waited = 0; !lost && !pending.empty();) {
        if (!flush_some() || pending.empty()) break;
        pollfd p{tty, POLLOUT, 0};
        if (waited >= ms) break;
        poll(&p, 1, 10);
        waited += 10;
    }
    const bool all = pending.empty();
    pending.clear();
    pending_at = 0;
    return all;
}

void cursor_to(int row, int col) {   // from 0
    char s[32];
    std::snprintf(s, sizeof s, "\x1b[%d;%dH", row + 1, col + 1);
    pending += s;
}

// ---- the program's texts ----

void take_texts() {
    if (texts_fd < 0) return;
    char buf[4096];
    ssize_t n;
    while ((n = pread(texts_fd, buf, sizeof buf, texts_read)) > 0) {
        texts_read += n;
        texts_dirty = true;
        for (ssize_t i = 0; i < n; i++) {
            const unsigned char c = static_cast<unsigned char>(buf[i]);
            if (c == '\n') {
                text_lines.push_back(text_partial);
                text_partial.clear();
                if (text_lines.size() > TEXT_LINES_KEPT) text_lines.pop_front();
            } else if (c == '\t') {
                text_partial += ' ';
            } else if (c >= 0x20 && c != 0x7F) {   // no control byte reaches the terminal
                text_partial += static_cast<char>(c);
            }
        }
    }
}

// The start of a text that fits in width cells (a character of UTF-8 is one cell).
std::string fitted(const std::string& s, int width) {
    std::size_t at = 0;
    for (int cells = 0; at < s.size(); at++) {
        if ((static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) continue;
        if (cells++ == width) break;
    }
    return s.substr(0, at);
}

// The last lines of the texts in the rows below the picture, the line being printed last.
void draw_texts() {
    texts_dirty = false;
    const int top = pic_rows < rows ? pic_rows : rows - 1;
    const int shown = rows - top;
    std::vector<const std::string*> lines;
    if (!text_partial.empty()) lines.push_back(&text_partial);
    for (auto it = text_lines.rbegin(); it != text_lines.rend() && static_cast<int>(lines.size()) < shown; ++it)
        lines.push_back(&*it);
    for (int r = 0; r < shown; r++) {
        cursor_to(top + r, 0);
        pending += "\x1b[0m\x1b[2K";
        const int from_bottom = shown - 1 - r;
        if (from_bottom < static_cast<int>(lines.size())) pending += fitted(*lines[static_cast<std::size_t>(from_bottom)], cols);
    }
}

// ---- the picture ----

// Where the picture stands: the largest 4:3 that leaves one row for the texts, centred across.
void lay_out() {
    winsize ws{};
    if (ioctl(tty, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        cols = ws.ws_col;
        rows = ws.ws_row;
        if (ws.ws_xpixel >= ws.ws_col && ws.ws_ypixel >= ws.ws_row) {
            cell_w = ws.ws_xpixel / ws.ws_col;
            cell_h = ws.ws_ypixel / ws.ws_row;
        }
    }
    const int area_rows = rows > 1 ? rows - 1 : 1;
    if (kind == TERMINAL_SYMBOLS) {
        // Cells of unknown shape are taken as twice as high as wide.
        const int cw = cell_w ? cell_w : 1, ch = cell_w ? cell_h : 2;
        pic_rows = area_rows;
        pic_cols = (4 * pic_rows * ch + 3 * cw / 2) / (3 * cw);
        if (pic_cols > cols) {
            pic_cols = cols;
            pic_rows = (3 * pic_cols * cw + 2 * ch) / (4 * ch);
        }
        if (pic_rows < 1) pic_rows = 1;
        if (pic_cols < 1) pic_cols = 1;
        pic_col = (cols - pic_cols) / 2;
        symbols = std::make_unique<SymbolPicture>(term_info, pic_cols, pic_rows);
    } else {
        const int cw = cell_w ? cell_w : DEFAULT_CELL_W, ch = cell_w ? cell_h : DEFAULT_CELL_H;
        int x, y;
        monitor_fit(cols * cw, area_rows * ch, &x, &y, &pic_w, &pic_h);
        if (pic_w < 4 || pic_h < 3) pic_w = 4, pic_h = 3;
        pic_col = x / cw;
        pic_rows = (pic_h + ch - 1) / ch;
        pic_cols = (pic_w + cw - 1) / cw;
    }
    pending += "\x1b[0m\x1b[2J";
    if (kind == TERMINAL_KITTY) kitty_clear(&pending);
    dirty = true;
    showing = false;
    sent_w = sent_h = 0;
    sent_rows.clear();
    texts_dirty = true;
}

bool screen_changed() {
    if (!machine_in_graphics()) return showing;
    return dirty || pace.changed(now_ms());
}

// The rows from..to (inclusive) of the scaled picture that differ from what was sent, rounded
// out to whole cells; false when nothing differs.
bool changed_rows(const uint32_t* rgb_of, int* from, int* to) {
    const std::size_t row = static_cast<std::size_t>(pic_w);
    if (sent_w != pic_w || sent_h != pic_h || std::memcmp(sent_rgb, rgb_of, sizeof sent_rgb) != 0) {
        *from = 0, *to = pic_h - 1;
        return true;
    }
    int first = -1, last = -1;
    for (int y = 0; y < pic_h; y++)
        if (std::memcmp(&scaled[y * row], &sent[y * row], row) != 0) {
            if (first < 0) first = y;
            last = y;
        }
    if (first < 0) return false;
    const int ch = cell_w ? cell_h : DEFAULT_CELL_H;
    *from = first / ch * ch;
    *to = std::min(pic_h - 1, (last / ch + 1) * ch - 1);
    return true;
}

void present() {
    const uint32_t started = now_ms();
    pace.drawn(started);
    if (!machine_in_graphics()) {
        // A text mode shows no pixels: the picture area is cleared.
        for (int r = 0; r < pic_rows; r++) cursor_to(r, 0), pending += "\x1b[0m\x1b[2K";
        if (kind == TERMINAL_KITTY) kitty_clear(&pending);
        showing = false;
        sent_w = sent_h = 0;
        sent_rows.clear();
        return;
    }
    const int w = machine.info.width, h = machine.info.height;
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    frame.assign(framebuffer_read(), framebuffer_read() + count);
    if (pace.last_cursor_visible) {
        // An underline in the last two rows of the cursor's cell, in the text colour.
        const int cw = machine.info.cell_width, ch = machine.info.cell_height;
        const int x0 = (pace.cursor_col - 1) * cw, y0 = (pace.cursor_row - 1) * ch + ch - 2;
        for (int y = y0; y < y0 + 2; y++)
            for (int x = x0; x < x0 + cw; x++)
                if (x >= 0 && y >= 0 && x < w && y < h)
                    frame[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                        static_cast<uint8_t>(machine.text_color);
    }
    uint32_t rgb_of[256];
    for (int i = 0; i < 256; i++) rgb_of[i] = machine_index_rgb(static_cast<uint8_t>(i));
    dirty = false;
    showing = true;
    if (kind == TERMINAL_SYMBOLS) {
        frame_rgb.resize(count);
        for (std::size_t i = 0; i < count; i++) frame_rgb[i] = rgb_of[frame[i]];
        symbols->draw(frame_rgb.data(), w, h, &symbol_rows);
        sent_rows.resize(symbol_rows.size());
        for (std::size_t r = 0; r < symbol_rows.size(); r++) {
            if (symbol_rows[r] == sent_rows[r]) continue;
            cursor_to(static_cast<int>(r), pic_col);
            pending += symbol_rows[r];
            sent_rows[r].swap(symbol_rows[r]);
        }
    } else {
        scaled.resize(static_cast<std::size_t>(pic_w) * static_cast<std::size_t>(pic_h));
        monitor_scale(frame.data(), w, h, scaled.data(), pic_w, pic_h);
        int from, to;
        if (changed_rows(rgb_of, &from, &to)) {
            const int ch = cell_w ? cell_h : DEFAULT_CELL_H;
            cursor_to(from / ch, pic_col);
            const uint8_t* band = scaled.data() + static_cast<std::size_t>(from) * static_cast<std::size_t>(pic_w);
            if (kind == TERMINAL_SIXEL) {
                sixel_append(&pending, band, pic_w, to - from + 1, rgb_of);
            } else {
                // A kitty or iTerm2 image replaces the whole picture.
                std::string png;
                cursor_to(0, pic_col);
                if (png_of(scaled.data(), pic_w, pic_h, rgb_of, &png)) {
                    if (kind == TERMINAL_KITTY)
                        kitty_append(&pending, png);
                    else
                        iterm_append(&pending, png, pic_w, pic_h);
                }
            }
            sent.swap(scaled);
            std::memcpy(sent_rgb, rgb_of, sizeof sent_rgb);
            sent_w = pic_w, sent_h = pic_h;
        }
    }
    present_cost = now_ms() - started;
}

// A picture when one is due: the pace, and never more than a sixth of the time spent on it.
void present_if_due(uint32_t frame_ms) {
    if (lost || !pending.empty()) return;
    const double now = now_ms();
    if (pace.due(now, dirty || !machine_in_graphics(), std::max(frame_ms, 6 * present_cost)) && screen_changed()) present();
    if (texts_dirty) draw_texts();
}

// Milliseconds until there is something to draw; -1 when nothing is due.
int ms_until_due() {
    if (lost) return -1;
    if (!pending.empty()) return -1;   // the terminal's readiness wakes the wait
    if (texts_dirty) return 0;
    if (!machine_in_graphics() && !showing) return -1;
    const double wait = pace.ms_until_due(now_ms(), dirty || !machine_in_graphics(), std::max(FRAME_MS, 6 * present_cost));
    return wait < 0 ? -1 : static_cast<int>(std::ceil(wait));
}

// ---- taking and giving back the terminal ----

void set_raw() {
    termios raw = saved_modes;
    cfmakeraw(&raw);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(tty, TCSANOW, &raw);
}

// Raw mode, the alternate screen, the cursor hidden, no wrapping, pastes bracketed.
void take_terminal() {
    set_raw();
    pending += "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[?2004h\x1b[0m\x1b[2J";
    active = true;
}

// Everything as it was: any image cleared, the modes, the cursor, the main screen.
void give_back_terminal() {
    if (!active) return;
    active = false;
    if (!lost) {
        if (!flush_all(GIVE_BACK_MS / 2)) pending += "\x1b\\";   // ends an image cut off
        if (kind == TERMINAL_KITTY) kitty_clear(&pending);
        pending += "\x1b[0m\x1b[r\x1b[?2004l\x1b[?7h\x1b[?25h\x1b[?1049l";
        flush_all(GIVE_BACK_MS / 2);
    }
    tcsetattr(tty, TCSANOW, &saved_modes);
}

void redraw_all() {
    lay_out();
    pace.presented_serial = ~0ull;
}

// Ctrl-Z or SIGTSTP: the terminal given back, the process group stopped as the terminal
// stops it; on SIGCONT raw mode is taken back and everything drawn again.
void suspend() {
    give_back_terminal();
    struct sigaction dfl {}, ours {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &ours);
    sigset_t tstp, old;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, &old);
    kill(0, SIGTSTP);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    sigaction(SIGTSTP, &ours, nullptr);
    got_continue = 0;
    if (tcgetattr(tty, &saved_modes) != 0 && errno == EIO) return lose();
    take_terminal();
    redraw_all();
}

// The signals and bytes that came: resizes, stops, continues, keys and texts.
void serve() {
    if (lost) return;
    char drained[64];
    while (wake_pipe[0] >= 0 && read(wake_pipe[0], drained, sizeof drained) > 0) {
    }
    if (got_stop) {
        got_stop = 0;
        suspend();
    }
    if (got_continue) {
        // Stopped from outside (SIGSTOP): the shell may have changed the modes meanwhile.
        got_continue = 0;
        set_raw();
        pending += "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[?2004h";
        redraw_all();
    }
    if (got_resize) {
        got_resize = 0;
        redraw_all();
    }
    char buf[1024];
    for (;;) {
        const ssize_t n = read(tty, buf, sizeof buf);
        if (n > 0) {
            keys.take(buf, static_cast<std::size_t>(n), false, &events);
            // What is typed beyond the buffer, while the program does not read, is lost.
            while (events.size() > KEYS_KEPT) {
                if (events.back().kind == FRONT_END_PASTE && !keys.pasted.empty()) keys.pasted.pop_back();
                events.pop_back();
            }
            kept_since = now_ms();
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) lose();
        break;
    }
    if (keys.unfinished() && now_ms() - kept_since >= ESCAPE_MS) keys.take(nullptr, 0, true, &events);
    if (keys.suspend) {
        keys.suspend = false;
        suspend();
    }
    take_texts();
}

// Sleeps until the terminal has something to say or takes what is pending, a signal comes or
// timeout ms pass (-1: no limit).
void wait_events(int timeout) {
    if (keys.unfinished()) {
        const int left = static_cast<int>(ESCAPE_MS) - static_cast<int>(now_ms() - kept_since);
        if (timeout < 0 || timeout > left) timeout = left < 0 ? 0 : left;
    }
    // The texts are looked at on the frame's pace.
    if (texts_fd >= 0 && (timeout < 0 || timeout > static_cast<int>(FRAME_MS))) timeout = FRAME_MS;
    pollfd fds[3];
    nfds_t n = 0;
    if (wake_pipe[0] >= 0) fds[n++] = pollfd{wake_pipe[0], POLLIN, 0};
    if (!lost) fds[n++] = pollfd{tty, static_cast<short>(POLLIN | (pending.empty() ? 0 : POLLOUT)), 0};
    if (front_end.watch_fd >= 0) fds[n++] = pollfd{front_end.watch_fd, POLLIN, 0};
    if (dos_signal_pending()) return;
    poll(fds, n, timeout);
}

// ---- front-end hooks ----

// A new mode's screen is blank: its first picture waits for the pace like any other, so a
// script that draws and ends within it costs none.
void on_mode_changed() {
    dirty = true;
    pace.last_present = now_ms();
}

// What was typed while no input is awaited. Where lines are typed here it is kept for the
// next read, as a terminal keeps what is typed ahead, Ctrl-C aside, which interrupts at once;
// otherwise (a script runs) it goes to the console as unasked, which drops it.
void take_unasked() {
    if (!console) {
        while (!events.empty()) {
            const FrontEndEvent e = events.front();
            events.pop_front();
            if (e.kind == FRONT_END_PASTE && !keys.pasted.empty()) keys.pasted.pop_front();
            console_unasked(e);
        }
        return;
    }
    for (auto it = events.begin(); it != events.end();) {
        if (it->kind == FRONT_END_KEY && (it->key & 0xFF) == 0x03) {
            console_unasked(*it);
            it = events.erase(it);
        } else {
            ++it;
        }
    }
}

// Called for every line the program reads, so cheap: every 8th call reads the coarse clock
// (no counter read), which says whether it is time to look.
void on_poll() {
    static unsigned calls = 0;
    if (++calls % 8) return;
    static int64_t last_serve = 0;
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    const int64_t t = static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    if (t - last_serve < FRAME_MS / 4) return;
    last_serve = t;
    serve();
    take_unasked();
    present_if_due(BUSY_FRAME_MS);
    flush_some();
    if (front_end.watch) front_end.watch();
}

FrontEndEvent on_next_event(bool timed, uint32_t deadline) {
    FrontEndEvent got;
    for (;;) {
        if (dos_signal_pending()) break;
        if (front_end.watch) front_end.watch();
        serve();
        // A timed wait is the program's own (a pause, a tone): what is typed meanwhile is unasked.
        if (timed) take_unasked();
        if (dos_signal_pending()) break;
        if (!events.empty() && !timed) {
            got = events.front();
            events.pop_front();
            return got;
        }
        if (dos_signal_pending()) break;   // the terminal was just lost
        present_if_due(FRAME_MS);
        flush_some();
        if (!timed && lost) {
            got.kind = FRONT_END_GONE;
            return got;
        }
        const int due = ms_until_due();
        int wait;
        if (!event_wait_ms(due, timed, deadline, now_ms(), &wait)) return got;   // FRONT_END_TIMEOUT
        wait_events(wait);
    }
    got.kind = FRONT_END_INTERRUPTED;
    return got;
}

// A paste is what the terminal brought in brackets; there is no other clipboard to ask.
char* on_clipboard(bool selection) {
    if (!selection || keys.pasted.empty()) return nullptr;
    char* text = strdup(keys.pasted.front().c_str());
    keys.pasted.pop_front();
    return text;
}

void on_input_cursor(int row, int col) {
    if (pace.move_cursor(row, col)) dirty = true;
}

// ---- finding out what the terminal draws ----

struct Answers {
    bool replied = false;   // the primary device attributes came back
    bool sixel = false;
    bool kitty = false;
    int cell_w = 0, cell_h = 0;
};

// Asks the terminal, and waits at most QUERY_MS for its answers. A device-attributes query,
// which every terminal of the VT100 line answers, goes last: its answer ends the wait.
Answers ask(bool kitty_too, bool cell_too) {
    Answers a;
    std::string q;
    if (kitty_too) q += "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
    if (cell_too) q += "\x1b[16t";
    q += "\x1b[c";
    pending += q;
    const uint32_t start = now_ms();
    if (!flush_all(QUERY_MS)) return a;
    std::string got;
    for (;;) {
        const int left = QUERY_MS - static_cast<int>(now_ms() - start);
        if (left <= 0) break;
        pollfd p{tty, POLLIN, 0};
        if (poll(&p, 1, left) <= 0) break;
        char buf[256];
        const ssize_t n = read(tty, buf, sizeof buf);
        if (n <= 0) {
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            break;
        }
        got.append(buf, static_cast<std::size_t>(n));
        const std::size_t da = got.find("\x1b[?");
        if (da != std::string::npos) {
            const std::size_t end = got.find('c', da);
            if (end != std::string::npos) {
                a.replied = true;
                std::string attrs = ";";
                attrs.append(got, da + 3, end - da - 3).push_back(';');
                a.sixel = attrs.find(";4;") != std::string::npos;
                break;
            }
        }
    }
    a.kitty = got.find("\x1b_Gi=31;OK") != std::string::npos;
    int h = 0, w = 0;
    const std::size_t cell = got.find("\x1b[6;");
    if (cell != std::string::npos && std::sscanf(got.c_str() + cell, "\x1b[6;%d;%dt", &h, &w) == 2 && w > 0 && h > 0)
        a.cell_w = w, a.cell_h = h;
    return a;
}

// Opens the terminal of standard output, apart from it.
bool open_terminal(std::string* error) {
    const char* name = ttyname(1);
    if (!name) {
        *error = "standard output is not a terminal";
        return false;
    }
    tty = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (tty < 0 || tcgetattr(tty, &saved_modes) != 0) {
        *error = std::string("cannot open ") + name + ": " + std::strerror(errno);
        if (tty >= 0) close(tty), tty = -1;
        return false;
    }
    return true;
}

// Standard output, and standard error where it is the terminal, go to a file in memory.
void keep_texts() {
    std::fflush(stdout);
    std::fflush(stderr);
    texts_fd = memfd_create("zyp-texts", MFD_CLOEXEC);
    if (texts_fd < 0) return;
    saved_out = fcntl(1, F_DUPFD_CLOEXEC, 3);
    if (isatty(2)) saved_err = fcntl(2, F_DUPFD_CLOEXEC, 3);
    dup2(texts_fd, 1);
    if (saved_err >= 0) dup2(texts_fd, 2);
    texts_read = 0;
}

// Standard output and error back, with all they were given meanwhile.
void give_back_texts() {
    if (texts_fd < 0) return;
    std::fflush(stdout);
    std::fflush(stderr);
    if (saved_out >= 0) dup2(saved_out, 1), close(saved_out);
    if (saved_err >= 0) dup2(saved_err, 2), close(saved_err);
    saved_out = saved_err = -1;
    char buf[4096];
    ssize_t n;
    for (off_t at = 0; (n = pread(texts_fd, buf, sizeof buf, at)) > 0; at += n)
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = write(1, buf + done, static_cast<std::size_t>(n - done));
            if (w <= 0 && errno == EINTR) continue;
            if (w <= 0) break;
            done += w;
        }
    close(texts_fd);
    texts_fd = -1;
    text_lines.clear();
    text_partial.clear();
}

void restore_everything() {
    if (tty < 0) return;
    sigaction(SIGWINCH, &old_winch, nullptr);
    sigaction(SIGTSTP, &old_tstp, nullptr);
    sigaction(SIGCONT, &old_cont, nullptr);
    give_back_terminal();
    give_back_texts();
    close(tty);
    tty = -1;
}

}  // namespace

extern "C" bool zyp_module_terminal_start(int wanted, bool as_console, std::string* error) {
    if (!open_terminal(error)) return false;
    lost = false;
    console = as_console;
    if (!term_info) term_info = chafa_term_db_detect(chafa_term_db_get_default(), environ);
    take_terminal();
    winsize ws{};
    const bool cell_told = ioctl(tty, TIOCGWINSZ, &ws) == 0 && ws.ws_xpixel > 0 && ws.ws_ypixel > 0;
    kind = wanted;
    if (wanted == TERMINAL_AUTO || (wanted != TERMINAL_SYMBOLS && !cell_told)) {
        const Answers a = ask(wanted == TERMINAL_AUTO, !cell_told);
        if (a.cell_w) cell_w = a.cell_w, cell_h = a.cell_h;
        if (wanted == TERMINAL_AUTO) {
            const bool sized = cell_told || a.cell_w;
            kind = !a.replied || !sized ? TERMINAL_SYMBOLS
                 : a.kitty             ? TERMINAL_KITTY
                 : a.sixel             ? TERMINAL_SIXEL
                 : chafa_term_info_have_seq(term_info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE) ? TERMINAL_ITERM
                                                                                         : TERMINAL_SYMBOLS;
        }
    }
    if (lost) {
        restore_everything();
        *error = "the terminal cannot be written";
        return false;
    }
    // Kept open for the life of the process: a signal handler may be writing to it at any time.
    if (wake_pipe[0] < 0 && pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;
    front_end_wake_fd = wake_pipe[1];
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGWINCH, &action, &old_winch);
    sigaction(SIGTSTP, &action, &old_tstp);
    sigaction(SIGCONT, &action, &old_cont);
    got_resize = 0;
    got_stop = 0;
    got_continue = 0;
    keep_texts();
    static bool registered = false;
    if (!registered) registered = std::atexit(restore_everything) == 0;
    redraw_all();
    flush_some();
    front_end.mode_changed = on_mode_changed;
    front_end.poll = on_poll;
    front_end.next_event = on_next_event;
    front_end.input_cursor = on_input_cursor;
    front_end.clipboard = on_clipboard;
    front_end.console = console;
    pace = PresentPace{};
    present_cost = 0;
    events.clear();
    return true;
}

extern "C" void zyp_module_terminal_stop() {
    front_end_wake_fd = -1;
    front_end = FrontEnd{};
    restore_everything();
    symbols.reset();
}
