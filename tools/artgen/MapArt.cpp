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

// A round tree from above: its shadow cast down and to the right, a dark rim, the crown and a lit side.
void crown(Paint& p, double x, double y, double r, const Rgba& leaf) {
    p.circle(x + r * 0.35, y + r * 0.45, r * 1.02, withAlpha(rgb(0x050b07), 0.55));
    p.circle(x, y, r, mix(leaf, rgb(0x0a140e), 0.45));
    p.circle(x - r * 0.08, y - r * 0.08, r * 0.86, leaf);
    p.circle(x - r * 0.3, y - r * 0.3, r * 0.5, mix(leaf, rgb(0x8aa070), 0.22));
}

// A house roof from above, lit on its upper-left slope, with its chimney.
void house(Paint& p, double x, double y, const Rgba& lit, const Rgba& shade) {
    p.roundRect(x - 24 + 6, y - 16 + 8, 48, 32, 2, withAlpha(rgb(0x050b07), 0.5));
    p.polygon({{x - 24, y - 16}, {x + 24, y - 16}, {x + 24, y}, {x - 24, y}}, lit);
    p.polygon({{x - 24, y}, {x + 24, y}, {x + 24, y + 16}, {x - 24, y + 16}}, shade);
    p.line(x - 24, y, x + 24, y, rgb(0x1a1616), 2);
    p.roundRect(x + 10, y - 12, 7, 7, 1, rgb(0x3a3a36));
}

void cottage(Paint& p, double x, double y) {
    house(p, x, y, rgb(0x6a4a3a), rgb(0x4a3228));
}

