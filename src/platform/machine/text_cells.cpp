// text_cells.cpp: the characters of the text cells, waiting and drawn.
#include "machine/text_cells.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "byte_pieces.h"
#include "machine/framebuffer.h"
#include "machine/glyphs.h"
#include "machine/machine.h"

TextRows text_rows;
TextCells text_cells;

namespace {

// What each text cell shows, valid while no drawing touched its row since (the generation).
// The status rows are repainted after every input line though they rarely change: this
// makes a repaint of unchanged cells a compare per cell.
struct Cell {
    uint32_t generation;
    uint8_t ch, color, valid;
};
Cell cells[MAX_TEXT_ROWS + 1][MAX_TEXT_COLUMNS + 1];

// Characters put but not yet drawn (text_cells.row). A row's waiting cells are a range of
// columns; while they all have one colour (the status rows always do) the colour is kept once
// for the range, so a run of text is one copy. A second colour spreads the colours into a plane
// of their own, with a mark per waiting cell. Blanking a status row (BLANK_TEXT) mostly moves
// the bounds of its written columns and stores nothing.
uint8_t wanted_color[MAX_TEXT_ROWS][MAX_TEXT_COLUMNS + 1];
uint8_t wanted_mark[MAX_TEXT_ROWS][MAX_TEXT_COLUMNS + 1];

// Columns col..col+n-1 (n > 0) of a row are about to be stored in text_cells.wanted; a gap
// between them and the columns written so far is filled with the blanks it stands for.
inline void note_written(int row, int col, int n) {
    TextRowCells& w = text_cells.row[row];
    uint8_t* wanted = text_cells.wanted[row];
    const int hi = col + n;
    if (w.lo >= w.hi) {
        w.lo = static_cast<uint8_t>(col);
        w.hi = static_cast<uint8_t>(hi);
        return;
    }
    if (col < w.lo) {
        if (hi < w.lo) std::memset(&wanted[hi], ' ', static_cast<size_t>(w.lo - hi));
        w.lo = static_cast<uint8_t>(col);
    }
    if (hi > w.hi) {
        if (col > w.hi) std::memset(&wanted[w.hi], ' ', static_cast<size_t>(col - w.hi));
        w.hi = static_cast<uint8_t>(hi);
    }
}

// The character wanted in a row's column.
inline uint8_t wanted_at(int row, int col) {
    const TextRowCells& w = text_cells.row[row];
    return col >= w.lo && col < w.hi ? text_cells.wanted[row][col] : ' ';
}

// A second colour in a row's waiting cells (rare): the colours and marks go per cell. Returns n.
[[gnu::noinline]] int wait_mixed(int col, int row, int n, uint8_t color) {
    TextRowCells& w = text_cells.row[row];
    if (!w.mixed) {
        std::memset(&wanted_color[row][w.wait_lo], static_cast<uint8_t>(w.wait_color), w.wait_hi - w.wait_lo);
        std::memset(&wanted_mark[row][w.wait_lo], 1, w.wait_hi - w.wait_lo);
        w.mixed = true;
        w.wait_color = TEXT_COLORS_MIXED;
    }
    std::memset(&wanted_color[row][col], color, static_cast<size_t>(n));
    std::memset(&wanted_mark[row][col], 1, static_cast<size_t>(n));
    w.wait_lo = static_cast<uint8_t>(std::min<int>(w.wait_lo, col));
    w.wait_hi = static_cast<uint8_t>(std::max<int>(w.wait_hi, col + n));
    return n;
}

// Only cells col <= c < hi wait, in one colour.
inline void wait_alone(TextRowCells& w, int col, int hi, uint8_t color) {
    w.wait_lo = static_cast<uint8_t>(col);
    w.wait_hi = static_cast<uint8_t>(hi);
    w.wait_color = color;
    w.mixed = false;
}

// Notes that n > 0 characters inside the grid, already in text_cells.wanted, wait; returns n (the
// rare case returns by a tail call, so the common path saves no registers).
inline int wait_cells(int col, int row, int n, uint8_t color) {
    machine.screen_serial++;
    TextRowCells& w = text_cells.row[row];
    const int hi = col + n;
    if (!text_rows.pending[row]) {
        wait_alone(w, col, hi, color);
        text_rows.pending[row] = 1;
        text_rows.any_pending = true;
    } else if (w.wait_color == color && col <= w.wait_hi && hi >= w.wait_lo) {
        if (col < w.wait_lo) w.wait_lo = static_cast<uint8_t>(col);
        if (hi > w.wait_hi) w.wait_hi = static_cast<uint8_t>(hi);
    } else if (col <= w.wait_lo && hi >= w.wait_hi) {
        // Everything waiting is overwritten (a status row blanked in a new colour).
        if (w.mixed) std::memset(&wanted_mark[row][w.wait_lo], 0, w.wait_hi - w.wait_lo);
        wait_alone(w, col, hi, color);
    } else {
        return wait_mixed(col, row, n, color);
    }
    return n;
}

}  // namespace

