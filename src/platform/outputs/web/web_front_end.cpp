// web_front_end.cpp: the screen presented on a web page's canvas, with the page's keyboard as
// the PC's and its Web Audio as the speaker (the window module of the WebAssembly build). The
// program runs in the page's run worker (web/run.js) and yields to its event loop whenever it
// waits, and every BUSY_FRAME_MS while it runs flat out, so that the page's keys and Stop reach
// it; the worker hands the page what zyp_web_screen holds.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "machine/framebuffer.h"
#include "machine/cp437.h"
#include "machine/front_end.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/monitor_view.h"
#include "dos/console.h"
#include "dos/pc_input.h"
#include "dos/signals.h"
#include "outputs/picture_file.h"
#include "outputs/present_pace.h"
#include "outputs/speaker_wave.h"
#include "pc_services.h"
#include "outputs/window_module.h"

namespace {

constexpr double FRAME_MS = PresentPace::FRAME_MS, BUSY_FRAME_MS = PresentPace::BUSY_FRAME_MS;

// Presentation keeps the page's time: the machine's clock may be virtual.
double now_ms() { return emscripten_get_now(); }

// What the page draws: the screen as a 4:3 monitor shows it (monitor_scale), as indexes with
// the colour of each, and the input cursor. Laid out for the run worker's reads: keep in step
// with web/run.js.
struct WebScreen {
    const uint8_t* pixels;   // width * height indexes, as the picture file has them
    int32_t width, height;
    const uint8_t* scaled;   // shown_width * shown_height indexes
    int32_t shown_width, shown_height;
    uint32_t rgb_of[256];    // 0x00RRGGBB
    int32_t cursor_x, cursor_y, cursor_w, cursor_h;   // in scaled pixels; cursor_w 0: none
    uint32_t cursor_rgb;
    int32_t input_row;       // the cursor's text row while input or a key is awaited, else 0
    uint32_t serial;         // changes with every change of what is shown
    int32_t full_width, full_height;   // the 4:3 picture's own size (monitor_aspect_size)
};
static_assert(offsetof(WebScreen, rgb_of) == 6 * 4 && offsetof(WebScreen, cursor_x) == 262 * 4 &&
              offsetof(WebScreen, cursor_rgb) == 266 * 4 &&
                  offsetof(WebScreen, input_row) == 267 * 4 && offsetof(WebScreen, full_width) == 269 * 4,
              "app.js reads WebScreen by these words");
WebScreen screen;
// The largest 4:3 picture monitor_aspect_size makes of a screen: 960 x 720 for 720 x 348.
constexpr int SHOWN_MAX = 3 * 320 * 3 * 240;
uint8_t scaled[SHOWN_MAX];
// The size the page shows the screen at when the 4:3 picture does not fit its place (then each
// of the page's pixels shows one screen pixel, by monitor_source); 0: the 4:3 picture itself.
int view_width = 0, view_height = 0;

// Lines are typed in the page (a run with no script); set by the module's start.
bool console = false;
bool started = false;
PresentPace pace;
double last_yield = 0;

// Events from the page, oldest first; what does not fit is dropped, as a full BIOS buffer does.
constexpr int QUEUE = 1024;
FrontEndEvent queue[QUEUE];
int queue_head = 0, queue_count = 0;

void enqueue(const FrontEndEvent& e) {
    if (queue_count == QUEUE) return;
    queue[(queue_head + queue_count++) % QUEUE] = e;
}

bool dequeue(FrontEndEvent* e) {
    if (!queue_count) return false;
    *e = queue[queue_head];
    queue_head = (queue_head + 1) % QUEUE;
    queue_count--;
    return true;
}

// Fills screen from the picture (the framebuffer in a graphics mode, else the last picture).
bool fill_screen() {
    const Snapshot* shot = machine_capture();
    if (!shot) return false;
    const int w = shot->width, h = shot->height;
    screen.pixels = machine_snapshot_pixels();
    screen.width = w;
    screen.height = h;
    monitor_aspect_size(w, h, &screen.shown_width, &screen.shown_height);
    screen.full_width = screen.shown_width;
    screen.full_height = screen.shown_height;
    if (view_width > 0 && view_width < screen.shown_width) {
        screen.shown_width = view_width;
        screen.shown_height = view_height;
    }
    monitor_scale(screen.pixels, w, h, scaled, screen.shown_width, screen.shown_height);
    screen.scaled = scaled;
    std::memcpy(screen.rgb_of, shot->rgb_of, sizeof screen.rgb_of);
    screen.cursor_w = 0;
    screen.input_row = started ? pace.cursor_row : 0;
    if (machine_in_graphics() && pace.cursor_visible(now_ms())) {
        // An underline in the last two rows of the cursor's cell, as in the window.
        const int cw = machine.info.cell_width, ch = machine.info.cell_height;
        const int x = (pace.cursor_col - 1) * cw, y = (pace.cursor_row - 1) * ch + ch - 2;
        screen.cursor_x = x * screen.shown_width / w;
        screen.cursor_y = y * screen.shown_height / h;
        screen.cursor_w = cw * screen.shown_width / w;
        screen.cursor_h = std::max(1, 2 * screen.shown_height / h);
        screen.cursor_rgb = machine_index_rgb(static_cast<uint8_t>(machine.text_color));
    }
    screen.serial++;
    return true;
}

void present() {
    pace.drawn(now_ms());
    if (!machine_in_graphics()) return;   // the page keeps the last picture
    EM_ASM({ if (Module.zypPresent) Module.zypPresent(); });
}

void present_if_due(double frame_ms = FRAME_MS) {
    if (pace.due(now_ms(), false, frame_ms)) present();
}

// Milliseconds until the page must be drawn again; FRAME_MS at most, so the page's events are
// taken on its pace.
double ms_until_due() {
    const double due = pace.ms_until_due(now_ms(), false);
    return due < 0 ? FRAME_MS : std::min(due, FRAME_MS);
}

// Hands the thread to its event loop for ms, which delivers the page's messages meanwhile.
// For 0, one turn of the loop (Module.zypTurn), not a timer: a timer set from a timer's
// callback waits 4 ms at least.
EM_ASYNC_JS(void, web_sleep, (double ms), {
    await new Promise((wake) => {
        if (ms > 0 || !Module.zypTurn) setTimeout(wake, ms);
        else Module.zypTurn(wake);
    });
});

void yield(double ms) {
    web_sleep(ms < 0 ? 0 : ms);
    last_yield = now_ms();
}

// ---- front-end hooks ----

void on_mode_changed() { pace.presented_serial = ~0ull; }

void on_poll() {
    if (now_ms() - last_yield < BUSY_FRAME_MS) return;
    FrontEndEvent e;
    while (dequeue(&e)) console_unasked(e);
    present_if_due(BUSY_FRAME_MS);
    yield(0);
}

FrontEndEvent on_next_event(bool timed, uint32_t deadline) {
    FrontEndEvent got;
    for (;;) {
        if (dos_signal_pending()) break;
        present_if_due();
        if (dequeue(&got)) return got;
        double wait = ms_until_due();
        if (timed) {
            const int32_t left = static_cast<int32_t>(deadline - machine_clock());
            if (left <= 0) return got;   // FRONT_END_TIMEOUT
            if (left < wait) wait = left;
        }
        yield(wait);
    }
    got.kind = FRONT_END_INTERRUPTED;
    return got;
}

// Headless (the virtual clock) the run yields as often, so that the page's Stop acts: served
// as the script's input is read, a block at a time, so that a line costs nothing more.
void on_headless_poll() {
    if (now_ms() - last_yield >= BUSY_FRAME_MS) yield(0);
}

void on_key_wait(bool waiting) {
    pace.presented_serial = ~0ull;
    EM_ASM({ if (Module.zypKeyWait) Module.zypKeyWait($0); }, waiting);
}

void on_input_cursor(int row, int col) {
    if (pace.move_cursor(row, col)) pace.presented_serial = ~0ull;
}

// The page's clipboard cannot be read without the user's leave: the page pastes as text.
char* on_clipboard(bool) { return nullptr; }

}  // namespace

