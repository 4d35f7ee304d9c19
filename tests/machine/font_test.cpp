// font_test.cpp: CP437 glyph tables and text cell drawing.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "machine/framebuffer.h"
#include "machine/glyphs.h"
#include "machine/machine.h"
#include "machine/raster.h"
#include "machine/text_cells.h"

namespace {

// The glyph checks run at each of these cell heights. The drawing tests meet two of them again: 16
// rows in mode 18 and 14 in mode 8.
constexpr int HEIGHTS[] = {8, 14, 16};

// Loads the tables on every call, so no test depends on another having run first. It uses EXPECT
// rather than ASSERT because ASSERT cannot be used in a function that returns a value.
const uint8_t* glyph(int h, int ch) {
    std::string error;
    EXPECT_TRUE(glyphs_load(&error)) << error;
    return glyphs_bitmap(h, static_cast<uint8_t>(ch));
}

// Each glyph row is one byte, so g must hold h bytes and the count runs from 0 to 8 * h.
int pixels(const uint8_t* g, int h) {
    int n = 0;
    for (int r = 0; r < h; r++) n += __builtin_popcount(g[r]);
    return n;
}

// Mirror image within the 7 columns the VGA fonts centre their shapes on.
uint8_t mirror7(uint8_t b) {
    // Column c moves to column 6 - c: 0x80 becomes 0x02, 0x10 in the middle stays, and 0xC0
    // becomes 0x06. The eighth column, bit 0x01, is dropped, so callers must check it separately.
    uint8_t m = 0;
    for (int c = 0; c < 7; c++)
        if (b & (0x80 >> c)) m |= static_cast<uint8_t>(0x80 >> (6 - c));
    return m;
}

// Counts the groups of adjacent set bits by keeping only the leftmost bit of each. For 0xC6
// (11000110) the mask leaves 10000100, so the result is 2.
int runs(uint8_t b) { return __builtin_popcount(static_cast<uint8_t>(b & ~(b >> 1))); }

// The row stride is the current mode's width, so x and y mean something only for the mode set
// last. The read also brings waiting text onto the screen first.
uint8_t pixel(int x, int y) { return framebuffer_read()[y * machine.info.width + x]; }

// The whole framebuffer, past the screen too, to be filled by a test.
uint8_t* whole_framebuffer() {
    const ScreenWrite w(0, 0);
    return w.row(0);
}

}  // namespace

// The second load must leave the same pointer, not just equal bytes: tests hold several glyph
// pointers while glyph() loads again. A height without a table gives null.
TEST(Font, LoadsOnceAndKeepsItsTables) {
    std::string error;
    ASSERT_TRUE(glyphs_load(&error)) << error;
    const uint8_t* a = glyphs_bitmap(16, 'A');
    ASSERT_TRUE(glyphs_load(&error));
    EXPECT_EQ(glyphs_bitmap(16, 'A'), a);
    EXPECT_EQ(glyphs_bitmap(10, 'A'), nullptr);
    EXPECT_EQ(glyphs_bitmap(0, 'A'), nullptr);
}

TEST(Font, EveryByteHasAGlyphAndOnlyTheBlanksAreEmpty) {
    for (int h : HEIGHTS)
        for (int ch = 0; ch < 256; ch++) {
            const uint8_t* g = glyph(h, ch);
            ASSERT_NE(g, nullptr);
            const bool blank = ch == 0x00 || ch == 0x20 || ch == 0xFF;
            // Comparing two truth values checks both directions: a blank byte with ink fails, and
            // so does any other byte without it.
            EXPECT_EQ(pixels(g, h) == 0, blank) << "height " << h << " byte 0x" << std::hex << ch;
        }
}

