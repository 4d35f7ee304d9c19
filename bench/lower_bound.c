/* lower_bound.c: the bare cost of a ZYP scene: parse the script's numbers, scale them and write
   the pixels into a byte buffer, with no status rows, no call layer and no picture file. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Runs a script in one pass over its text: main reads a command word, takes its numbers through
   the shared cursor p, scales them with sx and sy and calls a shape routine. The shapes reach fb
   only through span and pixel, which do the clipping and write the current color. A checksum of fb
   is printed at the end. */
#define W 640
#define H 350
#define CLIP_Y2 259 /* the drawing rows of an EGA run */
#define MAX_POINTS 512

static uint8_t fb[W * H];
static uint8_t color = 15;

/* Truncates toward zero in single precision: 500 gives 319.5 and so column 319. */
static int sx(int v) { return (int)(float)((float)v * (float)(639.0 / 1000.0)); }
/* Script row 520 gives 259.19 and so row 259, the last one CLIP_Y2 lets through. */
static int sy(int v) { return (int)(float)((float)v * (float)(319.0 / 640.0)); }

/* Both ends are inclusive and may come in either order. A span wholly off one side ends up with xa
   > xb after clamping and writes nothing. */
static void span(int y, int xa, int xb) {
    if (y < 0 || y > CLIP_Y2) return;
    if (xa > xb) { int t = xa; xa = xb; xb = t; }
    if (xa < 0) xa = 0;
    if (xb > W - 1) xb = W - 1;
    if (xa <= xb) memset(fb + y * W + xa, color, (size_t)(xb - xa + 1));
}

static void pixel(int x, int y) {
    /* As unsigned, a negative x becomes huge, so one comparison checks both sides. */
    if ((unsigned)x < W && y >= 0 && y <= CLIP_Y2) fb[y * W + x] = color;
}

/* Bresenham's line, both end pixels included. From (0,0) to (3,1), err starts at 3 - 1 = 2 and the
   pixels are (0,0), (1,0), (2,1), (3,1). */
static void line(int x0, int y0, int x1, int y1) {
    int dx = abs(x1 - x0), sxs = x0 < x1 ? 1 : -1;
    int dy = -abs(y1 - y0), sys = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        pixel(x0, y0);
        if (x0 == x1 && y0 == y1) return;
        /* Both tests must see the error from before either step; when both pass, the step is
           diagonal. */
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sxs; }
        if (e2 <= dx) { err += dx; y0 += sys; }
    }
}

/* Midpoint ellipse: spans for a fill, the four symmetric points for an outline. */
static void ellipse(int cx, int cy, int rx, int ry, int fill) {
    if (rx < 0) rx = -rx;
    if (ry < 0) ry = -ry;
    /* Products such as a2 * b2 outgrow 32 bits: radii 639 and 492 give about 9.9e10. */
    long a2 = (long)rx * rx, b2 = (long)ry * ry;
    long x = 0, y = ry, px = 0, py = 2 * a2 * y;
    long p = b2 - a2 * ry + a2 / 4;
#define PLOT()                                                                  \
    do {                                                                        \
        if (fill) {                                                             \
            span((int)(cy + y), (int)(cx - x), (int)(cx + x));                  \
            span((int)(cy - y), (int)(cx - x), (int)(cx + x));                  \
        } else {                                                                \
            pixel((int)(cx + x), (int)(cy + y)); pixel((int)(cx - x), (int)(cy + y)); \
            pixel((int)(cx + x), (int)(cy - y)); pixel((int)(cx - x), (int)(cy - y)); \
        }                                                                       \
    } while (0)
    /* Flat part of the arc: x moves every time, y only when the midpoint lies on or outside the
       curve. px and py track 2 * b2 * x and 2 * a2 * y, and their meeting marks the slope of -1. */
    while (px < py) {
        PLOT();
        x++;
        px += 2 * b2;
        if (p < 0) p += b2 + px;
        else { y--; py -= 2 * a2; p += b2 + px - py; }
    }
    /* The steep part steps by rows, so the decision value is taken afresh at the midpoint (x +
       0.5, y - 1). */
    p = (long)(b2 * (x + 0.5) * (x + 0.5) + a2 * (y - 1) * (y - 1) - a2 * b2);
    while (y >= 0) {
        PLOT();
        y--;
        py -= 2 * a2;
        if (p > 0) p += a2 - py;
        else { x++; px += 2 * b2; p += a2 - py + px; }
    }
#undef PLOT
}

