// Menu backgrounds, buttons and panels, all in one warm panel style with clear English labels. A button's
// collision rectangle 0 is its touch area.

#include "Art.h"
#include "Palette.h"
#include "Studio.h"

#include <cmath>

namespace {

void panelBox(Paint& p, double w, double h, const std::string& title) {
    p.roundRect(4, 8, w - 8, h - 12, 22, rgb(0x000000, 0.35));
    p.roundRect(4, 4, w - 8, h - 12, 22, palette::panel, palette::panelDark, 5);
    p.roundRect(16, 16, w - 32, h - 36, 14, palette::panelLight, withAlpha(palette::panelDark, 0.5), 2);
    if (!title.empty()) {
        p.roundRect(w / 2 - 110, -2 + 10, 220, 44, 16, palette::violet, palette::violetDark, 4);
        p.text(w / 2, 30, 26, title, palette::text, palette::violetDark, 3);
    }
}

void pillButton(Paint& p, double w, double h, const std::string& label, const Rgba& colour) {
    p.roundRect(3, 6, w - 6, h - 8, h / 2, rgb(0x000000, 0.35));
    p.roundRect(3, 3, w - 6, h - 8, (h - 8) / 2, colour, palette::panelDark, 4);
    p.roundRect(12, 8, w - 24, (h - 8) * 0.38, (h - 8) * 0.19, withAlpha(palette::white, 0.3));
    p.text(w / 2, h / 2 - 2, h * 0.42, label, palette::text, palette::panelDark, 3);
}

void roundButton(Paint& p, double size, const Rgba& colour) {
    const double c = size / 2;
    p.circle(c, c + 2, c - 3, rgb(0x000000, 0.35));
    p.circle(c, c, c - 3, colour, palette::panelDark, 4);
    p.ellipse(c, c - c * 0.4, c * 0.6, c * 0.25, withAlpha(palette::white, 0.3));
}

// A round tower with a pointed roof and lit windows, standing on y = base.
void tower(Paint& p, double x, double base, double w, double h, int windows, const Rgba& stone,
           const Rgba& roof) {
    const Rgba lit = rgb(0xffc86a, 0.95);
    p.roundRect(x - w / 2, base - h, w, h, 2, stone);
    for (int k = 0; k < 4; ++k)
        p.roundRect(x - w / 2 + k * w / 4 + 1, base - h - 7, w / 4 - 3, 8, 1, stone);
    p.polygon({{x - w / 2 - 6, base - h - 4}, {x, base - h - w * 1.5}, {x + w / 2 + 6, base - h - 4}}, roof);
    p.polygon({{x, base - h - w * 1.5}, {x + w / 2 + 6, base - h - 4}, {x + 2, base - h - 4}},
              mix(roof, rgb(0x000000), 0.35));
    p.line(x, base - h - w * 1.5, x, base - h - w * 1.5 - 12, stone, 2);
    p.polygon({{x, base - h - w * 1.5 - 12}, {x + 10, base - h - w * 1.5 - 9}, {x, base - h - w * 1.5 - 6}},
              rgb(0xe0506a));
    for (int k = 0; k < windows; ++k) {
        const double wy = base - h + 18 + k * 26;
        p.roundRect(x - 3.5, wy, 7, 11, 3.5, lit);
        p.glow(x, wy + 5, 10, withAlpha(rgb(0xffc86a), 0.35));
    }
}

void mainBackground(Studio& studio) {
    SpxSprite s("1000001");
    const int t = s.tile("night", kCanvasW, kCanvasH, [](Paint& p) {
        p.verticalGradient(0, 0, kCanvasW, kCanvasH, rgb(0x141238), rgb(0x4a2a5a));
        // Stars scattered at random, thinning towards the horizon, a few of them bright.
        for (int i = 0; i < 160; ++i) {
            const double x = scatter(i, 1) * kCanvasW, y = std::pow(scatter(i, 2), 1.4) * 600;
            const double r = 0.5 + 1.1 * scatter(i, 3);
            p.circle(x, y, r, withAlpha(rgb(0xdde4ff), 0.3 + 0.55 * scatter(i, 4)));
            if (scatter(i, 5) > 0.93)
                p.star(x, y, 5 + 3 * scatter(i, 6), 1.2, 4, 0, withAlpha(palette::white, 0.7));
        }
        p.glow(360, 150, 120, withAlpha(rgb(0xfff2c0), 0.35));
        p.circle(360, 150, 55, rgb(0xfff4d0));
        p.circle(340, 135, 9, rgb(0xeee0b0));
        p.circle(378, 170, 6, rgb(0xeee0b0));
        // Far hills, the castle on its hill, near hills.
        p.ellipse(100, 860, 260, 170, rgb(0x2a1838));
        p.ellipse(420, 880, 240, 150, rgb(0x24142f));
        const Rgba stone = rgb(0x1e1229), roof = rgb(0x3a1d52);
        p.ellipse(350, 760, 150, 60, rgb(0x24142f));
        p.roundRect(292, 640, 120, 110, 0, stone);
        for (int k = 0; k < 8; ++k)
            p.roundRect(292 + k * 15 + 1, 632, 11, 9, 1, stone);
        p.roundRect(336, 690, 30, 60, 15, rgb(0x120a18));
        tower(p, 292, 750, 34, 170, 4, stone, roof);
        tower(p, 412, 750, 30, 140, 3, stone, roof);
        tower(p, 352, 645, 40, 60, 1, stone, roof);
        for (int k = 0; k < 3; ++k) {
            p.roundRect(312 + 32 * k, 662, 10, 14, 5, rgb(0xffc86a, 0.95));
            p.glow(317 + 32 * k, 669, 12, withAlpha(rgb(0xffc86a), 0.3));
        }
        p.ellipse(240, 900, 360, 150, rgb(0x1c1028));
    });
    s.still(s.centred(t));
    studio.emit(s);
}

void twinkle(Studio& studio) {
    SpxSprite s("1000003");
    std::vector<int> frames;
    for (int i = 0; i < 4; ++i) {
        const int t = s.tile("tw" + std::to_string(i), 40, 40, [&](Paint& p) {
            p.star(20, 20, 8 + 8 * std::sin((i + 1) * M_PI / 5), 3, 4, 0, palette::goldLight);
        });
        frames.push_back(s.centred(t));
    }
    s.action(frames);
    studio.emit(s);
}

// The witch's companions on the title screen; their pictures sit far below their nodes, next to her.
void companions(Studio& studio) {
    SpxSprite cat("1000004");
    const int catTile = cat.tile("cat", 80, 60, [](Paint& p) {
        p.line(6, 44, 74, 38, rgb(0x8a5a2b), 5);
        p.polygon({{70, 30}, {80, 48}, {68, 46}}, rgb(0xd9a441), palette::panelDark, 2);
        p.ellipse(36, 34, 18, 13, rgb(0x1c1424), palette::violetLight, 2);
        p.circle(22, 22, 11, rgb(0x1c1424), palette::violetLight, 2);
        p.polygon({{13, 15}, {15, 3}, {22, 12}}, rgb(0x1c1424), palette::violetLight, 2);
        p.polygon({{22, 12}, {29, 3}, {31, 15}}, rgb(0x1c1424), palette::violetLight, 2);
        p.circle(18, 21, 2.5, rgb(0xc8ff5a));
        p.circle(26, 21, 2.5, rgb(0xc8ff5a));
        p.line(54, 30, 64, 12, rgb(0x1c1424), 4);
    });
    cat.still(cat.frame({{catTile, -40, 1420, 0}}));
    studio.emit(cat);

    SpxSprite owl("1000005");
    const int owlTile = owl.tile("owl", 60, 70, [](Paint& p) {
        p.ellipse(30, 40, 22, 26, rgb(0x8a6a4a), palette::panelDark, 2.5);
        p.ellipse(30, 46, 13, 16, rgb(0xe6d2b0));
        p.circle(21, 28, 8, palette::white, palette::panelDark, 2);
        p.circle(39, 28, 8, palette::white, palette::panelDark, 2);
        p.circle(21, 28, 3.5, palette::ink);
        p.circle(39, 28, 3.5, palette::ink);
        p.polygon({{27, 34}, {33, 34}, {30, 40}}, palette::gold);
        p.polygon({{10, 18}, {14, 6}, {20, 16}}, rgb(0x8a6a4a), palette::panelDark, 2);
        p.polygon({{40, 16}, {46, 6}, {50, 18}}, rgb(0x8a6a4a), palette::panelDark, 2);
    });
    owl.still(owl.frame({{owlTile, -30, 2540, 0}}));
    studio.emit(owl);
}

// 1000008: 0 play, 1 help, 2 about, 3 round base, 4 close, 5 menu icon, 6 fold icon, 7 sound on, 8 sound off,
// 9 the best-score plaque, 10 more games (drawn above its node, which sits near the bottom edge). The
// column's round buttons are smaller than the close button, and help is drawn a little above its node, so
// that the unfolded column clears the toggle under it.
void menuButtons(Studio& studio) {
    SpxSprite s("1000008");
    const int play = s.tile("play", 210, 84, [](Paint& p) { pillButton(p, 210, 84, "PLAY", rgb(0x4fbf5a)); });
    auto labelled = [&](const char* name, const char* label, const Rgba& c, int size) {
        return s.tile(name, size, size, [=](Paint& p) {
            roundButton(p, size, c);
            if (*label)
                p.text(size / 2.0, size / 2.0, size / 2.0, label, palette::text, palette::panelDark, 3);
        });
    };
    constexpr int kColumnButton = 56, kHelpRise = 10;
    const int help = labelled("help", "?", palette::toyBlue, kColumnButton);
    const int about = labelled("about", "i", palette::violet, kColumnButton);
    const int base = labelled("base", "", palette::panel, kColumnButton);
    const int close = labelled("close", "X", palette::toyRed, 64);
    const int menu = s.tile("menu", 40, 40, [](Paint& p) {
        for (int k = 0; k < 3; ++k)
            p.roundRect(8, 9 + 9 * k, 24, 5, 2.5, palette::text, palette::panelDark, 1.5);
    });
    const int fold = s.tile("fold", 40, 40, [](Paint& p) {
        p.polygon({{8, 14}, {32, 14}, {20, 28}}, palette::text, palette::panelDark, 2.5);
    });
    auto note = [](Paint& p, bool on) {
        p.circle(15, 28, 6, palette::text, palette::panelDark, 2);
        p.line(20, 28, 20, 8, palette::panelDark, 5);
        p.line(20, 28, 20, 8, palette::text, 2.5);
        p.line(20, 9, 29, 13, palette::text, 3);
        if (!on) p.line(6, 34, 34, 6, palette::toyRed, 4);
    };
    const int soundOn = s.tile("soundOn", 40, 40, [&](Paint& p) { note(p, true); });
    const int soundOff = s.tile("soundOff", 40, 40, [&](Paint& p) { note(p, false); });
    // The plaque's digits start 14 units left of its middle; the title and a star stand left of them.
    const int plaque = s.tile("best", 250, 46, [](Paint& p) {
        p.roundRect(3, 5, 244, 40, 20, rgb(0x000000, 0.3));
        p.roundRect(3, 3, 244, 38, 19, rgb(0x2a1638, 0.85), palette::gold, 3);
        p.star(26, 22, 12, 5, 5, 0, palette::gold, palette::goldDark, 2);
        p.text(70, 22, 20, "BEST", palette::goldLight, palette::violetDark, 2.5);
    });
    const int more = s.tile("more", 160, 44, [](Paint& p) {
        pillButton(p, 160, 44, "", palette::violet);
        p.text(80, 19, 16, "MORE GAMES", palette::text, palette::panelDark, 2.5);
    });
    for (int t : {play, help, about, base, close, menu, fold, soundOn, soundOff, plaque, more}) {
        if (t == help) {
            const Box box{-kColumnButton / 2, -kColumnButton / 2 - kHelpRise, kColumnButton, kColumnButton};
            s.still(s.frame({{help, box.x, box.y, 0}}, {box}));
        } else if (t == more) {
            const Box box{-80, -54, 160, 44};
            s.still(s.frame({{more, box.x, box.y, 0}}, {box}));
        } else {
            s.still(s.centred(t));
        }
    }
    studio.emit(s);
}

// The results screen's backdrop over its warm gradient: sun rays from behind the board, soft clouds, sparkles
// and rolling hills, all see-through enough that the gradient still gives the colour.
void resultsBackdrop(Paint& p) {
    const double cx = kCanvasW / 2.0, cy = 260;
    for (int k = 0; k < 18; ++k) {
        const double a = k * M_PI / 9, w = 0.09;
        p.gradientPolygon({{cx, cy},
                           {cx + 900 * std::cos(a - w), cy + 900 * std::sin(a - w)},
                           {cx + 900 * std::cos(a + w), cy + 900 * std::sin(a + w)}},
                          {cx, cy}, {cx + 700 * std::cos(a), cy + 700 * std::sin(a)},
                          {{0, withAlpha(rgb(0xfff4c0), 0.28)}, {1, withAlpha(rgb(0xfff4c0), 0)}});
    }
    p.glow(cx, cy, 260, withAlpha(rgb(0xfff8d8), 0.35));
    for (int i = 0; i < 5; ++i) {
        const double x = 40 + scatter(i, 31) * 400, y = 60 + i * 150 + 40 * scatter(i, 32);
        for (int k = 0; k < 4; ++k)
            p.ellipse(x + (k - 1.5) * 26, y + (k % 2) * 6, 34 - 4 * (k % 2), 18,
                      withAlpha(palette::white, 0.22));
    }
    for (int i = 0; i < 40; ++i) {
        const double x = scatter(i, 41) * kCanvasW, y = scatter(i, 42) * 600;
        p.star(x, y, 3 + 5 * scatter(i, 43), 1.2, 4, scatter(i, 44),
               withAlpha(palette::white, 0.3 + 0.4 * scatter(i, 45)));
    }
    p.ellipse(90, kCanvasH + 40, 260, 170, withAlpha(rgb(0xd9824a), 0.55));
    p.ellipse(420, kCanvasH + 60, 260, 190, withAlpha(rgb(0xc9683a), 0.55));
    p.ellipse(240, kCanvasH + 110, 340, 170, withAlpha(rgb(0xb4552e), 0.6));
}

// The run's panel: three columns (time, kills, bosses) over the best-score row, the titles baked in.
void statsPanel(Paint& p, const std::string& bestTitle) {
    panelBox(p, 420, 116, "");
    p.roundRect(24, 20, 372, 46, 10, withAlpha(palette::panelDark, 0.8));
    p.roundRect(24, 67, 372, 26, 10, withAlpha(palette::violetDark, 0.85));
    const char* titles[3] = {"TIME", "KILLS", "BOSSES"};
    for (int k = 0; k < 3; ++k)
        p.text(70 + 140 * k, 30, 14, titles[k], palette::goldLight, palette::panelDark, 2);
    p.line(140, 24, 140, 62, withAlpha(palette::panelLight, 0.4), 2);
    p.line(280, 24, 280, 62, withAlpha(palette::panelLight, 0.4), 2);
    // The title ends left of the best score's first digit, which sits 10 units left of the panel's middle.
    const double width = p.textWidth(16, bestTitle);
    p.text(185 - width / 2, 80, 16, bestTitle, palette::goldLight, palette::violetDark, 2.5);
}

// 2500002: 0 the results board, 1 its title ribbon above it, 2 the run's panel with the best score, 3 the
// same after a new record (the best before it), 4 the time's colon. The backdrop is a picture of its own.
void resultsBoard(Studio& studio) {
    SpxSprite s("2500002");
    // The results screen puts row i's counter 85 - 75 i units above the board's centre with its title left
    // of it; each dark row holds both.
    const int board = s.tile("board", 420, 280, [](Paint& p) {
        panelBox(p, 420, 280, "");
        for (int k = 0; k < 3; ++k)
            p.roundRect(36, 22 + 75 * k, 348, 58, 14, withAlpha(palette::panelDark, 0.8));
    });
    const int title = s.tile("title", 260, 56, [](Paint& p) {
        p.roundRect(4, 4, 252, 48, 18, palette::violet, palette::violetDark, 4);
        p.text(130, 28, 28, "RESULTS", palette::text, palette::violetDark, 3);
    });
    const int stats = s.tile("stats", 420, 116, [](Paint& p) { statsPanel(p, "BEST"); });
    const int statsAfter = s.tile("statsRecord", 420, 116, [](Paint& p) { statsPanel(p, "PREVIOUS BEST"); });
    const int colon = s.tile("colon", 10, 24, [](Paint& p) {
        p.circle(5, 7, 3, palette::text, rgb(0x3a2a60), 1.5);
        p.circle(5, 17, 3, palette::text, rgb(0x3a2a60), 1.5);
    });
    s.still(s.centred(board));
    s.still(s.frame({{title, -130, -175, 0}}));
    s.still(s.centred(stats));
    s.still(s.centred(statsAfter));
    s.still(s.centred(colon));
    studio.emit(s);
    studio.picture("r26/results_bg.png", kCanvasW, kCanvasH, resultsBackdrop);
}

// 2500004: 0 explanation frame, 8 the screen's banner, 9 "COST", 10 a coin, 12 the empty mark,
// 13 the chosen tick; the other numbers repeat the frame so that each has a picture.
void prepareParts(Studio& studio) {
    SpxSprite s("2500004");
    const int frameTile = s.tile("explain", 440, 96, [](Paint& p) {
        p.roundRect(3, 3, 434, 90, 18, rgb(0x3a1d08, 0.7), palette::gold, 3);
    });
    // The banner hangs below its node in the gap between the two top cards, clear of the gold plaque above.
    const int banner = s.tile("banner", 160, 44, [](Paint& p) {
        p.roundRect(3, 3, 154, 38, 16, palette::violet, palette::violetDark, 3.5);
        p.text(80, 22, 21, "GET READY", palette::text, palette::violetDark, 2.5);
    });
    const int cost = s.tile("cost", 100, 40, [](Paint& p) {
        p.text(50, 20, 28, "COST", palette::goldLight, palette::panelDark, 3);
    });
    const int coinTile = s.tile("coin", 40, 40, [](Paint& p) {
        p.circle(20, 20, 16, palette::gold, palette::goldDark, 3);
        p.circle(20, 20, 9, palette::clear, palette::goldLight, 2);
    });
    const int markOff = s.tile("markOff", 24, 24,
                               [](Paint& p) { p.circle(12, 12, 9, palette::clear, palette::panelDark, 2); });
    const int tick = s.tile("tick", 40, 40, [](Paint& p) {
        p.circle(20, 20, 17, rgb(0x4fbf5a), palette::panelDark, 3);
        p.polygon({{9, 20}, {13, 16}, {18, 22}, {29, 10}, {33, 14}, {18, 30}}, palette::white,
                  palette::panelDark, 1.5);
    });
    const int fFrame = s.centred(frameTile);
    const int fBanner = s.frame({{banner, -80, 12, 0}}, {{-80, 12, 160, 44}});
    // "COST" and its coin are centred 20 units below their nodes, level with the cost's digits.
    const int fCost = s.frame({{cost, -50, 0, 0}}), fCoin = s.frame({{coinTile, -20, 0, 0}});
    // The marks sit on the top-right corner of the extra card whose sprite carries them.
    const int fOff = s.frame({{markOff, 28, -52, 0}}), fOn = s.frame({{tick, 28, -58, 0}});
    for (int a = 0; a < 14; ++a) {
        const int f = a == 8    ? fBanner
                      : a == 9  ? fCost
                      : a == 10 ? fCoin
                      : a == 12 ? fOff
                      : a == 13 ? fOn
                                : fFrame;
        s.still(f);
    }
    studio.emit(s);
}

void extraIcon(Paint& p, int index) {
    switch (index) {
    case 0: // skill: a spell book
        p.roundRect(44, 26, 42, 34, 4, palette::violet, palette::violetDark, 3);
        p.line(65, 27, 65, 59, palette::violetDark, 3);
        p.star(65, 43, 9, 4, 5, 0, palette::gold);
        break;
    case 1: // defence: the shield fairy
        p.polygon({{65, 20}, {84, 30}, {81, 52}, {65, 64}, {49, 52}, {46, 30}}, palette::violet,
                  palette::violetDark, 3);
        p.star(65, 42, 9, 4, 5, 0, palette::gold);
        break;
    case 2: // attack: the star fairy
        p.orb(65, 46, 15, palette::goldLight, palette::gold, palette::goldDark);
        p.star(65, 24, 9, 4, 5, 0, palette::gold, palette::goldDark, 2);
        break;
    case 3: // relive: a heart with wings
        p.ellipse(45, 40, 12, 7, palette::white, palette::panelDark, 2);
        p.ellipse(85, 40, 12, 7, palette::white, palette::panelDark, 2);
        p.circle(58, 38, 9, rgb(0xff4f88), palette::panelDark, 2);
        p.circle(72, 38, 9, rgb(0xff4f88), palette::panelDark, 2);
        p.polygon({{50, 42}, {80, 42}, {65, 60}}, rgb(0xff4f88));
        break;
    case 4: // money: a stack of coins
        for (int k = 0; k < 3; ++k)
            p.ellipse(65, 56 - 9 * k, 18, 7, palette::gold, palette::goldDark, 2.5);
        p.text(65, 36, 14, "x2", palette::panelDark, palette::gold, 0);
        break;
    default: // gift
        p.roundRect(46, 32, 38, 30, 4, palette::toyRed, palette::panelDark, 3);
        p.roundRect(61, 32, 8, 30, 0, palette::gold);
        p.ellipse(58, 28, 8, 5, palette::gold, palette::goldDark, 2);
        p.ellipse(72, 28, 8, 5, palette::gold, palette::goldDark, 2);
        break;
    }
}

// 4000002: 0 back, 1 to 6 the six extras, 7 the start button, 8 the gold plaque.
void prepareButtons(Studio& studio) {
    SpxSprite s("4000002");
    const int back = s.tile("back", 64, 64, [](Paint& p) {
        roundButton(p, 64, palette::toyBlue);
        p.polygon({{18, 32}, {34, 18}, {34, 26}, {46, 26}, {46, 38}, {34, 38}, {34, 46}}, palette::text,
                  palette::panelDark, 2.5);
    });
    const char* names[6] = {"MAGIC", "GUARD", "FAIRY", "REVIVE", "GOLD", "GIFT"};
    int cards[6];
    for (int i = 0; i < 6; ++i) {
        cards[i] = s.tile(names[i], 130, 112, [=](Paint& p) {
            p.roundRect(3, 3, 124, 106, 16, palette::panel, palette::panelDark, 4);
            p.roundRect(12, 12, 106, 62, 10, palette::panelLight);
            extraIcon(p, i);
            p.text(65, 91, 20, names[i], palette::text, palette::panelDark, 2.5);
        });
    }
    const int start =
        s.tile("start", 220, 64, [](Paint& p) { pillButton(p, 220, 64, "START", rgb(0x4fbf5a)); });
    // The gold plaque reaches from 130 left of its node to 200 right of it and is centred on the balance's
    // line 10 units above the node: the digits start 50 right of the node and seven of them fit.
    const int plaque = s.tile("gold", 330, 56, [](Paint& p) {
        p.roundRect(3, 3, 324, 50, 25, rgb(0x3a1d08, 0.75), palette::gold, 3);
        p.circle(30, 28, 17, palette::gold, palette::goldDark, 3);
        p.circle(30, 28, 9, palette::clear, palette::goldLight, 2);
    });
    s.still(s.centred(back));
    for (int i = 0; i < 6; ++i)
        s.still(s.centred(cards[i]));
    // The start button is centred 16 units below its node, leaving room for the cost's digits above it.
    s.still(s.frame({{start, -110, -16, 0}}, {{-110, -16, 220, 64}}));
    s.still(s.frame({{plaque, -130, -38, 0}}));
    studio.emit(s);
}

// The help and about panel: a title ribbon along the top, with the close button on its corner, over a dark
// inner page on which the white text reads. The node is 390 units below the panel's top edge.
void infoPanel(Studio& studio) {
    SpxSprite s("4000004");
    const int t = s.tile("panel", 440, 610, [](Paint& p) {
        p.roundRect(4, 8, 432, 598, 22, rgb(0x000000, 0.35));
        p.roundRect(4, 4, 432, 598, 22, palette::panel, palette::panelDark, 5);
        p.roundRect(16, 70, 408, 520, 14, rgb(0x2a1638, 0.94), withAlpha(palette::gold, 0.8), 2.5);
        p.roundRect(90, 12, 260, 48, 18, palette::violet, palette::violetDark, 4);
        for (int k = 0; k < 4; ++k)
            p.star(k % 2 ? 400 : 40, k < 2 ? 94 : 566, 7, 3, 4, 0, withAlpha(palette::goldLight, 0.8));
    });
    s.still(s.frame({{t, -220, -390, 0}}));
    studio.emit(s);
}

void pausePanel(Studio& studio) {
    SpxSprite s("4000005");
    // The title centred over the buttons (the sound switch sits on the top-right corner), and a dark row
    // under the buttons where the menu sets the run's score and the best score 104 units below the middle.
    const int panelTile = s.tile("panel", 420, 320, [](Paint& p) {
        panelBox(p, 420, 320, "");
        p.text(210, 50, 36, "PAUSED", palette::violet, palette::panelLight, 3);
        p.roundRect(36, 206, 348, 84, 14, withAlpha(palette::panelDark, 0.8));
        p.line(210, 214, 210, 282, withAlpha(palette::panelLight, 0.4), 2);
        p.text(110, 226, 16, "SCORE", palette::goldLight, palette::panelDark, 2);
        p.text(310, 226, 16, "BEST", palette::goldLight, palette::panelDark, 2);
    });
    const int resume =
        s.tile("resume", 160, 66, [](Paint& p) { pillButton(p, 160, 66, "RESUME", rgb(0x4fbf5a)); });
    const int quit =
        s.tile("quit", 160, 66, [](Paint& p) { pillButton(p, 160, 66, "QUIT", palette::toyRed); });
    s.still(s.centred(panelTile));
    s.still(s.centred(resume));
    s.still(s.centred(quit));
    studio.emit(s);
}

// 4000006: 4 the new-record badge, 5 "AGAIN" and 6 "MENU" (drawn above their nodes, which sit near the
// bottom edge); 0 to 3 repeat the badge.
void resultsButtons(Studio& studio) {
    SpxSprite s("4000006");
    // A ribbon with small stars at its ends, no taller than 70, so that it covers no results row.
    const int badge = s.tile("record", 236, 70, [](Paint& p) {
        p.star(24, 35, 24, 11, 5, 0, palette::gold, palette::goldDark, 2.5);
        p.star(212, 35, 24, 11, 5, 0, palette::gold, palette::goldDark, 2.5);
        p.roundRect(26, 14, 184, 42, 20, palette::toyRed, palette::panelDark, 4);
        p.text(118, 35, 24, "NEW RECORD!", palette::text, palette::panelDark, 3);
    });
    const int again =
        s.tile("again", 140, 70, [](Paint& p) { pillButton(p, 140, 70, "AGAIN", rgb(0x4fbf5a)); });
    const int menu =
        s.tile("menu", 140, 70, [](Paint& p) { pillButton(p, 140, 70, "MENU", palette::toyBlue); });
    // The badge's node sits 145 units left of the canvas centre, just above the score row: the badge is drawn
    // centred on the canvas over the board's lower edge, below the rows and clear of the title.
    constexpr int kBadgeShift = 145, kBadgeRise = -222;
    const Box badgeBox = s.tileBox(badge);
    const Box shifted{badgeBox.x + kBadgeShift, badgeBox.y - kBadgeRise, badgeBox.w, badgeBox.h};
    const int fBadge = s.frame({{badge, shifted.x, shifted.y, 0}}, {shifted});
    const int fAgain = s.frame({{again, -70, -85, 0}}, {{-70, -85, 140, 70}});
    const int fMenu = s.frame({{menu, -70, -85, 0}}, {{-70, -85, 140, 70}});
    for (int a = 0; a < 4; ++a)
        s.still(fBadge);
    s.still(fBadge);
    s.still(fAgain);
    s.still(fMenu);
    studio.emit(s);
}

// 4000007: the rays behind the new-record badge, centred on their node so that they turn in place.
void rays(Studio& studio) {
    SpxSprite s("4000007");
    const int t = s.tile("rays", 280, 280, [](Paint& p) {
        // Warm gold rays fading outward, alternately long and short, round a bright centre.
        for (int k = 0; k < 16; ++k) {
            const double a = k * M_PI / 8, len = k % 2 ? 110 : 138, w = k % 2 ? 0.09 : 0.13;
            p.gradientPolygon({{140, 140},
                               {140 + len * std::cos(a - w), 140 + len * std::sin(a - w)},
                               {140 + len * std::cos(a + w), 140 + len * std::sin(a + w)}},
                              {140, 140}, {140 + len * std::cos(a), 140 + len * std::sin(a)},
                              {{0, withAlpha(rgb(0xffe27a), 0.35)},
                               {0.6, withAlpha(rgb(0xffc23a), 0.22)},
                               {1, withAlpha(rgb(0xff9a1f), 0)}});
        }
        p.glow(140, 140, 70, withAlpha(rgb(0xfff0b0), 0.35));
    });
    s.still(s.centred(t));
    studio.emit(s);
}

void countdown(Studio& studio) {
    SpxSprite s("4000008");
    const char* labels[4] = {"3", "2", "1", "GO!"};
    for (int i = 0; i < 4; ++i) {
        const int t = s.tile(labels[i], 150, 110, [=](Paint& p) {
            p.text(75, 55, i == 3 ? 64 : 96, labels[i], i == 3 ? rgb(0x8fff8a) : palette::goldLight,
                   palette::panelDark, 5);
        });
        s.still(s.centred(t));
    }
    studio.emit(s);
}

void hint(Studio& studio) {
    SpxSprite s("4000009");
    const int panelTile = s.tile("panel", 340, 200, [](Paint& p) {
        panelBox(p, 340, 200, "");
        p.text(170, 54, 28, "Not enough gold!", palette::toyRed, palette::panelLight, 2);
        p.text(170, 92, 18, "Collect more coins in battle.", palette::ink, palette::panelLight, 0);
    });
    const int ok = s.tile("ok", 120, 56, [](Paint& p) { pillButton(p, 120, 56, "OK", rgb(0x4fbf5a)); });
    s.still(s.centred(panelTile));
    s.still(s.frame({{ok, -60, 28, 0}}, {{-60, 28, 120, 56}}));
    studio.emit(s);
}

} // namespace

void makeMenuArt(Studio& studio) {
    mainBackground(studio);
    twinkle(studio);
    companions(studio);
    menuButtons(studio);
    resultsBoard(studio);
    prepareParts(studio);
    prepareButtons(studio);
    infoPanel(studio);
    pausePanel(studio);
    resultsButtons(studio);
    rays(studio);
    countdown(studio);
    hint(studio);
}
