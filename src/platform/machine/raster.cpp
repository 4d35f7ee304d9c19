// raster.cpp: scan conversion of lines, boxes, ellipses, arcs and polygons into spans.
#include "machine/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "byte_pieces.h"
#include "machine/framebuffer.h"
#include "machine/machine.h"

namespace {

using i64 = long long;
__extension__ typedef __int128 i128;  // products of two squared 17-bit extents

// Clip region intersected with the screen; empty when x1 > x2 or y1 > y2.
struct Rect {
    int x1, y1, x2, y2;
    bool empty() const { return x1 > x2 || y1 > y2; }
};

[[gnu::always_inline]] inline Rect visible() {
    if (machine.info.width <= 0 || machine.info.height <= 0) return {0, 0, -1, -1};
    return {std::max<int>(machine.clip_x1, 0), std::max<int>(machine.clip_y1, 0),
            std::min<int>(machine.clip_x2, machine.info.width - 1),
            std::min<int>(machine.clip_y2, machine.info.height - 1)};
}

// Writes a span already inside the visible rectangle into screen row y, which starts at row
// and is written by a ScreenWrite or a RowWrite.
inline void store_span(uint8_t* row, int y, int xa, int xb, uint8_t color, const uint8_t* mask) {
    if (!mask || mask[y & 7] == 0xFF) {
        // Outlines are mostly spans of a few pixels, of lengths too varied for a branch on the
        // length to guess right: 16 bytes are merged with the span's first n under a mask and
        // written back whole (the framebuffer has room past its last pixel). Longer spans take
        // memset (which a plain byte loop is compiled into).
        const std::size_t n = static_cast<std::size_t>(xb - xa + 1);
        uint8_t* p = row + xa;
        if (n <= 16)
            store_first_bytes(p, bytes16_splat(color), static_cast<int>(n));
        else
            std::memset(p, color, n);
    } else {
        const uint8_t bits = mask[y & 7];
        for (int x = xa; x <= xb; x++)
            if (bits & (0x80 >> (x & 7))) row[x] = color;
    }
}

// A span on its own: a write of its row alone.
inline void fill_span(int y, int xa, int xb, uint8_t color, const uint8_t* mask) {
    const RowWrite w(y);
    store_span(w.row(), y, xa, xb, color, mask);
}

// A mask is solid only when every bit of every row is set; null is solid.
bool solid(const uint8_t* mask) {
    if (!mask) return true;
    uint64_t rows;
    std::memcpy(&rows, mask, sizeof rows);
    return rows == ~uint64_t{0};
}

i64 floor_div(i64 n, i64 d) {
    i64 q = n / d;
    return (n % d != 0 && ((n < 0) != (d < 0))) ? q - 1 : q;
}
i64 ceil_div(i64 n, i64 d) { return -floor_div(-n, d); }

// Column x over rows ya..yb (ya <= yb); rows clipped before iterating so huge boxes stay cheap.
void vline(int x, int ya, int yb, uint8_t color, const uint8_t* mask) {
    Rect r = visible();
    if (r.empty() || x < r.x1 || x > r.x2) return;
    for (int y = std::max(ya, r.y1); y <= std::min(yb, r.y2); y++) raster_span(y, x, x, color, mask);
}

// Bresenham with minor offset k(i) = floor((2*i*dminor + dmajor) / (2*dmajor)) at major step i,
// i.e. round half up from the start. Lines always run from the lower major coordinate so both
// directions give the same pixels. Only the major range whose pixels fall in the visible
// rectangle is walked, starting with the exact error term, so huge lines cost their visible part.
void line(int x0, int y0, int x1, int y1, uint8_t color, const uint8_t* mask) {
    Rect r = visible();
    if (r.empty()) return;
    const bool x_major = std::abs(x1 - x0) >= std::abs(y1 - y0);
    if (x_major ? x0 > x1 : y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    // Major axis m (increasing), minor axis n with step sn.
    const i64 m0 = x_major ? x0 : y0, n0 = x_major ? y0 : x0;
    const i64 dm = x_major ? x1 - x0 : y1 - y0;
    const i64 dn_signed = x_major ? y1 - y0 : x1 - x0;
    const i64 dn = std::abs(dn_signed), sn = dn_signed < 0 ? -1 : 1;
    const i64 mlo = x_major ? r.x1 : r.y1, mhi = x_major ? r.x2 : r.y2;
    const i64 nlo = x_major ? r.y1 : r.x1, nhi = x_major ? r.y2 : r.x2;

    i64 ilo = std::max<i64>(0, mlo - m0), ihi = std::min<i64>(dm, mhi - m0);
    // Range of k keeping the minor coordinate visible.
    i64 klo = sn > 0 ? nlo - n0 : n0 - nhi, khi = sn > 0 ? nhi - n0 : n0 - nlo;
    if (dn == 0) {
        if (klo > 0 || khi < 0) return;
    } else {
        ilo = std::max(ilo, ceil_div(2 * dm * klo - dm, 2 * dn));
        ihi = std::min(ihi, ceil_div(2 * dm * (khi + 1) - dm, 2 * dn) - 1);
    }
    if (ilo > ihi) return;

    const i64 den = 2 * std::max<i64>(dm, 1);
    i64 num = 2 * ilo * dn + dm;
    i64 k = num / den, rem = num % den;
    if (solid(mask)) mask = nullptr;
    if (mask) {
        i64 run_start = ilo;  // x-major: pixels of equal k merge into one span
        for (i64 i = ilo; i <= ihi; i++) {
            const int m = static_cast<int>(m0 + i), n = static_cast<int>(n0 + sn * k);
            rem += 2 * dn;
            const bool step = rem >= den;
            if (step) rem -= den;
            if (!x_major) {
                fill_span(m, n, n, color, mask);
            } else if (step || i == ihi) {
                fill_span(n, static_cast<int>(m0 + run_start), m, color, mask);
                run_start = i + 1;
            }
            if (step) k++;
        }
        return;
    }
    // Solid: every step from ilo to ihi lies inside the visible rectangle, so the pixels are
    // written directly, in one write of all the rows crossed.
    const int ya = x_major ? static_cast<int>(n0 + sn * k) : static_cast<int>(m0 + ilo);
    const i64 k_end = (2 * ihi * dn + dm) / den;
    const int yb = x_major ? static_cast<int>(n0 + sn * k_end) : static_cast<int>(m0 + ihi);
    const ScreenWrite w(std::min(ya, yb), std::max(ya, yb));
    const i64 width = machine.info.width;
    const i64 step_m = x_major ? 1 : width, step_n = x_major ? sn * width : sn;
    uint8_t* p = w.row(ya) + (x_major ? m0 + ilo : n0 + sn * k);
    for (i64 i = ilo; i <= ihi; i++) {
        *p = color;
        p += step_m;
        rem += 2 * dn;
        if (rem >= den) {
            rem -= den;
            p += step_n;
        }
    }
}

// The ellipse of a box. An axis of odd pixel count has an integer centre and integer half-size h;
// an axis of even count is drawn as the odd one a pixel smaller with its far half moved out by one,
// doubling the middle row or column. A pixel at offsets (x, y) from the centre is in the shape
// when its centre lies in the ellipse through the outer pixel edges:
//   (x / (a + 1/2))^2 + (y / (b + 1/2))^2 <= 1,
// so every row and column of the box is reached and a one-pixel axis degenerates into a line.
// Each row's shape is the span -e(y)..e(y). Its outline is the pixels having a 4-neighbour
// outside the shape: the span ends plus the columns beyond the next row outward, |x| > e(|y|+1).
// Adjacent rows' outlines then meet at least diagonally, so the outline is 8-connected.
struct Ellipse {
    int x1, y1, x2, y2;
    int a, b;    // half-sizes of the odd box
    int ex, ey;  // 1 when the axis has an even pixel count
    int cx, cy;  // centre of the odd box (the left/upper one of an even axis)
    i64 A, B;    // 2a + 1, 2b + 1

    Ellipse(int px1, int py1, int px2, int py2) {
        x1 = std::min(px1, px2), x2 = std::max(px1, px2);
        y1 = std::min(py1, py2), y2 = std::max(py1, py2);
        int w = x2 - x1 + 1, h = y2 - y1 + 1;
        ex = 1 - (w & 1), ey = 1 - (h & 1);
        a = (w - 1) / 2, b = (h - 1) / 2;
        cx = x1 + a, cy = y1 + b;
        A = 2 * i64{a} + 1, B = 2 * i64{b} + 1;
    }

    // Half extent of the row at offset off >= 0 from the centre row, -1 outside the box: the
    // largest x with 4x^2 B^2 <= A^2 (B^2 - 4 off^2).
    [[gnu::noinline]] int extent(i64 off) const {
        if (off > b) return -1;
        i128 rhs = i128{A} * A * (i128{B} * B - 4 * i128{off} * off);
        auto fits = [&](i64 x) { return 4 * i128{x} * x * B * B <= rhs; };
        // A double estimate, then the exact test settles the last step either way.
        const double t = 2.0 * static_cast<double>(off) / static_cast<double>(B);
        i64 x = static_cast<i64>(0.5 * static_cast<double>(A) * std::sqrt(std::max(0.0, 1.0 - t * t)));
        x = std::clamp<i64>(x, 0, a);
        while (x > 0 && !fits(x)) x--;
        while (x < a && fits(x + 1)) x++;
        return static_cast<int>(x);
    }

    // Extents of offsets 0..b+1 at once, walking x down as the offset grows: the same values
    // as extent(), for ellipses small enough that the walk beats a root per row.
    static constexpr int TABLE_LIMIT = 4096;
    static inline std::vector<int> extent_table;   // kept from shape to shape
    bool fill_table(std::vector<int>& table) const {
        if (b > TABLE_LIMIT) return false;
        table.resize(static_cast<size_t>(b) + 2);
        // A and B are below 2^16, so both sides stay below A^2 B^2 < 2^64.
        using u64 = uint64_t;
        const u64 BB = u64(B) * u64(B), AA = u64(A) * u64(A);
        u64 x = static_cast<u64>(a);
        for (u64 off = 0; off <= static_cast<u64>(b); off++) {
            const u64 rhs = AA * (BB - 4 * off * off);
            while (x > 0 && 4 * x * x * BB > rhs) x--;
            table[off] = static_cast<int>(x);
        }
        table[static_cast<size_t>(b) + 1] = -1;
        return true;
    }

    // Calls visit(top_in, top, bottom_in, bottom, xa, xb) with each span of the shape (fill) or
    // of its outline in the rows between ya and yb (inside the box's rows or not). Row k above
    // the centre and row k below it have the same spans: each pair is worked out once and
    // visited for both rows, each flagged whether it is to be drawn (inside ya..yb, and the
    // middle row of an odd box only once).
    template <typename Visit>
    void rows(bool fill, int ya, int yb, Visit visit) const {
        if (std::max(y1, ya) > std::min(y2, yb)) return;
        std::vector<int>& table = extent_table;
        const bool tabled = fill_table(table);
        const int* t = table.data();
        auto ext = [tabled, t, this](int off) { return tabled ? t[off] : extent(off); };
        const int left_edge = cx, right_edge = cx + ex;
        for (int k = 0; k <= b; k++) {
            const int top = cy - k, bottom = cy + ey + k;
            const bool top_in = top >= ya && top <= yb;
            const bool bottom_in = bottom >= ya && bottom <= yb && (ey || k);
            if (!top_in && !bottom_in) {
                if (top < ya && bottom > yb) break;   // both past the rows asked for from here on
                continue;
            }
            const int e = ext(k);
            int spans[2][2];
            int count = 1;
            spans[0][0] = left_edge - e, spans[0][1] = right_edge + e;
            if (!fill) {
                // The outline: the pixels beyond the next row outward's extent.
                const int inner = std::min(ext(k + 1) + 1, e);
                if (left_edge - inner + 1 < right_edge + inner) {
                    spans[0][1] = left_edge - inner;
                    spans[1][0] = right_edge + inner, spans[1][1] = right_edge + e;
                    count = 2;
                }
            }
            for (int i = 0; i < count; i++) visit(top_in, top, bottom_in, bottom, spans[i][0], spans[i][1]);
        }
    }
};

// Direction from a centre with the y axis turned up, so counter-clockwise on screen is positive.
struct Vec {
    i64 x, y;
};
i64 cross(Vec p, Vec q) { return p.x * q.y - p.y * q.x; }
i64 dot(Vec p, Vec q) { return p.x * q.x + p.y * q.y; }

// 0 for directions in [0, pi) counter-clockwise from s, 1 for [pi, 2 pi).
int half(Vec s, Vec p) {
    i64 c = cross(s, p);
    return (c > 0 || (c == 0 && dot(s, p) >= 0)) ? 0 : 1;
}
// Whether p's angle counter-clockwise from s is at most q's.
bool angle_le(Vec s, Vec p, Vec q) {
    int hp = half(s, p), hq = half(s, q);
    if (hp != hq) return hp < hq;
    return cross(p, q) >= 0;
}

}  // namespace

void raster_span(int y, int xa, int xb, uint8_t color, const uint8_t* mask) {
    Rect r = visible();
    if (xa > xb) std::swap(xa, xb);
    if (r.empty() || y < r.y1 || y > r.y2) return;
    xa = std::max(xa, r.x1);
    xb = std::min(xb, r.x2);
    if (xa > xb) return;
    fill_span(y, xa, xb, color, mask);
}

namespace {
// raster_pixel on a row with text waiting, which is drawn first: kept apart, so that the common
// pixel calls nothing and saves no registers.
[[gnu::noinline]] int16_t pixel_over_text(int x, int y, uint8_t color) {
    text_cells_flush_row(text_rows.of_y[y]);
    return raster_pixel(x, y, color);
}
}  // namespace

int16_t raster_pixel(int x, int y, uint8_t color) {
    const Rect r = visible();
    if (x < r.x1 || x > r.x2 || y < r.y1 || y > r.y2) return -1;
    if (text_rows.pending[text_rows.of_y[y]]) return pixel_over_text(x, y, color);
    const RowWrite w(y);   // the pixel's old value includes any text waiting there
    uint8_t& pixel = w.row()[x];
    const int16_t previous = pixel;
    pixel = color;
    return previous;
}

void raster_line(int x0, int y0, int x1, int y1, uint8_t color) { line(x0, y0, x1, y1, color, nullptr); }

void raster_rectangle(bool fill, int x1, int y1, int x2, int y2, uint8_t color, const uint8_t* mask) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (fill) {
        // Clipped once, and its rows written in one write.
        const Rect r = visible();
        const int xa = std::max(x1, r.x1), xb = std::min(x2, r.x2);
        const int ya = std::max(y1, r.y1), yb = std::min(y2, r.y2);
        if (r.empty() || xa > xb || ya > yb) return;
        const ScreenWrite w(ya, yb);
        for (int y = ya; y <= yb; y++) store_span(w.row(y), y, xa, xb, color, mask);
        return;
    }
    raster_span(y1, x1, x2, color);
    if (y2 == y1) return;
    raster_span(y2, x1, x2, color);
    vline(x1, y1 + 1, y2 - 1, color, nullptr);
    if (x2 != x1) vline(x2, y1 + 1, y2 - 1, color, nullptr);
}