/* Even-odd scanline fill through pixel centres, then the outline. An active edge list kept in
   x order from row to row: nearly sorted already, so the insertion sort costs little. */
static void polygon(const int* pts, int n) {
    /* The edge arrays hold MAX_POINTS entries, so n must not exceed that; main drops points past
       it. */
    if (n < 3) return;
    int top[MAX_POINTS], bot[MAX_POINTS], order[MAX_POINTS], ne = 0;
    float x_top[MAX_POINTS], slope[MAX_POINTS];
    /* j trails i and starts at the last point, which brings in the closing edge. */
    for (int i = 0, j = n - 1; i < n; j = i++) {
        int xa = pts[2 * j], ya = pts[2 * j + 1], xb = pts[2 * i], yb = pts[2 * i + 1];
        /* A level edge has no single crossing with a row and would divide by zero below; the final
           outline draws it. */
        if (ya == yb) continue;
        if (ya > yb) { int t = xa; xa = xb; xb = t; t = ya; ya = yb; yb = t; }
        top[ne] = ya; bot[ne] = yb; x_top[ne] = (float)xa; slope[ne] = (float)(xb - xa) / (float)(yb - ya);
        order[ne] = ne;
        ne++;
    }
    /* Edges by top row. */
    for (int a = 1; a < ne; a++)
        for (int b = a; b > 0 && top[order[b - 1]] > top[order[b]]; b--) { int t = order[b]; order[b] = order[b - 1]; order[b - 1] = t; }
    int active[MAX_POINTS], na = 0, next = 0;
    float xs[MAX_POINTS];
    int y = ne ? top[order[0]] : 0;
    while (next < ne || na > 0) {
        while (next < ne && top[order[next]] <= y) active[na++] = order[next++];
        /* An edge counts from its top row up to but not including its bottom row. Where one edge
           ends and the next begins, the shared vertex is thus counted once and the crossings stay
           paired. */
        int k = 0;
        for (int a = 0; a < na; a++)
            if (bot[active[a]] > y) active[k++] = active[a];
        na = k;
        if (na == 0 && next < ne) { y = top[order[next]]; continue; }
        /* Computed from the edge's top each time, so rounding errors do not add up down the rows. */
        for (int a = 0; a < na; a++) xs[a] = x_top[active[a]] + (float)(y - top[active[a]]) * slope[active[a]];
        for (int a = 1; a < na; a++)
            for (int b = a; b > 0 && xs[b - 1] > xs[b]; b--) {
                float t = xs[b]; xs[b] = xs[b - 1]; xs[b - 1] = t;
                /* active moves along with xs, which keeps the order for the next row. */
                int u = active[b]; active[b] = active[b - 1]; active[b - 1] = u;
            }
        if (y > CLIP_Y2) break;
        if (y >= 0)
            for (int a = 0; a + 1 < na; a += 2) span(y, (int)xs[a], (int)xs[a + 1]);
        y++;
    }
    /* The outline also covers the bottom rows that the half-open edges leave out. */
    for (int i = 0, j = n - 1; i < n; j = i++) line(pts[2 * j], pts[2 * j + 1], pts[2 * i], pts[2 * i + 1]);
}

/* A name's position is its pixel value, so LTCYAN is 11. */
static const char* const NAMES[16] = {"BLACK", "BLUE", "GREEN", "CYAN", "RED", "MAGENTA", "BROWN", "LTGRAY",
                                      "DKGRAY", "LTBLUE", "LTGREEN", "LTCYAN", "LTRED", "LTMAGENTA", "YELLOW", "WHITE"};

static const char *p, *end;

/* Stops at a newline, so number cannot run on into the next line. */
static void skip_blanks(void) {
    while (p < end && (*p == ' ' || *p == '\t' || *p == ',' || *p == '\r')) p++;
}

/* The next number on the line, or 0 with *ok cleared at the end of the line. */
static int number(int* ok) {
    skip_blanks();
    int neg = 0, v = 0;
    if (p < end && *p == '-') { neg = 1; p++; }
    if (p >= end || *p < '0' || *p > '9') { *ok = 0; return 0; }
    while (p < end && *p >= '0' && *p <= '9') v = v * 10 + (*p++ - '0');
    *ok = 1;
    return neg ? -v : v;
}