TEST(Font, LetterAIsAnArch) {
    for (int h : HEIGHTS) {
        const uint8_t* g = glyph(h, 'A');
        // first and last find the top and bottom inked rows; sum adds up the column numbers of all
        // set pixels and count their number, so sum / count is the mean column.
        int first = -1, last = -1, sum = 0, count = 0;
        for (int r = 0; r < h; r++) {
            if (!g[r]) continue;
            if (first < 0) first = r;
            last = r;
            for (int c = 0; c < 8; c++)
                if (g[r] & (0x80 >> c)) sum += c, count++;
        }
        // first is still -1 for an empty glyph, and must not be used as an index below.
        ASSERT_GE(first, 0);
        EXPECT_EQ(runs(g[first]), 1) << h;
        EXPECT_EQ(runs(g[last]), 2) << h;
        // Both bounds are multiplied out to avoid integer division. One pixel in each of columns 0
        // to 6 gives sum 21 and count 7, a mean of 3: 21 >= 14 and 42 <= 49.
        EXPECT_GE(sum, 2 * count) << h;   // centred on columns 2 to 3.5
        EXPECT_LE(2 * sum, 7 * count) << h;
    }
}

TEST(Font, BlocksAndShadesFillTheCell) {
    for (int h : HEIGHTS) {
        const uint8_t *full = glyph(h, 0xDB), *lower = glyph(h, 0xDC), *left = glyph(h, 0xDD),
                      *right = glyph(h, 0xDE), *upper = glyph(h, 0xDF);
        for (int r = 0; r < h; r++) {
            EXPECT_EQ(full[r], 0xFF) << h << " row " << r;
            EXPECT_EQ(left[r], 0xF0) << h << " row " << r;
            EXPECT_EQ(right[r], 0x0F) << h << " row " << r;
        }
        // Half blocks: full rows then empty ones (or the reverse), split within a row of the middle.
        int top = 0, bottom = h;
        while (top < h && upper[top] == 0xFF) top++;
        while (bottom > 0 && lower[bottom - 1] == 0xFF) bottom--;
        // top is the number of full rows from above, bottom the index where the full rows below
        // begin. At height 14 either may be 6, 7 or 8.
        EXPECT_LE(std::abs(top - h / 2), 1) << h;
        EXPECT_LE(std::abs(bottom - h / 2), 1) << h;
        // The rows outside the full half must be wholly empty, so a partly filled row at the split
        // fails here.
        EXPECT_EQ(pixels(upper + top, h - top), 0) << h;
        EXPECT_EQ(pixels(lower, bottom), 0) << h;
        const int light = pixels(glyph(h, 0xB0), h), medium = pixels(glyph(h, 0xB1), h),
                  dark = pixels(glyph(h, 0xB2), h);
        EXPECT_LT(0, light) << h;
        EXPECT_LT(light, medium) << h;
        EXPECT_LT(medium, dark) << h;
        EXPECT_LT(dark, 8 * h) << h;
    }
}

TEST(Font, LinesAreFullRowsSingleAndDouble) {
    for (int h : HEIGHTS) {
        for (int ch : {0xC4, 0xCD}) {
            const uint8_t* g = glyph(h, ch);
            int lines = 0;
            for (int r = 0; r < h; r++) {
                EXPECT_TRUE(g[r] == 0 || g[r] == 0xFF) << h << " byte " << ch << " row " << r;
                // A line is counted at its first inked row, so one several rows thick still counts
                // once. The r == 0 test comes first to keep g[r - 1] inside the glyph.
                if (g[r] && (r == 0 || !g[r - 1])) lines++;
            }
            EXPECT_EQ(lines, ch == 0xC4 ? 1 : 2) << h << " byte " << ch;
        }
    }
}

// The Uni2 fonts draw these pairs with one glyph; each byte needs its own.
TEST(Font, LookalikesHaveTheirOwnShapes) {
    const int pairs[][2] = {{0x18, 0x1E}, {0x19, 0x1F}, {0x1A, 0x10}, {0x1B, 0x11},
                            {0xB3, 0xBA}, {0xC5, 0xCE}, {0xDA, 0xC9}, {0xB0, 0xB2}};
    for (int h : HEIGHTS)
        for (const auto& p : pairs)
            EXPECT_NE(std::memcmp(glyph(h, p[0]), glyph(h, p[1]), h), 0) << h << " bytes " << p[0] << " " << p[1];
}

