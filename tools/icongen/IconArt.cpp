// Draws the game's icon: the witch's hat over a crossed broom and a gold star, on a round night-sky badge.
// Usage: icongen OUT.png SIZE. The drawing is made on a 256-unit square and scaled, so every size is the
// same picture.

#include "Paint.h"

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void drawIcon(Paint& p) {
    // The badge: a deep violet sky with a lighter rim, so the icon reads on dark and light panels alike.
    p.radialCircle(128, 128, 120, {{0.0, rgb(0x4b2a86)}, {0.75, rgb(0x2a1552)}, {1.0, rgb(0x1a0c36)}});
    p.circle(128, 128, 120, withAlpha(rgb(0x000000), 0), rgb(0xf2c14e), 8);
    for (const Pt& s : {Pt{70, 70}, Pt{190, 60}, Pt{205, 150}, Pt{58, 160}})
        p.star(s.x, s.y, 6, 2.5, 4, 0, rgb(0xfff3c4));
    // The broom: a gold handle across the badge and its bristles at the lower left.
    p.line(60, 200, 200, 90, rgb(0x3a2210), 16);
    p.line(60, 200, 200, 90, rgb(0xb07a3a), 10);
    p.polygon({{40, 196}, {76, 176}, {88, 200}, {56, 228}, {30, 226}}, rgb(0xf2c14e), rgb(0x6b4a12), 4);
    // The hat: a violet cone with a gold band and a wide brim.
    p.polygon({{92, 150}, {164, 150}, {150, 60}, {176, 38}, {140, 46}}, rgb(0x7b3fc4), rgb(0x1a0c36), 5);
    p.roundRect(98, 136, 62, 16, 4, rgb(0xf2c14e), rgb(0x1a0c36), 3);
    p.ellipse(128, 156, 66, 14, rgb(0x6a34b0), rgb(0x1a0c36), 5);
    // The star of the game's score, bright over the hat's tip.
    p.star(184, 190, 30, 13, 5, -1.5708, rgb(0xffd84a), rgb(0x8a5a00), 4);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: icongen OUT.png SIZE\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "icongen: size must be 16 to 1024, not '%s'\n", argv[2]);
        return 2;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, size / 256.0, size / 256.0);
    Paint paint(cr);
    drawIcon(paint);
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(surface, argv[1]);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "icongen: cannot write %s: %s\n", argv[1], cairo_status_to_string(status));
        return 1;
    }
    return 0;
}