static void next_line(void) {
    while (p < end && *p != '\n') p++;
    if (p < end) p++;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: lower_bound SCRIPT.zyp\n");
        return 2;
    }
    FILE* f = fopen(argv[1], "rb");
    if (!f) return 1;
    fseek(f, 0, SEEK_END);
    long size = ftell(f);
    fseek(f, 0, SEEK_SET);
    char* text = malloc((size_t)size + 1);
    if (!text || fread(text, 1, (size_t)size, f) != (size_t)size) return 1;
    fclose(f);
    p = text;
    end = text + size;
    static int pts[2 * MAX_POINTS];
    while (p < end) {
        /* A line that does not begin with a dot is skipped whole. */
        if (*p != '.') { next_line(); continue; }
        const char* w = ++p;
        while (p < end && *p > ' ' && *p != ',') p++;
        size_t len = (size_t)(p - w);
        int ok, v[4] = {0, 0, 0, 0};
/* Comparing lengths first keeps a longer or shorter word from matching on a shared prefix. */
#define IS(s) (len == sizeof(s) - 1 && memcmp(w, s, len) == 0)
        if (IS("dot") || IS("line") || IS("fbox") || IS("box") || IS("circle") || IS("fcircle")) {
            for (int i = 0; i < 4; i++) {
                /* Missing numbers stay 0, so a circle can give just three. */
                v[i] = number(&ok);
                if (!ok) break;
            }
            if (IS("dot")) pixel(sx(v[0]), sy(v[1]));
            else if (IS("line")) line(sx(v[0]), sy(v[1]), sx(v[2]), sy(v[3]));
            else if (IS("fbox")) {
                int y1 = sy(v[1]), y2 = sy(v[3]);
                /* The row loop counts upwards and needs y1 first; span orders the columns itself. */
                if (y1 > y2) { int t = y1; y1 = y2; y2 = t; }
                for (int y = y1; y <= y2; y++) span(y, sx(v[0]), sx(v[2]));
            } else if (IS("box")) {
                int x1 = sx(v[0]), y1 = sy(v[1]), x2 = sx(v[2]), y2 = sy(v[3]);
                span(y1, x1, x2); span(y2, x1, x2); line(x1, y1, x1, y2); line(x2, y1, x2, y2);
            } else {
                /* The radius is scaled as a width and the height follows from it: 100 gives rx 63
                   and ry 48. */
                int rx = sx(v[2]);
                ellipse(sx(v[0]), sy(v[1]), rx, (int)(0.77 * rx), w[0] == 'f');
            }
            next_line();
        } else if (IS("color")) {
            skip_blanks();
            const char* c = p;
            while (p < end && *p > ' ' && *p != ',') p++;
            /* An unknown name leaves the current colour as it was. */
            for (int i = 0; i < 16; i++)
                if (strlen(NAMES[i]) == (size_t)(p - c) && memcmp(NAMES[i], c, (size_t)(p - c)) == 0) color = (uint8_t)i;
            next_line();
        } else if (IS("fpolygon") || IS("polygon")) {
            int n = 0, done = 0, filled = w[0] == 'f', first = 1;
            /* Points may continue over several lines, until a negative number, an x without its y,
               or a line that starts with a dot. */
            while (!done && p < end && (first || *p != '.')) {
                first = 0;
                for (;;) {
                    int x = number(&ok);
                    if (!ok) break;
                    if (x < 0) { done = 1; break; }
                    int y = number(&ok);
                    if (!ok || y < 0) { done = 1; break; }
                    /* Points past the limit are still read, so parsing reaches the end of the
                       list, but are not stored. */
                    if (n < MAX_POINTS) { pts[2 * n] = sx(x); pts[2 * n + 1] = sy(y); n++; }
                }
                next_line();
            }
            if (filled) polygon(pts, n);
            else for (int i = 0, j = n - 1; n >= 3 && i < n; j = i++) line(pts[2 * j], pts[2 * j + 1], pts[2 * i], pts[2 * i + 1]);
        } else {
            next_line();
        }
#undef IS
    }
    /* The checksum keeps the drawing from being optimised away. */
    unsigned long sum = 0;
    /* Multiplying by 31 makes the sum depend on where a pixel lies as well as on its value;
       unsigned overflow simply wraps. */
    for (int i = 0; i < W * H; i++) sum = sum * 31 + fb[i];
    printf("%lx\n", sum);
    free(text);
    return 0;
}