void forest(Paint& p) {
    p.roundRect(0, 0, kWidth, kHeight, 0, rgb(0x1b3126));
    // The ground's own texture: patches of lighter grass, darker hollows and moss.
    for (int i = 0; i < 40; ++i) {
        const double x = unit(i, 151) * kWidth, y = unit(i, 152) * kHeight, r = 20 + 40 * unit(i, 153);
        const Rgba tone = i % 3 == 0 ? rgb(0x16291f) : i % 3 == 1 ? rgb(0x22392a) : rgb(0x26392a);
        wrapped(kHeight, [&](double dy) { p.polygon(blob(x, y + dy, r, r * 0.7, i + 160), tone); });
    }
    for (int i = 0; i < 5; ++i) {
        const double x = unit(i, 51) * kWidth, y = unit(i, 52) * kHeight;
        wrapped(kHeight, [&](double dy) { p.polygon(blob(x, y + dy, 70, 50, i + 60), rgb(0x2a4430)); });
    }
    // A river winding with the picture's own period, so it wraps: dark banks, the water deepening towards
    // its middle, a glint along one side.
    auto riverX = [](double y) {
        return 240 + 90 * std::sin(y * 2 * M_PI / kHeight) + 30 * std::sin(y * 6 * M_PI / kHeight);
    };
    cairo_t* cr = p.cr();
    const Rgba river[5] = {rgb(0x3a4f3a), rgb(0x121e18), rgb(0x2a4a5a), rgb(0x24404e), rgb(0x1c3442)};
    const double widths[5] = {76, 62, 50, 34, 16};
    for (int pass = 0; pass < 6; ++pass) {
        cairo_new_path(cr);
        for (int y = -20; y <= kHeight + 20; y += 8)
            (y == -20 ? cairo_move_to : cairo_line_to)(cr, riverX(y) + (pass == 5 ? -12 : 0), y);
        const Rgba c = pass == 5 ? rgb(0x4a7588) : river[pass];
        cairo_set_source_rgba(cr, c.r, c.g, c.b, pass == 5 ? 0.6 : 1);
        cairo_set_line_width(cr, pass == 5 ? 5 : widths[pass]);
        cairo_stroke(cr);
    }
    // A plank bridge over the river, and the path from the cottage to it.
    const double bridgeY = kHeight * 0.62, bx = riverX(bridgeY);
    const double cottageX = bx < 240 ? 400 : 80, cottageY = bridgeY - 120;
    const double side = cottageX > bx ? 1 : -1;
    p.line(cottageX, cottageY + 16, bx + 40 * side, bridgeY, rgb(0x3a3a2a), 10);
    p.line(bx - 40 * side, bridgeY, bx - 100 * side, bridgeY + 110, rgb(0x3a3a2a), 10);
    p.roundRect(bx - 44 + 5, bridgeY - 10 + 7, 88, 20, 2, withAlpha(rgb(0x050b07), 0.5));
    for (int k = 0; k < 11; ++k)
        p.roundRect(bx - 44 + 8 * k, bridgeY - 10, 7, 20, 1, k % 2 ? rgb(0x5a4432) : rgb(0x6a5038));
    p.line(bx - 44, bridgeY - 10, bx + 44, bridgeY - 10, rgb(0x2a1c16), 2);
    p.line(bx - 44, bridgeY + 10, bx + 44, bridgeY + 10, rgb(0x2a1c16), 2);
    cottage(p, cottageX, cottageY);
    // A pond with its reeds, clear of the river.
    const double pondY = kHeight * 0.18, pondX = riverX(pondY) < 240 ? 390 : 90;
    wrapped(kHeight, [&](double dy) {
        p.polygon(blob(pondX, pondY + dy, 46, 30, 7), rgb(0x121e18));
        p.polygon(blob(pondX, pondY + dy, 40, 25, 7), rgb(0x24404e));
        p.polygon(blob(pondX - 6, pondY + dy - 4, 22, 12, 8), rgb(0x2e5262));
        for (int k = 0; k < 5; ++k)
            p.circle(pondX - 25 + 12 * k, pondY + dy + 10 * std::sin(k * 2.0), 3.5, rgb(0x3a5a34));
    });
    // Trees of several kinds and sizes, each casting its shadow; bushes low between them.
    const Rgba leaves[5] = {rgb(0x2c4a36), rgb(0x34503a), rgb(0x3a4a2e), rgb(0x4a4a2a), rgb(0x46402e)};
    auto clear = [&](double x, double y, double r) {
        const double dx = x - cottageX, dy = y - cottageY, px = x - pondX, py = y - pondY;
        return std::abs(x - riverX(y)) < 40 + r || dx * dx + dy * dy < (50 + r) * (50 + r) ||
               px * px + py * py < (55 + r) * (55 + r) ||
               (std::abs(y - bridgeY) < 20 + r && std::abs(x - bx) < 70 + r);
    };
    for (int i = 0; i < 60; ++i) {
        const double x = unit(i, 171) * kWidth, y = unit(i, 172) * kHeight, r = 6 + 6 * unit(i, 173);
        if (clear(x, y, r)) continue;
        wrapped(kHeight, [&](double dy) {
            p.circle(x + 3, y + dy + 4, r, withAlpha(rgb(0x050b07), 0.4));
            p.circle(x, y + dy, r, rgb(0x2a4630));
        });
    }
    for (int i = 0; i < 100; ++i) {
        const double x = unit(i, 1) * kWidth, y = unit(i, 2) * kHeight, r = 12 + 26 * unit(i, 3);
        if (clear(x, y, r)) continue;
        const Rgba leaf = leaves[i % 5];
        const bool pine = unit(i, 4) > 0.6;
        wrapped(kHeight, [&](double dy) {
            if (pine) {
                p.star(x + r * 0.35, y + dy + r * 0.45, r, r * 0.45, 7, unit(i, 5),
                       withAlpha(rgb(0x050b07), 0.55));
                p.star(x, y + dy, r, r * 0.45, 7, unit(i, 5), mix(leaf, rgb(0x1d3328), 0.3));
                p.star(x - 2, y + dy - 2, r * 0.6, r * 0.27, 7, unit(i, 5) + 0.2,
                       mix(leaf, rgb(0x5a7a4a), 0.25));
                p.circle(x - 1, y + dy - 1, r * 0.12, mix(leaf, rgb(0x8aa070), 0.3));
            } else {
                crown(p, x, y + dy, r, leaf);
            }
        });
    }
    for (int i = 0; i < 8; ++i) {
        const double x = unit(i, 71) * kWidth, y = unit(i, 72) * kHeight;
        if (clear(x, y, 14)) continue;
        wrapped(kHeight, [&](double dy) { rock(p, x, y + dy, 10 + 8 * unit(i, 73), i, rgb(0x6a6a60)); });
    }
    for (int i = 0; i < 4; ++i) {
        const double x = 60 + unit(i, 81) * 360, y = (i + 0.3) * kHeight / 4;
        wrapped(kHeight, [&](double dy) { cloud(p, x, y + dy, 90, rgb(0x0a140e), rgb(0xc8dcd0), i); });
    }
}

