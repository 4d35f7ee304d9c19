// machine.cpp: the emulated PC's adapters, video modes, palettes and colours.
#include "machine/machine.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "machine/adapters.h"
#include "machine/framebuffer.h"
#include "machine/front_end.h"
#include "machine/speaker.h"
#include "pc_facts.h"

Machine machine;
Snapshot screen_snapshot;
FrontEnd front_end;

namespace {

// mode, width, height, colours, bits, text columns, text rows, cell width, cell height
constexpr ModeInfo MODES[] = {
    {3, 0, 0, 16, 4, 80, 25, 8, 16},
    {7, 0, 0, 16, 4, 80, 25, 9, 14},
    {4, 320, 200, 4, 2, 40, 25, 8, 8},
    {6, 640, 200, 2, 1, 80, 25, 8, 8},
    {8, 720, 348, 2, 1, 80, 25, 9, 14},
    {14, 640, 200, 16, 4, 80, 25, 8, 8},
    {15, 640, 350, 4, 2, 80, 25, 8, 14},
    {16, 640, 350, 16, 4, 80, 25, 8, 14},
    {17, 640, 480, 2, 1, 80, 30, 8, 16},
    {18, 640, 480, 16, 4, 80, 30, 8, 16},
    {64, 640, 400, 2, 1, 80, 25, 8, 16},
};

// Standard colour numbers of indexes 1-3 in the four CGA palettes.
constexpr int CGA_PALETTES[4][3] = {{2, 4, 6}, {3, 5, 7}, {10, 12, 14}, {11, 13, 15}};

int text_mode_of_monitor() { return machine.monitor == _MONO ? 7 : 3; }

uint32_t component8(long c6) { return static_cast<uint32_t>((c6 * 255 + 31) / 63); }

// 0x00BBGGRR with 6-bit components to 0x00RRGGBB with 8-bit components.
uint32_t value_rgb(long value) {
    return component8(value & 0x3F) << 16 | component8((value >> 8) & 0x3F) << 8 | component8((value >> 16) & 0x3F);
}

// Each component rounded to the nearest of the EGA's four levels, 0x00, 0x15, 0x2A and 0x3F:
// the colour the EGA modes send to the monitor.
long ega_levels(long value) {
    long out = 0;
    for (int shift = 0; shift <= 16; shift += 8) out |= ((value >> shift & 0x3F) + 10) / 21 * 21 << shift;
    return out;
}

// The VGA's grey-scale summing: 0.30 R + 0.59 G + 0.11 B of the 6-bit components, rounded.
long grey_level(long value) {
    const long r = value & 0x3F, g = (value >> 8) & 0x3F, b = (value >> 16) & 0x3F;
    return (30 * r + 59 * g + 11 * b + 50) / 100;
}

// An 8-bit grey level as the monitor shows it: grey on a colour monitor, the phosphor at that
// brightness on a monochrome one (white leaves the level as it is).
uint32_t shown_level(uint32_t level) {
    if (!machine_monochrome_monitor(machine.monitor)) return level * 0x010101u;
    uint32_t rgb = 0;
    for (int shift = 0; shift <= 16; shift += 8) rgb |= ((machine.phosphor >> shift & 0xFF) * level + 127) / 255 << shift;
    return rgb;
}

// The standard colour nearest to a colour value, by squared distance of the components.
int nearest_standard(long value) {
    int best = 0;
    long best_distance = -1;
    for (int i = 0; i < PALETTE_ENTRIES; i++) {
        long d = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            long a = (value >> shift) & 0x3F, b = (STANDARD_COLORS[i] >> shift) & 0x3F;
            d += (a - b) * (a - b);
        }
        if (best_distance < 0 || d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

}  // namespace

const ModeInfo* mode_info(int mode) {
    for (const ModeInfo& m : MODES)
        if (m.mode == mode) return &m;
    return nullptr;
}

bool machine_monochrome_monitor(int16_t monitor) {
    const MonitorInfo* m = monitor_info(monitor);
    return m && m->monochrome;
}

bool machine_accepts_mode(int mode) {
    return mode == text_mode_of_monitor() || adapter_accepts_mode(machine.adapter, machine.monitor, mode);
}

void machine_set_mode(int mode) {
    const ModeInfo* m = mode_info(mode);
    if (!m) return;
    if (screen_snapshot.in_framebuffer && m->width > 0) {
        // The new mode clears the framebuffer: the last picture moves out first, read while
        // the mode it was drawn in is still in force; a blank one is only noted.
        const size_t bytes = static_cast<size_t>(screen_snapshot.width) * screen_snapshot.height;
        screen_snapshot.blank = framebuffer_blank(bytes);
        if (!screen_snapshot.blank) std::memcpy(screen_snapshot.pixels, framebuffer_read(), bytes);
        screen_snapshot.in_framebuffer = false;
    }
    machine.info = *m;
    machine.colors = m->colors;
    if (mode == 16 && machine.memory_kb < 128) {
        machine.colors = 4;
        machine.info.colors = 4;
        machine.info.bits_per_pixel = 2;
    }
    framebuffer_clear();
    std::memcpy(machine.palette, STANDARD_COLORS, sizeof machine.palette);
    machine.background = 0;
    bool text = m->width == 0;
    machine.color = static_cast<int16_t>(machine.colors - 1);
    machine.text_color = text ? 7 : static_cast<int16_t>(machine.colors - 1);
    machine.clip_x1 = 0;
    machine.clip_y1 = 0;
    machine.clip_x2 = static_cast<int16_t>(m->width - 1);
    machine.clip_y2 = static_cast<int16_t>(m->height - 1);
    machine.pos_x = machine.pos_y = 0;
    machine.line_style = 0xFFFF;
    std::memset(machine.fill_mask, 0xFF, sizeof machine.fill_mask);
    machine_set_text_window(1, 1, m->text_rows, m->text_cols);
    machine.cursor_on = false;
    text_cells_lay_out(m->cell_height);
    machine.screen_serial++;
}


void machine_reset(int16_t adapter, int16_t monitor, int16_t memory_kb, bool headless, uint32_t phosphor) {
    machine = Machine{};
    machine.adapter = adapter;
    machine.monitor = monitor;
    machine.memory_kb = memory_kb;
    machine.headless = headless;
    machine.phosphor = phosphor;
    machine_set_mode(text_mode_of_monitor());
    machine.color = 15;
    screen_snapshot.taken = screen_snapshot.in_framebuffer = screen_snapshot.blank = false;
    speaker_reset();
}

uint32_t machine_index_rgb(uint8_t index) {
    int mode = machine.info.mode;
    if (index >= machine.colors) index = static_cast<uint8_t>(machine.colors - 1);
    // The monochrome modes and monitor: off or lit, mode 15 at two intensities.
    if (mode == 15) return shown_level(index == 0 ? 0 : index == 3 ? 255 : 170);
    if (machine.monitor == _MONO || mode == 8 || mode == 6 || mode == 64) return shown_level(index == 0 ? 0 : 255);
    long value;
    switch (mode) {
    case 4:
        value = STANDARD_COLORS[index == 0 ? nearest_standard(machine.background)
                                           : CGA_PALETTES[machine.cga_palette & 3][index - 1]];
        break;
    case 14:
    case 16: value = ega_levels(machine.palette[index & 15]); break;
    default: value = machine.palette[index & 15];
    }
    // analog-mono sums the colour the adapter sends to one grey level.
    if (machine.monitor == _ANALOGMONO) return shown_level(component8(grey_level(value)));
    return value_rgb(value);
}

uint32_t machine_clock() {
    if (machine.headless) return machine.clock_ms;
    // In a window the clock is real time since machine_reset.
    auto now = std::chrono::steady_clock::now();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now - machine.start_time).count());
}

