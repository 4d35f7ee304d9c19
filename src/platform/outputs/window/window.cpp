// window.cpp: the screen presented in an SDL window at 4:3, with the keyboard as the PC's
// (part of the window module, loaded only when a window is shown).
#include <SDL.h>
#include <SDL_syswm.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csetjmp>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <vector>

#include "machine/cp437.h"
#include "machine/front_end.h"
#include "machine/glyphs.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/monitor_view.h"
#include "dos/console.h"
#include "dos/signals.h"
#include "pc_services.h"
#include "outputs/picture_file.h"
#include "outputs/present_pace.h"
#include "x_errors.h"
#include "outputs/window_module.h"

namespace {

constexpr uint32_t FRAME_MS = static_cast<uint32_t>(PresentPace::FRAME_MS);

// Made at start-up, hidden; shown while a graphics mode is in force.
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
int texture_w = 0, texture_h = 0;
bool shown = false;
// The display went away: SDL's video is never touched again, not even to close the window.
bool lost = false;
int display_fd = -1;               // the X connection, watched by the waits
int wake_pipe[2] = {-1, -1};       // written by the signal handler, so a signal ends a wait
std::string title;
bool console = false;
PresentPace pace;
bool dirty = true;   // exposed or resized: present even without a change of the screen
std::vector<uint8_t> scaled;    // the screen's indexes at the window's size
std::vector<uint32_t> pixels;   // and their colours

uint32_t now_ms() { return machine_clock(); }

// True once the display is lost; the first time, drops the window without a call to SDL and
// cuts the run short: its outputs are abandoned, as for SIGTERM.
bool check_lost() {
    if (!lost && x_display_lost()) {
        lost = true;
        shown = false;
        window = nullptr;
        renderer = nullptr;
        texture = nullptr;
        display_fd = -1;
        dos_cut_short(DOS_DISPLAY_LOST);
    }
    return lost;
}

sigjmp_buf escape_point;

[[noreturn]] void escape() { siglongjmp(escape_point, 1); }

// Runs a call that waits inside Xlib for an event of its own; a connection that breaks in it
// jumps back here. Nothing in call may own anything that needs destroying.
template <class Call> void escapable(Call call) {
    if (check_lost()) return;
    if (sigsetjmp(escape_point, 0) == 0) {
        x_errors_escape_to(escape);
        call();
    }
    x_errors_escape_to(nullptr);
    check_lost();
}

// ---- the strip of the program's texts ----

// Without a terminal (a desktop launch) the program's texts and warnings show in a strip
// under the picture, in the PC's font: never part of the screen, the picture file or the video.
constexpr int STRIP_LINES = 3, STRIP_PAD = 4, STRIP_CELL_W = 8, STRIP_CELL_H = 16;
constexpr uint32_t STRIP_BACK = 0xFF202020u, STRIP_TEXT = 0xFFC0C0C0u, STRIP_WARNING = 0xFFFFFF55u;
bool strip = false;
struct StripLine {
    std::string text;   // code page 437
    bool warning = false;
};
StripLine strip_lines[STRIP_LINES];   // the newest last; the last may still be open
bool strip_open = false;              // the last line waits for the rest of its text
bool strip_changed = true;
SDL_Texture* strip_texture = nullptr;
int strip_texture_w = 0;
std::vector<uint32_t> strip_pixels;

int strip_height() { return strip ? STRIP_LINES * STRIP_CELL_H + 2 * STRIP_PAD : 0; }

void strip_new_line(bool warning) {
    for (int i = 0; i + 1 < STRIP_LINES; i++) strip_lines[i] = std::move(strip_lines[i + 1]);
    strip_lines[STRIP_LINES - 1] = StripLine{"", warning};
}

void on_message(const char* text, bool warning) {
    if (warning) {
        // UTF-8 to the font's code page, one line of its own.
        strip_new_line(true);
        const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
        const unsigned char* end = p + std::strlen(text);
        for (std::size_t n; p < end; p += n)
            strip_lines[STRIP_LINES - 1].text += static_cast<char>(cp437_from_utf8(p, end, &n));
        strip_open = false;
    } else {
        for (const char* p = text; *p; p++) {
            if (!strip_open || strip_lines[STRIP_LINES - 1].warning) strip_new_line(false), strip_open = true;
            if (*p == '\n')
                strip_open = false;
            else if (*p != '\r')
                strip_lines[STRIP_LINES - 1].text += *p;
        }
    }
    strip_changed = true;
}

// Draws the strip across the bottom of a window w pixels wide and h high.
void present_strip(int w, int h) {
    const int sh = strip_height();
    if (!sh || w <= 0) return;
    if (!strip_texture || strip_texture_w != w) {
        if (strip_texture) SDL_DestroyTexture(strip_texture);
        strip_texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, sh);
        strip_texture_w = w;
        strip_changed = true;
    }
    if (!strip_texture) return;
    if (strip_changed) {
        strip_pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(sh), STRIP_BACK);
        for (int i = 0; i < STRIP_LINES; i++) {
            const StripLine& line = strip_lines[i];
            const uint32_t colour = line.warning ? STRIP_WARNING : STRIP_TEXT;
            for (size_t c = 0; c < line.text.size() && STRIP_PAD + static_cast<int>(c + 1) * STRIP_CELL_W <= w; c++) {
                const uint8_t* glyph = glyphs_bitmap(STRIP_CELL_H, static_cast<uint8_t>(line.text[c]));
                for (int y = 0; y < STRIP_CELL_H; y++)
                    for (int x = 0; x < STRIP_CELL_W; x++)
                        if (glyph[y] >> (7 - x) & 1)
                            strip_pixels[static_cast<size_t>(STRIP_PAD + i * STRIP_CELL_H + y) * w + STRIP_PAD +
                                         c * STRIP_CELL_W + x] = colour;
            }
        }
        SDL_UpdateTexture(strip_texture, nullptr, strip_pixels.data(), w * 4);
        strip_changed = false;
    }
    const SDL_Rect at{0, h - sh, w, sh};
    SDL_RenderCopy(renderer, strip_texture, nullptr, &at);
}