namespace {
// The spans of an ellipse whose whole box is visible, in one colour: the same spans as
// Ellipse::rows gives, stored at row pointers stepped out from the centre rows, with no
// clipping and no mask. False (nothing drawn) when its extents are not tabled.
bool solid_ellipse_inside(const Ellipse& el, bool fill, uint8_t color) {
    std::vector<int>& table = Ellipse::extent_table;
    if (!el.fill_table(table)) return false;
    const int* t = table.data();
    const ScreenWrite w(el.y1, el.y2);
    const std::ptrdiff_t width = machine.info.width;
    // Column cx of the upper centre row and of the lower one (the same row on an odd box).
    uint8_t* top = w.row(el.cy) + el.cx;
    uint8_t* bottom = w.row(el.cy + el.ey) + el.cx;
    const bytes16 colors = bytes16_splat(color);
    auto store = [colors, color](uint8_t* p, int n) {
        if (n <= 16)
            store_first_bytes(p, colors, n);
        else
            std::memset(p, color, static_cast<std::size_t>(n));
    };
    const int ex = el.ex;
    for (int k = 0; k <= el.b; k++, top -= width, bottom += width) {
        const int e = t[k];
        const bool bottom_in = el.ey || k;
        if (!fill) {
            const int inner = std::min(t[k + 1] + 1, e);
            if (1 - inner < ex + inner) {
                // Two spans: -e..-inner and ex+inner..ex+e.
                const int n = e - inner + 1;
                store(top - e, n);
                store(top + ex + inner, n);
                if (bottom_in) {
                    store(bottom - e, n);
                    store(bottom + ex + inner, n);
                }
                continue;
            }
        }
        const int n = 2 * e + ex + 1;
        store(top - e, n);
        if (bottom_in) store(bottom - e, n);
    }
    return true;
}
}  // namespace

