// window.cpp: the screen presented in an SDL window at 4:3, with the keyboard as the PC's
// (part of the window module, loaded only when a window is shown).
#include <SDL.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "font.h"
#include "front_end.h"
#include "machine.h"
#include "pc_input.h"
#include "pc_services.h"
#include "picture_file.h"
#include "x_errors.h"

namespace {

constexpr uint32_t FRAME_MS = 16;        // the pace of presentation while the program waits
constexpr uint32_t BUSY_FRAME_MS = 40;   // and while it runs flat out, so drawing keeps the time
constexpr uint32_t BLINK_MS = 266;       // cursor half period, as on the PC
constexpr int CTRL_C = 3, CTRL_D = 4, CTRL_Z = 0x1A;

// Null whenever the screen is in a text mode or the window could not be opened. The hooks test
// this before they draw or wait for events.
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
int texture_w = 0, texture_h = 0;
std::string title;
bool console = false;
bool awaiting_input = false;
// The screen_serial last drawn. The starting value stands for no picture yet, so the first
// comparison with the machine's serial finds a difference.
uint64_t presented_serial = ~0ull;
uint32_t last_present = 0;
bool last_cursor_visible = false;
bool dirty = true;   // exposed or resized: present even without a change of the screen
uint32_t pixels[MAX_SCREEN_WIDTH * MAX_SCREEN_HEIGHT];

uint32_t now_ms() { return machine_clock(); }

// The largest 4:3 size, in steps of 320 x 240, that fits 90% of the desktop.
void initial_size(int* w, int* h) {
    SDL_DisplayMode mode;
    // Kept when the desktop's size cannot be read: 640 x 480. Otherwise k grows from 1 while the
    // next step fits. On 1920 x 1080 the limits are 1728 and 972, so k stops at 4 (1280 x 960),
    // since 5 would need a height of 1200.
    int k = 2;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
        for (k = 1; 320 * (k + 1) <= mode.w * 9 / 10 && 240 * (k + 1) <= mode.h * 9 / 10;) k++;
    *w = 320 * k;
    *h = 240 * k;
}

// Where the picture goes in the window: the largest 4:3 rectangle, centred.
SDL_Rect picture_rect() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Rect r;
    // True when the window is wider than 4:3, so the height sets the size. At 1920 x 1080, 5760 >
    // 4320 gives a picture of 1440 x 1080 with bars of 240 on the left and right.
    if (w * 3 > h * 4) {
        r.h = h;
        r.w = h * 4 / 3;
    } else {
        r.w = w;
        r.h = w * 3 / 4;
    }
    r.x = (w - r.w) / 2;
    r.y = (h - r.h) / 2;
    return r;
}

// The blink phase comes straight from the clock, without a timer: shown for the first 266 ms,
// hidden for the next 266. The cursor shows only while the program waits for input.
bool cursor_visible() {
    return awaiting_input && machine.cursor_on && (now_ms() / BLINK_MS) % 2 == 0;
}

void present() {
    if (!window || !machine_in_graphics()) return;
    const int w = machine.info.width, h = machine.info.height;
    // The texture has the size of the emulated screen, not of the window, so it is remade when a
    // mode changes that size. Resizing the window only changes the scaling in SDL_RenderCopy.
    if (!texture || w != texture_w || h != texture_h) {
        if (texture) SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        texture_w = w;
        texture_h = h;
    }
    font_flush();
    uint32_t lut[256];
    // Colours are looked up once per frame for the 256 indexes instead of once per pixel, and a
    // changed palette shows at the next present. The top byte makes each pixel opaque.
    for (int i = 0; i < 256; i++) lut[i] = 0xFF000000u | machine_index_rgb(static_cast<uint8_t>(i));
    for (int i = 0; i < w * h; i++) pixels[i] = lut[machine.framebuffer[i]];
    SDL_UpdateTexture(texture, nullptr, pixels, w * 4);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Rect dest = picture_rect();
    SDL_RenderCopy(renderer, texture, nullptr, &dest);
    last_cursor_visible = cursor_visible();
    if (last_cursor_visible) {
        // An underline in the last two rows of the cell at the text position.
        const int cw = machine.info.cell_width, ch = machine.info.cell_height;
        // Text positions count from 1. With 8 x 8 cells, column 5 and row 3 give x = 32 and y =
        // 22. On a 320 x 200 screen shown at 1280 x 960 the bar then starts 128 right and 105 down
        // in the picture, 32 wide and 9 high.
        const int x = (machine.text_col - 1) * cw, y = (machine.text_row - 1) * ch + ch - 2;
        SDL_Rect c{dest.x + x * dest.w / w, dest.y + y * dest.h / h, cw * dest.w / w, 2 * dest.h / h};
        // In a very small window the integer division can give 0, and the cursor would vanish.
        if (c.h < 1) c.h = 1;
        uint32_t rgb = machine_index_rgb(static_cast<uint8_t>(machine.text_color));
        SDL_SetRenderDrawColor(renderer, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF, 255);
        SDL_RenderFillRect(renderer, &c);
    }
    SDL_RenderPresent(renderer);
    // What was just shown is noted here, for present_if_due to tell whether another frame is
    // needed.
    presented_serial = machine.screen_serial;
    last_present = now_ms();
    dirty = false;
}

