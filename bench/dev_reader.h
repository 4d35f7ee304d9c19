/* dev_reader.h: reads the device-coordinate scene files (NAME.dev) that gen_scenes.py writes.
   The whole file is read with one fread and its numbers taken with strtol: the fastest plain
   C reader, so that the drivers time the libraries, not stdio's scanning. */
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

/* The scene's text, NUL-terminated, and where the reading stands in it. */
typedef struct {
    char* text;
    char* at;
} DevScene;

/* Reads the whole file and its header (width and height); 0 when it cannot. */
static int dev_open(DevScene* s, const char* path, int* w, int* h) {
    FILE* f = fopen(path, "rb");
    if (!f) return 0;
    if (fseek(f, 0, SEEK_END) != 0) return 0;
    long size = ftell(f);
    if (size < 0 || fseek(f, 0, SEEK_SET) != 0) return 0;
    s->text = (char*)malloc((size_t)size + 1);
    if (!s->text || fread(s->text, 1, (size_t)size, f) != (size_t)size) return 0;
    fclose(f);
    s->text[size] = '\0';
    char* end;
    *w = (int)strtol(s->text, &end, 10);
    if (end == s->text) return 0;
    s->at = end;
    *h = (int)strtol(s->at, &end, 10);
    if (end == s->at) return 0;
    s->at = end;
    return 1;
}

static int dev_numbers(DevScene* s, int* v, int n) {
    for (int i = 0; i < n; i++) {
        char* end;
        v[i] = (int)strtol(s->at, &end, 10);
        if (end == s->at) return 0;
        s->at = end;
    }
    return 1;
}

/* The next primitive; 0 at the end. The point array is reused. */
static int dev_next(DevScene* s, DevOp* o) {
    static int* pts;
    static int cap;
    while (*s->at == ' ' || *s->at == '\n' || *s->at == '\r' || *s->at == '\t') s->at++;
    char c = *s->at;
    if (!c) return 0;
    s->at++;
    o->op = c;
    switch (c) {
    case 'K': return dev_numbers(s, o->v, 3);
    case 'D': return dev_numbers(s, o->v, 2);
    case 'L': case 'B': case 'E': case 'F': return dev_numbers(s, o->v, 4);
    case 'P':
        if (!dev_numbers(s, &o->count, 1) || o->count < 0) return 0;
        if (o->count * 2 > cap) {
            cap = o->count * 2;
            pts = (int*)realloc(pts, sizeof(int) * (size_t)cap);
        }
        if (!dev_numbers(s, pts, o->count * 2)) return 0;
        o->pts = pts;
        return 1;
    default: return 0;
    }
}

static void dev_close(DevScene* s) { free(s->text); }

#endif