// A small sailing boat from above, heading up the picture, with its wake behind it.
void boat(Paint& p, double x, double y) {
    for (int k = 1; k <= 4; ++k)
        p.line(x - 4 * k, y + 18 + 10 * k, x - 7 * k, y + 24 + 10 * k,
               withAlpha(rgb(0x9ac0cc), 0.35 - 0.06 * k), 2);
    for (int k = 1; k <= 4; ++k)
        p.line(x + 4 * k, y + 18 + 10 * k, x + 7 * k, y + 24 + 10 * k,
               withAlpha(rgb(0x9ac0cc), 0.35 - 0.06 * k), 2);
    p.polygon({{x, y - 22}, {x + 9, y - 6}, {x + 8, y + 18}, {x - 8, y + 18}, {x - 9, y - 6}},
              withAlpha(rgb(0x000000), 0.35));
    p.polygon({{x, y - 24}, {x + 8, y - 8}, {x + 7, y + 16}, {x - 7, y + 16}, {x - 8, y - 8}}, rgb(0x6a4a36),
              rgb(0x2a1c16), 1.5);
    p.polygon({{x - 1, y - 14}, {x + 14, y + 4}, {x - 1, y + 8}}, rgb(0x9a9488));
}

// A lighthouse from above on an island: a round white-and-red tower and its gallery.
void lighthouse(Paint& p, double x, double y) {
    p.circle(x + 6, y + 7, 11, withAlpha(rgb(0x000000), 0.4));
    p.circle(x, y, 11, rgb(0x9a9488), rgb(0x3a3430), 2);
    p.circle(x, y, 7, rgb(0x5a4640));
    p.circle(x - 2, y - 2, 2.5, rgb(0x8a8478));
}