// Draws at most once per frame_ms, and then only if the window needs repainting, the screen has
// changed or the cursor has blinked. The unsigned difference stays right when the clock wraps past
// zero.
void present_if_due(uint32_t frame_ms = FRAME_MS) {
    if (!window) return;
    const uint32_t t = now_ms();
    if (t - last_present < frame_ms) return;
    if (dirty || presented_serial != machine.screen_serial || cursor_visible() != last_cursor_visible) present();
}

void screenshot() {
    if (!machine_in_graphics()) return;
    char name[64];
    // Takes the lowest free number: with zyp-1.png and zyp-2.png in the current folder, the next
    // is zyp-3.png.
    for (int n = 1; n < 100000; n++) {
        std::snprintf(name, sizeof name, "zyp-%d.png", n);
        if (access(name, F_OK) != 0) break;
    }
    // Static keeps the pixel array off the stack. The picture is copied from the framebuffer, so
    // it has the emulated screen's own size, without the window's scaling or the cursor.
    static Snapshot shot;
    font_flush();
    shot.width = machine.info.width;
    shot.height = machine.info.height;
    for (int i = 0; i < 256; i++) shot.rgb_of[i] = machine_index_rgb(static_cast<uint8_t>(i));
    std::memcpy(shot.pixels, machine.framebuffer, static_cast<size_t>(shot.width) * shot.height);
    std::FILE* f = std::fopen(name, "wb");
    std::string error = f ? "" : std::strerror(errno);
    bool ok = f && picture_write_png_indexed(f, shot.width, shot.height, shot.pixels, shot.rgb_of, &error);
    // Buffered data may reach the disk only at the close, so a full disk can show up here. An
    // earlier error keeps its own message, because this one is taken only while ok still holds.
    if (f && std::fclose(f) != 0 && ok) ok = false, error = std::strerror(errno);
    if (ok)
        std::fprintf(stderr, "zyp: screenshot written to %s\n", name);
    else
        std::fprintf(stderr, "zyp: cannot write screenshot %s: %s\n", name, error.c_str());
}

