// Ordinary enemies as skeletons (toys, sweets, a small demon) and the witch's spinning scatter shot.

#include "Art.h"
#include "Palette.h"
#include "Studio.h"

#include <cmath>

namespace {

const Rgba outline = rgb(0x1a0f24);

// A rotor seen from above, blurred by its speed: a faint disc, two blades at `angle` with a motion smear
// behind each, and the hub.
void rotorDisc(Paint& p, double c, double r, double angle, const Rgba& blade) {
    p.radialCircle(c, c, r,
                   {{0, withAlpha(palette::white, 0.05)},
                    {0.8, withAlpha(palette::white, 0.14)},
                    {0.95, withAlpha(palette::white, 0.3)},
                    {1, withAlpha(palette::white, 0)}});
    cairo_t* cr = p.cr();
    for (int k = 0; k < 2; ++k) {
        const double a = angle + k * M_PI;
        for (int smear = 3; smear >= 0; --smear) {
            const double b = a - smear * 0.13;
            cairo_save(cr);
            cairo_translate(cr, c, c);
            cairo_rotate(cr, b);
            const Rgba col = smear ? withAlpha(blade, 0.16) : blade;
            p.polygon({{6, -10}, {r - 8, -14}, {r - 2, 0}, {r - 8, 14}, {6, 10}}, col,
                      smear ? palette::clear : withAlpha(outline, 0.8), smear ? 0 : 3);
            cairo_restore(cr);
        }
    }
    p.circle(c, c, 16, palette::toyYellow, outline, 4);
    p.circle(c, c, 6, palette::toyRed);
}

// The toy copter seen from above, nose down. It is shown by two sprites of one skeleton at 0.3: the body's
// animations show the hull, the spinning main and tail rotors and the muzzle flashes on the gun pods; the
// rotor sprite's animation ("jiang") shows only a shimmer over the main rotor. The slots' colour
// timelines hide what each sprite does not show. Gun pods sit at the code's gun offsets (-16, -50) and
// (16, -50), that is (-53, -167) and (53, -167) here.
void copter(Studio& studio) {
    Skeleton s("copter");
    // Drawn at 0.3, so pictures at 0.6 of their size are still twice what the screen shows.
    s.setPictureScale(0.6);
    // The hull picture covers x -110..110 and y -190..230 (its centre at (0, 20)).
    s.part("hull", 220, 420, [](Paint& p) {
        auto x = [](double v) { return 110 + v; };
        auto y = [](double v) { return 230 - v; };
        // Skids along the sides, under everything.
        for (int side = -1; side <= 1; side += 2) {
            p.roundRect(x(side * 74) - 7, y(50), 14, 120, 7, rgb(0x9aa4b8), outline, 4);
            p.line(x(side * 74), y(20), x(side * 50), y(20), outline, 5);
            p.line(x(side * 74), y(-40), x(side * 50), y(-40), outline, 5);
        }
        // Tail boom with its stabiliser.
        p.roundRect(x(-15), y(215), 30, 180, 12, palette::toyRed, outline, 4);
        p.roundRect(x(-12), y(205), 8, 150, 4, withAlpha(palette::white, 0.25));
        p.roundRect(x(-52), y(178), 104, 20, 8, palette::toyYellow, outline, 4);
        // Stub wings with the gun pods under the nose.
        p.roundRect(x(-72), y(-108), 144, 26, 10, palette::toyBlue, outline, 4);
        for (int side = -1; side <= 1; side += 2) {
            p.roundRect(x(side * 53) - 11, y(-100), 22, 64, 8, rgb(0x6b7280), outline, 4);
            p.roundRect(x(side * 53) - 6, y(-150), 12, 14, 3, rgb(0x2a2a36), outline, 3);
            p.line(x(side * 53) - 4, y(-104), x(side * 53) - 4, y(-140), withAlpha(palette::white, 0.3), 3);
        }
        // The cabin, lit from the upper left, and its bubble windshield at the nose.
        p.ellipse(x(0), y(-30), 80, 104, palette::toyRed, outline, 6);
        p.ellipse(x(-18), y(-10), 44, 62, withAlpha(rgb(0xff8a8a), 0.45));
        p.ellipse(x(0), y(-96), 54, 40, rgb(0x9fe8ff), outline, 5);
        p.ellipse(x(-16), y(-86), 18, 12, withAlpha(palette::white, 0.75));
        p.roundRect(x(-60), y(34), 120, 16, 8, palette::toyYellow, outline, 4);
    });
    for (int k = 0; k < 4; ++k)
        s.part("rotor" + std::to_string(k), 330, 330,
               [k](Paint& p) { rotorDisc(p, 165, 160, k * M_PI / 4 + 0.3, palette::toyBlue); });
    for (int k = 0; k < 2; ++k)
        s.part("tail" + std::to_string(k), 70, 70,
               [k](Paint& p) { rotorDisc(p, 35, 32, k * M_PI / 2 + 0.5, palette::toyYellow); });
    s.part("shimmer", 340, 340, [](Paint& p) {
        cairo_t* cr = p.cr();
        for (int k = 0; k < 2; ++k) {
            cairo_new_path(cr);
            cairo_arc(cr, 170, 170, 160, k * M_PI, k * M_PI + 1.3);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
            cairo_set_line_width(cr, 8);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
    });
    s.part("flash", 60, 60, [](Paint& p) {
        p.glow(30, 30, 30, withAlpha(palette::orange, 0.9));
        p.star(30, 30, 26, 10, 6, 0, withAlpha(palette::white, 0.9));
    });
    s.bone("root", "", 0, 0);
    s.bone("body", "root", 0, 0);
    s.bone("rotor", "root", 0, -20);
    s.bone("tailRotor", "body", 0, 206);
    s.bone("gunL", "body", -53, -167);
    s.bone("gunR", "body", 53, -167);
    s.slot("hull", "body", "hull", 0, 20);
    s.slot("tailRotor", "tailRotor", "tail0", 0, 0);
    s.skin("tailRotor", "tail1", 0, 0);
    s.slot("flashL", "gunL", "flash", 0, -10);
    s.slot("flashR", "gunR", "flash", 0, -10);
    s.slot("disc", "body", "rotor0", 0, -20);
    for (int k = 1; k < 4; ++k)
        s.skin("disc", "rotor" + std::to_string(k), 0, -20);
    s.slot("shimmer", "rotor", "shimmer", 0, 0);
    // The blades jump a quarter turn every three frames, the tail rotor every two.
    auto spinKeys = [](double length, double step, int count, const char* name) {
        std::vector<NameKey> keys;
        int k = 0;
        for (double t = 0; t < length - 1e-6; t += step, ++k)
            keys.push_back({t, name + std::to_string(k % count)});
        return keys;
    };
    const std::vector<ColorKey> hidden{{0, "ffffff00"}}, shown{{0, "ffffffff"}};
    Animation& idle = s.animation("daiji");
    idle.translate("body", {{0, 0, 0}, {0.6, 0, 8}, {1.2, 0, 0}});
    idle.rotate("body", {{0, 0}, {0.3, 2}, {0.9, -2}, {1.2, 0}});
    idle.attach("disc", spinKeys(1.2, 0.05, 4, "rotor"));
    idle.attach("tailRotor", spinKeys(1.2, 0.0333, 2, "tail"));
    for (const char* slot : {"shimmer", "flashL", "flashR"})
        idle.color(slot, hidden);
    Animation& fire = s.animation("kaihuo");
    fire.translate("body", {{0, 0, 0}, {0.05, 0, 10}, {0.1, 0, 0}});
    fire.scale("gunL", {{0, 0.6, 0.6}, {0.05, 1.2, 1.2}, {0.1, 0.6, 0.6}});
    fire.scale("gunR", {{0, 0.6, 0.6}, {0.05, 1.2, 1.2}, {0.1, 0.6, 0.6}});
    fire.attach("disc", spinKeys(0.1, 0.05, 4, "rotor"));
    fire.attach("tailRotor", spinKeys(0.1, 0.0333, 2, "tail"));
    fire.color("shimmer", hidden);
    fire.color("flashL", shown);
    fire.color("flashR", shown);
    Animation& spin = s.animation("jiang");
    spin.rotate("rotor", {{0, 0}, {0.1, 120}, {0.2, 240}, {0.3, 360}});
    for (const char* slot : {"hull", "disc", "tailRotor", "flashL", "flashR"})
        spin.color(slot, hidden);
    studio.emit(s);
}

// The evil teddy, about 150 units tall in battle (0.6): its glowing eyes are a separate sprite at (+-10, 30)
// there, so the head is drawn round that point; its left paw reaches down to the toy cannon it holds.
void bear(Studio& studio) {
    Skeleton s("bear");
    const Rgba fur = rgb(0x8b5a3c), light = rgb(0xd9a679);
    s.part("body", 90, 100, [&](Paint& p) {
        p.ellipse(45, 52, 40, 45, fur, outline, 4);
        p.ellipse(45, 60, 24, 27, light);
        p.line(45, 40, 45, 82, withAlpha(outline, 0.5), 2);
        for (int k = 0; k < 4; ++k)
            p.line(40, 46 + 10 * k, 50, 46 + 10 * k, withAlpha(outline, 0.5), 1.5);
        p.roundRect(30, 12, 30, 9, 4, palette::toyRed, outline, 2.5);
    });
    s.part("head", 86, 78, [&](Paint& p) {
        p.circle(14, 18, 13, fur, outline, 3.5);
        p.circle(72, 18, 13, fur, outline, 3.5);
        p.circle(14, 18, 6, light);
        p.circle(72, 18, 6, light);
        p.circle(43, 44, 32, fur, outline, 4);
        p.ellipse(43, 58, 15, 11, light, outline, 2.5);
        p.circle(43, 53, 5, outline);
        p.line(43, 58, 43, 63, outline, 2);
        // Angry brows over where the glowing eyes sit, and stitches.
        p.polygon({{20, 30}, {38, 38}, {22, 38}}, outline);
        p.polygon({{66, 30}, {48, 38}, {64, 38}}, outline);
        p.line(30, 18, 34, 24, withAlpha(outline, 0.6), 1.5);
    });
    // Bat wings in a warm plum with a pale rim, so that they show on the cloud and rock maps.
    auto wing = [](Paint& p) {
        const std::vector<Pt> shape{{72, 8},  {4, 4},   {14, 26}, {6, 40},
                                    {26, 38}, {28, 56}, {46, 40}, {72, 38}};
        p.polygon(shape, palette::clear, rgb(0xf0c8d8), 7);
        p.gradientPolygon(shape, {72, 20}, {4, 30}, {{0, rgb(0xa04a6a)}, {1, rgb(0x6a2a4a)}});
        p.polygon(shape, palette::clear, outline, 3);
        p.line(72, 10, 14, 26, rgb(0xf0c8d8), 2);
        p.line(72, 14, 26, 38, rgb(0xf0c8d8), 2);
    };
    s.part("wing", 76, 60, wing);
    s.part("wingR", 76, 60, [&](Paint& p) {
        cairo_translate(p.cr(), 76, 0);
        cairo_scale(p.cr(), -1, 1);
        wing(p);
    });
    s.part("paw", 28, 36, [&](Paint& p) {
        p.ellipse(14, 18, 11, 16, fur, outline, 3.5);
        p.ellipse(14, 26, 6, 5, light);
    });
    s.part("arm", 26, 120, [&](Paint& p) {
        // The long arm that holds the cannon's strap, with its paw at the bottom.
        p.roundRect(6, 2, 14, 100, 7, fur, outline, 3.5);
        p.ellipse(13, 106, 11, 12, fur, outline, 3.5);
        p.ellipse(13, 110, 6, 5, light);
    });
    s.bone("root", "", 0, 0);
    s.bone("body", "root", 0, 0);
    s.bone("head", "body", 0, 40);
    s.bone("wingL", "body", -26, 22);
    s.bone("wingR", "body", 26, 22);
    s.bone("pawL", "body", -34, 0, -8);
    s.bone("pawR", "body", 36, -10);
    s.slot("wingL", "wingL", "wing", -34, 0);
    s.slot("wingR", "wingR", "wingR", 34, 0);
    s.slot("body", "body", "body", 0, 0);
    s.slot("pawL", "pawL", "arm", 0, -52);
    s.slot("pawR", "pawR", "paw", 0, -12);
    s.slot("head", "head", "head", 0, 16);
    Animation& a = s.animation("bearFly");
    a.rotate("wingL", {{0, -20}, {0.2, 25}, {0.4, -20}});
    a.rotate("wingR", {{0, 20}, {0.2, -25}, {0.4, 20}});
    a.translate("body", {{0, 0, 0}, {0.2, 0, 4}, {0.4, 0, 0}});
    a.rotate("head", {{0, 0}, {0.2, 4}, {0.4, 0}});
    a.rotate("pawL", {{0, 4}, {0.2, -4}, {0.4, 4}});
    a.rotate("pawR", {{0, -10}, {0.2, 10}, {0.4, -10}});
    studio.emit(s);
}

void pudding(Studio& studio) {
    Skeleton s("pudding");
    s.part("jelly", 76, 66, [](Paint& p) {
        p.polygon({{14, 8}, {62, 8}, {74, 62}, {2, 62}}, rgb(0xf7d48a), outline, 4);
        p.roundRect(10, 2, 56, 18, 9, palette::choco, outline, 4);
        p.polygon({{18, 18}, {24, 30}, {30, 18}}, palette::choco);
        p.polygon({{44, 18}, {52, 32}, {58, 18}}, palette::choco);
        p.circle(28, 40, 4, outline);
        p.circle(48, 40, 4, outline);
        p.line(30, 52, 46, 52, outline, 3);
    });
    s.part("plate", 90, 16, [](Paint& p) { p.ellipse(45, 8, 42, 6, palette::candyPink, outline, 3); });
    s.part("cherry", 22, 30, [](Paint& p) {
        p.line(11, 2, 13, 14, rgb(0x3f7a2a), 2.5);
        p.circle(11, 20, 8, palette::toyRed, outline, 3);
    });
    s.bone("root", "", 0, 0);
    s.bone("jelly", "root", 0, -28);
    s.bone("top", "jelly", 0, 60);
    s.slot("plate", "root", "plate", 0, -30);
    s.slot("jelly", "jelly", "jelly", 0, 31);
    s.slot("cherry", "top", "cherry", 0, 8);
    Animation& a = s.animation("writhe");
    a.scale("jelly", {{0, 1, 1}, {0.25, 1.12, 0.88}, {0.5, 0.92, 1.1}, {0.75, 1.06, 0.95}, {1.0, 1, 1}});
    a.rotate("jelly", {{0, 0}, {0.25, 4}, {0.75, -4}, {1.0, 0}});
    a.rotate("top", {{0, 0}, {0.25, -10}, {0.75, 10}, {1.0, 0}});
    studio.emit(s);
}

void demon(Studio& studio) {
    Skeleton s("demon");
    s.part("body", 64, 56, [](Paint& p) {
        p.polygon({{14, 8}, {20, -4}, {26, 10}}, palette::purple, outline, 3);
        p.polygon({{38, 10}, {44, -4}, {50, 8}}, palette::purple, outline, 3);
        p.circle(32, 30, 24, palette::green, outline, 4);
        p.ellipse(24, 26, 6, 7, rgb(0xfff38a));
        p.ellipse(40, 26, 6, 7, rgb(0xfff38a));
        p.circle(24, 27, 2.5, outline);
        p.circle(40, 27, 2.5, outline);
        p.polygon({{22, 40}, {42, 40}, {32, 48}}, palette::white, outline, 2);
    });
    auto wing = [](Paint& p) {
        p.polygon({{48, 30}, {2, 2}, {10, 20}, {4, 36}, {26, 30}}, palette::purple, outline, 3);
    };
    s.part("wing", 50, 40, wing);
    s.part("wingR", 50, 40, [&](Paint& p) {
        cairo_translate(p.cr(), 50, 0);
        cairo_scale(p.cr(), -1, 1);
        wing(p);
    });
    s.part("tail", 14, 40, [](Paint& p) {
        p.line(7, 2, 7, 30, palette::greenDark, 4);
        p.polygon({{1, 28}, {13, 28}, {7, 39}}, palette::purple, outline, 2);
    });
    s.bone("root", "", 0, 0);
    s.bone("wingL", "root", -18, 6);
    s.bone("wingR", "root", 18, 6);
    s.bone("tail", "root", 0, -20);
    s.slot("tail", "tail", "tail", 0, -16);
    s.slot("wingL", "wingL", "wing", -22, 4);
    s.slot("wingR", "wingR", "wingR", 22, 4);
    s.slot("body", "root", "body", 0, 0);
    Animation& a = s.animation("animation");
    a.rotate("wingL", {{0, 15}, {0.15, -20}, {0.3, 15}, {0.45, -20}, {0.6, 15}});
    a.rotate("wingR", {{0, -15}, {0.15, 20}, {0.3, -15}, {0.45, 20}, {0.6, -15}});
    a.rotate("tail", {{0, -15}, {0.3, 15}, {0.6, -15}});
    a.translate("root", {{0, 0, 0}, {0.3, 0, 4}, {0.6, 0, 0}});
    studio.emit(s);
}

void scatterShot(Studio& studio) {
    Skeleton s("sandan");
    // The scatter shot shows it at 0.4: its picture holds what the screen shows.
    s.setPictureScale(0.4);
    s.part("star", 56, 56, [](Paint& p) {
        p.glow(28, 28, 28, withAlpha(palette::cyan, 0.7));
        p.star(28, 28, 24, 10, 4, 0, palette::violetLight, palette::violetDark, 3);
        p.circle(28, 28, 7, palette::white);
    });
    s.bone("root", "", 0, 0);
    s.bone("spin", "root", 0, 0);
    s.slot("star", "spin", "star", 0, 0);
    Animation& a = s.animation("zhuan");
    a.rotate("spin", {{0, 0}, {0.1, 120}, {0.2, 240}, {0.3, 360}});
    studio.emit(s);
}

} // namespace

void makeEnemySkeletons(Studio& studio) {
    copter(studio);
    bear(studio);
    pudding(studio);
    demon(studio);
    scatterShot(studio);
}
