/* jww-circles-c: the circles example written in C against the C interface
 * (jwwgaibu_c.h, jwwgaibu.dll or libjwwgaibu.so): a circle and a text with
 * its coordinates at every indicated point, drawn with the host's current
 * attributes and text kind. It writes the same bytes as jww-circles.
 *
 *   jww-circles-c [RADIUS]    (default 10; a RADIUS that is no positive
 *                             number is refused) */
#include <stdio.h>

#include "jwwgaibu_c.h"

int main(int argc, char** argv)
{
    char file[4096];
    jww_data* jg = NULL;
    jww_current cur;
    double r = 10.0;
    size_t n, k;
    if (jww_exchange_path(file, sizeof file, NULL) != JWW_OK) {
        fprintf(stderr, "jww-circles-c: cannot tell the program's folder\n");
        return 1;
    }
    if (jww_open(file, JWW_READ_ALL, &jg) != JWW_OK) {
        fprintf(stderr, "jww-circles-c: %s\n", jww_errmsg(jg));
        jww_free(jg);
        return 1;
    }
    /* Nowhere to draw: the run is not accepted and the host's file stays. */
    n = jww_indicated_point_count(jg);
    if (n == 0) {
        jww_free(jg);
        return 0;
    }
    /* The arguments as typed, on Windows from the wide command line. */
    if (jww_tool_argument_count(argc, argv) > 0) {
        char arg[256];
        if (jww_tool_argument(argc, argv, 0, arg, sizeof arg, NULL) != JWW_OK
            || jww_to_float(arg, &r) != JWW_OK || !(r > 0.0)) {
            fprintf(stderr, "jww-circles-c: the radius is not a positive number\n");
            jww_free(jg);
            return 1;
        }
    }

    /* The first command of each kind always writes: the host's attributes. */
    jww_s_init(jg);
    jww_s_cur_attr(jg);
    jww_get_current(jg, &cur);
    jww_s_mjs(jg, cur.CurMjs, cur.CurMjsW, cur.CurMjsH, cur.CurMjsD, cur.CurMjsC, 0);
    jww_s_font(jg, ""); /* the host's current font */

    for (k = 1; k <= n; ++k) {
        jww_ind_point p;
        char x[40], y[40], text[96];
        jww_get_indicated_point(jg, (int32_t)k, &p);
        jww_s_circle(jg, p.x, p.y, r);
        /* Beside the circle, written along the x axis (direction 1, 0). */
        jww_float_str(p.x, x, sizeof x, NULL);
        jww_float_str(p.y, y, sizeof y, NULL);
        snprintf(text, sizeof text, "%s, %s", x, y);
        jww_s_text(jg, 0, p.x + r, p.y + r, 1, 0, text);
    }

    if (jww_save(jg, file) != JWW_OK) {
        fprintf(stderr, "jww-circles-c: %s\n", jww_errmsg(jg));
        jww_free(jg);
        return 1;
    }
    jww_free(jg);
    return 0;
}
