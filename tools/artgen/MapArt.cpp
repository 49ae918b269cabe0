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

// A drifting cloud or bank of mist above the ground: its shadow falls down and to the right of it, which
// lifts it off the map; soft enough that shots stay readable through it.
void cloud(Paint& p, double x, double y, double size, const Rgba& shade, const Rgba& tint, int seed) {
    for (int k = 0; k < 5; ++k) {
        const double dx = (k - 2) * size * 0.32, dy = (unit(seed, k) - 0.5) * size * 0.25;
        p.glow(x + dx + size * 0.28, y + dy + size * 0.36, size * (0.38 + 0.12 * unit(seed, 10 + k)),
               withAlpha(shade, 0.28));
    }
    for (int k = 0; k < 5; ++k) {
        const double dx = (k - 2) * size * 0.32, dy = (unit(seed, k) - 0.5) * size * 0.25;
        p.glow(x + dx, y + dy, size * (0.38 + 0.12 * unit(seed, 10 + k)), withAlpha(tint, 0.26));
    }
}

// A blob with a wobbling outline, different for every seed (islands, rocks, clearings).
std::vector<Pt> blob(double x, double y, double rx, double ry, int seed) {
    std::vector<Pt> pts;
    for (int k = 0; k < 14; ++k) {
        const double a = k * 2 * M_PI / 14, r = 0.75 + 0.4 * unit(seed, 40 + k);
        pts.push_back({x + rx * r * std::cos(a), y + ry * r * std::sin(a)});
    }
    return pts;
}

// A boulder lit from the upper left: a shadow face, a lit face and a highlight.
void rock(Paint& p, double x, double y, double r, int seed, const Rgba& stone) {
    p.polygon(blob(x + r * 0.25, y + r * 0.3, r, r * 0.8, seed), withAlpha(rgb(0x000000), 0.35));
    p.polygon(blob(x, y, r, r * 0.8, seed), mix(stone, rgb(0x000000), 0.35));
    p.polygon(blob(x - r * 0.18, y - r * 0.15, r * 0.72, r * 0.55, seed + 1), stone);
    p.circle(x - r * 0.35, y - r * 0.3, r * 0.16, mix(stone, rgb(0xffffff), 0.2));
}

void forest(Paint& p) {
    p.roundRect(0, 0, kWidth, kHeight, 0, rgb(0x1d3328));
    // Clearings of lighter grass.
    for (int i = 0; i < 5; ++i) {
        const double x = unit(i, 51) * kWidth, y = unit(i, 52) * kHeight;
        wrapped(kHeight, [&](double dy) { p.polygon(blob(x, y + dy, 70, 50, i + 60), rgb(0x27402f)); });
    }
    // A river winding with the picture's own period, so it wraps, with lighter banks.
    auto riverX = [](double y) {
        return 240 + 90 * std::sin(y * 2 * M_PI / kHeight) + 30 * std::sin(y * 6 * M_PI / kHeight);
    };
    cairo_t* cr = p.cr();
    const Rgba river[3] = {rgb(0x3a4f3a), rgb(0x1a2a22), rgb(0x34586a)};
    const double widths[3] = {72, 60, 46};
    for (int pass = 0; pass < 4; ++pass) {
        cairo_new_path(cr);
        for (int y = -20; y <= kHeight + 20; y += 8)
            (y == -20 ? cairo_move_to : cairo_line_to)(cr, riverX(y) + (pass == 3 ? -6 : 0), y);
        const Rgba c = pass == 3 ? rgb(0x4a7588) : river[pass];
        cairo_set_source_rgba(cr, c.r, c.g, c.b, 1);
        cairo_set_line_width(cr, pass == 3 ? 10 : widths[pass]);
        cairo_stroke(cr);
    }
    // Trees of several kinds and sizes, each with its shadow.
    const Rgba leaves[4] = {rgb(0x2c4a36), rgb(0x34503a), rgb(0x3a4a2e), rgb(0x4a4a2a)};
    for (int i = 0; i < 90; ++i) {
        const double x = unit(i, 1) * kWidth, y = unit(i, 2) * kHeight, r = 12 + 26 * unit(i, 3);
        if (std::abs(x - riverX(y)) < 40 + r) continue;
        const Rgba leaf = leaves[i % 4];
        const bool pine = unit(i, 4) > 0.6;
        wrapped(kHeight, [&](double dy) {
            if (pine) {
                p.star(x + 5, y + dy + 6, r, r * 0.45, 7, unit(i, 5), rgb(0x122018));
                p.star(x, y + dy, r, r * 0.45, 7, unit(i, 5), mix(leaf, rgb(0x1d3328), 0.3));
                p.star(x - 2, y + dy - 2, r * 0.55, r * 0.25, 7, unit(i, 5), mix(leaf, rgb(0x5a7a4a), 0.3));
            } else {
                p.circle(x + 5, y + dy + 6, r, rgb(0x122018));
                p.circle(x, y + dy, r, leaf);
                p.circle(x - r * 0.3, y + dy - r * 0.3, r * 0.55, mix(leaf, rgb(0x6a8a5a), 0.25));
            }
        });
    }
    for (int i = 0; i < 6; ++i) {
        const double x = unit(i, 71) * kWidth, y = unit(i, 72) * kHeight;
        if (std::abs(x - riverX(y)) < 50) continue;
        wrapped(kHeight, [&](double dy) { rock(p, x, y + dy, 10 + 8 * unit(i, 73), i, rgb(0x6a6a60)); });
    }
    for (int i = 0; i < 4; ++i) {
        const double x = 60 + unit(i, 81) * 360, y = (i + 0.3) * kHeight / 4;
        wrapped(kHeight, [&](double dy) { cloud(p, x, y + dy, 90, rgb(0x0a140e), rgb(0xc8dcd0), i); });
    }
}