// The largest 4:3 size, in steps of 320 x 240, that fits 90% of the desktop with the strip.
void initial_size(int* w, int* h) {
    SDL_DisplayMode mode;
    int k = 2;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
        for (k = 1; 320 * (k + 1) <= mode.w * 9 / 10 && 240 * (k + 1) + strip_height() <= mode.h * 9 / 10;) k++;
    *w = 320 * k;
    *h = 240 * k + strip_height();
}

// Where the picture goes in the window: the largest 4:3 rectangle, centred.
SDL_Rect picture_rect() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Rect r;
    monitor_fit(w, h - strip_height(), &r.x, &r.y, &r.w, &r.h);
    return r;
}

bool can_present() { return !lost && shown && machine_in_graphics(); }

// An exposure, a resize or a new text under the screen: drawn again as a change of the screen is.
bool window_changed() { return dirty || strip_changed; }

void present() {
    if (check_lost() || !can_present()) return;
    const int w = machine.info.width, h = machine.info.height;
    // The picture is scaled here, by the one 4:3 mapping the picture file and the video use,
    // and shown pixel for pixel: the renderer's own scaling rounds the edges its own way.
    const SDL_Rect dest = picture_rect();
    if (dest.w <= 0 || dest.h <= 0) return;
    if (!texture || dest.w != texture_w || dest.h != texture_h) {
        if (texture) SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, dest.w, dest.h);
        texture_w = dest.w;
        texture_h = dest.h;
        pace.presented_serial = ~0ull;
    }
    // A blink of the cursor or an exposure alone draws the picture already in the texture.
    if (pace.presented_serial != machine.screen_serial) {
        const Snapshot* screen = machine_capture();
        if (!screen) return;
        const size_t count = static_cast<size_t>(dest.w) * static_cast<size_t>(dest.h);
        scaled.resize(count);
        pixels.resize(count);
        monitor_scale(machine_snapshot_pixels(), screen->width, screen->height, scaled.data(), dest.w, dest.h);
        uint32_t lut[256];
        for (int i = 0; i < 256; i++) lut[i] = 0xFF000000u | screen->rgb_of[i];
        for (size_t i = 0; i < count; i++) pixels[i] = lut[scaled[i]];
        SDL_UpdateTexture(texture, nullptr, pixels.data(), dest.w * 4);
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &dest);
    const double now = now_ms();
    if (pace.cursor_visible(now)) {
        // An underline in the last two rows of the cursor's cell.
        const int cw = machine.info.cell_width, ch = machine.info.cell_height;
        const int x = (pace.cursor_col - 1) * cw, y = (pace.cursor_row - 1) * ch + ch - 2;
        SDL_Rect c{dest.x + x * dest.w / w, dest.y + y * dest.h / h, cw * dest.w / w, 2 * dest.h / h};
        if (c.h < 1) c.h = 1;
        uint32_t rgb = machine_index_rgb(static_cast<uint8_t>(machine.text_color));
        SDL_SetRenderDrawColor(renderer, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF, 255);
        SDL_RenderFillRect(renderer, &c);
    }
    if (strip) {
        int ww = 0, wh = 0;
        SDL_GetRendererOutputSize(renderer, &ww, &wh);
        present_strip(ww, wh);
    }
    SDL_RenderPresent(renderer);
    pace.drawn(now);
    dirty = false;
    check_lost();
}

