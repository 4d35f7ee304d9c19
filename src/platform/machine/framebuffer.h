// framebuffer.h: the screen's colour indexes and the only ways to them. Characters put into
// text cells wait to be drawn (text_cells.h): a ScreenWrite draws what waits in the text rows
// it covers before anything is drawn over it (a RowWrite for one row), and tells their cells
// when it ends that their pixels changed; framebuffer_read draws all that waits before the
// pixels are looked at.
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine/machine.h"
#include "machine/text_cells.h"
#include "zyp_limits.h"

// 16 bytes past the largest screen, so a 16-byte piece stored from any pixel stays inside.
constexpr std::size_t FRAMEBUFFER_SIZE = std::size_t{MAX_SCREEN_WIDTH} * MAX_SCREEN_HEIGHT + 16;

// The pixels, info.width a row, reached only by the friends below. Not cleared at start:
// setting a mode clears what it shows, and nothing reads past that.
class Framebuffer {
    static uint8_t pixels_[FRAMEBUFFER_SIZE];
    // Counts the writes that end (and the cells drawn): a clear with none since the last one
    // finds its bytes 0 already and stores nothing, so the start of a run touches no pages.
    static inline uint64_t writes_ = 0;
    friend class ScreenWrite;
    friend class RowWrite;
    friend const uint8_t* framebuffer_read();
    friend void framebuffer_clear();
    friend bool framebuffer_blank(std::size_t bytes);
    friend void text_cells_draw(int col, int row, uint8_t ch, uint8_t color);   // the waiting text itself
};

// Drawing in screen rows ya..yb (0 <= ya <= yb < info.height) for as long as it lives.
class ScreenWrite {
public:
    ScreenWrite(int ya, int yb) : lo_(text_rows.of_y[ya]), hi_(text_rows.of_y[yb]) {
        for (int t = lo_; t <= hi_; t++)
            if (text_rows.pending[t]) text_cells_flush_row(t);
    }
    ~ScreenWrite() {
        for (int t = lo_; t <= hi_; t++) text_rows.generation[t]++;
        machine.screen_serial++;
        Framebuffer::writes_++;
    }
    ScreenWrite(const ScreenWrite&) = delete;
    ScreenWrite& operator=(const ScreenWrite&) = delete;

    // The first pixel of row y, one of ya..yb.
    uint8_t* row(int y) const { return Framebuffer::pixels_ + static_cast<std::size_t>(y) * machine.info.width; }

private:
    int lo_, hi_;
};

// The same for screen row y alone: most writes are one span, and a loop over one text row
// would cost them as much as the span.
class RowWrite {
public:
    explicit RowWrite(int y)
        : text_row_(text_rows.of_y[y]), row_(Framebuffer::pixels_ + static_cast<std::size_t>(y) * machine.info.width) {
        if (text_rows.pending[text_row_]) text_cells_flush_row(text_row_);
    }
    ~RowWrite() {
        text_rows.generation[text_row_]++;
        machine.screen_serial++;
        Framebuffer::writes_++;
    }
    RowWrite(const RowWrite&) = delete;
    RowWrite& operator=(const RowWrite&) = delete;

    // The first pixel of the row.
    uint8_t* row() const { return row_; }

private:
    int text_row_;
    uint8_t* row_;
};

// The screen with every waiting character drawn: info.width * info.height indexes.
const uint8_t* framebuffer_read();
// Clears the screen of the mode in force to index 0, the text cells with it.
void framebuffer_clear();
// Whether the first bytes of the framebuffer are all index 0, nothing drawn or waiting since
// a clear that covered them (known without looking at the pixels).
bool framebuffer_blank(std::size_t bytes);