void sea(Paint& p) {
    p.verticalGradient(0, 0, kWidth, kHeight, rgb(0x17344a), rgb(0x17344a));
    // Swells of lighter water.
    for (int i = 0; i < 50; ++i) {
        const double x = unit(i, 11) * kWidth, y = unit(i, 12) * kHeight, len = 14 + 24 * unit(i, 16);
        wrapped(kHeight, [&](double dy) {
            p.line(x, y + dy, x + len, y + dy, rgb(0x2a5068), 2);
            p.line(x + len * 0.3, y + dy + 5, x + len * 0.8, y + dy + 5, rgb(0x22465e), 1.5);
        });
    }
    // Islands of different shapes: reef, foam, beach, forest, sometimes a hill.
    for (int i = 0; i < 6; ++i) {
        const double x = 60 + unit(i, 13) * 360, y = i * kHeight / 6.0 + 40 * unit(i, 14);
        const double r = 30 + 40 * unit(i, 15), squash = 0.6 + 0.4 * unit(i, 17);
        wrapped(kHeight, [&](double dy) {
            p.polygon(blob(x, y + dy, r + 16, (r + 14) * squash, i + 20), rgb(0x2d5a6a));
            p.polygon(blob(x, y + dy, r + 5, (r + 4) * squash, i + 20), palette::clear, rgb(0x6a9aa8), 2.5);
            p.polygon(blob(x, y + dy, r, r * squash, i + 20), rgb(0x8a7f5e));
            p.polygon(blob(x - 4, y + dy - 3, r * 0.75, r * 0.7 * squash, i + 30), rgb(0x3e5f3a));
            if (unit(i, 18) > 0.5) {
                p.polygon({{x - r * 0.4, y + dy + r * 0.15},
                           {x, y + dy - r * 0.45},
                           {x + r * 0.4, y + dy + r * 0.15}},
                          rgb(0x566e48));
                p.polygon({{x, y + dy - r * 0.45},
                           {x + r * 0.4, y + dy + r * 0.15},
                           {x + r * 0.05, y + dy + r * 0.15}},
                          rgb(0x34482c));
            }
            for (int k = 0; k < 4; ++k)
                p.circle(x + (unit(i, 90 + k) - 0.5) * r, y + dy + (unit(i, 95 + k) - 0.5) * r * squash,
                         r * 0.14, rgb(0x4d6e44));
        });
    }
    for (int i = 0; i < 5; ++i) {
        const double x = unit(i, 61) * kWidth, y = unit(i, 62) * kHeight;
        wrapped(kHeight, [&](double dy) {
            rock(p, x, y + dy, 7 + 6 * unit(i, 63), i + 5, rgb(0x5a6468));
            p.circle(x, y + dy, 14, palette::clear, withAlpha(rgb(0x9ac0cc), 0.5), 1.5);
        });
    }
    for (int i = 0; i < 4; ++i) {
        const double x = 60 + unit(i, 83) * 360, y = (i + 0.6) * kHeight / 4;
        wrapped(kHeight, [&](double dy) { cloud(p, x, y + dy, 100, rgb(0x06141e), rgb(0xd8e8f0), i + 10); });
    }
}

