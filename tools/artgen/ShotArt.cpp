// Shots: enemy shots warm (red, orange, amber) with a white core and a dark rim, player shots cool (cyan,
// white, the witch's violet trim), so that no enemy shot shares a colour with hers. Shots that a heading
// rotates are drawn round, or pointing left (the rotation of a heading points the left side along it
// for the straight-up and straight-down headings the game uses most).

#include "Art.h"
#include "Palette.h"
#include "Studio.h"

#include <cmath>

namespace {

void warmOrb(Paint& p, double c, double r, const Rgba& body) {
    p.glow(c, c, r * 1.35, withAlpha(body, 0.5));
    p.orb(c, c, r, palette::white, body, palette::warmRim);
}

// A round enemy shot with a pulsing glow over four frames, repeated in `actions` actions. It is drawn with
// radius `radius`; its hit box has radius `hit`. A gun that shrinks its shots (EvilBear 0.5, the
// battleship's diamond 0.5) keeps the hit box unscaled, so those shots are drawn large enough that their box
// is what the player sees at that scale. `shownAt` draws the picture at that share of its radius for a
// shot the game shows at scale 1 (the copter's and the pudding's), with the same hit box.
void roundShot(Studio& studio, const char* id, int radius, int hit, const Rgba& body, int actions,
               double shownAt = 1) {
    SpxSprite s(id);
    s.setPictureScale(shownAt);
    const int size = radius * 3;
    std::vector<int> frames;
    for (int i = 0; i < 4; ++i) {
        const int t = s.tile("o" + std::to_string(i), size, size, [&](Paint& p) {
            warmOrb(p, size / 2.0, radius * (1 + 0.06 * std::sin(i * M_PI / 2)), body);
        });
        const Box box{-hit, -hit, hit * 2, hit * 2};
        frames.push_back(s.centred(t, &box));
    }
    for (int a = 0; a < actions; ++a)
        s.action(frames);
    studio.emit(s);
}

void playerBullet(Studio& studio) {
    SpxSprite s("700002");
    const int t = s.tile("b", 20, 44, [](Paint& p) {
        p.glow(10, 22, 20, withAlpha(palette::cyan, 0.6));
        p.roundRect(4, 4, 12, 36, 6, palette::white, palette::cyanDark, 2);
        p.roundRect(7, 8, 6, 26, 3, rgb(0xc8fbff));
    });
    const Box hit{-6, -18, 12, 36};
    s.action({s.centred(t, &hit)});
    studio.emit(s);
}

void missile(Studio& studio) {
    SpxSprite s("700004");
    std::vector<int> frames;
    for (int i = 0; i < 4; ++i) {
        const int t = s.tile("m" + std::to_string(i), 60, 24, [&](Paint& p) {
            // Nose on the left, flame on the right.
            p.glow(50, 12, 10 + 2 * (i % 2), withAlpha(palette::cyan, 0.9));
            p.polygon({{6, 12}, {16, 5}, {40, 5}, {44, 12}, {40, 19}, {16, 19}}, rgb(0xe6fdff),
                      palette::cyanDark, 2);
            p.polygon({{34, 5}, {42, 0}, {44, 5}}, palette::violet, palette::violetDark, 1.5);
            p.polygon({{34, 19}, {42, 24}, {44, 19}}, palette::violet, palette::violetDark, 1.5);
            p.circle(20, 12, 3, palette::cyan);
        });
        const Box hit{-14, -8, 28, 16};
        frames.push_back(s.centred(t, &hit));
    }
    s.action(frames);
    studio.emit(s);
}

void pumpkinFace(Paint& p, double cx, double cy, double r, double light) {
    p.ellipse(cx, cy, r, r * 0.85, rgb(0xff8c1a), rgb(0x6b2a00), 2.5);
    p.ellipse(cx - r * 0.45, cy, r * 0.35, r * 0.75, palette::clear, withAlpha(rgb(0xc0560a), 0.8), 2);
    p.ellipse(cx + r * 0.45, cy, r * 0.35, r * 0.75, palette::clear, withAlpha(rgb(0xc0560a), 0.8), 2);
    p.roundRect(cx - 3, cy - r * 1.15, 6, r * 0.4, 2, rgb(0x3f7a2a), rgb(0x1d3d12), 1.5);
    const Rgba eye = mix(rgb(0x7df9ff), palette::white, light);
    p.polygon({{cx - r * 0.5, cy - r * 0.1}, {cx - r * 0.2, cy - r * 0.1}, {cx - r * 0.35, cy - r * 0.4}},
              eye);
    p.polygon({{cx + r * 0.5, cy - r * 0.1}, {cx + r * 0.2, cy - r * 0.1}, {cx + r * 0.35, cy - r * 0.4}},
              eye);
    p.polygon({{cx - r * 0.5, cy + r * 0.2}, {cx + r * 0.5, cy + r * 0.2}, {cx, cy + r * 0.5}}, eye);
}

// The pumpkin gun: 0 the bomb in flight, 1 the charge (ends on its brightest frame), 2 idle.
void pumpkin(Studio& studio) {
    SpxSprite s("700001");
    const Box hit{-14, -14, 28, 28};
    std::vector<int> fly, charge, idle;
    for (int i = 0; i < 4; ++i) {
        const int t = s.tile("fly" + std::to_string(i), 50, 50, [&](Paint& p) {
            p.glow(25, 25, 24, withAlpha(palette::cyan, 0.55 + 0.1 * (i % 2)));
            pumpkinFace(p, 25, 26, 15, 0.8);
        });
        fly.push_back(s.centred(t, &hit));
    }
    for (int i = 0; i < 6; ++i) {
        const double k = i / 5.0;
        const int t = s.tile("charge" + std::to_string(i), 50, 50, [&](Paint& p) {
            p.glow(25, 25, 12 + 12 * k, withAlpha(palette::cyan, 0.3 + 0.6 * k));
            pumpkinFace(p, 25, 26, 15, k);
        });
        charge.push_back(s.centred(t, &hit));
    }
    for (int i = 0; i < 4; ++i) {
        const int t = s.tile("idle" + std::to_string(i), 50, 50, [&](Paint& p) {
            pumpkinFace(p, 25, 26 + (i == 1 ? -1 : (i == 3 ? 1 : 0)), 15, 0.1);
        });
        idle.push_back(s.centred(t, &hit));
    }
    s.action(fly);
    s.action(charge);
    s.action(idle);
    studio.emit(s);
}

// The spinning shot: 0 opens up once (ends on the full blade), 1 keeps turning.
void gyral(Studio& studio) {
    SpxSprite s("700006");
    const Box hit{-10, -10, 20, 20};
    std::vector<int> open, spin;
    for (int i = 0; i < 4; ++i) {
        const double k = (i + 1) / 4.0;
        const int t = s.tile("open" + std::to_string(i), 44, 44, [&](Paint& p) {
            p.glow(22, 22, 20 * k, withAlpha(palette::orange, 0.6));
            p.star(22, 22, 16 * k, 7 * k, 4, 0, palette::orange, palette::warmRim, 2);
            p.circle(22, 22, 5 * k, palette::white);
        });
        open.push_back(s.centred(t, &hit));
    }
    for (int i = 0; i < 4; ++i) {
        const int t = s.tile("spin" + std::to_string(i), 44, 44, [&](Paint& p) {
            p.glow(22, 22, 20, withAlpha(palette::orange, 0.6));
            p.star(22, 22, 16, 7, 4, i * M_PI / 8, palette::orange, palette::warmRim, 2);
            p.circle(22, 22, 5, palette::white);
        });
        spin.push_back(s.centred(t, &hit));
    }
    s.action(open);
    s.action(spin);
    studio.emit(s);
}

// The mother shot that bursts into rings: a big ringed orb.
void mother(Studio& studio) {
    SpxSprite s("700007");
    const int t = s.tile("m", 64, 64, [](Paint& p) {
        p.glow(32, 32, 32, withAlpha(palette::red, 0.5));
        p.orb(32, 32, 20, palette::white, palette::red, palette::warmRim);
        p.circle(32, 32, 26, palette::clear, palette::orange, 3);
        for (int k = 0; k < 6; ++k)
            p.circle(32 + 26 * std::cos(k * M_PI / 3), 32 + 26 * std::sin(k * M_PI / 3), 3.5, palette::white);
    });
    const Box hit{-18, -18, 36, 36};
    s.action({s.centred(t, &hit)});
    studio.emit(s);
}

// The dragon's fire ball (0) and the flames it bursts into (1).
void dragonFire(Studio& studio) {
    SpxSprite s("700012");
    const Box big{-22, -22, 44, 44}, small{-7, -7, 14, 14};
    std::vector<int> ball, flame;
    for (int i = 0; i < 4; ++i) {
        const int t = s.tile("ball" + std::to_string(i), 80, 80, [&](Paint& p) {
            p.glow(40, 40, 38 + 2 * (i % 2), withAlpha(palette::orange, 0.6));
            p.orb(40, 40, 24, rgb(0xfffbe0), palette::orange, palette::warmRim);
            p.star(40, 40, 34, 22, 8, i * M_PI / 16, palette::clear, withAlpha(palette::red, 0.9), 3);
        });
        ball.push_back(s.centred(t, &big));
    }
    for (int i = 0; i < 4; ++i) {
        const int t = s.tile("flame" + std::to_string(i), 30, 30, [&](Paint& p) {
            p.glow(15, 15, 14, withAlpha(palette::orange, 0.6));
            p.orb(15, 15, 8 + (i % 2), palette::white, palette::orange, palette::warmRim);
        });
        flame.push_back(s.centred(t, &small));
    }
    s.action(ball);
    s.action(flame);
    studio.emit(s);
}

} // namespace

void makeShotArt(Studio& studio) {
    pumpkin(studio);
    playerBullet(studio);
    roundShot(studio, "700003", 8, 8, palette::scarlet, 2);
    missile(studio);
    roundShot(studio, "700005", 40, 16, palette::coral, 1, 0.4); // the pudding's
    gyral(studio);
    mother(studio);
    roundShot(studio, "700008", 64, 24, palette::orange, 1, 0.3); // the copter's
    roundShot(studio, "700009", 7, 7, palette::red, 1);
    roundShot(studio, "700010", 24, 12, rgb(0xff7a3d), 1);  // the battleship's diamond, shown at 0.5
    roundShot(studio, "700011", 28, 14, palette::amber, 1); // the bear's, shown at 0.5
    dragonFire(studio);
}
