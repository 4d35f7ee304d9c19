/* cairo_render.c: renders a NAME.dev scene with Cairo (image surface, anti-aliasing off) to PNG. */
#include <cairo.h>
#include <math.h>

#include "dev_reader.h"

/* Replays the scene one primitive at a time: dev_next fills a single DevOp, its op picks the case,
   and the path built there is used up by the fill or stroke that ends the case. The source colour
   set by a K holds for the primitives after it. The PNG is written once the whole scene is drawn. */
int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: cairo_render SCENE.dev OUT.png\n");
        return 2;
    }
    DevScene in;
    int w, h;
    if (!dev_open(&in, argv[1], &w, &h)) return 1;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1.0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgb(cr, 0, 0, 0);
    /* Black becomes the background; white is then the drawing colour until the first K. */
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    DevOp o;
    while (dev_next(&in, &o)) {
        int* v = o.v;
        switch (o.op) {
        case 'K': cairo_set_source_rgb(cr, v[0] / 255.0, v[1] / 255.0, v[2] / 255.0); break;
        case 'D':
            cairo_rectangle(cr, v[0], v[1], 1, 1);
            cairo_fill(cr);
            break;
        case 'L':
            /* Through pixel centres; a square cap covers both end pixels. */
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
            cairo_move_to(cr, v[0] + 0.5, v[1] + 0.5);
            cairo_line_to(cr, v[2] + 0.5, v[3] + 0.5);
            cairo_stroke(cr);
            break;
        case 'B':
            /* Both corners belong to the box, so columns 10 to 19 need a width of 10. */
            cairo_rectangle(cr, v[0], v[1], v[2] - v[0] + 1, v[3] - v[1] + 1);
            cairo_fill(cr);
            break;
        case 'E':
        case 'F':
            cairo_save(cr);
            cairo_translate(cr, v[0] + 0.5, v[1] + 0.5);
            /* A zero radius would make the matrix singular and put the context in an error state;
               0.5 gives that axis a diameter of one pixel. */
            cairo_scale(cr, v[2] > 0 ? v[2] : 0.5, v[3] > 0 ? v[3] : 0.5);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            /* The path outlives the restore, so the stroke below uses an unscaled pen, one pixel
               wide. */
            cairo_restore(cr);
            if (o.op == 'F') cairo_fill_preserve(cr);
            cairo_stroke(cr);
            break;
        case 'P':
            for (int i = 0; i < o.count; i++) {
                double x = o.pts[2 * i] + 0.5, y = o.pts[2 * i + 1] + 0.5;
                if (i == 0)
                    cairo_move_to(cr, x, y);
                else
                    cairo_line_to(cr, x, y);
            }
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        }
    }
    dev_close(&in);
    cairo_destroy(cr);
    int rc = cairo_surface_write_to_png(s, argv[2]) == CAIRO_STATUS_SUCCESS ? 0 : 1;
    cairo_surface_destroy(s);
    return rc;
}