void candy(Paint& p) {
    p.roundRect(0, 0, kWidth, kHeight, 0, rgb(0x3d2d45));
    // Cream hills, a chocolate stream, cookies and lollipop trees: all dull so that no sweet looks like a
    // shot.
    for (int i = 0; i < 26; ++i) {
        const double x = unit(i, 21) * kWidth, y = unit(i, 22) * kHeight, r = 30 + 30 * unit(i, 23);
        wrapped(kHeight, [&](double dy) {
            for (int k = 0; k < 4; ++k)
                p.circle(x + (k - 1.5) * r * 0.6, y + dy + (k % 2) * r * 0.2, r * 0.55, rgb(0x57445f));
            p.circle(x - r * 0.5, y + dy - r * 0.15, r * 0.25, rgb(0x64506c));
        });
    }
    cairo_t* cr = p.cr();
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        for (int y = -20; y <= kHeight + 20; y += 8)
            (y == -20 ? cairo_move_to : cairo_line_to)(cr, 120 + 60 * std::sin(y * 4 * M_PI / kHeight), y);
        const Rgba c = pass ? rgb(0x5a3a2e) : rgb(0x2e2030);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, 1);
        cairo_set_line_width(cr, pass ? 26 : 36);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 10; ++i) {
        const double x = 200 + unit(i, 24) * 260, y = unit(i, 25) * kHeight, r = 14 + 8 * unit(i, 26);
        wrapped(kHeight, [&](double dy) {
            p.circle(x + 4, y + dy + 5, r, rgb(0x2a1e30));
            p.circle(x, y + dy, r, rgb(0x7a6250), rgb(0x4a3a34), 2.5);
            for (int k = 0; k < 4; ++k)
                p.circle(x + (unit(i, 30 + k) - 0.5) * r, y + dy + (unit(i, 35 + k) - 0.5) * r, 2.5,
                         rgb(0x4a3a34));
        });
    }
    const Rgba pops[3] = {rgb(0x7a5068), rgb(0x56707a), rgb(0x7a7050)};
    for (int i = 0; i < 9; ++i) {
        const double x = unit(i, 41) * kWidth, y = unit(i, 42) * kHeight, r = 12 + 8 * unit(i, 43);
        wrapped(kHeight, [&](double dy) {
            p.line(x + 3, y + dy + 4, x + 3, y + dy + r * 2.2, rgb(0x2a1e30), 4);
            p.line(x, y + dy, x, y + dy + r * 2, rgb(0x8a7f78), 3);
            p.circle(x + 4, y + dy + 5, r, rgb(0x2a1e30));
            p.circle(x, y + dy, r, pops[i % 3]);
            p.circle(x, y + dy, r * 0.6, palette::clear, mix(pops[i % 3], rgb(0xffffff), 0.2), 3);
        });
    }
    for (int i = 0; i < 4; ++i) {
        const double x = 60 + unit(i, 85) * 360, y = (i + 0.2) * kHeight / 4;
        wrapped(kHeight, [&](double dy) { cloud(p, x, y + dy, 90, rgb(0x140a18), rgb(0xf0d8e8), i + 20); });
    }
}