namespace {
constexpr int MAX_CLOCK_LISTENERS = 4;
clock_listener clock_listeners[MAX_CLOCK_LISTENERS];
int clock_listener_count = 0;

void tell_clock(uint32_t from_ms, uint32_t to_ms) {
    for (int i = 0; i < clock_listener_count; i++) clock_listeners[i](from_ms, to_ms);
}
}  // namespace

void machine_clock_add_listener(clock_listener listener) {
    if (clock_listener_count < MAX_CLOCK_LISTENERS) clock_listeners[clock_listener_count++] = listener;
}

void machine_clock_remove_listener(clock_listener listener) {
    for (int i = 0; i < clock_listener_count; i++)
        if (clock_listeners[i] == listener) {
            clock_listeners[i] = clock_listeners[--clock_listener_count];
            return;
        }
}

bool machine_clock_listened() { return clock_listener_count > 0; }

void machine_clock_tell() {
    if (machine.headless || !clock_listener_count) return;
    const uint32_t now = machine_clock();
    tell_clock(now, now);
}

void machine_clock_advance(uint32_t target_ms) {
    if (static_cast<int32_t>(target_ms - machine.clock_ms) <= 0) return;
    tell_clock(machine.clock_ms, target_ms);
    machine.clock_ms = target_ms;
}

void machine_take_snapshot() {
    if (!machine_in_graphics()) return;
    text_cells_flush();
    screen_snapshot.width = machine.info.width;
    screen_snapshot.height = machine.info.height;
    // The indexes past the mode's colours show its last one (machine_index_rgb).
    const int colors = std::clamp(static_cast<int>(machine.colors), 1, 256);
    for (int i = 0; i < colors; i++) screen_snapshot.rgb_of[i] = machine_index_rgb(static_cast<uint8_t>(i));
    std::fill(screen_snapshot.rgb_of + colors, screen_snapshot.rgb_of + 256, screen_snapshot.rgb_of[colors - 1]);
    screen_snapshot.in_framebuffer = true;
    screen_snapshot.taken = true;
}

const uint8_t* machine_snapshot_pixels() {
    if (screen_snapshot.in_framebuffer) return framebuffer_read();
    if (screen_snapshot.blank) {
        std::memset(screen_snapshot.pixels, 0, static_cast<size_t>(screen_snapshot.width) * screen_snapshot.height);
        screen_snapshot.blank = false;
    }
    return screen_snapshot.pixels;
}

const Snapshot* machine_capture() {
    machine_take_snapshot();
    return screen_snapshot.taken ? &screen_snapshot : nullptr;
}
