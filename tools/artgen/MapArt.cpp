// The four map backgrounds (seamless vertically, darker and greyer than anything that moves), and the dark
// interlude: its backdrop and two star tiles of heights 1283 and 1197 that join each other seamlessly.

#include "Art.h"
#include "Palette.h"
#include "Studio.h"

#include <cmath>
#include <functional>

namespace {

constexpr int kWidth = kCanvasW, kHeight = 960;

double unit(int a, int b) {
    unsigned h = unsigned(a) * 2246822519u ^ unsigned(b) * 3266489917u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return (h & 0xffff) / 65535.0;
}

// Draws a feature three times, a picture height apart, so that what crosses an edge comes back on the other.
void wrapped(double height, const std::function<void(double)>& draw) {
    for (int k = -1; k <= 1; ++k)
        draw(k * height);
}

void forest(Paint& p) {
    p.roundRect(0, 0, kWidth, kHeight, 0, rgb(0x1d3328));
    // A river winding with the picture's own period, so it wraps.
    cairo_t* cr = p.cr();
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        for (int y = -20; y <= kHeight + 20; y += 8) {
            const double x =
                240 + 90 * std::sin(y * 2 * M_PI / kHeight) + 30 * std::sin(y * 6 * M_PI / kHeight);
            if (y == -20)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        const Rgba c = pass ? rgb(0x34586a) : rgb(0x1a2a22);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, 1);
        cairo_set_line_width(cr, pass ? 46 : 60);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 70; ++i) {
        const double x = unit(i, 1) * kWidth, y = unit(i, 2) * kHeight, r = 18 + 22 * unit(i, 3);
        const double river =
            240 + 90 * std::sin(y * 2 * M_PI / kHeight) + 30 * std::sin(y * 6 * M_PI / kHeight);
        if (std::abs(x - river) < 40 + r) continue;
        wrapped(kHeight, [&](double dy) {
            p.circle(x + 4, y + dy + 5, r, rgb(0x122018));
            p.circle(x, y + dy, r, rgb(0x2c4a36));
            p.circle(x - r * 0.3, y + dy - r * 0.3, r * 0.55, rgb(0x37593f));
        });
    }
}

void sea(Paint& p) {
    p.roundRect(0, 0, kWidth, kHeight, 0, rgb(0x17344a));
    for (int i = 0; i < 40; ++i) {
        const double x = unit(i, 11) * kWidth, y = unit(i, 12) * kHeight;
        wrapped(kHeight, [&](double dy) { p.line(x, y + dy, x + 26, y + dy, rgb(0x2a5068), 2); });
    }
    for (int i = 0; i < 6; ++i) {
        const double x = 60 + unit(i, 13) * 360, y = i * kHeight / 6.0 + 40 * unit(i, 14);
        const double r = 45 + 30 * unit(i, 15);
        wrapped(kHeight, [&](double dy) {
            p.ellipse(x, y + dy, r + 12, r * 0.8 + 10, rgb(0x2d5a6a));
            p.ellipse(x, y + dy, r, r * 0.8, rgb(0x8a7f5e));
            p.ellipse(x - 5, y + dy - 4, r * 0.7, r * 0.55, rgb(0x3e5f3a));
            p.circle(x + r * 0.2, y + dy - r * 0.1, r * 0.2, rgb(0x4d6e44));
        });
    }
}

void candy(Paint& p) {
    p.roundRect(0, 0, kWidth, kHeight, 0, rgb(0x3d2d45));
    for (int i = 0; i < 26; ++i) {
        const double x = unit(i, 21) * kWidth, y = unit(i, 22) * kHeight, r = 30 + 30 * unit(i, 23);
        wrapped(kHeight, [&](double dy) {
            for (int k = 0; k < 4; ++k)
                p.circle(x + (k - 1.5) * r * 0.6, y + dy + (k % 2) * r * 0.2, r * 0.55, rgb(0x57445f));
        });
    }
    for (int i = 0; i < 14; ++i) {
        const double x = 30 + unit(i, 24) * 420, y = unit(i, 25) * kHeight;
        wrapped(kHeight, [&](double dy) {
            // Wafer biscuits: square and dull, so nothing here looks like a shot.
            p.roundRect(x - 18, y + dy - 14, 36, 28, 4, rgb(0x7a6250), rgb(0x4a3a34), 3);
            p.line(x - 12, y + dy - 14, x - 12, y + dy + 14, rgb(0x5e4a3e), 2);
            p.line(x, y + dy - 14, x, y + dy + 14, rgb(0x5e4a3e), 2);
            p.line(x + 12, y + dy - 14, x + 12, y + dy + 14, rgb(0x5e4a3e), 2);
        });
    }
}

