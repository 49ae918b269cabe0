// The battle HUD's art: gauges, icons, the pause button, digits, progress stars, items, coins, and the
// tutorial's pointing hand.

#include "Art.h"
#include "Palette.h"
#include "Studio.h"

#include <cmath>

namespace {

// The plate under the top of the HUD and the boss bar, in canvas units.
constexpr int kHudPlateHeight = 104;
constexpr int kBossBarW = 300;

void coin(Paint& p, double x, double y, double r, double turn = 1.0) {
    p.ellipse(x, y, r * std::max(0.15, turn), r, palette::gold, palette::goldDark, std::max(2.0, r * 0.16));
    if (turn > 0.5) p.ellipse(x, y, r * 0.55 * turn, r * 0.55, palette::clear, palette::goldLight, 2);
}

void starShape(Paint& p, double x, double y, double r, const Rgba& fill, const Rgba& line) {
    p.star(x, y, r, r * 0.45, 5, 0, fill, line, std::max(2.0, r * 0.14));
}

// A word of the HUD in the digits' own style: bold, light, with a dark outline.
int hudWord(SpxSprite& s, const std::string& name, const std::string& word, int w, int h, const Rgba& fill) {
    return s.tile(name, w, h,
                  [&](Paint& p) { p.text(w / 2.0, h / 2.0, h * 0.9, word, fill, palette::panelDark, 3); });
}

// 1300001: 0 bar groove, 1 a spare groove, 2 bar fill, 3 score star, 4 coin, 5 times sign, 6 pause button,
// 7 the dark plate behind the top of the HUD (hangs down from its node), 8 "FL", 9 "Lv", 10 "MAX",
// 11 the boss bar's groove, 12 its fill, 13 the level-up banner. Frame n is the picture of action n.
void hudStrip(Studio& studio) {
    SpxSprite s("1300001");
    const int groove = s.tile("groove", kCanvasW, 14, [](Paint& p) {
        p.roundRect(1, 1, kCanvasW - 2, 12, 6, rgb(0x2a1a10, 0.8), palette::panelDark, 2);
    });
    const int fill = s.tile("fill", kCanvasW, 14, [](Paint& p) {
        p.verticalGradient(2, 2, kCanvasW - 4, 10, palette::goldLight, palette::gold);
    });
    const int star =
        s.tile("star", 44, 44, [](Paint& p) { starShape(p, 22, 23, 20, palette::gold, palette::panelDark); });
    const int coinTile = s.tile("coin", 44, 44, [](Paint& p) { coin(p, 22, 22, 19); });
    const int times = s.tile("times", 24, 24, [](Paint& p) {
        p.line(5, 5, 19, 19, palette::panelDark, 7);
        p.line(19, 5, 5, 19, palette::panelDark, 7);
        p.line(5, 5, 19, 19, palette::text, 3.5);
        p.line(19, 5, 5, 19, palette::text, 3.5);
    });
    const int pause = s.tile("pause", 64, 64, [](Paint& p) {
        p.circle(32, 32, 29, palette::panel, palette::panelDark, 3.5);
        p.roundRect(21, 18, 8, 28, 3, palette::text, palette::panelDark, 2);
        p.roundRect(35, 18, 8, 28, 3, palette::text, palette::panelDark, 2);
    });
    // Dark enough that the counters read over the white flash of the interlude, clear enough to see shots.
    const int plate = s.tile("plate", kCanvasW, kHudPlateHeight, [](Paint& p) {
        p.gradientRect(0, 0, kCanvasW, kHudPlateHeight, {0, 0}, {0, double(kHudPlateHeight)},
                       {{0, rgb(0x1a0f22, 0.72)}, {0.8, rgb(0x1a0f22, 0.55)}, {1, rgb(0x1a0f22, 0)}});
    });
    const int floorWord = hudWord(s, "fl", "FL", 30, 20, palette::goldLight);
    const int levelWord = hudWord(s, "lv", "Lv", 30, 22, palette::goldLight);
    const int maxWord = hudWord(s, "max", "MAX", 54, 24, rgb(0xff8f5a));
    const int bossGroove = s.tile("bossGroove", kBossBarW, 14, [](Paint& p) {
        p.roundRect(1, 1, kBossBarW - 2, 12, 6, rgb(0x2a1a10, 0.85), palette::panelDark, 2);
    });
    const int bossFill = s.tile("bossFill", kBossBarW, 14, [](Paint& p) {
        p.gradientRect(3, 3, kBossBarW - 6, 8, {0, 3}, {0, 11},
                       {{0, rgb(0xff9a7a)}, {0.5, rgb(0xe8283c)}, {1, rgb(0x8a0f24)}});
    });
    const int banner = s.tile("banner", 300, 86, [](Paint& p) {
        p.glow(150, 43, 80, withAlpha(palette::goldLight, 0.55));
        p.roundRect(20, 16, 260, 54, 27, rgb(0x7b3fc4, 0.92), palette::goldLight, 4);
        p.text(150, 43, 38, "LEVEL UP!", palette::goldLight, palette::violetDark, 5);
    });
    s.placed(groove, 0, -14);
    s.placed(groove, 0, -14);
    s.placed(fill, 0, -14);
    s.centred(star);
    s.centred(coinTile);
    s.centred(times);
    s.centred(pause);
    s.placed(plate, 0, 0);
    s.centred(floorWord);
    s.centred(levelWord);
    s.centred(maxWord);
    s.placed(bossGroove, 0, -14);
    s.placed(bossFill, 0, -14);
    s.centred(banner);
    for (int i = 0; i < 14; ++i)
        s.still(i);
    studio.emit(s);
}

// 1300002: the energy gauge grows upward from its node: 0 tube with its name under it, 1 fill, 2 a tick,
// 3 a spare tick, 4 a cap.
void energyGauge(Studio& studio) {
    SpxSprite s("1300002");
    const int tube = s.tile("tube", 26, 180, [](Paint& p) {
        p.roundRect(1, 1, 24, 178, 10, rgb(0x10202a, 0.75), palette::panelDark, 2);
    });
    const int fill = s.tile(
        "fill", 26, 180, [](Paint& p) { p.verticalGradient(4, 3, 18, 174, rgb(0xb7ffd8), rgb(0x2fd08a)); });
    const int tick = s.tile(
        "tick", 30, 8, [](Paint& p) { p.roundRect(1, 1, 28, 6, 3, palette::text, palette::panelDark, 1.5); });
    const int cap = s.tile("cap", 34, 34, [](Paint& p) {
        p.circle(17, 17, 14, rgb(0x2fd08a), palette::panelDark, 3);
        p.text(17, 17, 16, "E", palette::text, palette::panelDark, 2);
    });
    // The tube's name, under it: the gauge fills with power toward the next level.
    const int name = s.tile(
        "name", 44, 16, [](Paint& p) { p.text(22, 8, 12, "POWER", rgb(0xb7ffd8), palette::panelDark, 3); });
    s.frame({{tube, 0, -180, 0}, {name, -9, 3, 0}});
    s.placed(fill, 0, -180);
    s.centred(tick);
    s.centred(tick);
    s.centred(cap);
    for (int i = 0; i < 5; ++i)
        s.still(i);
    studio.emit(s);
}

// Digit sprites: action d shows digit d, drawn large enough to read at 0.6.
void digits(Studio& studio, const char* id, int w, int h, const Rgba& fill, const Rgba& outline) {
    SpxSprite s(id);
    for (int d = 0; d < 10; ++d) {
        const int t = s.tile(std::to_string(d), w, h, [&](Paint& p) {
            p.text(w / 2.0, h / 2.0, h * 0.95, std::to_string(d), fill, outline, 3.5);
        });
        s.still(s.centred(t));
    }
    studio.emit(s);
}

// 1400001: items, all the same size so that frame 0 measures every one: 0 shield, 1 power, 2 heart,
// 3 bomb, 4 missiles.
void items(Studio& studio) {
    SpxSprite s("1400001");
    auto gem = [](Paint& p, const Rgba& c) {
        p.circle(24, 24, 21, withAlpha(c, 0.35), palette::white, 3);
        p.circle(24, 24, 17, palette::clear, withAlpha(c, 0.9), 3);
    };
    const int shield = s.tile("shield", 48, 48, [&](Paint& p) {
        gem(p, palette::violetLight);
        p.polygon({{24, 10}, {36, 16}, {34, 30}, {24, 38}, {14, 30}, {12, 16}}, palette::violet,
                  palette::violetDark, 2.5);
    });
    const int power = s.tile("power", 48, 48, [&](Paint& p) {
        gem(p, palette::cyan);
        p.text(24, 25, 26, "P", palette::white, palette::cyanDark, 2.5);
    });
    const int heart = s.tile("heart", 48, 48, [&](Paint& p) {
        gem(p, rgb(0xff8fb8));
        p.circle(18, 21, 7, rgb(0xff4f88));
        p.circle(30, 21, 7, rgb(0xff4f88));
        p.polygon({{11.5, 23}, {36.5, 23}, {24, 37}}, rgb(0xff4f88));
    });
    const int bomb = s.tile("bomb", 48, 48, [&](Paint& p) {
        gem(p, palette::gold);
        starShape(p, 24, 25, 14, palette::gold, palette::goldDark);
    });
    const int missiles = s.tile("missiles", 48, 48, [&](Paint& p) {
        gem(p, palette::cyan);
        for (int k = -1; k <= 1; k += 2) {
            p.polygon({{24.0 + 7 * k, 10},
                       {29.0 + 7 * k, 18},
                       {29.0 + 7 * k, 34},
                       {19.0 + 7 * k, 34},
                       {19.0 + 7 * k, 18}},
                      palette::violetLight, palette::violetDark, 2);
            p.circle(24 + 7 * k, 37, 3, palette::cyan);
        }
    });
    for (int t : {shield, power, heart, bomb, missiles})
        s.still(s.centred(t));
    studio.emit(s);
}

void coins(Studio& studio) {
    SpxSprite s("1400002");
    std::vector<int> frames;
    for (int i = 0; i < 6; ++i) {
        const int t = s.tile("c" + std::to_string(i), 28, 28,
                             [&](Paint& p) { coin(p, 14, 14, 12, std::abs(std::cos(i * M_PI / 6))); });
        const Box hit{-10, -10, 20, 20};
        frames.push_back(s.centred(t, &hit));
    }
    s.action(frames);
    studio.emit(s);
}

void hand(Paint& p, double press) {
    const double y = 6 + 8 * press;
    p.roundRect(22, y, 14, 30, 7, rgb(0xffe0c4), palette::panelDark, 2.5);
    p.roundRect(14, y + 22, 36, 30, 10, rgb(0xffe0c4), palette::panelDark, 2.5);
    p.roundRect(16, y + 48, 30, 10, 4, palette::violet, palette::violetDark, 2);
}

// 2000003: the tutorial's hand tapping; 1000017: the HUD's bouncing arrow that points at a button.
void pointers(Studio& studio) {
    SpxSprite tap("2000003");
    std::vector<int> frames;
    for (int i = 0; i < 6; ++i) {
        const double press = i < 3 ? i / 2.0 : (5 - i) / 2.0;
        const int t = tap.tile("h" + std::to_string(i), 64, 72, [&](Paint& p) {
            if (press > 0.9) p.circle(29, 8, 8, palette::clear, withAlpha(palette::white, 0.9), 2.5);
            hand(p, press);
        });
        // The fingertip sits on the node's position.
        frames.push_back(tap.frame({{t, -29, -6, 0}}, {{-29, -6, 64, 72}}));
    }
    tap.action(frames);
    studio.emit(tap);

    SpxSprite arrow("1000017");
    std::vector<int> bounce;
    for (int i = 0; i < 6; ++i) {
        const double dy = 10 * std::sin(i * M_PI / 3);
        const int t = arrow.tile("a" + std::to_string(i), 50, 80, [&](Paint& p) {
            p.polygon({{25, 62 + dy * 0.2}, {44, 38}, {32, 38}, {32, 8}, {18, 8}, {18, 38}, {6, 38}},
                      palette::gold, palette::panelDark, 3);
        });
        bounce.push_back(arrow.frame({{t, -25, -110 + int(dy), 0}}));
    }
    arrow.action(bounce);
    studio.emit(arrow);
}

// 2500003: the progress markers; 12 an unlit star, 15 a lit star, 18 the boss mark on the last star,
// 19 the finish flag. The other actions show small variants so that every number has a picture.
void progressMarks(Studio& studio) {
    SpxSprite s("2500003");
    const int off =
        s.tile("off", 30, 30, [](Paint& p) { starShape(p, 15, 16, 13, rgb(0x6a5a50), palette::panelDark); });
    const int on = s.tile("on", 30, 30, [](Paint& p) {
        p.glow(15, 15, 15, withAlpha(palette::goldLight, 0.8));
        starShape(p, 15, 16, 13, palette::gold, palette::panelDark);
    });
    const int boss = s.tile("boss", 30, 30, [](Paint& p) {
        p.circle(15, 14, 11, rgb(0xf0e6e0), palette::panelDark, 2.5);
        p.circle(11, 13, 3, palette::panelDark);
        p.circle(19, 13, 3, palette::panelDark);
        p.roundRect(10, 20, 10, 6, 2, rgb(0xf0e6e0), palette::panelDark, 2);
    });
    const int flag = s.tile("flag", 30, 34, [](Paint& p) {
        p.line(8, 4, 8, 32, palette::panelDark, 3);
        p.polygon({{9, 5}, {27, 10}, {9, 17}}, palette::toyRed, palette::panelDark, 2);
    });
    const int fOff = s.centred(off), fOn = s.centred(on), fBoss = s.centred(boss), fFlag = s.centred(flag);
    for (int a = 0; a < 20; ++a) {
        if (a == 18)
            s.still(fBoss);
        else if (a == 19)
            s.still(fFlag);
        else
            s.still((a == 15 || a == 13 || a == 14) ? fOn : fOff);
    }
    studio.emit(s);
}

} // namespace

void makeHudArt(Studio& studio) {
    hudStrip(studio);
    energyGauge(studio);
    digits(studio, "1300003", 30, 42, palette::goldLight, palette::panelDark);
    digits(studio, "1300004", 28, 38, palette::text, rgb(0x3a2a60));
    items(studio);
    coins(studio);
    pointers(studio);
    progressMarks(studio);
}