void sea(Paint& p) {
    p.verticalGradient(0, 0, kWidth, kHeight, rgb(0x15324a), rgb(0x15324a));
    // The deep: darker trenches and lighter sandbanks under the water, so the sea has depth.
    for (int i = 0; i < 8; ++i) {
        const double x = unit(i, 111) * kWidth, y = unit(i, 112) * kHeight, r = 60 + 70 * unit(i, 113);
        const bool deep = i % 2 == 0;
        wrapped(kHeight, [&](double dy) {
            p.polygon(blob(x, y + dy, r, r * 0.6, i + 120), deep ? rgb(0x112a40) : rgb(0x1a3a50));
            if (!deep) p.polygon(blob(x + 8, y + dy + 4, r * 0.6, r * 0.35, i + 130), rgb(0x1e4256));
        });
    }
    // Kelp beds in the shallows.
    for (int i = 0; i < 7; ++i) {
        const double x = unit(i, 141) * kWidth, y = unit(i, 142) * kHeight;
        wrapped(kHeight, [&](double dy) {
            for (int k = 0; k < 6; ++k)
                p.circle(x + (unit(i, 143 + k) - 0.5) * 50, y + dy + (unit(i, 150 + k) - 0.5) * 30,
                         6 + 5 * unit(i, 157 + k), withAlpha(rgb(0x1f4038), 0.9));
        });
    }
    // A wreck on the sea floor, seen through the water.
    const double wx = 380, wy = kHeight * 0.55;
    p.polygon(
        {{wx - 16, wy - 44}, {wx + 16, wy - 40}, {wx + 20, wy + 36}, {wx - 2, wy + 50}, {wx - 20, wy + 34}},
        rgb(0x102536));
    for (int k = 0; k < 4; ++k)
        p.line(wx - 16, wy - 26 + 18 * k, wx + 17, wy - 24 + 18 * k, rgb(0x1a3446), 2);
    p.circle(wx, wy - 10, 5, rgb(0x1a3446));
    // Swells of lighter water and whitecaps.
    for (int i = 0; i < 60; ++i) {
        const double x = unit(i, 11) * kWidth, y = unit(i, 12) * kHeight, len = 14 + 24 * unit(i, 16);
        wrapped(kHeight, [&](double dy) {
            p.line(x, y + dy, x + len, y + dy, rgb(0x2a5068), 2);
            p.line(x + len * 0.3, y + dy + 5, x + len * 0.8, y + dy + 5, rgb(0x22465e), 1.5);
            if (i % 6 == 0) p.line(x + len * 0.2, y + dy - 2, x + len * 0.5, y + dy - 2, rgb(0x5a8090), 1.5);
        });
    }
    // Islands of different shapes: a sandy shallow round each, reef, foam, beach, forest, sometimes a hill.
    for (int i = 0; i < 6; ++i) {
        const double x = 60 + unit(i, 13) * 360, y = i * kHeight / 6.0 + 40 * unit(i, 14);
        const double r = 30 + 40 * unit(i, 15), squash = 0.6 + 0.4 * unit(i, 17);
        wrapped(kHeight, [&](double dy) {
            p.polygon(blob(x, y + dy, r + 34, (r + 30) * squash, i + 20), rgb(0x1e4458));
            p.polygon(blob(x, y + dy, r + 16, (r + 14) * squash, i + 20), rgb(0x2d5a6a));
            p.polygon(blob(x, y + dy, r + 5, (r + 4) * squash, i + 20), palette::clear, rgb(0x6a9aa8), 2.5);
            p.polygon(blob(x + r * 0.12, y + dy + r * 0.14, r, r * squash, i + 20),
                      withAlpha(rgb(0x000000), 0.3));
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
            for (int k = 0; k < 5; ++k) {
                const double tx = x + (unit(i, 90 + k) - 0.5) * r,
                             ty = y + dy + (unit(i, 95 + k) - 0.5) * r * squash;
                p.circle(tx + 2, ty + 3, r * 0.14, withAlpha(rgb(0x000000), 0.35));
                p.circle(tx, ty, r * 0.14, rgb(0x4d6e44));
            }
            if (i == 2) lighthouse(p, x + r * 0.45, y + dy - r * 0.3 * squash);
            if (i == 4) {
                // A wooden jetty out into the water.
                p.roundRect(x + r * 0.8, y + dy - 4, 46, 8, 1, rgb(0x5a4432), rgb(0x2a1c16), 1.5);
                for (int k = 0; k < 4; ++k)
                    p.circle(x + r * 0.8 + 6 + 12 * k, y + dy + 6, 2, rgb(0x2a1c16));
            }
        });
    }
    for (int i = 0; i < 5; ++i) {
        const double x = unit(i, 61) * kWidth, y = unit(i, 62) * kHeight;
        wrapped(kHeight, [&](double dy) {
            rock(p, x, y + dy, 7 + 6 * unit(i, 63), i + 5, rgb(0x5a6468));
            p.circle(x, y + dy, 14, palette::clear, withAlpha(rgb(0x9ac0cc), 0.5), 1.5);
        });
    }
    boat(p, 80, kHeight * 0.58);
    boat(p, 200, kHeight * 0.92);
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

// A round tower from above: its shadow, the wall's ring of merlons and a conical roof lit from the upper
// left, with a pennant at its tip.
void roundTower(Paint& p, double x, double y, double r) {
    p.circle(x + r * 0.4, y + r * 0.5, r * 1.05, withAlpha(rgb(0x000000), 0.45));
    p.circle(x, y, r, rgb(0x4a4756), rgb(0x16151c), 2.5);
    for (int k = 0; k < 12; ++k) {
        const double a = k * M_PI / 6;
        p.circle(x + r * 0.86 * std::cos(a), y + r * 0.86 * std::sin(a), r * 0.13, rgb(0x5e5a6a));
    }
    for (int k = 0; k < 10; ++k) {
        const double a0 = k * M_PI / 5, a1 = a0 + M_PI / 5, roof = r * 0.72;
        const double light = 0.5 + 0.5 * std::cos(a0 + M_PI / 10 + 2.4);
        p.polygon({{x, y},
                   {x + roof * std::cos(a0), y + roof * std::sin(a0)},
                   {x + roof * std::cos(a1), y + roof * std::sin(a1)}},
                  mix(rgb(0x2a2440), rgb(0x5a5078), light));
    }
    p.line(x, y, x + r * 0.5, y - r * 0.35, rgb(0x16151c), 2);
    p.polygon(
        {{x + r * 0.5, y - r * 0.35}, {x + r * 0.5 + 14, y - r * 0.35 - 2}, {x + r * 0.5, y - r * 0.35 - 8}},
        rgb(0x6a3a5a));
}

// A straight stretch of wall from above: its shadow, the walkway and a row of merlons on its outer side.
void wall(Paint& p, double x0, double y0, double x1, double y1) {
    const double len = std::hypot(x1 - x0, y1 - y0), nx = -(y1 - y0) / len, ny = (x1 - x0) / len;
    p.line(x0 + 8, y0 + 10, x1 + 8, y1 + 10, withAlpha(rgb(0x000000), 0.45), 18);
    p.line(x0, y0, x1, y1, rgb(0x16151c), 18);
    p.line(x0, y0, x1, y1, rgb(0x4e4a5a), 13);
    p.line(x0 - nx * 2, y0 - ny * 2, x1 - nx * 2, y1 - ny * 2, rgb(0x5a5666), 4);
    for (double t = 0.04; t < 1; t += 14 / len)
        p.roundRect(x0 + (x1 - x0) * t + nx * 5 - 3, y0 + (y1 - y0) * t + ny * 5 - 3, 6, 6, 1, rgb(0x66627a));
}

// The grey map: a fortress on a night-blue highland. A road winds past a walled keep with its courtyard,
// a ravine cuts the rock, pines and snow lie on the slopes.
void castle(Paint& p) {
    p.roundRect(0, 0, kWidth, kHeight, 0, rgb(0x23222e));
    for (int i = 0; i < 45; ++i) {
        const double x = unit(i, 231) * kWidth, y = unit(i, 232) * kHeight, r = 20 + 50 * unit(i, 233);
        const Rgba tone = i % 3 == 0 ? rgb(0x1c1b26) : i % 3 == 1 ? rgb(0x2a2936) : rgb(0x262a36);
        wrapped(kHeight, [&](double dy) { p.polygon(blob(x, y + dy, r, r * 0.7, i + 240), tone); });
    }
    // The ravine along the left, with the picture's own period: lit rim, cliff face, the dark below.
    auto ravineX = [](double y) {
        return 70 + 26 * std::sin(y * 2 * M_PI / kHeight) + 12 * std::sin(y * 6 * M_PI / kHeight);
    };
    cairo_t* cr = p.cr();
    const Rgba ravine[4] = {rgb(0x3a3848), rgb(0x14131a), rgb(0x0c0b12), rgb(0x1a1530)};
    const double widths[4] = {64, 54, 36, 10};
    for (int pass = 0; pass < 4; ++pass) {
        cairo_new_path(cr);
        for (int y = -20; y <= kHeight + 20; y += 8)
            (y == -20 ? cairo_move_to : cairo_line_to)(cr, ravineX(y) + (pass == 1 ? 4 : 0), y);
        const Rgba c = ravine[pass];
        cairo_set_source_rgba(cr, c.r, c.g, c.b, 1);
        cairo_set_line_width(cr, widths[pass]);
        cairo_stroke(cr);
    }
    // The road: a pale track with its edge stones, winding with the same period.
    auto roadX = [](double y) { return 300 + 70 * std::sin(y * 4 * M_PI / kHeight + 1.2); };
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        for (int y = -20; y <= kHeight + 20; y += 8)
            (y == -20 ? cairo_move_to : cairo_line_to)(cr, roadX(y), y);
        const Rgba c = pass ? rgb(0x403c44) : rgb(0x1a1920);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, 1);
        cairo_set_line_width(cr, pass ? 22 : 30);
        cairo_stroke(cr);
    }
    for (int y = 0; y < kHeight; y += 14)
        p.circle(roadX(y) + (y / 14 % 2 ? 6 : -6), y, 2, rgb(0x4c4852));
    const Rgba pineDark = rgb(0x1f3034);
    // The keep: walls round a flagstone courtyard, towers at its corners, the hall in the middle.
    const double kx = 230, ky = 190, kw = 170, kh = 190;
    p.roundRect(kx + 10, ky + 12, kw, kh, 4, withAlpha(rgb(0x000000), 0.4));
    p.roundRect(kx, ky, kw, kh, 4, rgb(0x34323e));
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 8; ++c)
            p.roundRect(kx + 6 + c * 20 + (r % 2) * 8, ky + 6 + r * 20, 16, 16, 2,
                        unit(r * 8 + c, 260) > 0.5 ? rgb(0x423f4e) : rgb(0x312f3a));
    p.roundRect(kx + 45 + 8, ky + 55 + 10, 80, 70, 3, withAlpha(rgb(0x000000), 0.45));
    p.polygon({{kx + 45, ky + 55}, {kx + 125, ky + 55}, {kx + 125, ky + 90}, {kx + 45, ky + 90}},
              rgb(0x4a4060));
    p.polygon({{kx + 45, ky + 90}, {kx + 125, ky + 90}, {kx + 125, ky + 125}, {kx + 45, ky + 125}},
              rgb(0x2e2840));
    p.line(kx + 45, ky + 90, kx + 125, ky + 90, rgb(0x16151c), 2);
    // A well and a courtyard tree beside the hall.
    p.circle(kx + 30 + 3, ky + 155 + 4, 9, withAlpha(rgb(0x000000), 0.4));
    p.circle(kx + 30, ky + 155, 9, rgb(0x4e4a5a), rgb(0x16151c), 2);
    p.circle(kx + 30, ky + 155, 4.5, rgb(0x101a22));
    p.circle(kx + 140 + 5, ky + 150 + 6, 14, withAlpha(rgb(0x000000), 0.45));
    p.circle(kx + 140, ky + 150, 14, pineDark);
    p.circle(kx + 136, ky + 146, 8, rgb(0x2e4448));
    wall(p, kx, ky, kx + kw, ky);
    wall(p, kx + kw, ky, kx + kw, ky + kh);
    wall(p, kx + kw, ky + kh, kx, ky + kh);
    wall(p, kx, ky + kh, kx, ky);
    for (const Pt corner : {Pt{kx, ky}, Pt{kx + kw, ky}, Pt{kx + kw, ky + kh}, Pt{kx, ky + kh}})
        roundTower(p, corner.x, corner.y, 24);
    // The gatehouse on the road, and a watchtower on the far slope joined to it by a wall.
    roundTower(p, 150, 700, 28);
    wall(p, 150, 700, 250, 760);
    roundTower(p, 250, 760, 18);
    // A hamlet of slate roofs beside the road below the keep.
    for (int k = 0; k < 3; ++k) {
        const double hy = 470 + 48 * k, hx = roadX(hy) + (k % 2 ? -52 : 52);
        house(p, hx, hy, rgb(0x4a4660), rgb(0x302c42));
    }
    // Pines in clusters, snow on the high ground, boulders.
    const Rgba pine = rgb(0x1f3034);
    for (int i = 0; i < 70; ++i) {
        const double x = 130 + unit(i, 271) * (kWidth - 130), y = unit(i, 272) * kHeight,
                     r = 9 + 12 * unit(i, 273);
        const bool inKeep = x > kx - 40 && x < kx + kw + 40 && y > ky - 40 && y < ky + kh + 40;
        const bool onTower = std::hypot(x - 200, y - 730) < 90;
        const bool onHamlet = y > 440 && y < 590 && std::abs(x - roadX(y)) < 90;
        if (inKeep || onTower || onHamlet || std::abs(x - roadX(y)) < 24 + r) continue;
        wrapped(kHeight, [&](double dy) {
            p.star(x + r * 0.35, y + dy + r * 0.45, r, r * 0.45, 7, unit(i, 274),
                   withAlpha(rgb(0x000000), 0.45));
            p.star(x, y + dy, r, r * 0.45, 7, unit(i, 274), pine);
            p.star(x - 1.5, y + dy - 1.5, r * 0.55, r * 0.25, 7, unit(i, 274) + 0.2, rgb(0x2e4448));
        });
    }
    for (int i = 0; i < 9; ++i) {
        const double x = 140 + unit(i, 281) * 320, y = unit(i, 282) * kHeight, r = 16 + 20 * unit(i, 283);
        if (x > kx - 30 && x < kx + kw + 30 && y > ky - 30 && y < ky + kh + 30) continue;
        wrapped(kHeight, [&](double dy) {
            rock(p, x, y + dy, r * 0.6, i + 40, rgb(0x55525e));
            p.polygon(blob(x - r * 0.2, y + dy - r * 0.25, r * 0.45, r * 0.25, i + 50),
                      withAlpha(rgb(0x7a7e94), 0.5));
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
