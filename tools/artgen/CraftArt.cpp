// Player extras (laser, marker, shield, escorts), enemy craft and boss parts.

#include "Art.h"
#include "Palette.h"
#include "Studio.h"

#include <cmath>

namespace {

// A beam that fades out sideways: a soft cyan halo, a violet-tinged glow and a white core, all feathered.
void beamBand(Paint& p, double cx, double y, double halfWidth, double h, double pulse) {
    const Rgba halo = palette::cyan, tint = palette::violetLight;
    p.gradientRect(cx - halfWidth, y, 2 * halfWidth, h, {cx - halfWidth, 0}, {cx + halfWidth, 0},
                   {{0, withAlpha(halo, 0)},
                    {0.15, withAlpha(halo, 0.04)},
                    {0.3, withAlpha(tint, 0.22)},
                    {0.42, withAlpha(halo, 0.6 + 0.1 * pulse)},
                    {0.5, withAlpha(halo, 0.8)},
                    {0.58, withAlpha(halo, 0.6 + 0.1 * pulse)},
                    {0.7, withAlpha(tint, 0.22)},
                    {0.85, withAlpha(halo, 0.04)},
                    {1, withAlpha(halo, 0)}});
    const double core = halfWidth * (0.34 - 0.04 * pulse);
    p.gradientRect(cx - core, y, 2 * core, h, {cx - core, 0}, {cx + core, 0},
                   {{0, withAlpha(palette::white, 0)},
                    {0.3, withAlpha(palette::white, 0.9)},
                    {0.7, withAlpha(palette::white, 0.9)},
                    {1, withAlpha(palette::white, 0)}});
}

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
    // Pieces join top to bottom, so nothing changes along their height.
    for (int i = 0; i < 4; ++i) {
        const int t =
            s.tile("beam" + std::to_string(i), 56, 64, [&](Paint& p) { beamBand(p, 28, 0, 28, 64, i % 2); });
        beam.push_back(s.centred(t, &beamHit));
    }
    for (int i = 0; i < 4; ++i) {
        const int t = s.tile("head" + std::to_string(i), 56, 72, [&](Paint& p) {
            // The beam starts in a bright round flare that fades up into the beam.
            cairo_save(p.cr());
            cairo_rectangle(p.cr(), 0, 22, 56, 50);
            cairo_clip(p.cr());
            beamBand(p, 28, 22, 28, 50, i % 2);
            cairo_restore(p.cr());
            p.glow(28, 24, 26 + 2 * (i % 2), withAlpha(palette::cyan, 0.8));
            p.glow(28, 24, 12, withAlpha(palette::white, 0.95));
            p.star(28, 24, 20 - 3 * (i % 2), 3, 4, i * M_PI / 8, withAlpha(palette::white, 0.7));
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

// The shield bubble: a soap-film sphere about 1.3 times the witch's body in battle (she is about 140 units
// tall there), clear in the middle, with a bright rim, a highlight and a glint running round it.
void shieldBubble(Studio& studio) {
    SpxSprite s("1400004");
    std::vector<int> frames;
    constexpr int kSize = 184;
    constexpr double c = kSize / 2.0, r = 88;
    for (int i = 0; i < 4; ++i) {
        const int t = s.tile("ring" + std::to_string(i), kSize, kSize, [&](Paint& p) {
            const double pulse = 0.5 + 0.5 * std::cos(i * M_PI / 2);
            p.radialCircle(c, c, r + 3,
                           {{0, withAlpha(palette::cyan, 0)},
                            {0.62, withAlpha(palette::cyan, 0.04)},
                            {0.88, withAlpha(palette::cyan, 0.22 + 0.06 * pulse)},
                            {0.96, withAlpha(palette::white, 0.55)},
                            {1, withAlpha(palette::cyan, 0)}});
            p.circle(c, c, r - 2, palette::clear, withAlpha(palette::cyan, 0.85), 2.5);
            p.circle(c, c, r - 8, palette::clear, withAlpha(palette::violetLight, 0.25), 2);
            // A highlight on the upper left, as on a bubble.
            cairo_new_path(p.cr());
            cairo_arc(p.cr(), c, c, r - 12, M_PI * 1.05, M_PI * 1.45);
            cairo_set_source_rgba(p.cr(), 1, 1, 1, 0.6);
            cairo_set_line_width(p.cr(), 6);
            cairo_set_line_cap(p.cr(), CAIRO_LINE_CAP_ROUND);
            cairo_stroke(p.cr());
            p.ellipse(c - 44, c - 52, 10, 5, withAlpha(palette::white, 0.55));
            // A glint that runs round the rim from frame to frame.
            const double a = i * M_PI / 2 + 0.4;
            const double gx = c + (r - 2) * std::cos(a), gy = c + (r - 2) * std::sin(a);
            p.glow(gx, gy, 12, withAlpha(palette::white, 0.9));
            p.star(gx, gy, 9, 2, 4, 0, withAlpha(palette::white, 0.95));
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

// The turret ship seen from above, bow pointing down at the witch. Tile coordinates: the ship's node (the
// turret ring) is at (150, 175); the code's hit body (140 x 120, centred 30 units below the node) is the
// armoured middle with the bridge; the four side pieces sit on the mounts drawn at their offsets.
constexpr double kShipX = 150, kShipY = 175;

std::vector<Pt> shipOutline(double inset) {
    const std::vector<Pt> left = {{108, 18}, {76, 24},  {58, 44},   {52, 90},  {52, 240},
                                  {60, 286}, {86, 328}, {118, 360}, {150, 380}};
    std::vector<Pt> points;
    const double cx = 150, cy = 200;
    auto in = [&](Pt p) {
        const double dx = p.x - cx, dy = p.y - cy, d = std::hypot(dx, dy);
        return Pt{p.x - dx / d * inset, p.y - dy / d * inset};
    };
    for (const Pt& p : left)
        points.push_back(in(p));
    for (auto it = left.rbegin() + 1; it != left.rend(); ++it)
        points.push_back(in({300 - it->x, it->y}));
    return points;
}

void shipHull(Paint& p) {
    const Rgba steelDark = rgb(0x2e3850), steel = rgb(0x5d6d8f), steelLight = rgb(0x93a3c4),
               deck = rgb(0x7f8fae), line = rgb(0x1a1f33);
    // Engine glow behind the stern, then the hull lit from the left.
    for (double x : {112.0, 188.0}) {
        p.glow(x, 14, 20, withAlpha(palette::cyan, 0.9));
        p.glow(x, 16, 8, withAlpha(palette::white, 0.9));
    }
    // Stabiliser fins at the stern and armoured sponsons under the side mounts, behind the hull.
    for (int side = -1; side <= 1; side += 2) {
        auto x = [&](double v) { return 150 + side * (150 - v); };
        p.polygon({{x(56), 36}, {x(8), 64}, {x(4), 112}, {x(20), 122}, {x(56), 118}}, steelDark, line, 3.5);
        p.polygon({{x(54), 46}, {x(16), 70}, {x(14), 106}, {x(54), 104}}, mix(steel, steelDark, 0.3));
        p.line(x(20), 72, x(20), 108, palette::toyRed, 4);
        p.circle(x(70), kShipY + 13, 40, steelDark, line, 3.5);
        p.circle(x(70), kShipY + 13, 33, mix(steel, steelDark, 0.4));
    }
    const auto hull = shipOutline(0);
    p.polygon(hull, steelDark, line, 4);
    p.gradientPolygon(shipOutline(5), {12, 0}, {288, 0},
                      {{0, steelLight}, {0.35, steel}, {0.75, steelDark}, {1, mix(steelDark, line, 0.4)}});
    // A red toy trim and the raised deck inside it.
    p.polygon(shipOutline(16), palette::clear, palette::toyRed, 5);
    const auto deckShape = shipOutline(24);
    p.gradientPolygon(deckShape, {40, 0}, {260, 0},
                      {{0, mix(deck, steelLight, 0.4)}, {1, mix(deck, steel, 0.5)}});
    // Deck plating: seams across and along, clipped to the deck, with rivets on the cross seams.
    cairo_t* cr = p.cr();
    cairo_save(cr);
    cairo_new_path(cr);
    for (size_t i = 0; i < deckShape.size(); ++i)
        (i ? cairo_line_to : cairo_move_to)(cr, deckShape[i].x, deckShape[i].y);
    cairo_close_path(cr);
    cairo_clip(cr);
    for (int y = 44; y < 370; y += 28) {
        p.line(0, y, 300, y, withAlpha(line, 0.35), 1.5);
        for (int x = 40 + (y / 28 % 2) * 14; x < 270; x += 28)
            p.circle(x, y + 4, 1.6, withAlpha(steelLight, 0.8));
    }
    for (int x : {96, 204})
        p.line(x, 0, x, 380, withAlpha(line, 0.3), 1.5);
    cairo_restore(cr);
    // Bow armour with chevrons, pointing at the witch.
    p.polygon({{112, 300}, {150, 356}, {188, 300}, {150, 318}}, mix(steelDark, line, 0.3), line, 2.5);
    for (int k = 0; k < 2; ++k)
        p.polygon(
            {{126, 316.0 + 14 * k}, {150, 340.0 + 14 * k}, {174, 316.0 + 14 * k}, {150, 330.0 + 14 * k}},
            palette::toyYellow);
    // Mounts for the four side pieces and the two wing guns beside them.
    auto mount = [&](double x, double y, double r) {
        p.circle(x, y + 2, r + 3, withAlpha(line, 0.5));
        p.circle(x, y, r, mix(steelDark, line, 0.2), line, 3);
        p.circle(x, y, r - 6, palette::clear, withAlpha(steelLight, 0.7), 2);
    };
    mount(kShipX - 80, kShipY + 13, 24);
    mount(kShipX + 80, kShipY + 13, 24);
    mount(kShipX - 32, kShipY - 87, 21);
    mount(kShipX + 32, kShipY - 87, 21);
    // Smokestack between the rear mounts, with soot at its mouth.
    p.ellipse(150, 110, 22, 26, steelDark, line, 3);
    p.roundRect(130, 100, 40, 8, 3, palette::toyRed, line, 2);
    p.ellipse(150, 116, 14, 14, rgb(0x14141c), line, 2);
    p.glow(150, 116, 12, withAlpha(rgb(0xff8a3d), 0.35));
    // The turret's ring on the node.
    p.circle(kShipX, kShipY, 31, mix(steelDark, line, 0.3), line, 3.5);
    for (int k = 0; k < 12; ++k) {
        const double a = k * M_PI / 6;
        p.circle(kShipX + 27 * std::cos(a), kShipY + 27 * std::sin(a), 1.8, steelLight);
    }
    // The bridge in the armoured middle: a raised block with lit windows.
    p.roundRect(106, 222, 88, 46, 10, steel, line, 3);
    p.roundRect(112, 226, 76, 12, 5, steelLight);
    for (int k = 0; k < 5; ++k)
        p.roundRect(116 + 14 * k, 246, 10, 12, 3, rgb(0x9fe8ff), line, 1.5);
    p.line(150, 222, 150, 204, line, 3);
    p.circle(150, 202, 4, palette::toyYellow, line, 1.5);
}

// The turret ship: 0 hull, 1 turret (barrels on the left: the aim rotation turns them to point down),
// 2 engine pods.
void battleShip(Studio& studio) {
    SpxSprite s("800002");
    const int hull = s.tile("hull", 300, 380, shipHull);
    // The code's hit body: 140 x 120 around the point 30 units below the node, in editor coordinates.
    const Box hullHit{-70, -30, 140, 120};
    const int turret = s.tile("turret", 90, 44, [](Paint& p) {
        // Twin barrels 5 units either side of the aim line, their muzzles about 33 units out.
        for (double y : {17.0, 27.0}) {
            p.roundRect(24, y - 3.5, 40, 7, 3, rgb(0x9aa4b8), palette::ink, 2);
            p.roundRect(22, y - 4.5, 8, 9, 2, rgb(0x5d6d8f), palette::ink, 2);
        }
        p.circle(62, 22, 20, palette::toyRed, palette::ink, 3);
        p.circle(62, 22, 13, mix(palette::toyRed, palette::ink, 0.3));
        p.circle(62, 22, 7, palette::toyYellow, palette::ink, 2);
        p.ellipse(56, 15, 6, 3, withAlpha(palette::white, 0.5));
    });
    std::vector<int> pods;
    for (int i = 0; i < 4; ++i) {
        const int t = s.tile("pod" + std::to_string(i), 36, 44, [&](Paint& p) {
            p.circle(18, 22, 16, rgb(0x9aa4b8), palette::ink, 2.5);
            p.circle(18, 22, 10, rgb(0x5d6d8f), palette::ink, 2);
            const double light = i == 0 ? 1.0 : (i == 2 ? 0.3 : 0.6);
            p.glow(18, 22, 9 + 3 * light, withAlpha(palette::cyan, 0.4 + 0.5 * light));
            p.circle(18, 22, 3.5, palette::white);
            p.ellipse(13, 15, 5, 2.5, withAlpha(palette::white, 0.5));
        });
        pods.push_back(s.centred(t));
    }
    s.action({s.frame({{hull, -int(kShipX), -int(kShipY), 0}}, {hullHit})});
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
            // A warm gold aura with slowly turning rays and a bright ring.
            p.radialCircle(130, 130, 129,
                           {{0, withAlpha(rgb(0xfff0b0), 0.7)},
                            {0.45, withAlpha(rgb(0xffd25a), 0.45)},
                            {0.75, withAlpha(rgb(0xffb02e), 0.2)},
                            {1, withAlpha(rgb(0xff9a1f), 0)}});
            for (int k = 0; k < 16; ++k) {
                const double a = k * M_PI / 8 + i * M_PI / 32;
                p.gradientPolygon({{130, 130},
                                   {130 + 126 * std::cos(a - 0.07), 130 + 126 * std::sin(a - 0.07)},
                                   {130 + 126 * std::cos(a + 0.07), 130 + 126 * std::sin(a + 0.07)}},
                                  {130, 130}, {130 + 126 * std::cos(a), 130 + 126 * std::sin(a)},
                                  {{0.3, withAlpha(rgb(0xffe27a), 0.5)}, {1, withAlpha(rgb(0xffb02e), 0)}});
            }
            p.circle(130, 130, 96, palette::clear, withAlpha(rgb(0xffd25a), 0.85), 5);
            p.circle(130, 130, 96, palette::clear, withAlpha(rgb(0xfff6d0), 0.8), 2);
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