// The BIOS key code of a key press: scan code high, character low.
uint16_t bios_code(const SDL_Keysym& k) {
    // One key by its position on the keyboard. A character of 0 marks a key known by its scan code
    // alone, such as F1 or an arrow.
    struct Key {
        SDL_Scancode sdl;
        uint8_t scan, plain, shifted;
    };
    static const Key KEYS[] = {
        {SDL_SCANCODE_ESCAPE, 0x01, 0x1B, 0x1B}, {SDL_SCANCODE_1, 0x02, '1', '!'}, {SDL_SCANCODE_2, 0x03, '2', '@'},
        {SDL_SCANCODE_3, 0x04, '3', '#'}, {SDL_SCANCODE_4, 0x05, '4', '$'}, {SDL_SCANCODE_5, 0x06, '5', '%'},
        {SDL_SCANCODE_6, 0x07, '6', '^'}, {SDL_SCANCODE_7, 0x08, '7', '&'}, {SDL_SCANCODE_8, 0x09, '8', '*'},
        {SDL_SCANCODE_9, 0x0A, '9', '('}, {SDL_SCANCODE_0, 0x0B, '0', ')'}, {SDL_SCANCODE_MINUS, 0x0C, '-', '_'},
        {SDL_SCANCODE_EQUALS, 0x0D, '=', '+'}, {SDL_SCANCODE_BACKSPACE, 0x0E, 0x08, 0x08},
        {SDL_SCANCODE_TAB, 0x0F, 0x09, 0x00}, {SDL_SCANCODE_Q, 0x10, 'q', 'Q'}, {SDL_SCANCODE_W, 0x11, 'w', 'W'},
        {SDL_SCANCODE_E, 0x12, 'e', 'E'}, {SDL_SCANCODE_R, 0x13, 'r', 'R'}, {SDL_SCANCODE_T, 0x14, 't', 'T'},
        {SDL_SCANCODE_Y, 0x15, 'y', 'Y'}, {SDL_SCANCODE_U, 0x16, 'u', 'U'}, {SDL_SCANCODE_I, 0x17, 'i', 'I'},
        {SDL_SCANCODE_O, 0x18, 'o', 'O'}, {SDL_SCANCODE_P, 0x19, 'p', 'P'}, {SDL_SCANCODE_LEFTBRACKET, 0x1A, '[', '{'},
        {SDL_SCANCODE_RIGHTBRACKET, 0x1B, ']', '}'}, {SDL_SCANCODE_RETURN, 0x1C, 0x0D, 0x0D},
        {SDL_SCANCODE_KP_ENTER, 0x1C, 0x0D, 0x0D}, {SDL_SCANCODE_A, 0x1E, 'a', 'A'}, {SDL_SCANCODE_S, 0x1F, 's', 'S'},
        {SDL_SCANCODE_D, 0x20, 'd', 'D'}, {SDL_SCANCODE_F, 0x21, 'f', 'F'}, {SDL_SCANCODE_G, 0x22, 'g', 'G'},
        {SDL_SCANCODE_H, 0x23, 'h', 'H'}, {SDL_SCANCODE_J, 0x24, 'j', 'J'}, {SDL_SCANCODE_K, 0x25, 'k', 'K'},
        {SDL_SCANCODE_L, 0x26, 'l', 'L'}, {SDL_SCANCODE_SEMICOLON, 0x27, ';', ':'},
        {SDL_SCANCODE_APOSTROPHE, 0x28, '\'', '"'}, {SDL_SCANCODE_GRAVE, 0x29, '`', '~'},
        {SDL_SCANCODE_BACKSLASH, 0x2B, '\\', '|'}, {SDL_SCANCODE_Z, 0x2C, 'z', 'Z'}, {SDL_SCANCODE_X, 0x2D, 'x', 'X'},
        {SDL_SCANCODE_C, 0x2E, 'c', 'C'}, {SDL_SCANCODE_V, 0x2F, 'v', 'V'}, {SDL_SCANCODE_B, 0x30, 'b', 'B'},
        {SDL_SCANCODE_N, 0x31, 'n', 'N'}, {SDL_SCANCODE_M, 0x32, 'm', 'M'}, {SDL_SCANCODE_COMMA, 0x33, ',', '<'},
        {SDL_SCANCODE_PERIOD, 0x34, '.', '>'}, {SDL_SCANCODE_SLASH, 0x35, '/', '?'},
        {SDL_SCANCODE_SPACE, 0x39, ' ', ' '}, {SDL_SCANCODE_F1, 0x3B, 0, 0}, {SDL_SCANCODE_F2, 0x3C, 0, 0},
        {SDL_SCANCODE_F3, 0x3D, 0, 0}, {SDL_SCANCODE_F4, 0x3E, 0, 0}, {SDL_SCANCODE_F5, 0x3F, 0, 0},
        {SDL_SCANCODE_F6, 0x40, 0, 0}, {SDL_SCANCODE_F7, 0x41, 0, 0}, {SDL_SCANCODE_F8, 0x42, 0, 0},
        {SDL_SCANCODE_F9, 0x43, 0, 0}, {SDL_SCANCODE_F10, 0x44, 0, 0}, {SDL_SCANCODE_HOME, 0x47, 0, 0},
        {SDL_SCANCODE_UP, 0x48, 0, 0}, {SDL_SCANCODE_PAGEUP, 0x49, 0, 0}, {SDL_SCANCODE_LEFT, 0x4B, 0, 0},
        {SDL_SCANCODE_RIGHT, 0x4D, 0, 0}, {SDL_SCANCODE_END, 0x4F, 0, 0}, {SDL_SCANCODE_DOWN, 0x50, 0, 0},
        {SDL_SCANCODE_PAGEDOWN, 0x51, 0, 0}, {SDL_SCANCODE_INSERT, 0x52, 0, 0}, {SDL_SCANCODE_DELETE, 0x53, 0, 0},
    };
    const bool shift = (k.mod & KMOD_SHIFT) != 0, ctrl = (k.mod & KMOD_CTRL) != 0;
    for (const Key& key : KEYS)
        if (key.sdl == k.scancode) {
            uint8_t c = shift ? key.shifted : key.plain;
            // Ctrl with a letter gives control codes 1 to 26, whether or not Shift is held: 'd'
            // (0x64) becomes 0x04, so Ctrl-D returns 0x2004. Other keys keep their character.
            if (ctrl && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) c = static_cast<uint8_t>(c & 0x1F);
            return static_cast<uint16_t>(key.scan << 8 | c);
        }
    // A key missing from the table has neither scan code nor character.
    return 0;
}

