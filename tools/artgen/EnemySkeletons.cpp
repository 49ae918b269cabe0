// Ordinary enemies as skeletons (toys, sweets, a small demon) and the witch's spinning scatter shot.

#include "Art.h"
#include "Palette.h"
#include "Studio.h"

#include <cmath>

namespace {

const Rgba outline = rgb(0x1a0f24);

// The toy copter is shown by two sprites of one skeleton: the body's animations hide the rotor and the
// rotor's animation hides the body, through the slots' colour timelines.
void copter(Studio& studio) {
    Skeleton s("copter");
    s.part("hull", 200, 150, [](Paint& p) {
        p.roundRect(150, 60, 46, 18, 8, palette::toyYellow, outline, 5);
        p.roundRect(120, 64, 40, 12, 4, palette::toyRed, outline, 4);
        p.ellipse(80, 75, 72, 60, palette::toyRed, outline, 6);
        p.ellipse(62, 62, 36, 30, rgb(0x9fe8ff), outline, 5);
        p.ellipse(52, 52, 12, 8, withAlpha(palette::white, 0.8));
        p.roundRect(30, 128, 110, 12, 6, palette::toyBlue, outline, 5);
    });
    s.part("mast", 20, 40, [](Paint& p) { p.roundRect(3, 2, 14, 36, 5, rgb(0x9aa4b8), outline, 4); });
    s.part("blade", 230, 26, [](Paint& p) {
        p.roundRect(3, 5, 224, 16, 8, palette::toyBlue, outline, 5);
        p.circle(115, 13, 11, palette::toyYellow, outline, 4);
    });
    s.part("flash", 60, 60, [](Paint& p) {
        p.glow(30, 30, 30, withAlpha(palette::orange, 0.9));
        p.star(30, 30, 26, 10, 6, 0, withAlpha(palette::white, 0.9));
    });
    s.bone("root", "", 0, 0);
    s.bone("body", "root", 0, 0);
    s.bone("rotor", "root", 0, 95);
    s.bone("gunL", "body", -53, -150);
    s.bone("gunR", "body", 53, -150);
    s.slot("mast", "body", "mast", 0, 78);
    s.slot("hull", "body", "hull", 12, 10);
    s.slot("flashL", "gunL", "flash", 0, 0);
    s.slot("flashR", "gunR", "flash", 0, 0);
    s.slot("blade", "rotor", "blade", 0, 0);
    const std::vector<ColorKey> hidden{{0, "ffffff00"}}, shown{{0, "ffffffff"}};
    Animation& idle = s.animation("daiji");
    idle.translate("body", {{0, 0, 0}, {0.6, 0, 8}, {1.2, 0, 0}});
    idle.rotate("body", {{0, 0}, {0.3, 2}, {0.9, -2}, {1.2, 0}});
    for (const char* slot : {"blade", "flashL", "flashR"})
        idle.color(slot, hidden);
    Animation& fire = s.animation("kaihuo");
    fire.translate("body", {{0, 0, 0}, {0.05, 0, 10}, {0.1, 0, 0}});
    fire.scale("gunL", {{0, 0.6, 0.6}, {0.05, 1.2, 1.2}, {0.1, 0.6, 0.6}});
    fire.scale("gunR", {{0, 0.6, 0.6}, {0.05, 1.2, 1.2}, {0.1, 0.6, 0.6}});
    fire.color("blade", hidden);
    fire.color("flashL", shown);
    fire.color("flashR", shown);
    Animation& spin = s.animation("jiang");
    spin.scale("rotor", {{0, 1, 1}, {0.06, 0.15, 1}, {0.12, -1, 1}, {0.18, 0.15, 1}, {0.24, 1, 1}});
    for (const char* slot : {"mast", "hull", "flashL", "flashR"})
        spin.color(slot, hidden);
    studio.emit(s);
}

void bear(Studio& studio) {
    Skeleton s("bear");
    const Rgba fur = rgb(0x8b5a3c), light = rgb(0xd9a679);
    s.part("body", 110, 120, [&](Paint& p) {
        p.ellipse(55, 62, 48, 54, fur, outline, 5);
        p.ellipse(55, 72, 28, 32, light);
        p.roundRect(40, 50, 30, 10, 4, palette::toyRed, outline, 3);
    });
    s.part("head", 100, 90, [&](Paint& p) {
        p.circle(18, 20, 16, fur, outline, 4);
        p.circle(82, 20, 16, fur, outline, 4);
        p.circle(50, 50, 38, fur, outline, 5);
        p.ellipse(50, 64, 18, 13, light, outline, 3);
        p.circle(50, 58, 6, outline);
        p.polygon({{24, 30}, {44, 40}, {24, 42}}, outline);
        p.polygon({{76, 30}, {56, 40}, {76, 42}}, outline);
    });
    auto wing = [](Paint& p) {
        p.polygon({{86, 10}, {4, 4}, {16, 30}, {8, 46}, {30, 44}, {34, 66}, {56, 48}, {86, 46}},
                  rgb(0x3a2440), outline, 4);
    };
    s.part("wing", 90, 70, wing);
    s.part("wingR", 90, 70, [&](Paint& p) {
        cairo_translate(p.cr(), 90, 0);
        cairo_scale(p.cr(), -1, 1);
        wing(p);
    });
    s.part("paw", 34, 44, [&](Paint& p) { p.ellipse(17, 22, 14, 19, fur, outline, 4); });
    s.bone("root", "", 0, 0);
    s.bone("body", "root", 0, 0);
    s.bone("head", "body", 0, 70);
    s.bone("wingL", "body", -30, 30);
    s.bone("wingR", "body", 30, 30);
    s.bone("pawL", "body", -44, -20);
    s.bone("pawR", "body", 44, -20);
    s.slot("wingL", "wingL", "wing", -40, 0);
    s.slot("wingR", "wingR", "wingR", 40, 0);
    s.slot("body", "body", "body", 0, 0);
    s.slot("pawL", "pawL", "paw", 0, -12);
    s.slot("pawR", "pawR", "paw", 0, -12);
    s.slot("head", "head", "head", 0, 20);
    Animation& a = s.animation("bearFly");
    a.rotate("wingL", {{0, -20}, {0.2, 25}, {0.4, -20}});
    a.rotate("wingR", {{0, 20}, {0.2, -25}, {0.4, 20}});
    a.translate("body", {{0, 0, 0}, {0.2, 0, 6}, {0.4, 0, 0}});
    a.rotate("head", {{0, 0}, {0.2, 4}, {0.4, 0}});
    a.rotate("pawL", {{0, 10}, {0.2, -10}, {0.4, 10}});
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
