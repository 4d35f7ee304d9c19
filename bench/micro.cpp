// micro.cpp: Google Benchmark micro-benchmarks of the interpreter's hot paths on an emulated EGA.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dispatch.h"
#include "display.h"
#include "machine/glyphs.h"
#include "graphics_library.h"
#include "machine/machine.h"
#include "main_loop.h"
#include "dos/pc_input.h"
#include "machine/raster.h"
#include "machine/text_cells.h"
#include "zyp.h"

namespace {

constexpr int W = 640;
constexpr int DRAW_ROWS = 260;   // an EGA run draws in rows 0..259

// The machine and the interpreter as zyp_main leaves them before its read loop.
void setup() {
    machine_reset(4 /*EGA*/, 4, 256, true);
    machine_set_mode(16);
    std::string err;
    if (!glyphs_load(&err)) {
        std::fprintf(stderr, "micro: %s\n", err.c_str());
        std::exit(1);
    }
    zyp_reset();
    lay_out_screen();
}

struct Seg {
    int x0, y0, x1, y1;
};

// Lines like those of the lines scene, in device coordinates.
const std::vector<Seg>& random_lines() {
    static std::vector<Seg> v = [] {
        std::mt19937 rng(1234);
        std::uniform_int_distribution<int> x(0, W - 1), y(0, DRAW_ROWS - 1);
        std::vector<Seg> s(4096);
        for (auto& l : s) l = {x(rng), y(rng), x(rng), y(rng)};
        return s;
    }();
    return v;
}

// A line as the program reads it: tokenised in place, so each run works on a fresh copy.
void dispatch_text(benchmark::State& state, const char* text) {
    setup();
    char buf[LINE_BUFFER_SIZE];
    const std::size_t n = std::strlen(text) + 1;
    for (auto _ : state) {
        std::memcpy(buf, text, n);
        dispatch_command(buf);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_DispatchDot(benchmark::State& state) { dispatch_text(state, ".dot 500 320"); }
BENCHMARK(BM_DispatchDot);

void BM_DispatchLine(benchmark::State& state) { dispatch_text(state, ".line 100 100 900 500"); }
BENCHMARK(BM_DispatchLine);

void BM_DispatchColor(benchmark::State& state) { dispatch_text(state, ".color LTCYAN"); }
BENCHMARK(BM_DispatchColor);

// A script of dot lines in memory, replayed from the start when it runs out.
std::string dot_script() {
    std::string s;
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> x(0, 1000), y(0, 520);
    for (int i = 0; i < 20000; i++) s += ".dot " + std::to_string(x(rng)) + " " + std::to_string(y(rng)) + "\n";
    return s;
}

// Reading one line of standard input (from memory).
void BM_ReadLine(benchmark::State& state) {
    setup();
    static const std::string script = dot_script();
    pc_input_from_memory(script.data(), script.size());
    for (auto _ : state) {
        if (pc_input_line(&line_buffer, &line_buffer_capacity) < 0) {
            pc_input_from_memory(script.data(), script.size());
            pc_input_line(&line_buffer, &line_buffer_capacity);
        }
        benchmark::DoNotOptimize(line_buffer);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadLine);

// One turn of the read loop on a `.dot` line: read, message row, dispatch, status repaint.
void BM_ScriptLineDot(benchmark::State& state) {
    setup();
    static const std::string script = dot_script();
    pc_input_from_memory(script.data(), script.size());
    for (auto _ : state) {
        if (pc_input_line(&line_buffer, &line_buffer_capacity) < 0) {
            pc_input_from_memory(script.data(), script.size());
            pc_input_line(&line_buffer, &line_buffer_capacity);
        }
        set_status_text(line_buffer);
        dispatch_command(line_buffer);
        show_status();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScriptLineDot);

void BM_ShowStatus(benchmark::State& state) {
    setup();
    set_status_text(".dot 500 320");
    for (auto _ : state) show_status();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShowStatus);

// _outtext of a text of range(0) characters at the message row.
void BM_OutText(benchmark::State& state) {
    setup();
    const std::string text(static_cast<std::size_t>(state.range(0)), 'x');
    for (auto _ : state) {
        _settextposition(22, 0);
        _outtext(text.c_str());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OutText)->Arg(4)->Arg(78);

// A status row whose text changes every time, drawn out: what a repaint costs when its pixels
// are needed (a window frame, the picture file).
void BM_StatusFlush(benchmark::State& state) {
    setup();
    const char* texts[2] = {".dot 123 456", ".line 987 65 4 321"};
    int i = 0;
    for (auto _ : state) {
        set_status_text(texts[i ^= 1]);
        show_status();
        text_cells_flush();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StatusFlush);

void BM_FontDrawCell(benchmark::State& state) {
    setup();
    int col = 0;
    for (auto _ : state) {
        text_cells_draw(col, 21, 'A', 15);
        col = (col + 1) % 80;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FontDrawCell);

// A solid span of range(0) pixels.
void BM_Span(benchmark::State& state) {
    setup();
    const int w = static_cast<int>(state.range(0));
    int y = 0;
    for (auto _ : state) {
        raster_span(y, 0, w - 1, 14);
        y = (y + 1) % DRAW_ROWS;
    }
    state.SetItemsProcessed(state.iterations() * w);
}
BENCHMARK(BM_Span)->Arg(1)->Arg(64)->Arg(640);

void BM_SpanMasked(benchmark::State& state) {
    setup();
    static const uint8_t mask[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    int y = 0;
    for (auto _ : state) {
        raster_span(y, 0, 639, 14, mask);
        y = (y + 1) % DRAW_ROWS;
    }
    state.SetItemsProcessed(state.iterations() * 640);
}
BENCHMARK(BM_SpanMasked);

void BM_Pixel(benchmark::State& state) {
    setup();
    int i = 0;
    for (auto _ : state) {
        raster_pixel(i % W, (i / W) % DRAW_ROWS, 15);
        i += 7;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Pixel);

// Random lines across the drawing area (about 250 pixels each on average).
void BM_LineRandom(benchmark::State& state) {
    setup();
    const auto& lines = random_lines();
    std::size_t i = 0;
    for (auto _ : state) {
        const Seg& l = lines[i++ & 4095];
        raster_line(l.x0, l.y0, l.x1, l.y1, 14);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineRandom);

void BM_LineHorizontal(benchmark::State& state) {
    setup();
    int y = 0;
    for (auto _ : state) {
        raster_line(0, y, 639, y, 14);
        y = (y + 1) % DRAW_ROWS;
    }
    state.SetItemsProcessed(state.iterations() * 640);
}
BENCHMARK(BM_LineHorizontal);

void BM_LineVertical(benchmark::State& state) {
    setup();
    int x = 0;
    for (auto _ : state) {
        raster_line(x, 0, x, DRAW_ROWS - 1, 14);
        x = (x + 1) % W;
    }
    state.SetItemsProcessed(state.iterations() * DRAW_ROWS);
}
BENCHMARK(BM_LineVertical);

// A circle of horizontal radius range(1) as .circle draws it on an EGA (ry = 0.77 rx).
void BM_Ellipse(benchmark::State& state) {
    setup();
    const bool fill = state.range(0) != 0;
    const int rx = static_cast<int>(state.range(1)), ry = static_cast<int>(0.77 * rx);
    for (auto _ : state) raster_ellipse(fill, 320 - rx, 130 - ry, 320 + rx, 130 + ry, 13, nullptr);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Ellipse)->ArgNames({"fill", "rx"})->Args({0, 8})->Args({0, 64})->Args({1, 8})->Args({1, 64});

// A filled random polygon of range(0) vertices inside a 190 x 150 box.
void BM_Polygon(benchmark::State& state) {
    setup();
    const int n = static_cast<int>(state.range(0));
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> x(225, 415), y(55, 205);
    std::vector<xycoord> pts(static_cast<std::size_t>(n));
    for (auto& p : pts) p = {static_cast<int16_t>(x(rng)), static_cast<int16_t>(y(rng))};
    for (auto _ : state) raster_polygon(true, pts.data(), n, 12, nullptr);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Polygon)->Arg(4)->Arg(50)->Arg(512);

}  // namespace

BENCHMARK_MAIN();