// These keys change others and are not key presses to the program. Without this test, pressing
// Shift for a capital would already end on_wait_key.
bool is_modifier(SDL_Scancode s) {
    return s == SDL_SCANCODE_LSHIFT || s == SDL_SCANCODE_RSHIFT || s == SDL_SCANCODE_LCTRL ||
           s == SDL_SCANCODE_RCTRL || s == SDL_SCANCODE_LALT || s == SDL_SCANCODE_RALT ||
           s == SDL_SCANCODE_LGUI || s == SDL_SCANCODE_RGUI || s == SDL_SCANCODE_CAPSLOCK ||
           s == SDL_SCANCODE_NUMLOCKCLEAR;
}

// What one event means to the program.
enum class Got { nothing, key, closed, interrupt, text };

// Filled by handle(): key for a key press, Ctrl-C included, and text for typed characters in
// UTF-8. The other field keeps its earlier value.
struct Input {
    uint16_t key = 0;
    char text[32] = {};
};

// Sorts an event for the callers and carries out what concerns the window alone: F11 for full
// screen, F12 for a screenshot, and repainting after window events. Those come back as nothing, so
// the program does not see them.
Got handle(const SDL_Event& e, Input* in) {
    switch (e.type) {
    case SDL_QUIT: return Got::closed;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) return Got::closed;
        dirty = true;
        return Got::nothing;
    case SDL_TEXTINPUT:
        std::snprintf(in->text, sizeof in->text, "%s", e.text.text);
        return Got::text;
    case SDL_KEYDOWN: {
        const SDL_Keysym& k = e.key.keysym;
        if (k.scancode == SDL_SCANCODE_F11) {
            bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            dirty = true;
            return Got::nothing;
        }
        if (k.scancode == SDL_SCANCODE_F12) {
            screenshot();
            return Got::nothing;
        }
        if (is_modifier(k.scancode)) return Got::nothing;
        // Set before the test for Ctrl-C, so that on_wait_key has 0x2E03 to return if the
        // interrupt's handler comes back.
        in->key = bios_code(k);
        if ((k.mod & KMOD_CTRL) && k.scancode == SDL_SCANCODE_C) return Got::interrupt;
        return Got::key;
    }
    default: return Got::nothing;
    }
}

// Ends the program as ".bye" does: through the interrupt's handler, in ordinary code.
void interrupt() { dos_raise(DOS_SIGINT); }

// Empties the event queue without waiting. F11, F12 and repainting are dealt with inside handle(),
// so they work while the program runs. Only closing and Ctrl-C need action here.
void pump() {
    SDL_Event e;
    Input in;
    while (SDL_PollEvent(&e)) {
        Got g = handle(e, &in);
        if (g == Got::closed || g == Got::interrupt) interrupt();
    }
}

// ---- front-end hooks ----

void open_window() {
    int w, h;
    initial_size(&w, &h);
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE);
    if (!window) {
        // The failure is reported but not fatal: window stays null, drawing is skipped and
        // on_wait_key returns 0.
        std::fprintf(stderr, "zyp: cannot open the window: %s\n", SDL_GetError());
        return;
    }
    // SDL reads this hint when a texture is created, so it must be set before present() makes the
    // first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");   // sharp pixels
    renderer = SDL_CreateRenderer(window, -1, 0);
    // Falls back to drawing in software when SDL finds no other renderer that works.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    // on_read_line takes its characters from text events, so a console asks SDL for them.
    if (console) SDL_StartTextInput();
    dirty = true;
}

void close_window() {
    // The texture belongs to the renderer and the renderer to the window, so they go in that
    // order. Clearing the pointers lets a later graphics mode open a new window and makes a second
    // call harmless.
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    texture_w = texture_h = 0;
}

