// The two big bosses: the angel, who changes shape when she is hurt, and the green dragon.

#include "Art.h"
#include "Palette.h"
#include "Studio.h"

#include <cmath>
#include <functional>

namespace {

const Rgba outline = rgb(0x1a0f24);

// Adds a picture and its left-right mirror image (NAME and NAMER).
void mirroredPart(Skeleton& s, const std::string& name, int w, int h,
                  const std::function<void(Paint&)>& draw) {
    s.part(name, w, h, draw);
    s.part(name + "R", w, h, [&](Paint& p) {
        cairo_translate(p.cr(), w, 0);
        cairo_scale(p.cr(), -1, 1);
        draw(p);
    });
}

void wingArt(Paint& p, const Rgba& feather, const Rgba& shade) {
    // A left wing: the shoulder at the right edge, feathers fanning out to the left.
    for (int k = 0; k < 5; ++k) {
        const double y = 30 + k * 28;
        p.ellipse(100 - k * 8, y, 90 - k * 10, 22, k % 2 ? shade : feather, outline, 3);
    }
    p.ellipse(140, 40, 30, 34, feather, outline, 3);
}

void angel(Studio& studio) {
    Skeleton s("bigAngle");
    mirroredPart(s, "wing", 180, 180, [](Paint& p) { wingArt(p, rgb(0xfaf6ff), rgb(0xd8cff0)); });
    mirroredPart(s, "darkWing", 180, 180, [](Paint& p) { wingArt(p, rgb(0x5a2a7a), rgb(0x3a1450)); });
    s.part("robe", 130, 170, [](Paint& p) {
        p.polygon({{45, 4}, {85, 4}, {126, 166}, {4, 166}}, rgb(0xfff6e8), outline, 4);
        p.polygon({{58, 4}, {72, 4}, {80, 166}, {50, 166}}, palette::gold);
        p.roundRect(36, 50, 58, 12, 4, palette::gold, palette::goldDark, 2);
    });
    s.part("arm", 28, 80, [](Paint& p) {
        p.roundRect(4, 2, 20, 64, 10, rgb(0xfff6e8), outline, 3);
        p.circle(14, 68, 9, rgb(0xffe0c4), outline, 2.5);
    });
    auto head = [](Paint& p, bool angry) {
        p.circle(40, 44, 34, rgb(0xffd86a), outline, 3);
        p.circle(40, 48, 26, rgb(0xffe0c4), outline, 3);
        if (angry) {
            p.line(24, 38, 36, 44, outline, 3.5);
            p.line(56, 38, 44, 44, outline, 3.5);
            p.circle(31, 50, 4, palette::red);
            p.circle(49, 50, 4, palette::red);
            p.line(32, 64, 48, 64, outline, 3);
        } else {
            p.circle(31, 48, 4, outline);
            p.circle(49, 48, 4, outline);
            p.line(34, 62, 46, 62, rgb(0xc0506a), 3);
        }
    };
    s.part("face", 80, 84, [&](Paint& p) { head(p, false); });
    s.part("angryFace", 80, 84, [&](Paint& p) { head(p, true); });
    s.part("crown", 60, 30, [](Paint& p) {
        p.polygon({{4, 26}, {10, 6}, {20, 18}, {30, 2}, {40, 18}, {50, 6}, {56, 26}}, palette::gold,
                  palette::goldDark, 3);
    });
    s.bone("root", "", 0, 0);
    s.bone("body", "root", 0, 0);
    s.bone("wingL", "body", -40, 70);
    s.bone("wingR", "body", 40, 70);
    s.bone("armL", "body", -40, 60, -15);
    s.bone("armR", "body", 40, 60, 15);
    s.bone("head", "body", 0, 105);
    s.slot("wingL", "wingL", "wing", -80, -10);
    s.skin("wingL", "darkWing", -80, -10);
    s.slot("wingR", "wingR", "wingR", 80, -10);
    s.skin("wingR", "darkWingR", 80, -10);
    s.slot("robe", "body", "robe", 0, 0);
    s.slot("armL", "armL", "arm", 0, -30);
    s.slot("armR", "armR", "arm", 0, -30);
    s.slot("face", "head", "face", 0, 10);
    s.skin("face", "angryFace", 0, 10);
    s.slot("crown", "head", "crown", 0, 58);

    Animation& one = s.animation("shape1");
    one.rotate("wingL", {{0, -50}, {0.6, 10}, {1.0, -5}, {1.4, 0}});
    one.rotate("wingR", {{0, 50}, {0.6, -10}, {1.0, 5}, {1.4, 0}});
    one.rotate("armL", {{0, 0}, {1.4, -30}});
    one.rotate("armR", {{0, 0}, {1.4, 30}});
    one.translate("body", {{0, 0, 20}, {1.4, 0, 0}});

    Animation& change = s.animation("shapeChange");
    change.rotate("wingL", {{0, 0}, {0.5, -60}, {0.9, -60}, {1.3, 20}, {1.6, 10}});
    change.rotate("wingR", {{0, 0}, {0.5, 60}, {0.9, 60}, {1.3, -20}, {1.6, -10}});
    change.translate("body",
                     {{0, 0, 0}, {0.55, -6, 0}, {0.65, 6, 0}, {0.75, -6, 0}, {0.85, 6, 0}, {0.95, 0, 0}});
    change.scale("body", {{0, 1, 1}, {0.9, 0.9, 0.9}, {1.3, 1.12, 1.12}, {1.6, 1.08, 1.08}});
    change.attach("wingL", {{0, "wing"}, {0.9, "darkWing"}});
    change.attach("wingR", {{0, "wingR"}, {0.9, "darkWingR"}});
    change.attach("face", {{0, "face"}, {0.9, "angryFace"}});

    Animation& two = s.animation("shape2");
    two.rotate("wingL", {{0, 10}, {0.4, -20}, {0.8, 15}, {1.2, 10}});
    two.rotate("wingR", {{0, -10}, {0.4, 20}, {0.8, -15}, {1.2, -10}});
    two.rotate("armL", {{0, -30}, {1.2, -70}});
    two.rotate("armR", {{0, 30}, {1.2, 70}});
    two.scale("body", {{0, 1.08, 1.08}, {1.2, 1.08, 1.08}});
    two.attach("wingL", {{0, "darkWing"}});
    two.attach("wingR", {{0, "darkWingR"}});
    two.attach("face", {{0, "angryFace"}});
    studio.emit(s);
}

void dragon(Studio& studio) {
    Skeleton s("dragon");
    const Rgba scale = palette::green, belly = rgb(0xcfe8a0), dark = palette::greenDark;
    mirroredPart(s, "wing", 170, 150, [](Paint& p) {
        p.polygon(
            {{166, 40}, {10, 4}, {40, 50}, {6, 70}, {46, 90}, {20, 126}, {80, 110}, {110, 146}, {166, 90}},
            palette::purple, outline, 4);
        p.line(166, 40, 30, 20, palette::purpleDark, 3);
        p.line(166, 60, 36, 84, palette::purpleDark, 3);
    });
    s.part("body", 150, 170, [&](Paint& p) {
        p.ellipse(75, 86, 68, 80, scale, outline, 5);
        p.ellipse(75, 100, 40, 56, belly);
        for (int k = 0; k < 4; ++k)
            p.line(50, 70 + 20 * k, 100, 70 + 20 * k, withAlpha(dark, 0.5), 3);
    });
    s.part("tail", 50, 110, [&](Paint& p) {
        p.polygon({{12, 2}, {38, 2}, {30, 90}, {25, 108}, {20, 90}}, scale, outline, 4);
        p.polygon({{25, 86}, {44, 100}, {25, 108}, {6, 100}}, palette::purple, outline, 3);
    });
    mirroredPart(s, "claw", 50, 90, [&](Paint& p) {
        p.roundRect(12, 2, 26, 66, 12, scale, outline, 4);
        for (int k = 0; k < 3; ++k)
            p.polygon({{14.0 + 9 * k, 66}, {22.0 + 9 * k, 66}, {16.0 + 9 * k, 86}}, palette::white, outline,
                      2);
    });
    s.part("head", 120, 100, [&](Paint& p) {
        p.polygon({{20, 30}, {8, 2}, {40, 20}}, palette::purple, outline, 3);
        p.polygon({{100, 30}, {112, 2}, {80, 20}}, palette::purple, outline, 3);
        p.ellipse(60, 52, 54, 44, scale, outline, 5);
        p.ellipse(38, 44, 12, 9, rgb(0xfff38a), outline, 2.5);
        p.ellipse(82, 44, 12, 9, rgb(0xfff38a), outline, 2.5);
        p.ellipse(38, 44, 3, 8, outline);
        p.ellipse(82, 44, 3, 8, outline);
        p.circle(50, 74, 4, dark);
        p.circle(70, 74, 4, dark);
    });
    s.part("jaw", 90, 40, [&](Paint& p) {
        p.ellipse(45, 16, 40, 16, belly, outline, 4);
        for (int k = 0; k < 5; ++k)
            p.polygon({{14.0 + 14 * k, 4}, {22.0 + 14 * k, 4}, {18.0 + 14 * k, 14}}, palette::white);
    });
    s.part("breath", 90, 120, [](Paint& p) {
        p.glow(45, 60, 45, withAlpha(palette::orange, 0.8));
        p.polygon({{45, 118}, {10, 40}, {30, 50}, {45, 2}, {60, 50}, {80, 40}},
                  withAlpha(rgb(0xffd06a), 0.9));
    });
    s.bone("root", "", 0, 0);
    s.bone("body", "root", 0, 0);
    s.bone("tail", "body", 0, 70);
    s.bone("wingL", "body", -50, 50);
    s.bone("wingR", "body", 50, 50);
    s.bone("clawL", "body", -62, -10, -20);
    s.bone("clawR", "body", 62, -10, 20);
    s.bone("head", "body", 0, -70);
    s.bone("jaw", "head", 0, -36);
    s.slot("tail", "tail", "tail", 0, 45);
    s.slot("wingL", "wingL", "wing", -80, 10);
    s.slot("wingR", "wingR", "wingR", 80, 10);
    s.slot("body", "body", "body", 0, 20);
    s.slot("clawL", "clawL", "claw", 0, -36);
    s.slot("clawR", "clawR", "clawR", 0, -36);
    s.slot("breath", "jaw", "breath", 0, -64);
    s.slot("jaw", "jaw", "jaw", 0, -6);
    s.slot("head", "head", "head", 0, 0);

    const std::vector<ColorKey> noBreath{{0, "ffffff00"}};
    Animation& wait = s.animation("wait");
    wait.rotate("wingL", {{0, 0}, {0.8, -18}, {1.6, 0}});
    wait.rotate("wingR", {{0, 0}, {0.8, 18}, {1.6, 0}});
    wait.translate("head", {{0, 0, 0}, {0.8, 0, -6}, {1.6, 0, 0}});
    wait.rotate("tail", {{0, -8}, {0.8, 8}, {1.6, -8}});
    wait.scale("body", {{0, 1, 1}, {0.8, 1.03, 0.98}, {1.6, 1, 1}});
    wait.color("breath", noBreath);
    for (int side = 0; side < 2; ++side) {
        Animation& a = s.animation(side ? "attackRight" : "attackLeft");
        const double k = side ? 1 : -1;
        const std::string claw = side ? "clawR" : "clawL";
        a.rotate(claw, {{0, 0}, {0.25, -k * 50}, {0.45, k * 70}, {0.8, 0}});
        a.translate(claw, {{0, 0, 0}, {0.45, k * 20, -40}, {0.8, 0, 0}});
        a.rotate("body", {{0, 0}, {0.45, -k * 8}, {0.8, 0}});
        a.rotate("wingL", {{0, 0}, {0.45, -20}, {0.8, 0}});
        a.rotate("wingR", {{0, 0}, {0.45, 20}, {0.8, 0}});
        a.color("breath", noBreath);
    }
    Animation& mouth = s.animation("attackMouth");
    mouth.translate("head", {{0, 0, 0}, {0.3, 0, 10}, {0.5, 0, -24}, {1.0, 0, 0}});
    mouth.translate("jaw", {{0, 0, 0}, {0.3, 0, 0}, {0.5, 0, -18}, {0.8, 0, -18}, {1.0, 0, 0}});
    mouth.color(
        "breath",
        {{0, "ffffff00"}, {0.45, "ffffff00"}, {0.55, "ffffffff"}, {0.85, "ffffffff"}, {1.0, "ffffff00"}});
    mouth.rotate("wingL", {{0, 0}, {0.5, -25}, {1.0, 0}});
    mouth.rotate("wingR", {{0, 0}, {0.5, 25}, {1.0, 0}});
    studio.emit(s);
}

} // namespace

void makeBossSkeletons(Studio& studio) {
    angel(studio);
    dragon(studio);
}