void castle(Paint& p) {
    p.roundRect(0, 0, kWidth, kHeight, 0, rgb(0x2b2a33));
    // Mountains lit from the left: a light face and a shadow face, a snowy tip on the big ones.
    for (int i = 0; i < 30; ++i) {
        const double x = unit(i, 31) * kWidth, y = unit(i, 32) * kHeight, r = 22 + 36 * unit(i, 33);
        const double peak = (unit(i, 34) - 0.5) * r * 0.5;
        wrapped(kHeight, [&](double dy) {
            const Pt top{x + peak, y + dy - r}, left{x - r, y + dy + r * 0.6},
                right{x + r, y + dy + r * 0.55}, foot{x + peak * 0.5, y + dy + r * 0.6};
            p.polygon({left, top, right}, withAlpha(rgb(0x000000), 0.3));
            p.polygon({left, top, foot}, rgb(0x4a4754));
            p.polygon({top, right, foot}, rgb(0x2e2c36));
            if (r > 45)
                p.polygon({top, {top.x - r * 0.22, top.y + r * 0.35}, {top.x + r * 0.2, top.y + r * 0.3}},
                          rgb(0x77737e));
        });
    }
    // Round towers seen from above, joined by walls: a conical roof lit on one side.
    const double towers[3][2] = {{110, 150}, {370, 470}, {110, 790}};
    for (int i = 0; i < 3; ++i) {
        const double x = towers[i][0], y = towers[i][1];
        const double nx = towers[(i + 1) % 3][0], ny = towers[(i + 1) % 3][1] + (i == 2 ? kHeight : 0);
        wrapped(kHeight, [&](double dy) {
            p.line(x, y + dy, nx, ny + dy, rgb(0x1c1b22), 16);
            p.line(x, y + dy, nx, ny + dy, rgb(0x44414e), 10);
            p.circle(x + 6, y + dy + 8, 34, withAlpha(rgb(0x000000), 0.35));
            p.circle(x, y + dy, 34, rgb(0x4a4652), rgb(0x1c1b22), 3);
            for (int k = 0; k < 8; ++k) {
                const double a0 = k * M_PI / 4, a1 = a0 + M_PI / 4;
                p.polygon({{x, y + dy},
                           {x + 28 * std::cos(a0), y + dy + 28 * std::sin(a0)},
                           {x + 28 * std::cos(a1), y + dy + 28 * std::sin(a1)}},
                          mix(rgb(0x5a3a4a), rgb(0x2a1a24), 0.5 + 0.5 * std::cos(a0 + M_PI / 8 + 2.4)));
            }
            p.circle(x, y + dy, 4, rgb(0x8a7a60));
        });
    }
    for (int i = 0; i < 4; ++i) {
        const double x = 60 + unit(i, 87) * 360, y = (i + 0.5) * kHeight / 4;
        wrapped(kHeight, [&](double dy) { cloud(p, x, y + dy, 100, rgb(0x08080c), rgb(0xc8c8d8), i + 30); });
    }
}

// The interlude's near layer (it scrolls over the still backdrop): bright stars, glints, speed streaks,
// nebula wisps and drifting rocks. Everything stays clear of the top and bottom rows, so the tiles join.
void stars(Paint& p, int w, int h, int seed) {
    for (int i = 0; i < 4; ++i) {
        const double y = 260 + unit(seed, 200 + i) * (h - 520), x = unit(seed, 100 + i) * w;
        const double r = 90 + 70 * unit(seed, 300 + i);
        const Rgba tone = i % 2 ? rgb(0x8a4ad0) : rgb(0x3a8ad0);
        p.radialCircle(x, y, r,
                       {{0, withAlpha(tone, 0.5)}, {0.5, withAlpha(tone, 0.22)}, {1, withAlpha(tone, 0)}});
        p.radialCircle(x + r * 0.3, y - r * 0.2, r * 0.5,
                       {{0, withAlpha(rgb(0xff7ab8), 0.3)}, {1, withAlpha(rgb(0xff7ab8), 0)}});
    }
    for (int i = 0; i < h / 8; ++i) {
        const double x = unit(seed, 1000 + i) * w, y = 4 + unit(seed, 5000 + i) * (h - 8);
        const double size = 0.7 + 1.3 * unit(seed, 9000 + i);
        p.circle(x, y, size, withAlpha(rgb(0xe0e8ff), 0.45 + 0.45 * unit(seed, 7000 + i)));
    }
    for (int i = 0; i < h / 90; ++i) {
        const double x = unit(seed, 14000 + i) * w, y = 20 + unit(seed, 15000 + i) * (h - 40);
        p.glow(x, y, 7, withAlpha(rgb(0xc8d8ff), 0.8));
        p.star(x, y, 9, 1.2, 4, 0, withAlpha(palette::white, 0.85));
    }
    // Streaks that give the fast stretch its sense of speed.
    for (int i = 0; i < h / 50; ++i) {
        const double x = unit(seed, 11000 + i) * w, y = 20 + unit(seed, 12000 + i) * (h - 120);
        p.gradientRect(x - 1, y, 2, 50 + 40 * unit(seed, 13000 + i), {0, y}, {0, y + 90},
                       {{0, withAlpha(rgb(0x8fa0ff), 0)},
                        {0.5, withAlpha(rgb(0xb0c0ff), 0.4)},
                        {1, withAlpha(rgb(0x8fa0ff), 0)}});
    }
    // Rocks drifting past in silhouette, rim-lit by a far star.
    for (int i = 0; i < 3; ++i) {
        const double x = 40 + unit(seed, 16000 + i) * (w - 80), y = 160 + unit(seed, 17000 + i) * (h - 320);
        const double r = 10 + 16 * unit(seed, 18000 + i);
        p.polygon(blob(x, y, r, r * 0.8, seed * 10 + i), rgb(0x0c0a18), withAlpha(rgb(0x8a7ad0), 0.8), 2);
        p.polygon(blob(x + r * 0.15, y + r * 0.15, r * 0.8, r * 0.6, seed * 10 + i), rgb(0x0a0814));
    }
}