// The window lives as long as the machine is in graphics. A change from one graphics mode to
// another keeps it, and present() adapts the texture to the new size.
void on_mode_changed() {
    if (machine_in_graphics()) {
        if (!window) open_window();
        dirty = true;
    } else if (window) {
        close_window();
    }
}

void on_poll() {
    static uint32_t last_pump = 0;
    uint32_t t = now_ms();
    // The program may poll very often, so events are looked at no more than once in 8 ms and the
    // other calls cost one reading of the clock.
    if (t - last_pump < FRAME_MS / 2) return;
    last_pump = t;
    pump();
    present_if_due(BUSY_FRAME_MS);
}

void on_sleep_until(uint32_t target) {
    pump();
    present_if_due();
    uint32_t t = now_ms();
    // The signed difference works across a wrap of the clock: target 5 at time 0xFFFFFFFB is 10 ms
    // ahead, while a target already passed comes out negative.
    if (static_cast<int32_t>(target - t) <= 0) return;
    uint32_t wait = target - t;
    // With a window open this returns after at most one frame, or sooner on an event, so it may
    // come back before target. A caller that needs the whole time has to call again.
    if (window && wait > FRAME_MS) wait = FRAME_MS;
    SDL_Event e;
    Input in;
    if (window && SDL_WaitEventTimeout(&e, static_cast<int>(wait))) {
        Got g = handle(e, &in);
        if (g == Got::closed || g == Got::interrupt) interrupt();
    } else if (!window) {
        SDL_Delay(wait);
    }
}

// Waits for a key press and returns its BIOS code. It returns 0 when there is no window or the
// window is closed.
uint16_t on_wait_key() {
    if (!window) return 0;
    awaiting_input = true;
    dirty = true;
    for (;;) {
        // The wait below ends every 16 ms even without an event, so this is reached often enough
        // for the cursor to blink.
        present_if_due();
        SDL_Event e;
        Input in;
        if (!SDL_WaitEventTimeout(&e, static_cast<int>(FRAME_MS))) continue;
        Got g = handle(e, &in);
        if (g == Got::key || g == Got::closed || g == Got::interrupt) {
            awaiting_input = false;
            if (g == Got::interrupt) interrupt();
            return g == Got::closed ? 0 : in.key;
        }
    }
}

void echo(uint8_t ch) {
    // Past the right edge of the text window nothing is drawn and the position stays, though put()
    // has already stored the character in the line.
    if (machine.text_col > machine.win_col2) return;
    if (machine_in_graphics())
        font_draw_cell(machine.text_col - 1, machine.text_row - 1, ch, static_cast<uint8_t>(machine.text_color));
    machine.text_col++;
}