void present_if_due(double frame_ms = PresentPace::FRAME_MS) {
    if (can_present() && pace.due(now_ms(), window_changed(), frame_ms)) present();
}

// Milliseconds until the window must be drawn again; -1 when nothing is due.
int ms_until_due() {
    return can_present() ? static_cast<int>(pace.ms_until_due(now_ms(), window_changed())) : -1;
}

// Sleeps until the display has something to say, a signal is recorded or timeout ms pass
// (-1: no limit). Every event already queued must have been taken: SDL reads the connection
// ahead, and a wait on it would then miss what it holds.
void wait_events(int timeout) {
    pollfd fds[3];
    nfds_t n = 0;
    if (wake_pipe[0] >= 0) fds[n++] = pollfd{wake_pipe[0], POLLIN, 0};
    if (display_fd >= 0) fds[n++] = pollfd{display_fd, POLLIN, 0};
    if (front_end.watch_fd >= 0) fds[n++] = pollfd{front_end.watch_fd, POLLIN, 0};
    // A display whose connection cannot be watched, or signals without the pipe: looked at
    // on the frame's pace.
    const bool blind = !lost && window && display_fd < 0;
    if ((blind || wake_pipe[0] < 0) && (timeout < 0 || timeout > static_cast<int>(FRAME_MS))) timeout = FRAME_MS;
    if (dos_signal_pending()) return;
    poll(fds, n, timeout);
    if (wake_pipe[0] >= 0 && (fds[0].revents & POLLIN)) {
        char drained[64];
        while (read(wake_pipe[0], drained, sizeof drained) > 0) {
        }
    }
}

void screenshot() {
    if (!machine_in_graphics()) return;
    char name[64];
    for (int n = 1; n < 100000; n++) {
        std::snprintf(name, sizeof name, "zyp-%d.png", n);
        if (access(name, F_OK) != 0) break;
    }
    std::string error;
    if (picture_file_write(name, *machine_capture(), &error))
        std::fprintf(stderr, "zyp: screenshot written to %s\n", name);
    else
        std::fprintf(stderr, "zyp: cannot write screenshot %s: %s\n", name, error.c_str());
}

// SDL's scancodes are the USB HID usages the key table (machine/keyboard.h) is written in.
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_Z == 29 && SDL_SCANCODE_1 == 30 && SDL_SCANCODE_0 == 39 &&
              SDL_SCANCODE_RETURN == 40 && SDL_SCANCODE_ESCAPE == 41 && SDL_SCANCODE_SPACE == 44 &&
              SDL_SCANCODE_SLASH == 56 && SDL_SCANCODE_F1 == 58 && SDL_SCANCODE_F10 == 67 &&
              SDL_SCANCODE_INSERT == 73 && SDL_SCANCODE_UP == 82 && SDL_SCANCODE_KP_ENTER == 88);

