/* dev_reader.h: reads the device-coordinate scene files (NAME.dev) that gen_scenes.py writes. */
#ifndef DEV_READER_H
#define DEV_READER_H

#include <stdio.h>
#include <stdlib.h>

/* One primitive: op is one of K D L B E F P (colour, dot, line, filled box, ellipse outline,
   filled ellipse, filled polygon); v holds its numbers, pts the polygon's x y pairs. */
typedef struct {
    int op;
    int v[4];
    int count;
    int* pts;
} DevOp;

/* Reads the header and the next primitive; 0 at the end. The point array is reused. */
static int dev_header(FILE* f, int* w, int* h) { return fscanf(f, "%d %d", w, h) == 2; }

static int dev_next(FILE* f, DevOp* o) {
    static int* pts;
    static int cap;
    char c;
    if (fscanf(f, " %c", &c) != 1) return 0;
    o->op = c;
    switch (c) {
    case 'K': return fscanf(f, "%d %d %d", &o->v[0], &o->v[1], &o->v[2]) == 3;
    case 'D': return fscanf(f, "%d %d", &o->v[0], &o->v[1]) == 2;
    case 'L': case 'B': case 'E': case 'F':
        return fscanf(f, "%d %d %d %d", &o->v[0], &o->v[1], &o->v[2], &o->v[3]) == 4;
    case 'P':
        if (fscanf(f, "%d", &o->count) != 1 || o->count < 0) return 0;
        if (o->count * 2 > cap) {
            cap = o->count * 2;
            pts = (int*)realloc(pts, sizeof(int) * (size_t)cap);
        }
        for (int i = 0; i < o->count * 2; i++)
            if (fscanf(f, "%d", &pts[i]) != 1) return 0;
        o->pts = pts;
        return 1;
    default: return 0;
    }
}

#endif
