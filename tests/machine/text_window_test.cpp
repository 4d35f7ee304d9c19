// text_window_test.cpp: the text position inside a text window, and where _outtext puts text.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics_library.h"
#include "machine/framebuffer.h"
#include "machine/glyphs.h"
#include "machine/machine.h"
#include "machine/text_cells.h"

namespace {

struct Window {
    int16_t row1, col1, row2, col2;
};

std::vector<uint8_t> screen() {
    const uint8_t* p = framebuffer_read();
    return std::vector<uint8_t>(p, p + 640 * 480);
}

void fresh_screen() {
    machine_reset(8, 16, 256, true);
    machine_set_mode(18);   // 80 x 30 cells
    ASSERT_TRUE(glyphs_load(nullptr));
}

// Positions are clamped into the window and returned in its terms; text goes to the window's
// cell and is cut at its right edge, where the position stops one past it.
TEST(TextWindow, PositionsAreClampedAndTextLandsInTheWindowsCells) {
    const Window windows[] = {{1, 1, 30, 80}, {5, 10, 20, 40}, {3, 70, 3, 80}, {30, 80, 30, 80}, {0, 0, 23, 79}};
    const int16_t positions[][2] = {{0, 0}, {1, 1}, {2, 3}, {100, 100}, {-5, 7}, {1, 9}, {4, 11}};
    for (const Window& w : windows) {
        for (const auto& at : positions) {
            SCOPED_TRACE(testing::Message() << "window " << w.row1 << "," << w.col1 << "-" << w.row2 << ","
                                            << w.col2 << " at " << at[0] << "," << at[1]);
            fresh_screen();
            _settextwindow(w.row1, w.col1, w.row2, w.col2);
            const int row1 = std::max<int>(w.row1, 1), col1 = std::max<int>(w.col1, 1);
            const int rows = std::max<int>(w.row2, 1) - row1 + 1, cols = std::max<int>(w.col2, 1) - col1 + 1;
            _settextposition(at[0], at[1]);
            const int row = std::clamp<int>(at[0], 1, rows), col = std::clamp<int>(at[1], 1, cols);
            // Blanks, then a text over them: the status rows' way, and the general one.
            _outtext(BLANK_TEXT);
            _settextposition(at[0], at[1]);
            _outtext("AB");
            const rccoord after = _settextposition(1, 1);
            EXPECT_EQ(after.row, row);
            EXPECT_EQ(after.col, col + std::min(2, cols - col + 1));
            const std::vector<uint8_t> shown = screen();

            fresh_screen();
            const int cell_row = row1 + row - 2, cell_col = col1 + col - 2, room = cols - col + 1;
            text_cells_put_string(cell_col, cell_row, reinterpret_cast<const unsigned char*>(BLANK_TEXT), room, 15);
            text_cells_put_string(cell_col, cell_row, reinterpret_cast<const unsigned char*>("AB"), room, 15);
            EXPECT_TRUE(screen() == shown);
        }
    }
}

}  // namespace
