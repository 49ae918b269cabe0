// Player extras (laser, marker, shield, escorts), enemy craft and boss parts.

#include "Art.h"
#include "Palette.h"
#include "Studio.h"

#include <cmath>

namespace {

// The laser: 0 the glow on the witch (also the escort's shot), 1 the same, 2 a beam piece, 3 the beam's head.
void laser(Studio& studio) {
    SpxSprite s("500003");
    const Box orbHit{-10, -10, 20, 20}, beamHit{-14, -30, 28, 60};
    std::vector<int> glow, beam, head;
    for (int i = 0; i < 4; ++i) {
        const int t = s.tile("glow" + std::to_string(i), 64, 64, [&](Paint& p) {
            p.glow(32, 32, 30 + 2 * (i % 2), withAlpha(palette::cyan, 0.85));
            p.glow(32, 32, 16, withAlpha(palette::white, 1));
            p.star(32, 32, 28 - 3 * (i % 2), 4, 4, i * M_PI / 8, withAlpha(palette::white, 0.8));
        });
        glow.push_back(s.centred(t, &orbHit));
    }
    for (int i = 0; i < 4; ++i) {
        const int t = s.tile("beam" + std::to_string(i), 40, 64, [&](Paint& p) {
            p.verticalGradient(4, 0, 32, 64, withAlpha(palette::cyan, 0.5),
                               withAlpha(palette::violetLight, 0.5));
            p.roundRect(10 + (i % 2), 0, 20 - 2 * (i % 2), 64, 8, withAlpha(palette::white, 0.95));
        });
        beam.push_back(s.centred(t, &beamHit));
    }
    for (int i = 0; i < 4; ++i) {
        const int t = s.tile("head" + std::to_string(i), 56, 72, [&](Paint& p) {
            p.verticalGradient(10, 20, 36, 52, withAlpha(palette::cyan, 0.5),
                               withAlpha(palette::violetLight, 0.5));
            p.roundRect(16, 20, 24, 52, 8, withAlpha(palette::white, 0.95));
            p.glow(28, 22, 26 + 2 * (i % 2), withAlpha(palette::cyan, 0.9));
            p.circle(28, 22, 9, palette::white);
        });
        head.push_back(s.centred(t, &beamHit));
    }
    s.action(glow);
    s.action(glow);
    s.action(beam);
    s.action(head);
    studio.emit(s);
}

// A fairy escort: a round body in the family colours with beating wings; dim and sleepy while recovering.
void escort(Studio& studio, const char* id, const Rgba& body, const Rgba& accent, bool shield) {
    SpxSprite s(id);
    const Box hit = shield ? Box{-24, -24, 48, 48} : Box{-16, -16, 32, 32};
    for (int state = 0; state < 2; ++state) {
        std::vector<int> frames;
        for (int i = 0; i < 4; ++i) {
            const double flap = std::sin(i * M_PI / 2) * (state ? 0.3 : 1.0);
            const int t = s.tile("e" + std::to_string(state) + std::to_string(i), 64, 64, [&](Paint& p) {
                const double dim = state ? 0.45 : 1.0;
                const Rgba b = mix(rgb(0x404050), body, dim), a = mix(rgb(0x505060), accent, dim);
                p.ellipse(16, 26 - 4 * flap, 13, 8 + 3 * flap, withAlpha(palette::white, 0.7),
                          palette::violetDark, 2);
                p.ellipse(48, 26 - 4 * flap, 13, 8 + 3 * flap, withAlpha(palette::white, 0.7),
                          palette::violetDark, 2);
                if (shield) {
                    p.polygon({{32, 12}, {48, 20}, {46, 40}, {32, 54}, {18, 40}, {16, 20}}, b,
                              palette::violetDark, 2.5);
                    p.star(32, 32, 9, 4, 5, 0, a, palette::goldDark, 1.5);
                } else {
                    p.orb(32, 34, 14, palette::goldLight, b, palette::goldDark);
                    p.star(32, 14, 7, 3, 5, 0, a, palette::goldDark, 1.5);
                    p.line(32, 20, 32, 25, palette::goldDark, 2);
                }
                if (state == 0) {
                    p.circle(27, 33, 2.2, palette::ink);
                    p.circle(37, 33, 2.2, palette::ink);
                } else {
                    p.line(24, 34, 30, 34, palette::ink, 2);
                    p.line(34, 34, 40, 34, palette::ink, 2);
                }
            });
            frames.push_back(s.centred(t, &hit));
        }
        s.action(frames);
    }
    studio.emit(s);
}

// The witch's hit-box marker: a small bright dot, exactly the 12 x 12 hit box.
void marker(Studio& studio) {
    SpxSprite s("500007");
    const int t = s.tile("dot", 16, 16, [](Paint& p) {
        p.circle(8, 8, 6.5, palette::white, palette::violet, 2.5);
        p.circle(8, 8, 2.5, rgb(0xff77dd));
    });
    const Box hit{-6, -6, 12, 12};
    s.action({s.centred(t, &hit)});
    studio.emit(s);
}

// The shield bubble: a 72-unit ring whose frame bounds are the shielded hit area.
void shieldBubble(Studio& studio) {
    SpxSprite s("1400004");
    std::vector<int> frames;
    for (int i = 0; i < 4; ++i) {
        const int t = s.tile("ring" + std::to_string(i), 72, 72, [&](Paint& p) {
            p.circle(36, 36, 33, withAlpha(palette::cyan, 0.1), withAlpha(palette::cyan, 0.95), 3.5);
            p.circle(36, 36, 29, palette::clear, withAlpha(palette::white, 0.5), 2);
            const double a = i * M_PI / 2;
            p.circle(36 + 24 * std::cos(a + 2.4), 36 + 24 * std::sin(a + 2.4), 5,
                     withAlpha(palette::white, 0.85));
            p.ellipse(24, 22, 8, 4, withAlpha(palette::white, 0.6));
        });
        frames.push_back(s.centred(t));
    }
    s.action(frames);
    studio.emit(s);
}

// The bear's glowing eyes (0) and its toy cannon: 0 idle, 1 firing.
void bearParts(Studio& studio) {
    SpxSprite eyes("600001");
    std::vector<int> blink;
    for (int i = 0; i < 4; ++i) {
        const double open = i == 2 ? 0.2 : 1.0;
        const int t = eyes.tile("eye" + std::to_string(i), 16, 16, [&](Paint& p) {
            p.glow(8, 8, 8, withAlpha(palette::red, 0.7));
            p.ellipse(8, 8, 4, 4 * open, rgb(0xffe0e0));
        });
        blink.push_back(eyes.centred(t));
    }
    eyes.action(blink);
    studio.emit(eyes);

    SpxSprite gun("600002");
    auto cannon = [](Paint& p, double flash) {
        p.roundRect(14, 4, 22, 26, 6, palette::toyBlue, palette::ink, 2.5);
        p.roundRect(18, 28, 14, 22, 4, rgb(0x9aa4b8), palette::ink, 2.5);
        if (flash > 0) {
            p.glow(25, 56, 12 * flash + 4, withAlpha(palette::orange, 0.9));
            p.circle(25, 54, 4 * flash + 1, palette::white);
        }
    };
    const int idle = gun.tile("idle", 50, 68, [&](Paint& p) { cannon(p, 0); });
    std::vector<int> fire;
    for (int i = 0; i < 4; ++i) {
        const int t =
            gun.tile("fire" + std::to_string(i), 50, 68, [&](Paint& p) { cannon(p, 1.0 - i * 0.25); });
        fire.push_back(gun.centred(t));
    }
    gun.action({gun.centred(idle)});
    gun.action(fire);
    studio.emit(gun);
}

void airshipBody(Paint& p, double damage) {
    p.polygon({{12, 30}, {2, 12}, {24, 22}}, palette::toyYellow, palette::ink, 2.5);
    p.polygon({{58, 30}, {68, 12}, {46, 22}}, palette::toyYellow, palette::ink, 2.5);
    p.ellipse(35, 50, 26, 44, mix(palette::toyRed, rgb(0x553333), damage), palette::ink, 3);
    p.ellipse(35, 50, 12, 40, withAlpha(palette::white, 0.25));
    p.roundRect(24, 78, 22, 16, 5, palette::toyBlue, palette::ink, 2.5);
    p.circle(35, 86, 3, palette::toyYellow);
}

// The airship: 0 body, 1 gun firing (ends back on the plain muzzle), 2 the body, 3 gun idle.
void airship(Studio& studio) {
    SpxSprite s("800001");
    const int body = s.tile("body", 70, 100, [](Paint& p) { airshipBody(p, 0); });
    const Box bodyHit{-33, -50, 67, 100};
    auto gunArt = [](Paint& p, double flash) {
        p.roundRect(8, 2, 12, 20, 4, rgb(0x9aa4b8), palette::ink, 2);
        if (flash > 0) p.glow(14, 24, 10 * flash + 2, withAlpha(palette::orange, 0.95));
    };
    std::vector<int> fire;
    for (int i = 0; i < 4; ++i) {
        const int t = s.tile("fire" + std::to_string(i), 28, 36, [&](Paint& p) { gunArt(p, 1.0 - i / 3.0); });
        fire.push_back(s.centred(t));
    }
    const int idle = s.tile("idle", 28, 36, [&](Paint& p) { gunArt(p, 0); });
    const int bodyFrame = s.centred(body, &bodyHit);
    s.action({bodyFrame});
    s.action(fire);
    s.action({bodyFrame});
    s.action({s.centred(idle)});
    studio.emit(s);
}

// The turret ship: 0 hull, 1 turret (barrel on the left: the aim rotation turns it to point down),
// 2 engine pods.
void battleShip(Studio& studio) {
    SpxSprite s("800002");
    const int hull = s.tile("hull", 170, 190, [](Paint& p) {
        p.polygon({{85, 186}, {150, 120}, {165, 40}, {130, 6}, {40, 6}, {5, 40}, {20, 120}}, rgb(0x4a5a7a),
                  palette::ink, 4);
        p.polygon({{85, 170}, {135, 115}, {145, 48}, {120, 22}, {50, 22}, {25, 48}, {35, 115}},
                  rgb(0x6f86b0));
        p.roundRect(60, 30, 50, 30, 8, palette::toyYellow, palette::ink, 3);
        for (int k = 0; k < 3; ++k)
            p.circle(60 + 25 * k, 140 - 10 * std::abs(k - 1), 7, rgb(0x9fe8ff), palette::ink, 2);
        p.line(30, 100, 140, 100, withAlpha(palette::ink, 0.6), 3);
    });
    const Box hullHit{-70, -90, 140, 120};
    const int turret = s.tile("turret", 90, 44, [](Paint& p) {
        p.roundRect(0, 16, 52, 12, 4, rgb(0x9aa4b8), palette::ink, 2.5);
        p.circle(62, 22, 20, palette::toyRed, palette::ink, 3);
        p.circle(62, 22, 8, palette::toyYellow, palette::ink, 2);
    });
    std::vector<int> pods;
    for (int i = 0; i < 4; ++i) {
        const int t = s.tile("pod" + std::to_string(i), 36, 44, [&](Paint& p) {
            p.glow(18, 36, 10 + 2 * (i % 2), withAlpha(palette::cyan, 0.8));
            p.roundRect(6, 4, 24, 30, 8, rgb(0x9aa4b8), palette::ink, 2.5);
        });
        pods.push_back(s.centred(t));
    }
    s.action({s.centred(hull, &hullHit)});
    // The turret's pivot is its ring, which sits on the ship's origin.
    s.action({s.frame({{turret, -62, -22, 0}}, {{-20, -20, 40, 40}})});
    s.action(pods);
    studio.emit(s);
}

// The angel's halo (0, behind her) and her floating side lanterns (1, far out on both sides).
void angelParts(Studio& studio) {
    SpxSprite s("2400001");
    std::vector<int> halo, lantern;
    for (int i = 0; i < 4; ++i) {
        const int t = s.tile("halo" + std::to_string(i), 260, 260, [&](Paint& p) {
            p.glow(130, 130, 128, withAlpha(palette::goldLight, 0.45));
            p.star(130, 130, 126, 100, 16, i * M_PI / 32, withAlpha(palette::gold, 0.35));
            p.circle(130, 130, 96, palette::clear, withAlpha(palette::gold, 0.9), 6);
        });
        halo.push_back(s.centred(t));
    }
    for (int i = 0; i < 4; ++i) {
        const int t = s.tile("lantern" + std::to_string(i), 70, 110, [&](Paint& p) {
            p.glow(35, 60, 34 + 2 * (i % 2), withAlpha(palette::goldLight, 0.6));
            p.polygon({{35, 8}, {60, 40}, {52, 92}, {18, 92}, {10, 40}}, rgb(0xfff6dc), palette::goldDark, 3);
            p.circle(35, 58, 12 + (i % 2), palette::gold, palette::goldDark, 2);
            p.line(35, 0, 35, 8, palette::goldDark, 3);
        });
        lantern.push_back(s.centred(t));
    }
    s.action(halo);
    s.action(lantern);
    studio.emit(s);
}

} // namespace

void makeCraftArt(Studio& studio) {
    laser(studio);
    escort(studio, "500004", palette::gold, palette::goldLight, false);
    escort(studio, "500006", palette::violet, palette::gold, true);
    marker(studio);
    shieldBubble(studio);
    bearParts(studio);
    airship(studio);
    battleShip(studio);
    angelParts(studio);
}