void raster_ellipse(bool fill, int x1, int y1, int x2, int y2, uint8_t color, const uint8_t* mask) {
    const uint8_t* m = fill ? mask : nullptr;
    const Rect r = visible();
    if (r.empty()) return;
    const Ellipse el(x1, y1, x2, y2);
    if (el.x1 >= r.x1 && el.x2 <= r.x2 && el.y1 >= r.y1 && el.y2 <= r.y2 && solid(m) &&
        solid_ellipse_inside(el, fill, color))
        return;
    const int ya = std::max(el.y1, r.y1), yb = std::min(el.y2, r.y2);
    if (ya > yb) return;
    const ScreenWrite w(ya, yb);
    // Rows come inside the visible rows; only the columns need clipping, once for both rows.
    el.rows(fill, ya, yb, [&](bool top_in, int top, bool bottom_in, int bottom, int xa, int xb) {
        xa = std::max(xa, r.x1);
        xb = std::min(xb, r.x2);
        if (xa > xb) return;
        if (top_in) store_span(w.row(top), top, xa, xb, color, m);
        if (bottom_in) store_span(w.row(bottom), bottom, xa, xb, color, m);
    });
}

void raster_arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, uint8_t color) {
    Ellipse el(x1, y1, x2, y2);
    // Doubled coordinates put the box centre, possibly at half pixels, on integers.
    const i64 sx = i64{el.x1} + el.x2, sy = i64{el.y1} + el.y2;
    auto dir = [&](i64 x, i64 y) { return Vec{2 * x - sx, sy - 2 * y}; };
    Vec start = dir(x3, y3), end = dir(x4, y4);
    if (start.x == 0 && start.y == 0) start = {1, 0};
    if (end.x == 0 && end.y == 0) end = {1, 0};
    const bool whole = cross(start, end) == 0 && dot(start, end) > 0;
    const Rect r = visible();
    if (r.empty()) return;
    auto arc_row = [&](int y, int xa, int xb) {
        if (whole) {
            raster_span(y, xa, xb, color);
            return;
        }
        int run = 0;  // pixels pending before x
        int hi = std::min(xb, r.x2);
        for (int x = std::max(xa, r.x1); x <= hi + 1; x++) {
            if (x <= hi && angle_le(start, dir(x, y), end)) {
                run++;
            } else if (run) {
                raster_span(y, x - run, x - 1, color);
                run = 0;
            }
        }
    };
    el.rows(false, r.y1, r.y2, [&](bool top_in, int top, bool bottom_in, int bottom, int xa, int xb) {
        if (top_in) arc_row(top, xa, xb);
        if (bottom_in) arc_row(bottom, xa, xb);
    });
}