// A line typed in the window, echoed at the text position as DOS echoed it on the screen.
long on_read_line(char** line, std::size_t* capacity) {
    // The buffer works as with getline: it belongs to the caller, is enlarged with realloc, and
    // line and capacity are updated to match. The result is the length without a line end, -1 at
    // the end of input, or PC_INPUT_INTERRUPTED.
    std::size_t length = 0;
    const int start_col = machine.text_col;
    awaiting_input = true;
    dirty = true;
    auto finish = [&](long result) {
        awaiting_input = false;
        dirty = true;
        return result;
    };
    auto put = [&](char c) {
        // Leaves room for the character and the closing zero. A buffer of 512 holds 511
        // characters, and the next one doubles it to 1024. If memory runs out, the character is
        // dropped and the old buffer remains valid.
        if (length + 2 > *capacity) {
            std::size_t size = *capacity ? *capacity * 2 : 512;
            char* p = static_cast<char*>(std::realloc(*line, size));
            if (!p) return;
            *line = p;
            *capacity = size;
        }
        (*line)[length++] = c;
        (*line)[length] = '\0';
    };
    // Makes sure a buffer exists before the loop, since Enter on an empty line already searches
    // it. The zero stored here does not count towards the length.
    if (!*line || !*capacity) put('\0'), length = 0;
    for (;;) {
        // Checked on each pass, so a signal from outside the window ends the wait within about a
        // frame.
        if (dos_signal_pending()) return finish(PC_INPUT_INTERRUPTED);
        present_if_due();
        SDL_Event e;
        Input in;
        if (!SDL_WaitEventTimeout(&e, static_cast<int>(FRAME_MS))) continue;
        Got g = handle(e, &in);
        if (g == Got::closed || g == Got::interrupt) {
            interrupt();
            return finish(PC_INPUT_INTERRUPTED);
        }
        if (g == Got::text) {
            // UTF-8 to code page 437, one character at a time.
            for (const unsigned char* p = reinterpret_cast<const unsigned char*>(in.text); *p;) {
                uint32_t cp = *p++;
                // The lead byte tells how many bytes follow, and the mask removes its marker bits.
                // For C3 A9, extra is 1, C3 leaves 3, and 3 << 6 | 0x29 gives U+00E9. A sequence
                // cut short stops at the first byte that does not continue it, the closing zero
                // included.
                int extra = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : 0;
                if (extra) cp &= 0x3F >> extra;
                for (; extra && (*p & 0xC0) == 0x80; extra--) cp = cp << 6 | (*p++ & 0x3F);
                int c = font_cp437_of(cp);
                // A character that code page 437 lacks is left out of both the line and the
                // screen.
                if (c < 0) continue;
                put(static_cast<char>(c));
                echo(static_cast<uint8_t>(c));
            }
            continue;
        }
        // Printable characters were entered by their text event above. Their key event matches
        // none of the cases below, so they are not entered twice.
        if (g != Got::key) continue;
        const uint8_t c = in.key & 0xFF;
        if (c == 0x0D) {
            // Ctrl-Z then Enter ends the input, as DOS reads it.
            const char* z = static_cast<const char*>(std::memchr(*line, CTRL_Z, length));
            if (z) {
                length = static_cast<std::size_t>(z - *line);
                (*line)[length] = '\0';
                // What follows the Ctrl-Z is discarded: "ab", Ctrl-Z, "cd" returns 2 with "ab" in
                // the buffer. With nothing before it, the result is -1, the end of input.
                return finish(length ? static_cast<long>(length) : -1);
            }
            // An empty line returns 0, which keeps it apart from the end of input.
            return finish(static_cast<long>(length));
        }
        if (c == 0x08) {
            // Backspace stops at the column where the input began, so a prompt before it is not
            // erased.
            if (length && machine.text_col > start_col) {
                length--;
                (*line)[length] = '\0';
                machine.text_col--;
                if (machine_in_graphics())
                    font_draw_cell(machine.text_col - 1, machine.text_row - 1, ' ',
                                   static_cast<uint8_t>(machine.text_color));
            }
            continue;
        }
        // As on a Unix terminal: on an empty line Ctrl-D is the end of input, otherwise it hands
        // over what has been typed so far.
        if (c == CTRL_D) return finish(length ? static_cast<long>(length) : -1);
        if (c == CTRL_Z) {
            // One byte in the line but two characters on the screen. It takes effect only when
            // Enter is pressed.
            put(static_cast<char>(CTRL_Z));
            echo('^');
            echo('Z');
            continue;
        }
        if (c == CTRL_C) continue;
    }
}

// Turns the blinking cursor on or off for a wait that happens outside this module. Marking the
// picture dirty makes the change show at the next present.
void on_waiting(bool waiting) {
    awaiting_input = waiting;
    dirty = true;
}

}  // namespace

// Starts SDL and installs the hooks, but opens no window: on_mode_changed does that when a
// graphics mode is set. If SDL cannot start, it returns false before any hook is changed.
extern "C" bool zyp_module_window_start(const char* adapter_name, bool as_console, std::string* error) {
    // The program's own signal handling stays in charge of Ctrl-C in the terminal.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    x_errors_survive();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        *error = SDL_GetError();
        return false;
    }
    title = "ZYP - ";
    for (const char* p = adapter_name; *p; p++) title += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    console = as_console;
    front_end.mode_changed = on_mode_changed;
    front_end.poll = on_poll;
    front_end.sleep_until = on_sleep_until;
    front_end.wait_key = on_wait_key;
    // Only a console reads its lines in the window. Otherwise the hook stays empty.
    front_end.read_line = console ? on_read_line : nullptr;
    front_end.waiting_for_input = on_waiting;
    // Forgets what an earlier run presented, so its serial cannot match the new screen by chance.
    presented_serial = ~0ull;
    last_present = 0;
    return true;
}

// The window, renderer and texture are released while SDL is still running. The hooks are cleared
// too, so that the front end no longer calls into this module.
extern "C" void zyp_module_window_stop() {
    close_window();
    front_end = FrontEnd{};
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Quit();
}