TEST(Font, TrianglesPointingRightAndLeftAreMirrorImages) {
    for (int h : HEIGHTS) {
        const uint8_t *right = glyph(h, 0x10), *left = glyph(h, 0x11);
        // Two empty glyphs would pass as mirror images, so the shape must first have more than one
        // pixel per row on average.
        ASSERT_GT(pixels(right, h), h);
        for (int r = 0; r < h; r++) {
            EXPECT_EQ(right[r] & 1, 0) << h;
            EXPECT_EQ(mirror7(right[r]), left[r]) << h << " row " << r;
        }
    }
}

TEST(FontDraw, Mode18CellGetsGlyphAndBackgroundOnly) {
    machine_reset(8, 16, 256, true);
    machine_set_mode(18);
    ASSERT_TRUE(glyphs_load(nullptr));
    // Filled after the mode is set, since setting a mode clears the screen. 0x55 is neither the
    // text colour 14 nor the background 0, so an untouched pixel can be told from a drawn one.
    std::memset(whole_framebuffer(), 0x55, FRAMEBUFFER_SIZE);
    machine.clip_x1 = machine.clip_y1 = 0;   // the clip region must not matter
    machine.clip_x2 = machine.clip_y2 = 1;
    const uint64_t serial = machine.screen_serial;
    text_cells_draw(3, 2, 'A', 14);
    EXPECT_GT(machine.screen_serial, serial);
    const uint8_t* g = glyphs_bitmap(16, 'A');
    // The cell at column 3, row 2 covers x 24 to 31 and y 32 to 47; the area scanned reaches
    // beyond it on all four sides.
    for (int y = 0; y < 80; y++)
        for (int x = 0; x < 48; x++) {
            const bool inside = x >= 24 && x < 32 && y >= 32 && y < 48;
            const uint8_t want = !inside ? 0x55 : g[y - 32] & (0x80 >> (x - 24)) ? 14 : 0;
            ASSERT_EQ(pixel(x, y), want) << x << "," << y;
        }
}