// The BIOS key code of a key press: scan code high, character low.
uint16_t bios_code(const SDL_Keysym& k) {
    return keyboard_bios_code(k.scancode, (k.mod & KMOD_SHIFT) != 0, (k.mod & KMOD_CTRL) != 0);
}

bool is_modifier(SDL_Scancode s) {
    return s == SDL_SCANCODE_LSHIFT || s == SDL_SCANCODE_RSHIFT || s == SDL_SCANCODE_LCTRL ||
           s == SDL_SCANCODE_RCTRL || s == SDL_SCANCODE_LALT || s == SDL_SCANCODE_RALT ||
           s == SDL_SCANCODE_LGUI || s == SDL_SCANCODE_RGUI || s == SDL_SCANCODE_CAPSLOCK ||
           s == SDL_SCANCODE_NUMLOCKCLEAR;
}

// What one event means to the program; false for what the window keeps to itself.
bool take(const SDL_Event& e, FrontEndEvent* got) {
    switch (e.type) {
    case SDL_QUIT:
        got->kind = FRONT_END_CLOSED;
        return true;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            got->kind = FRONT_END_CLOSED;
            return true;
        }
        dirty = true;
        return false;
    case SDL_TEXTINPUT:
        got->kind = FRONT_END_TEXT;
        std::snprintf(got->text, sizeof got->text, "%s", e.text.text);
        return true;
    case SDL_KEYDOWN: {
        const SDL_Keysym& k = e.key.keysym;
        if (k.scancode == SDL_SCANCODE_F11) {
            escapable([] {
                bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            });
            dirty = true;
            return false;
        }
        if (k.scancode == SDL_SCANCODE_F12) {
            screenshot();
            return false;
        }
        if (is_modifier(k.scancode)) return false;
        got->kind = FRONT_END_KEY;
        got->key = bios_code(k);
        got->shift = (k.mod & KMOD_SHIFT) != 0;
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_MIDDLE) return false;
        got->kind = FRONT_END_PASTE;
        return true;
    default: return false;
    }
}

// True once, when another program destroyed the window: that counts as closing it, and no
// key can be awaited in it any more.
bool window_destroyed(FrontEndEvent* got) {
    if (!shown || !x_window_destroyed()) return false;
    shown = false;
    got->kind = FRONT_END_CLOSED;
    return true;
}

// Takes every queued event, for the console to act on while no input is awaited.
void pump() {
    SDL_Event e;
    FrontEndEvent got;
    if (window_destroyed(&got)) console_unasked(got);
    while (!check_lost() && SDL_PollEvent(&e))
        if (take(e, &got)) console_unasked(got);
}

// ---- front-end hooks ----