void castle(Paint& p) {
    p.roundRect(0, 0, kWidth, kHeight, 0, rgb(0x2b2a33));
    for (int i = 0; i < 34; ++i) {
        const double x = unit(i, 31) * kWidth, y = unit(i, 32) * kHeight, r = 25 + 35 * unit(i, 33);
        wrapped(kHeight, [&](double dy) {
            p.polygon({{x - r, y + dy + r * 0.6}, {x - r * 0.2, y + dy - r}, {x + r, y + dy + r * 0.5}},
                      rgb(0x3b3945), rgb(0x201f27), 3);
        });
    }
    for (int i = 0; i < 3; ++i) {
        const double x = 110 + 260 * (i % 2), y = 150 + i * 320;
        wrapped(kHeight, [&](double dy) {
            p.roundRect(x - 55, y + dy - 55, 110, 110, 6, rgb(0x4a4652), rgb(0x1c1b22), 4);
            for (int k = 0; k < 4; ++k)
                p.circle(x + ((k & 1) ? 55 : -55), y + dy + ((k & 2) ? 55 : -55), 20, rgb(0x5a5562),
                         rgb(0x1c1b22), 3);
            p.roundRect(x - 20, y + dy - 20, 40, 40, 4, rgb(0x3e4254), rgb(0x1c1b22), 3);
        });
    }
}

void stars(Paint& p, int w, int h, int seed) {
    for (int i = 0; i < 5; ++i) {
        // Nebulae stay clear of the top and bottom edges so that the tiles join without a seam.
        const double x = 60 + unit(seed, 100 + i) * 360, y = 220 + unit(seed, 200 + i) * (h - 440);
        p.glow(x, y, 120 + 60 * unit(seed, 300 + i), withAlpha(i % 2 ? rgb(0x3a2a6a) : rgb(0x1f3a5a), 0.55));
    }
    for (int i = 0; i < h / 6; ++i) {
        const double x = unit(seed, 1000 + i) * w, y = 3 + unit(seed, 5000 + i) * (h - 6);
        const double size = 0.6 + 1.0 * unit(seed, 9000 + i);
        p.circle(x, y, size, withAlpha(rgb(0xc8d4ff), 0.35 + 0.35 * unit(seed, 7000 + i)));
    }
    // Streaks that give the fast stretch its sense of speed.
    for (int i = 0; i < h / 60; ++i) {
        const double x = unit(seed, 11000 + i) * w, y = 20 + unit(seed, 12000 + i) * (h - 100);
        p.line(x, y, x, y + 40 + 30 * unit(seed, 13000 + i), withAlpha(rgb(0x8fa0ff), 0.25), 1.5);
    }
}

void normalMaps(Studio& studio) {
    SpxSprite s("900001");
    const std::function<void(Paint&)> maps[4] = {forest, sea, candy, castle};
    for (int i = 0; i < 4; ++i) {
        const int t = s.tile("map" + std::to_string(i + 1), kWidth, kHeight, maps[i]);
        // Drawn upward from the node's position, which is the picture's lower-left corner.
        s.placed(t, 0, -kHeight);
    }
    for (int i = 0; i < 4; ++i)
        s.still(i);
    studio.emit(s);
}

void darkSpace(Studio& studio) {
    SpxSprite backdrop("900007");
    const int b = backdrop.tile("space", kWidth, kCanvasH, [](Paint& p) {
        p.verticalGradient(0, 0, kWidth, kCanvasH, rgb(0x0b0820), rgb(0x150f2e));
    });
    backdrop.still(backdrop.placed(b, 0, -kCanvasH));
    studio.emit(backdrop);

    SpxSprite tiles("900008");
    const int heights[2] = {1283, 1197};
    for (int i = 0; i < 2; ++i) {
        const int h = heights[i];
        const int t =
            tiles.tile("dark" + std::to_string(i), kWidth, h, [&](Paint& p) { stars(p, kWidth, h, i + 1); });
        tiles.still(tiles.placed(t, 0, -h));
    }
    studio.emit(tiles);
}

} // namespace

void makeMapArt(Studio& studio) {
    normalMaps(studio);
    darkSpace(studio);
}
