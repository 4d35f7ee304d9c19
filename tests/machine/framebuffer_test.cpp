// framebuffer_test.cpp: waiting text against every writer and reader of the framebuffer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "harness.h"
#include "machine/framebuffer.h"
#include "machine/glyphs.h"
#include "machine/machine.h"
#include "machine/raster.h"
#include "machine/text_cells.h"
#include "outputs/output_file.h"
#include "outputs/picture_file.h"

namespace {

constexpr int W = 640, H = 480;
const unsigned char TEXT[] = "\xDB\xDB ZYP \xDB\xDB";
constexpr int TEXT_COL = 2, TEXT_ROW = 1;   // pixels x 16..103, y 16..31

void fresh_screen() {
    machine_reset(8, 16, 256, true);
    machine_set_mode(18);
    ASSERT_TRUE(glyphs_load(nullptr));
}

std::vector<uint8_t> screen() { return std::vector<uint8_t>(framebuffer_read(), framebuffer_read() + W * H); }

// The text drawn at once, cell by cell, as the waiting text must end up.
void draw_text_now(uint8_t color) {
    for (int i = 0; TEXT[i]; i++) text_cells_draw(TEXT_COL + i, TEXT_ROW, TEXT[i], color);
}

void put_text(uint8_t color) {
    const int n = text_cells_put_string(TEXT_COL, TEXT_ROW, TEXT, 40, color);
    ASSERT_EQ(n, static_cast<int>(sizeof TEXT - 1));
}

const xycoord TRIANGLE[] = {{20, 10}, {90, 24}, {40, 60}};
const uint8_t HALF_MASK[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

struct Writer {
    const char* name;
    std::function<void()> draw;   // crosses the text row
};
const Writer WRITERS[] = {
    {"span", [] { raster_span(20, 0, 200, 3); }},
    {"masked span", [] { raster_span(21, 0, 200, 3, HALF_MASK); }},
    {"pixel", [] { raster_pixel(18, 17, 3); }},
    {"line", [] { raster_line(0, 0, 120, 40, 3); }},
    {"steep line", [] { raster_line(30, 0, 34, 60, 3); }},
    {"box", [] { raster_rectangle(false, 10, 12, 60, 40, 3, nullptr); }},
    {"filled box", [] { raster_rectangle(true, 10, 12, 60, 40, 3, HALF_MASK); }},
    {"ellipse", [] { raster_ellipse(true, 5, 5, 80, 50, 3, nullptr); }},
    {"arc", [] { raster_arc(20, 5, 120, 60, 120, 0, 0, 60, 3); }},
    {"polygon", [] { raster_polygon(true, TRIANGLE, 3, 3, nullptr); }},
    {"masked polygon", [] { raster_polygon(true, TRIANGLE, 3, 3, HALF_MASK); }},
};

}  // namespace

// Every writer draws over the text put before it, and the cells it covered are drawn again
// when the same text is put again.
TEST(Framebuffer, WritersDrawOverWaitingTextAndTellItsCells) {
    for (const Writer& w : WRITERS) {
        SCOPED_TRACE(w.name);
        fresh_screen();
        draw_text_now(14);
        w.draw();
        const std::vector<uint8_t> over = screen();
        draw_text_now(14);
        const std::vector<uint8_t> again = screen();
        ASSERT_NE(over, again) << "the shape misses the text";

        fresh_screen();
        put_text(14);
        w.draw();
        EXPECT_EQ(screen(), over);
        put_text(14);
        EXPECT_EQ(screen(), again);
    }
}

// A pixel's old value is what the screen shows, waiting text included.
TEST(Framebuffer, PixelReturnsTheWaitingTextUnderIt) {
    fresh_screen();
    put_text(5);
    EXPECT_EQ(raster_pixel(TEXT_COL * 8, TEXT_ROW * 16, 1), 5);   // under the first full block
    EXPECT_EQ(raster_pixel(TEXT_COL * 8, TEXT_ROW * 16, 2), 1);
}

// A read shows the waiting text without anyone asking for it to be drawn; a clear drops it.
TEST(Framebuffer, ReadShowsWaitingTextAndClearDropsIt) {
    fresh_screen();
    draw_text_now(9);
    const std::vector<uint8_t> drawn = screen();
    fresh_screen();
    put_text(9);
    EXPECT_EQ(screen(), drawn);

    put_text(9);
    framebuffer_clear();
    EXPECT_EQ(screen(), std::vector<uint8_t>(W * H, 0));
    put_text(9);   // the cells were forgotten: the text is drawn again
    EXPECT_EQ(screen(), drawn);
}

// The screenshot and the final picture are one capture and one writer: the same bytes, the
// waiting text in them.
TEST(Framebuffer, ScreenshotAndFinalPictureAreTheSame) {
    char dir_pattern[] = "/tmp/zyp_framebuffer_XXXXXX";
    ASSERT_NE(mkdtemp(dir_pattern), nullptr);
    const std::string dir = dir_pattern, shot = dir + "/shot.png", final_picture = dir + "/final.png";
    fresh_screen();
    raster_rectangle(true, 0, 0, 200, 40, 1, nullptr);
    put_text(14);
    const uint32_t text_rgb = machine_index_rgb(14), box_rgb = machine_index_rgb(1);
    std::string error;
    const Snapshot* s = machine_capture();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(picture_file_write(shot.c_str(), *s, &error)) << error;
    machine_set_mode(3);   // the run ends in the text mode
    OutputFile out;
    ASSERT_TRUE(output_open(&out, final_picture.c_str(), &error)) << error;
    ASSERT_TRUE(picture_file_save(&out, *machine_capture(), &error)) << error;
    EXPECT_EQ(read_file(shot), read_file(final_picture));

    Picture p;
    ASSERT_TRUE(read_png(shot, &p));
    ASSERT_EQ(p.width, W);
    ASSERT_EQ(p.height, H);
    EXPECT_EQ(p.at(TEXT_COL * 8, TEXT_ROW * 16), text_rgb);   // a full block
    EXPECT_EQ(p.at(0, 0), box_rgb);
    std::remove(shot.c_str());
    std::remove(final_picture.c_str());
    rmdir(dir.c_str());
}

// A clear stores nothing while nothing was drawn since the last one, and a blank screen left
// for another mode is only noted: each writer's pixels must still be cleared by the next mode,
// and the picture left behind read as it stood, blank or not, never as an older one.
TEST(Framebuffer, ClearsAndBlankPicturesAfterEveryWriter) {
    const std::vector<std::pair<const char*, std::function<void()>>> writers = {
        {"nothing", [] {}},
        {"pixel", [] { raster_pixel(639, 479, 9); }},
        {"span", [] { raster_span(200, 0, 639, 9); }},
        {"ellipse", [] { raster_ellipse(true, 10, 10, 600, 400, 9, nullptr); }},
        {"text waiting", [] { put_text(9); }},
        {"text drawn", [] { draw_text_now(9); }},
    };
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        fresh_screen();
        // An older picture moved out of the framebuffer first, to be told from the newer one.
        raster_span(5, 0, 100, 4);
        machine_take_snapshot();
        machine_set_mode(17);
        machine_take_snapshot();
        machine_set_mode(18);
        write();
        text_cells_flush();
        const std::vector<uint8_t> drawn = screen();
        machine_take_snapshot();
        machine_set_mode(17);   // the same size: the mode-18 picture moves out
        EXPECT_EQ(std::vector<uint8_t>(machine_snapshot_pixels(), machine_snapshot_pixels() + W * H), drawn);
        EXPECT_EQ(screen(), std::vector<uint8_t>(W * H, 0));
        machine_set_mode(19);   // smaller, then larger again: still all 0
        machine_set_mode(18);
        EXPECT_EQ(screen(), std::vector<uint8_t>(W * H, 0));
    }
}