void raster_polygon(bool fill, const xycoord* points, int count, uint8_t color, const uint8_t* mask) {
    if (count < 3) return;
    const uint8_t* m = fill ? mask : nullptr;
    if (fill) {
        // Edge table by top row; an edge covers rows top <= y < bottom so shared vertices count once.
        // Its crossing with row y is x_top + (y - top) dx / h, kept exactly as a whole part q and
        // a remainder r (0 <= r < h) stepped from row to row, so no row divides.
        struct Edge {
            i64 top, bottom, x_top, dx, h;
            i64 q, r, dq, dr;
            void start(i64 y) {
                const i64 num = x_top * h + (y - top) * dx;
                q = floor_div(num, h);
                r = num - q * h;
            }
            void step() {
                // Without a branch: whether the remainder carries is as good as random.
                q += dq;
                r += dr;
                const i64 carry = r >= h;
                r -= h & -carry;
                q += carry;
            }
            bool before(const Edge& o) const { return q < o.q || (q == o.q && r * o.h < o.r * h); }
        };
        // Kept from shape to shape: a polygon allocates nothing once they have grown.
        static std::vector<Edge> edges;
        static std::vector<Edge*> active;
        edges.clear();
        active.clear();
        for (int i = 0; i < count; i++) {
            const xycoord& p = points[i];
            const xycoord& q = points[(i + 1) % count];
            if (p.ycoord == q.ycoord) continue;
            const xycoord& t = p.ycoord < q.ycoord ? p : q;
            const xycoord& u = p.ycoord < q.ycoord ? q : p;
            Edge e{};
            e.top = t.ycoord, e.bottom = u.ycoord, e.x_top = t.xcoord, e.dx = i64{u.xcoord} - t.xcoord;
            e.h = e.bottom - e.top;
            e.dq = floor_div(e.dx, e.h);
            e.dr = e.dx - e.dq * e.h;
            edges.push_back(e);
        }
        std::sort(edges.begin(), edges.end(), [](const Edge& p, const Edge& q) { return p.top < q.top; });
        const Rect r = visible();
        std::size_t next = 0;
        i64 bottom = 0;
        for (const Edge& e : edges) bottom = std::max(bottom, e.bottom);
        const int first = edges.empty() ? 0 : static_cast<int>(std::max<i64>(r.y1, edges.front().top));
        const int last = edges.empty() ? -1 : static_cast<int>(std::min<i64>(r.y2, bottom - 1));
        if (!r.empty() && first <= last) {
            const ScreenWrite w(first, last);
            for (int y = first; y <= last; y++) {
                // Edges that ended are dropped, the others stepped to this row, in one pass.
                std::size_t kept = 0;
                for (Edge* e : active)
                    if (e->bottom > y) {
                        e->step();
                        active[kept++] = e;
                    }
                active.resize(kept);
                while (next < edges.size() && edges[next].top <= y) {
                    Edge* e = &edges[next++];
                    if (e->bottom <= y) continue;
                    e->start(y);
                    active.push_back(e);
                }
                if (active.empty() && next == edges.size()) break;
                // The order changes little from row to row: insertion sort is nearly linear.
                for (std::size_t i = 1; i < active.size(); i++) {
                    Edge* e = active[i];
                    std::size_t j = i;
                    while (j > 0 && e->before(*active[j - 1])) {
                        active[j] = active[j - 1];
                        j--;
                    }
                    active[j] = e;
                }
                // Pixels whose centres lie on or between a pair of crossings.
                for (std::size_t i = 0; i + 1 < active.size(); i += 2) {
                    i64 xa = active[i]->q + (active[i]->r != 0), xb = active[i + 1]->q;
                    xa = std::max<i64>(xa, r.x1);
                    xb = std::min<i64>(xb, r.x2);
                    if (xa <= xb) store_span(w.row(y), y, static_cast<int>(xa), static_cast<int>(xb), color, m);
                }
            }
        }
    }
    for (int i = 0; i < count; i++) {
        const xycoord& p = points[i];
        const xycoord& q = points[(i + 1) % count];
        line(p.xcoord, p.ycoord, q.xcoord, q.ycoord, color, m);
    }
}