// The interlude's far layer, still behind the scrolling tiles: faint dense stars, a wide nebula, a ringed
// planet and a far galaxy.
void deepSpace(Paint& p) {
    p.verticalGradient(0, 0, kWidth, kCanvasH, rgb(0x0b0820), rgb(0x150f2e));
    p.radialCircle(150, 300, 300, {{0, withAlpha(rgb(0x3a2a7a), 0.5)}, {1, withAlpha(rgb(0x3a2a7a), 0)}});
    p.radialCircle(380, 620, 240, {{0, withAlpha(rgb(0x1f4a6a), 0.45)}, {1, withAlpha(rgb(0x1f4a6a), 0)}});
    for (int i = 0; i < 420; ++i) {
        const double x = unit(77, i) * kWidth, y = unit(78, i) * kCanvasH;
        p.circle(x, y, 0.4 + 0.5 * unit(79, i), withAlpha(rgb(0xb0b8e0), 0.2 + 0.3 * unit(80, i)));
    }
    // A far spiral galaxy.
    cairo_save(p.cr());
    cairo_translate(p.cr(), 110, 640);
    cairo_scale(p.cr(), 1.6, 0.6);
    p.glow(0, 0, 46, withAlpha(rgb(0xd0c0ff), 0.35));
    p.glow(0, 0, 12, withAlpha(rgb(0xfff0ff), 0.6));
    cairo_restore(p.cr());
    // A ringed planet in silhouette with a thin lit crescent.
    p.radialCircle(370, 190, 76, {{0, withAlpha(rgb(0x6a4aa0), 0.3)}, {1, withAlpha(rgb(0x6a4aa0), 0)}});
    p.circle(370, 190, 56, rgb(0x120c26));
    cairo_new_path(p.cr());
    cairo_arc(p.cr(), 370, 190, 55, M_PI * 0.9, M_PI * 1.55);
    cairo_set_source_rgba(p.cr(), 0.7, 0.6, 1.0, 0.6);
    cairo_set_line_width(p.cr(), 3);
    cairo_stroke(p.cr());
    cairo_save(p.cr());
    cairo_translate(p.cr(), 370, 190);
    cairo_rotate(p.cr(), -0.35);
    cairo_scale(p.cr(), 1, 0.24);
    cairo_new_path(p.cr());
    cairo_arc(p.cr(), 0, 0, 92, 0, 2 * M_PI);
    cairo_restore(p.cr());
    cairo_set_source_rgba(p.cr(), 0.6, 0.55, 0.85, 0.45);
    cairo_set_line_width(p.cr(), 4);
    cairo_stroke(p.cr());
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
    const int b = backdrop.tile("space", kWidth, kCanvasH, deepSpace);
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