// The window module's entry points, linked in (outputs/web/web_modules.cpp names them).
extern "C" bool zyp_module_window_start(const char*, bool as_console, std::string*) {
    console = as_console;
    started = true;
    queue_count = 0;
    pace = PresentPace{};
    last_yield = 0;
    front_end.mode_changed = on_mode_changed;
    front_end.poll = on_poll;
    front_end.next_event = on_next_event;
    front_end.input_cursor = on_input_cursor;
    front_end.key_wait = on_key_wait;
    front_end.clipboard = on_clipboard;
    front_end.console = console;
    EM_ASM({ if (Module.zypStarted) Module.zypStarted($0); }, console);
    return true;
}

extern "C" void zyp_module_window_stop() {
    started = false;
    front_end = FrontEnd{};
    // The last picture stays on the page.
    EM_ASM({ if (Module.zypPresent) Module.zypPresent(); });
}

// The speaker through Web Audio: the page plays a square wave at the frequency. A virtual
// clock's tones take no time, so they are not played.
extern "C" bool zyp_module_sound_open(bool) { return true; }
extern "C" void zyp_module_sound_speaker(uint32_t, double hz) {
    if (machine.headless) return;
    EM_ASM({ if (Module.zypSpeaker) Module.zypSpeaker($0); }, hz);
}
extern "C" void zyp_module_sound_close() {
    EM_ASM({ if (Module.zypSpeaker) Module.zypSpeaker(0); });
}