// Text put from the last bytes of a page, the next page unreadable: read up to its NUL or its
// limit and no further, and drawn as the same text from anywhere else.
TEST(FontDraw, TextEndingAtAPageEdgeIsReadNoFurther) {
    const long page = sysconf(_SC_PAGESIZE);
    auto* pages = static_cast<unsigned char*>(
        mmap(nullptr, 2 * static_cast<size_t>(page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(pages, MAP_FAILED);
    // A read even one byte past the first page now faults and ends the test run, instead of
    // passing unseen.
    ASSERT_EQ(mprotect(pages + page, static_cast<size_t>(page), PROT_NONE), 0);
    ASSERT_TRUE(glyphs_load(nullptr));
    // Each call starts from a fresh screen, so earlier text cannot help a later comparison. The 48
    // lines returned are text rows 0 to 2, with the text in the middle one.
    auto shown = [](const unsigned char* text, int limit, int* n) {
        machine_reset(8, 16, 256, true);
        machine_set_mode(18);
        *n = text_cells_put_string(2, 1, text, limit, 15);
        text_cells_flush();
        return std::vector<uint8_t>(framebuffer_read(), framebuffer_read() + 640 * 48);
    };
    // The lengths include both sides of sixteen bytes, and 78, which fills the row from column 2
    // to its end.
    for (int len : {1, 5, 15, 16, 17, 40, 78}) {
        const std::string want(static_cast<size_t>(len), 'A');
        int n_want = 0, n = 0;
        const std::vector<uint8_t> expected = shown(reinterpret_cast<const unsigned char*>(want.c_str()), 78, &n_want);
        // NUL-terminated, the NUL the page's last byte.
        unsigned char* text = pages + page - len - 1;
        // With a page of 4096 bytes and len 5, the letters lie at 4090 to 4094 and the NUL at
        // 4095.
        std::memset(text, 'A', static_cast<size_t>(len));
        text[len] = '\0';
        EXPECT_EQ(shown(text, 78, &n), expected) << len;
        EXPECT_EQ(n, len);
        // No NUL: the limit is the page's last byte.
        text = pages + page - len;
        // One byte further on, the letters overwrite the earlier NUL and end with the page, so
        // only the limit can stop the read.
        std::memset(text, 'A', static_cast<size_t>(len));
        EXPECT_EQ(shown(text, len, &n), expected) << len;
        EXPECT_EQ(n, len);
        EXPECT_EQ(n_want, len);
    }
    munmap(pages, 2 * static_cast<size_t>(page));
}

// The status rows' blanks are known by their address and mostly not stored, and the quick put
// takes what those rows put: a long random run of puts of them, of other texts and of single
// cells, with flushes and drawing between, must show at every flush (and count at every put)
// what the same puts show with the blanks copied into a buffer, through the general put alone.
TEST(FontDraw, KnownBlanksShowWhatCopiedBlanksShow) {
    ASSERT_TRUE(glyphs_load(nullptr));
    const char* texts[] = {"ZYP>", ".dot 557 210", "a text of more than sixteen bytes", "x", ""};
    // COPIED is the reference: its blanks lie in a buffer, so their address tells nothing. KNOWN
    // passes the address inside BLANK_TEXT to the general put, and QUICK tries the quick put
    // first.
    enum Way { COPIED, KNOWN, QUICK };
    auto put = [](Way way, int col, int row, const char* text, int limit, uint8_t color) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(text);
        // A negative count means the quick put did not take the text, and the general put does it
        // instead. The other two ways start at -1 to go straight there.
        const int n = way == QUICK ? text_cells_put_string_quickly(col, row, bytes, limit, color) : -1;
        return n >= 0 ? n : text_cells_put_string(col, row, bytes, limit, color);
    };
    auto run = [&](Way way) {
        machine_reset(8, 16, 256, true);
        machine_set_mode(18);
        // The fixed seed gives all three runs the same steps. That holds only while the number of
        // draws never depends on way, which may choose the pointer passed but not what is drawn.
        unsigned seed = 12345;
        auto next = [&seed](unsigned n) { return (seed = seed * 1103515245u + 12345u) / 65536u % n; };
        std::vector<uint8_t> shown;
        char copy[sizeof BLANK_TEXT];
        for (int i = 0; i < 4000; i++) {
            const int row = 20 + static_cast<int>(next(4)), col = static_cast<int>(next(4)) * 9;
            const uint8_t color = next(8) ? 15 : static_cast<uint8_t>(next(16));
            // Mostly the rest of the row, but about one time in six any limit from 0, which puts
            // nothing, up to that.
            const int limit = next(6) ? 80 - col : static_cast<int>(next(81 - col));
            switch (next(7)) {
            case 0:
            case 1: {
                // The offset can reach the terminating NUL, so an empty tail of the blanks is
                // tried too.
                const char* blanks = BLANK_TEXT + next(sizeof BLANK_TEXT);
                std::strcpy(copy, blanks);
                shown.push_back(static_cast<uint8_t>(put(way, col, row, way == COPIED ? copy : blanks, limit, color)));
                break;
            }
            case 2:
            case 3:
                shown.push_back(static_cast<uint8_t>(put(way, col, row, texts[next(5)], limit, color)));
                break;
            case 4:
            case 5:
                // What the status rows put after every line: the row blanked, a text from its start.
                std::strcpy(copy, BLANK_TEXT);
                shown.push_back(static_cast<uint8_t>(put(way, 0, row, way == COPIED ? copy : BLANK_TEXT, 80, color)));
                shown.push_back(static_cast<uint8_t>(put(way, 0, row, texts[next(5)], 80, color)));
                break;
            default:
                if (next(4)) {
                    text_cells_put(col + static_cast<int>(next(9)), row, static_cast<uint8_t>('A' + next(26)), color);
                } else {
                    text_cells_flush();
                    const uint8_t* screen = framebuffer_read();
                    // Only text rows 20 to 23 are ever put to, so their 64 pixel lines are all
                    // that is recorded.
                    shown.insert(shown.end(), screen + 640 * 16 * 20, screen + 640 * 16 * 24);
                    // Draws a line across the row behind the text's back: cells put before must
                    // not be taken as still showing when the same text comes again.
                    if (next(2)) raster_span(16 * row + static_cast<int>(next(16)), 0, 639, 3);
                }
            }
        }
        return shown;
    };
    const std::vector<uint8_t> copied = run(COPIED);
    // Each recorded screen is 640 * 64 bytes, so this demands over a hundred screens' worth. About
    // 4000 / 28, or 143, are expected.
    EXPECT_GT(copied.size(), 640u * 64 * 100);
    EXPECT_TRUE(run(KNOWN) == copied);
    EXPECT_TRUE(run(QUICK) == copied);
}

TEST(FontDraw, OffScreenCellsAndTextModesDrawNothing) {
    machine_reset(8, 16, 256, true);
    machine_set_mode(18);
    std::memset(whole_framebuffer(), 0x55, FRAMEBUFFER_SIZE);
    for (auto [col, row] : {std::pair{80, 0}, {0, 30}, {-1, 0}, {0, -1}}) text_cells_draw(col, row, 0xDB, 1);
    machine_set_mode(3);
    std::memset(whole_framebuffer(), 0x55, FRAMEBUFFER_SIZE);
    // Column 0, row 0 is a valid cell, so only the text mode can keep it from being drawn.
    text_cells_draw(0, 0, 0xDB, 1);
    for (size_t i = 0; i < FRAMEBUFFER_SIZE; i++) ASSERT_EQ(framebuffer_read()[i], 0x55) << i;
}

TEST(FontDraw, Mode8NinthColumnRepeatsOnlyForLineDrawing) {
    machine_reset(32, 1, 64, true);
    machine_set_mode(8);
    ASSERT_TRUE(glyphs_load(nullptr));
    const struct {
        int ch;
        bool repeats;
    } cases[] = {{0xC4, true}, {0xCD, true}, {0xDA, true}, {0xDB, true}, {0xDF, true},
                 {'A', false}, {0xB2, false}, {0x08, false}};
    for (const auto& c : cases) {
        std::memset(whole_framebuffer(), 0x55, FRAMEBUFFER_SIZE);
        text_cells_draw(5, 3, static_cast<uint8_t>(c.ch), 1);
        // Cells here are 9 by 14 pixels: the cell spans x 45 to 53 from y 42, with its eighth
        // column at x 52 and its ninth at 53.
        const int x8 = 5 * 9 + 7, y0 = 3 * 14;
        int eighth = 0;
        for (int y = y0; y < y0 + 14; y++) {
            eighth += pixel(x8, y);
            // Where the column does not repeat it must be background 0, not the 0x55 left from the
            // fill: the cell is drawn all nine columns wide.
            EXPECT_EQ(pixel(x8 + 1, y), c.repeats ? pixel(x8, y) : 0) << c.ch << " row " << y - y0;
        }
        if (c.ch != 'A') {
            EXPECT_GT(eighth, 0) << c.ch;   // else the case proves nothing
        }
        EXPECT_EQ(pixel(x8 + 2, y0), 0x55) << c.ch;
    }
}

TEST(FontDraw, Mode8BottomRowIsCutAtTheScreenEdge) {
    machine_reset(32, 1, 64, true);
    machine_set_mode(8);
    ASSERT_TRUE(glyphs_load(nullptr));
    std::memset(whole_framebuffer(), 0x55, FRAMEBUFFER_SIZE);
    // Row 24 starts at y 336 and would need lines up to 349, but the screen ends at 347, so the
    // last two glyph rows must be dropped.
    text_cells_draw(79, 24, 0xDB, 1);
    for (int y = 336; y < 348; y++)
        for (int x = 711; x < 720; x++) ASSERT_EQ(pixel(x, y), 1) << x << "," << y;
    // Uncut rows would land just past the screen's 720 * 348 bytes, where no pixel on the screen
    // would show them.
    for (size_t i = 720 * 348; i < FRAMEBUFFER_SIZE; i++) ASSERT_EQ(framebuffer_read()[i], 0x55) << i;
    EXPECT_EQ(pixel(710, 340), 0x55);
}