// Made at start-up, so a display that takes no window is found before the run.
bool open_window(std::string* error) {
    int w, h;
    initial_size(&w, &h);
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window) {
        *error = std::string("cannot create the window: ") + SDL_GetError();
        return false;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        x_errors_watch(info.info.x11.display);
        x_errors_own_window(info.info.x11.display, info.info.x11.window);
        display_fd = ConnectionNumber(info.info.x11.display);
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");   // sharp pixels
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        *error = std::string("cannot draw in the window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    if (console) SDL_StartTextInput();
    dirty = true;
    return true;
}

void close_window() {
    if (strip_texture) SDL_DestroyTexture(strip_texture);
    strip_texture = nullptr;
    strip_texture_w = 0;
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    texture_w = texture_h = 0;
    shown = false;
    display_fd = -1;
}

void on_mode_changed() {
    if (check_lost()) return;
    if (machine_in_graphics()) {
        if (!shown) escapable([] { SDL_ShowWindow(window); });
        shown = !lost;
        dirty = true;
    } else if (shown) {
        shown = false;
        escapable([] { SDL_HideWindow(window); });
    }
}

void on_poll() {
    static uint32_t last_pump = 0;
    uint32_t t = now_ms();
    if (t - last_pump < FRAME_MS / 2) return;
    last_pump = t;
    pump();
    present_if_due(PresentPace::BUSY_FRAME_MS);
    if (front_end.watch) front_end.watch();
}

FrontEndEvent on_next_event(bool timed, uint32_t deadline) {
    FrontEndEvent got;
    for (;;) {
        if (dos_signal_pending()) break;
        if (front_end.watch) front_end.watch();
        present_if_due();
        if (window_destroyed(&got)) return got;
        SDL_Event e;
        while (!check_lost() && SDL_PollEvent(&e))
            if (take(e, &got)) return got;
        if (dos_signal_pending()) break;   // the display was just lost
        if (!timed && (lost || !shown)) {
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

// SDL asks the selection's owner and waits for its answer, so the connection may break in it.
char* on_clipboard(bool selection) {
    static char* text;
    text = nullptr;
    escapable([selection] {
        char* got = selection ? SDL_GetPrimarySelectionText() : SDL_GetClipboardText();
        if (got && *got) text = strdup(got);
        SDL_free(got);
    });
    return text;
}

void on_title_note(const char* note) {
    std::string shown_title = title;
    if (note && *note) shown_title = shown_title + " - " + note;
    if (window && !lost) SDL_SetWindowTitle(window, shown_title.c_str());
}

void on_input_cursor(int row, int col) {
    if (pace.move_cursor(row, col)) dirty = true;
}

// Only the display the environment names: SDL would otherwise fall back to a driver that
// shows nothing, and the run would wait for a key that no one can press.
std::string display_drivers() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string drivers;
    if (x && *x) drivers = "x11";
    if (wayland && *wayland) drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

std::string unreachable_display() {
    const char* x = std::getenv("DISPLAY");
    if (x && *x) return std::string("cannot open display '") + x + "'";
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland && *wayland) return std::string("cannot open Wayland display '") + wayland + "'";
    return SDL_GetError();
}

}  // namespace

extern "C" bool zyp_module_window_start(const char* adapter_name, bool as_console, std::string* error) {
    // The program's own signal handling stays in charge of Ctrl-C in the terminal.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const std::string drivers = display_drivers();
    if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    x_errors_survive();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        *error = unreachable_display();
        SDL_Quit();
        return false;
    }
    // SDL_VIDEODRIVER in the environment wins over the hint; a driver that draws nowhere
    // would leave the run waiting for a key no one can press.
    const char* driver = SDL_GetCurrentVideoDriver();
    for (const char* blind : {"dummy", "offscreen", "evdev"})
        if (driver && std::strcmp(driver, blind) == 0) {
            *error = std::string("SDL_VIDEODRIVER=") + driver + " shows nothing";
            SDL_Quit();
            return false;
        }
    title = "ZYP - ";
    for (const char* p = adapter_name; *p; p++) title += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    console = as_console;
    // No terminal: the strip shows what the program says.
    strip = !isatty(0) && !isatty(2);
    for (StripLine& line : strip_lines) line = StripLine{};
    strip_open = false;
    strip_changed = true;
    if (!open_window(error)) {
        SDL_Quit();
        return false;
    }
    // Kept open for the life of the process: a signal handler may be writing to it at any time.
    if (wake_pipe[0] < 0 && pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;
    front_end_wake_fd = wake_pipe[1];
    front_end.mode_changed = on_mode_changed;
    front_end.poll = on_poll;
    front_end.next_event = on_next_event;
    front_end.input_cursor = on_input_cursor;
    front_end.clipboard = on_clipboard;
    front_end.title_note = on_title_note;
    front_end.message = strip ? on_message : nullptr;
    front_end.console = console;
    pace = PresentPace{};
    return true;
}

extern "C" void zyp_module_window_stop() {
    front_end_wake_fd = -1;
    front_end = FrontEnd{};
    // A lost display is left alone: its connection is dead, and SDL would write to it.
    if (lost) return;
    escapable([] {
        close_window();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        SDL_Quit();
    });
}
