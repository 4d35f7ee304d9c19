// terminal_micro.cpp: Google Benchmark timings of the terminal's pictures: one full redraw of
// a 640 x 350 EGA screen, scaled to 4:3 and written as sixel, as kitty's PNG, or as symbols.
#include <benchmark/benchmark.h>

#include <chafa.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dispatch.h"
#include "display.h"
#include "machine/framebuffer.h"
#include "machine/glyphs.h"
#include "machine/machine.h"
#include "machine/monitor_view.h"
#include "main_loop.h"
#include "outputs/terminal/terminal_pictures.h"
#include "zyp.h"

extern char** environ;

namespace {

// The EGA screen with a drawing of many colours on it (scene 0), or random pixels of all
// sixteen (scene 1, the worst case of every encoder).
void draw_screen(int scene) {
    machine_reset(4 /*EGA*/, 4, 256, true);
    machine_set_mode(16);
    std::string err;
    if (!glyphs_load(&err)) {
        std::fprintf(stderr, "terminal_micro: %s\n", err.c_str());
        std::exit(1);
    }
    zyp_reset();
    lay_out_screen();
    show_status();
    if (scene == 0) {
        std::mt19937 rng(5);
        static const char* const COLOURS[] = {"BLUE",   "GREEN",  "CYAN",      "RED",   "MAGENTA",
                                              "BROWN",  "LTGRAY", "DKGRAY",    "LTBLUE", "LTGREEN",
                                              "LTCYAN", "LTRED",  "LTMAGENTA", "YELLOW", "WHITE"};
        std::uniform_int_distribution<int> x(0, 1000), y(0, 520), r(5, 120), colour(0, 14);
        char line[LINE_BUFFER_SIZE];
        for (int i = 0; i < 200; i++) {
            std::snprintf(line, sizeof line, ".color %s", COLOURS[colour(rng)]);
            dispatch_command(line);
            std::snprintf(line, sizeof line, i % 2 ? ".fcircle %d %d %d" : ".line %d %d %d %d", x(rng), y(rng), r(rng),
                          y(rng));
            dispatch_command(line);
        }
    } else {
        std::mt19937 rng(6);
        std::uniform_int_distribution<int> colour(0, 15);
        for (int py = 0; py < 350; py++)
            for (int px = 0; px < 640; px++) {
                _setcolor(static_cast<int16_t>(colour(rng)));
                _setpixel(static_cast<int16_t>(px), static_cast<int16_t>(py));
            }
    }
}

struct Screen {
    std::vector<uint8_t> scaled;
    uint32_t rgb_of[256];
    int w, h;
};

// The screen as the terminal takes it: scaled to out_w x out_h, the colour of each index.
Screen take_screen(int out_w, int out_h) {
    Screen s;
    s.w = out_w, s.h = out_h;
    s.scaled.resize(static_cast<size_t>(out_w) * out_h);
    monitor_scale(framebuffer_read(), 640, 350, s.scaled.data(), out_w, out_h);
    for (int i = 0; i < 256; i++) s.rgb_of[i] = machine_index_rgb(static_cast<uint8_t>(i));
    return s;
}

// A full redraw as sixel: the scaling and the encoding. Args: scene, picture width (4:3).
void BM_SixelRedraw(benchmark::State& state) {
    draw_screen(static_cast<int>(state.range(0)));
    const int w = static_cast<int>(state.range(1)), h = w * 3 / 4;
    std::vector<uint8_t> scaled(static_cast<size_t>(w) * h);
    uint32_t rgb_of[256];
    for (int i = 0; i < 256; i++) rgb_of[i] = machine_index_rgb(static_cast<uint8_t>(i));
    std::string out;
    for (auto _ : state) {
        out.clear();
        monitor_scale(framebuffer_read(), 640, 350, scaled.data(), w, h);
        sixel_append(&out, scaled.data(), w, h, rgb_of);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_SixelRedraw)->ArgNames({"scene", "width"})->Args({0, 640})->Args({1, 640})->Args({0, 1280})->Args({1, 1280})
    ->Unit(benchmark::kMillisecond);

void BM_KittyRedraw(benchmark::State& state) {
    draw_screen(static_cast<int>(state.range(0)));
    const Screen s = take_screen(640, 480);
    std::string out, png;
    for (auto _ : state) {
        out.clear();
        png.clear();
        png_of(s.scaled.data(), s.w, s.h, s.rgb_of, &png);
        kitty_append(&out, png);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_KittyRedraw)->ArgNames({"scene"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Symbols by libchafa, in direct colour, 106 x 40 cells (a 4:3 picture in a terminal of 41 rows).
void BM_SymbolsRedraw(benchmark::State& state) {
    draw_screen(static_cast<int>(state.range(0)));
    std::vector<uint32_t> rgb(640 * 350);
    for (size_t i = 0; i < rgb.size(); i++) rgb[i] = machine_index_rgb(framebuffer_read()[i]);
    ChafaTermInfo* info = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
    const char* seq = "\x1b[38;2;%1;%2;%3m";
    chafa_term_info_set_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FG_DIRECT, seq, nullptr);
    chafa_term_info_set_seq(info, CHAFA_TERM_SEQ_SET_COLOR_BG_DIRECT, "\x1b[48;2;%1;%2;%3m", nullptr);
    chafa_term_info_set_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT, "\x1b[38;2;%1;%2;%3;48;2;%4;%5;%6m", nullptr);
    SymbolPicture picture(info, 106, 40);
    chafa_term_info_unref(info);
    std::vector<std::string> rows;
    for (auto _ : state) {
        picture.draw(rgb.data(), 640, 350, &rows);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_SymbolsRedraw)->ArgNames({"scene"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