// ---- the page's calls ----

// Before each run: headless, the run yields to the worker's loop every BUSY_FRAME_MS of its time
// (a windowed run's runner sets the input's idle hook itself).
extern "C" EMSCRIPTEN_KEEPALIVE void zyp_web_run_start(int headless) {
    front_end = FrontEnd{};
    last_yield = now_ms();
    pc_input_set_idle(headless ? on_headless_poll : nullptr);
}

// The page's place for the screen, in device pixels, 4:3: smaller than the 4:3 picture, the
// screen is mapped to it pixel by pixel; 0 x 0: the picture's own size.
extern "C" EMSCRIPTEN_KEEPALIVE void zyp_web_view(int width, int height) {
    view_width = width > 0 && height > 0 ? width : 0;
    view_height = view_width ? height : 0;
    pace.presented_serial = ~0ull;
}

// The Unicode code point of a code page 437 byte, for showing such a script.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t zyp_web_cp437(int byte) { return CP437[static_cast<uint8_t>(byte)]; }

// The BIOS code of the key a browser names code (KeyboardEvent.code), from the one key table.
extern "C" EMSCRIPTEN_KEEPALIVE int zyp_web_bios_code(const char* code, int shift, int ctrl) {
    return keyboard_bios_code_named(code, shift != 0, ctrl != 0);
}

// The browser's name (KeyboardEvent.code) of the i-th key of the key table; null past its end.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zyp_web_key_name(int i) { return keyboard_key_name(i); }

// The cone's two filters for the page's Web Audio: 0 the high-pass's corner (Hz), 1 its Q, 2
// the low-pass's corner, 3 its Q.
extern "C" EMSCRIPTEN_KEEPALIVE double zyp_web_cone(int i) {
    const double figures[] = {SpeakerCone::LOW_HZ, SpeakerCone::LOW_Q, SpeakerCone::HIGH_HZ, SpeakerCone::HIGH_Q};
    return i >= 0 && i < 4 ? figures[i] : 0;
}

// The screen as the page shows it; null before any graphics mode was set.
extern "C" EMSCRIPTEN_KEEPALIVE const WebScreen* zyp_web_screen() { return fill_screen() ? &screen : nullptr; }

// A key pressed on the page: its BIOS code (scan code high, character low).
extern "C" EMSCRIPTEN_KEEPALIVE void zyp_web_key(int key, int shift) {
    if (!started) return;
    FrontEndEvent e;
    e.kind = FRONT_END_KEY;
    e.key = static_cast<uint16_t>(key);
    e.shift = shift != 0;
    enqueue(e);
}

// Text typed or pasted on the page, UTF-8; a line break in it ends the line being typed.
extern "C" EMSCRIPTEN_KEEPALIVE void zyp_web_text(const char* text) {
    if (!started) return;
    while (*text) {
        const char* end = std::strchr(text, '\n');
        const std::size_t n = end ? static_cast<std::size_t>(end - text) : std::strlen(text);
        // In pieces that end on a character's first byte.
        for (std::size_t at = 0; at < n;) {
            std::size_t k = std::min<std::size_t>(n - at, sizeof(FrontEndEvent::text) - 1);
            while (k > 0 && at + k < n && (static_cast<unsigned char>(text[at + k]) & 0xC0) == 0x80) k--;
            FrontEndEvent e;
            e.kind = FRONT_END_TEXT;
            std::memcpy(e.text, text + at, k);
            e.text[k] = '\0';
            enqueue(e);
            at += k;
        }
        if (!end) break;
        FrontEndEvent enter;
        enter.kind = FRONT_END_KEY;
        enter.key = 0x1C0D;
        enqueue(enter);
        text = end + 1;
    }
}

// The page's Stop: the interrupt, as Ctrl-C in the window.
extern "C" EMSCRIPTEN_KEEPALIVE void zyp_web_interrupt() { dos_raise(DOS_SIGINT); }

// The screen now (the last picture once a run is over) as a PNG at path, as the window's
// screenshot writes it; false with the message on standard error.
extern "C" EMSCRIPTEN_KEEPALIVE bool zyp_web_screenshot(const char* path) {
    const Snapshot* shot = machine_capture();
    std::string error = "no picture: no graphics mode was set";
    if (shot && picture_file_write(path, *shot, &error)) return true;
    std::fprintf(stderr, "zyp: cannot write screenshot %s: %s\n", path, error.c_str());
    return false;
}