void text_cells_lay_out(int cell_height) {
    for (int y = 0; y < MAX_SCREEN_HEIGHT; y++)
        text_rows.of_y[y] = static_cast<uint8_t>(std::min(y / cell_height, MAX_TEXT_ROWS));
}

void text_cells_forget() {
    std::memset(cells, 0, sizeof cells);
    std::memset(wanted_mark, 0, sizeof wanted_mark);
    for (TextRowCells& w : text_cells.row) w = TextRowCells{0, 0, 0, 0, TEXT_COLORS_MIXED, false};
    std::memset(text_rows.pending, 0, sizeof text_rows.pending);
    text_rows.any_pending = false;
}

void text_cells_put(int col, int row, uint8_t ch, uint8_t color) {
    if (col < 0 || row < 0 || col > MAX_TEXT_COLUMNS || row >= MAX_TEXT_ROWS) {
        text_cells_draw(col, row, ch, color);
        return;
    }
    note_written(row, col, 1);
    text_cells.wanted[row][col] = ch;
    wait_cells(col, row, 1, color);
}

namespace {
// Text reaching outside the grid, cell by cell (kept out of the common path's way).
[[gnu::noinline]] int put_text_by_cells(int col, int row, const unsigned char* text, int n, uint8_t color) {
    for (int i = 0; i < n; i++) text_cells_put(col + i, row, text[i], color);
    return col + n;
}

// The NUL bytes of the aligned 16 bytes at at, as bits.
[[gnu::no_sanitize_address]] inline unsigned zeros_in(const char* at) {
    return bytes16_eq_mask(bytes16_load_aligned(at), bytes16_zero());
}
}  // namespace

[[gnu::no_sanitize_address]] int text_cells_text_length(const char* text, int limit) {
    // Aligned 16-byte pieces, which never cross a page whatever the text's alignment; the first
    // one shifted past the bytes before the text.
    if (limit <= 0) return 0;
    const uintptr_t start = reinterpret_cast<uintptr_t>(text);
    const char* piece = reinterpret_cast<const char*>(start & ~uintptr_t{15});
    const int skip = static_cast<int>(start & 15);
    unsigned zeros = zeros_in(piece) >> skip;
    if (zeros) return std::min(count_trailing_zeros(zeros), limit);
    int scanned = 16 - skip;
    while (scanned < limit) {
        piece += 16;
        zeros = zeros_in(piece);
        if (zeros) return std::min(scanned + count_trailing_zeros(zeros), limit);
        scanned += 16;
    }
    return limit;
}

namespace {
// text_cells_put_string for texts reaching outside the grid, or read near the end of a page.
[[gnu::noinline]] int put_string_slowly(int col, int row, const unsigned char* text, int limit, uint8_t color) {
    const int n = text_cells_text_length(reinterpret_cast<const char*>(text), limit);
    if (row < 0 || row >= MAX_TEXT_ROWS || col < 0 || col + limit > MAX_TEXT_COLUMNS + 1) {
        put_text_by_cells(col, row, text, n, color);
        return n;
    }
    if (n > 0) {
        note_written(row, col, n);
        std::memcpy(&text_cells.wanted[row][col], text, static_cast<size_t>(n));
        wait_cells(col, row, n, color);
    }
    return n;
}
}  // namespace

namespace {
// n > 0 blanks from col on in a row inside the grid: the written columns shrink to those left
// on one side; blanks are stored only when written columns stay on both.
int put_blanks(int col, int row, int n, uint8_t color) {
    TextRowCells& w = text_cells.row[row];
    const int lo = std::max<int>(col, w.lo), hi = std::min(col + n, static_cast<int>(w.hi));
    if (lo < hi) {
        if (lo == w.lo)
            w.lo = static_cast<uint8_t>(hi);
        else if (hi == w.hi)
            w.hi = static_cast<uint8_t>(lo);
        else
            std::memset(&text_cells.wanted[row][lo], ' ', static_cast<size_t>(hi - lo));
    }
    return wait_cells(col, row, n, color);
}
}  // namespace

