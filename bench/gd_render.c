/* gd_render.c: renders a NAME.dev scene with libgd (palette image, no anti-aliasing) to PNG. */
#include <gd.h>

#include "dev_reader.h"

/* Replays the scene through gd's integer pixel calls: dev_next fills one DevOp and its op picks
   the call. The palette index in color carries over until the next K, and the PNG is written once
   the scene has ended. */
int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: gd_render SCENE.dev OUT.png\n");
        return 2;
    }
    DevScene in;
    int w, h;
    if (!dev_open(&in, argv[1], &w, &h)) return 1;
    gdImagePtr im = gdImageCreate(w, h);
    /* The first colour allocated in a palette image becomes its background, so black must come
       before white. */
    gdImageColorAllocate(im, 0, 0, 0);
    int color = gdImageColorAllocate(im, 255, 255, 255);
    gdPoint* poly = NULL;
    int poly_cap = 0;
    DevOp o;
    while (dev_next(&in, &o)) {
        int* v = o.v;
        switch (o.op) {
        case 'K':
            /* Reusing an exact match saves palette entries, of which there are at most 256. */
            color = gdImageColorExact(im, v[0], v[1], v[2]);
            if (color < 0) color = gdImageColorAllocate(im, v[0], v[1], v[2]);
            break;
        case 'D': gdImageSetPixel(im, v[0], v[1], color); break;
        case 'L': gdImageLine(im, v[0], v[1], v[2], v[3], color); break;
        case 'B': gdImageFilledRectangle(im, v[0], v[1], v[2], v[3], color); break;
        /* gd takes full widths, not radii: radius 10 gives 21, the centre pixel and 10 on either
           side. */
        case 'E': gdImageEllipse(im, v[0], v[1], 2 * v[2] + 1, 2 * v[3] + 1, color); break;
        case 'F': gdImageFilledEllipse(im, v[0], v[1], 2 * v[2] + 1, 2 * v[3] + 1, color); break;
        case 'P':
            if (o.count > poly_cap) {
                poly_cap = o.count;
                poly = realloc(poly, sizeof(gdPoint) * (size_t)poly_cap);
            }
            for (int i = 0; i < o.count; i++) {
                poly[i].x = o.pts[2 * i];
                poly[i].y = o.pts[2 * i + 1];
            }
            gdImageFilledPolygon(im, poly, o.count, color);
            break;
        }
    }
    dev_close(&in);
    FILE* out = fopen(argv[2], "wb");
    if (!out) return 1;
    gdImagePng(im, out);
    fclose(out);
    gdImageDestroy(im);
    free(poly);
    return 0;
}