[[gnu::no_sanitize_address]] int text_cells_put_string(int col, int row, const unsigned char* text, int limit,
                                                       uint8_t color) {
    if (const int n = text_cells_known_blanks(text, limit);
        n > 0 && static_cast<unsigned>(row) < MAX_TEXT_ROWS && col >= 0 && col + n <= MAX_TEXT_COLUMNS + 1)
        return put_blanks(col, row, n, color);
    // Inside the grid (a negative row or column is taken as a large one), and every 16-byte piece
    // read, up to 16 bytes past the longest limit, inside text's page.
    if (limit <= 0 || limit > MAX_TEXT_COLUMNS + 1 || static_cast<unsigned>(row) >= MAX_TEXT_ROWS ||
        static_cast<unsigned>(col) > static_cast<unsigned>(MAX_TEXT_COLUMNS + 1 - limit) ||
        (reinterpret_cast<uintptr_t>(text) & 4095) > 4096 - 16 - (MAX_TEXT_COLUMNS + 1))
        return limit <= 0 ? 0 : put_string_slowly(col, row, text, limit, color);
    // Measured and copied in one pass, 16 bytes at a time; the last piece is merged into what
    // the row holds, since the cells after the text may be waiting too. The text may lie at any
    // address: its alignment was measured to make no difference.
    uint8_t* to = &text_cells.wanted[row][col];
    const unsigned char* from = text;
    const unsigned char* const end = text + limit;
    bytes16 v = bytes16_load(from);
    unsigned zeros = bytes16_eq_mask(v, bytes16_zero());
    while (zeros == 0 && end - from >= 16) {
        bytes16_store(to, v);
        from += 16;
        to += 16;
        v = bytes16_load(from);
        zeros = bytes16_eq_mask(v, bytes16_zero());
    }
    // Under 16 bytes are left: those before the NUL or the limit.
    const int r = std::min(zeros ? count_trailing_zeros(zeros) : 16, static_cast<int>(end - from));
    store_first_bytes(to, v, r);
    const int n = static_cast<int>(from - text) + r;
    if (n <= 0) return 0;
    note_written(row, col, n);
    return wait_cells(col, row, n, color);
}

void text_cells_flush_row(int row) {
    if (row < 0 || row >= MAX_TEXT_ROWS || !text_rows.pending[row]) return;
    text_rows.pending[row] = 0;
    TextRowCells& w = text_cells.row[row];
    const uint16_t color = w.wait_color;
    w.wait_color = TEXT_COLORS_MIXED;
    if (!w.mixed) {
        for (int col = w.wait_lo; col < w.wait_hi; col++)
            text_cells_draw(col, row, wanted_at(row, col), static_cast<uint8_t>(color));
        return;
    }
    w.mixed = false;
    for (int col = w.wait_lo; col < w.wait_hi; col++) {
        if (!wanted_mark[row][col]) continue;
        wanted_mark[row][col] = 0;
        text_cells_draw(col, row, wanted_at(row, col), wanted_color[row][col]);
    }
}

void text_cells_flush() {
    if (!text_rows.any_pending) return;
    text_rows.any_pending = false;
    for (int row = 0; row < MAX_TEXT_ROWS; row++) text_cells_flush_row(row);
}

void text_cells_draw(int col, int row, uint8_t ch, uint8_t color) {
    Cell* cell = nullptr;
    if (col <= MAX_TEXT_COLUMNS && row < MAX_TEXT_ROWS && col >= 0 && row >= 0) {
        cell = &cells[row][col];
        const uint32_t generation = text_rows.generation[row];
        if (cell->valid && cell->ch == ch && cell->color == color && cell->generation == generation) return;
        *cell = Cell{generation, ch, color, 1};
    }
    const int width = machine.info.width, height = machine.info.height;
    const int cw = machine.info.cell_width, chh = machine.info.cell_height;
    if (width <= 0 || col < 0 || row < 0) return;
    const GlyphMasks* masks = glyphs_masks(chh);
    if (!masks) return;
    const int x0 = col * cw, y0 = row * chh;
    if (x0 >= width || y0 >= height) return;
    const int rows = std::min(chh, height - y0);
    const uint64_t* mask = masks->row[ch];
    const uint8_t* ninth = masks->ninth[ch];
    const uint64_t colors = 0x0101010101010101ull * color;
    // Written directly: this is the drawing of the waiting text that every other write waits for.
    uint8_t* p = Framebuffer::pixels_ + static_cast<size_t>(y0) * width + x0;
    if (x0 + cw <= width) {
        for (int r = 0; r < rows; r++, p += width) {
            const uint64_t v = mask[r] & colors;
            std::memcpy(p, &v, 8);
            if (cw == 9) p[8] = ninth[r] & color;
        }
    } else {
        // A cell past the right edge (a caller beyond the last column): cut per pixel.
        const int cols = width - x0;
        for (int r = 0; r < rows; r++, p += width) {
            uint8_t bytes[9];
            const uint64_t v = mask[r] & colors;
            std::memcpy(bytes, &v, 8);
            bytes[8] = ninth[r] & color;
            std::memcpy(p, bytes, static_cast<size_t>(cols));
        }
    }
    machine.screen_serial++;
    Framebuffer::writes_++;
}
