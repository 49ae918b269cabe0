// Loose pictures, each drawn for the role the code gives it (the HUD's bomb button is tb_chongsheng,
// its shield button tb_bisha), and the texture of the full-health particles.

#include "Art.h"
#include "Palette.h"
#include "Studio.h"

#include <cmath>

namespace {

void title(Paint& p, double cx, double cy, double size) {
    p.text(cx, cy + 4, size, "BROOMSTORM", rgb(0x1a0f24), rgb(0x1a0f24), size * 0.12);
    p.text(cx, cy, size, "BROOMSTORM", palette::goldLight, palette::violetDark, size * 0.09);
}

void witchFigure(Paint& p) {
    // Broom across, cape and dress, face, the big hat.
    p.line(20, 250, 210, 200, rgb(0x8a5a2b), 9);
    p.polygon({{190, 190}, {225, 175}, {230, 215}, {205, 225}}, rgb(0xd9a441), palette::panelDark, 3);
    p.polygon({{70, 120}, {150, 120}, {175, 250}, {40, 250}}, palette::violetDark, rgb(0x1a0f24), 3);
    p.polygon({{80, 118}, {140, 118}, {150, 230}, {70, 230}}, palette::violet, rgb(0x1a0f24), 3);
    p.roundRect(70, 170, 80, 12, 4, palette::gold, palette::goldDark, 2);
    // Her hand holds the handle, well in front of the bristles.
    p.line(140, 140, 156, 206, palette::violet, 12);
    p.circle(158, 213, 8, rgb(0xffe0c4), palette::panelDark, 2);
    p.circle(110, 95, 30, rgb(0xffe0c4), palette::panelDark, 3);
    p.ellipse(100, 92, 3.5, 4.5, palette::ink);
    p.ellipse(120, 92, 3.5, 4.5, palette::ink);
    p.circle(101, 90.5, 1.3, palette::white);
    p.circle(121, 90.5, 1.3, palette::white);
    p.line(95, 84, 104, 83, palette::panelDark, 2);
    p.line(116, 83, 125, 84, palette::panelDark, 2);
    p.circle(93, 101, 4, withAlpha(rgb(0xff8fa8), 0.6));
    p.circle(127, 101, 4, withAlpha(rgb(0xff8fa8), 0.6));
    cairo_new_path(p.cr());
    cairo_arc(p.cr(), 110, 102, 7, 0.35, M_PI - 0.35);
    cairo_set_source_rgb(p.cr(), 0.75, 0.31, 0.42);
    cairo_set_line_width(p.cr(), 3);
    cairo_stroke(p.cr());
    p.polygon({{78, 85}, {68, 120}, {86, 110}}, rgb(0xff8a3d), palette::panelDark, 2);
    p.polygon({{142, 85}, {152, 120}, {134, 110}}, rgb(0xff8a3d), palette::panelDark, 2);
    p.ellipse(110, 72, 62, 13, palette::violetDark, rgb(0x1a0f24), 3);
    p.polygon({{76, 68}, {144, 68}, {130, 20}, {150, 2}, {104, 22}}, palette::violet, rgb(0x1a0f24), 3);
    p.roundRect(78, 56, 64, 11, 3, palette::gold, palette::goldDark, 2);
    p.star(142, 10, 7, 3, 5, 0, palette::goldLight);
}

// The battle shows the stock count over the lower part of the button (bomb: right of centre, shield: left
// of centre), so the icon sits on the other side and the label along the top.
void hudButton(Paint& p, const std::string& label, bool bomb) {
    p.roundRect(3, 3, 94, 62, 18, palette::panel, palette::panelDark, 4);
    const double iconX = bomb ? 26 : 74;
    if (bomb) {
        p.orb(iconX, 38, 15, palette::goldLight, palette::gold, palette::goldDark);
        p.star(iconX, 38, 9, 4, 5, 0, palette::white);
    } else {
        p.polygon({{iconX, 22},
                   {iconX + 14, 28},
                   {iconX + 12, 44},
                   {iconX, 54},
                   {iconX - 12, 44},
                   {iconX - 14, 28}},
                  palette::violet, palette::violetDark, 3);
    }
    p.text(bomb ? 62 : 38, 16, 14, label, palette::text, palette::panelDark, 2.5);
}

// The small picture of what a day gives, centred at (x, y).
void rewardIcon(Paint& p, double x, double y, char kind) {
    if (kind == 'g') {
        p.circle(x, y, 14, palette::gold, palette::goldDark, 3);
        p.circle(x, y, 7, palette::clear, palette::goldLight, 2);
    } else if (kind == 'b') {
        p.orb(x, y, 13, palette::goldLight, palette::gold, palette::goldDark);
        p.star(x, y, 8, 3.5, 5, 0, palette::white);
    } else {
        p.polygon(
            {{x, y - 14}, {x + 12, y - 9}, {x + 10, y + 5}, {x, y + 14}, {x - 10, y + 5}, {x - 12, y - 9}},
            palette::violet, palette::violetDark, 2.5);
    }
}

void rewardBoard(Paint& p) {
    p.roundRect(4, 4, 452, 432, 26, palette::panel, palette::panelDark, 5);
    p.roundRect(18, 60, 424, 360, 16, palette::panelLight);
    p.text(230, 34, 28, "DAILY REWARD", palette::text, palette::panelDark, 3);
    // Slot centres relative to the board centre (230, 220), y up in the game, so y down here; the same as the
    // panel's slot table.
    const double slots[7][2] = {{-160, 60},   {-53, 60}, {53, 60},   {160, 60},
                                {-110, -110}, {0, -110}, {110, -110}};
    // What each day gives, in words a player reads at a glance, with an icon per kind of gift.
    struct Gift {
        const char* icons;
        const char* lines[2];
    };
    const Gift gifts[7] = {{"g", {"500 gold", ""}},           {"gb", {"1000 gold", "+1 bomb"}},
                           {"g", {"1500 gold", ""}},          {"bs", {"+1 bomb", "+1 shield"}},
                           {"g", {"2000 gold", ""}},          {"gb", {"3000 gold", "+2 bombs"}},
                           {"bs", {"+4 bombs", "+2 shields"}}};
    for (int i = 0; i < 7; ++i) {
        const double x = 230 + slots[i][0], y = 220 - slots[i][1];
        p.roundRect(x - 48, y - 58, 96, 116, 12, palette::panel, palette::panelDark, 3);
        p.text(x, y - 42, 16, "DAY " + std::to_string(i + 1), palette::text, palette::panelDark, 2);
        const Gift& gift = gifts[i];
        const bool two = gift.lines[1][0] != '\0';
        const int icons = int(std::string(gift.icons).size());
        for (int k = 0; k < icons; ++k)
            rewardIcon(p, x + (k - (icons - 1) / 2.0) * 32, y - 10, gift.icons[k]);
        p.text(x, y + (two ? 20 : 30), 14, gift.lines[0], palette::ink, palette::panelLight, 0);
        if (two) p.text(x, y + 38, 14, gift.lines[1], palette::ink, palette::panelLight, 0);
    }
}

} // namespace

void makePictureArt(Studio& studio) {
    // The splash: the witch flying past the moon under the title. The loading text is not baked in.
    studio.picture("r26/logo.png", kCanvasW, kCanvasH, [](Paint& p) {
        p.verticalGradient(0, 0, kCanvasW, kCanvasH, rgb(0x141238), rgb(0x4a2a5a));
        for (int i = 0; i < 140; ++i) {
            const double x = scatter(i, 1) * kCanvasW, y = scatter(i, 2) * 700;
            p.circle(x, y, 0.6 + 1.2 * scatter(i, 3), withAlpha(rgb(0xdde4ff), 0.3 + 0.5 * scatter(i, 4)));
        }
        p.glow(300, 520, 190, withAlpha(rgb(0xfff2c0), 0.3));
        p.circle(300, 520, 120, rgb(0xfff4d0));
        p.circle(260, 490, 18, rgb(0xeee0b0));
        p.circle(340, 560, 12, rgb(0xeee0b0));
        p.circle(330, 470, 8, rgb(0xeee0b0));
        p.glow(240, 230, 200, withAlpha(palette::violetLight, 0.3));
        title(p, 240, 230, 54);
        p.text(240, 290, 22, "a witch's flight", palette::text, palette::violetDark, 2);
        cairo_save(p.cr());
        cairo_translate(p.cr(), 130, 420);
        cairo_rotate(p.cr(), -0.12);
        witchFigure(p);
        cairo_restore(p.cr());
        // A sparkling trail behind the broom.
        for (int k = 0; k < 9; ++k)
            p.star(120 - 14 * k, 690 - 6 * k + 8 * std::sin(k), 7 - 0.5 * k, 2.5, 4, 0.3 * k,
                   withAlpha(palette::goldLight, 0.9 - 0.08 * k));
        p.ellipse(240, 900, 380, 150, rgb(0x1c1028));
    });
    studio.picture("fengmian/LOGO.png", 440, 150, [](Paint& p) {
        // A wide glow that fades out inside the picture, so no edge shows.
        cairo_save(p.cr());
        cairo_translate(p.cr(), 220, 75);
        cairo_scale(p.cr(), 2.9, 1.0);
        p.glow(0, 0, 74, withAlpha(palette::violetLight, 0.4));
        cairo_restore(p.cr());
        title(p, 220, 70, 58);
        p.text(220, 124, 20, "a witch's flight", palette::text, palette::violetDark, 2);
    });
    studio.picture("fengmian/renwu.png", 240, 270, witchFigure);
    studio.picture("r1/1000002.png", 320, 320,
                   [](Paint& p) { p.glow(160, 160, 158, withAlpha(palette::violetLight, 0.8)); });
    // The energy dot: a bright green spark with a white core and four rays, easy to see over any map.
    studio.picture("r11/energy.png", 36, 36, [](Paint& p) {
        p.glow(18, 18, 18, withAlpha(rgb(0x6dffb0), 0.95));
        p.star(18, 18, 16, 3, 4, 0, withAlpha(rgb(0xdfffe9), 0.9));
        p.circle(18, 18, 7, rgb(0x9dffc8), rgb(0x1f8a52), 2);
        p.circle(16.5, 16.5, 3, palette::white);
    });
    // The full-health particle: a white heart (the settings tint it pink) with a soft halo.
    studio.picture("r11/addHp.png", 32, 32, [](Paint& p) {
        p.glow(16, 16, 16, withAlpha(palette::white, 0.45));
        auto heart = [&](double grow, const Rgba& c) {
            p.circle(11.5, 12.5, 5.5 + grow, c);
            p.circle(20.5, 12.5, 5.5 + grow, c);
            p.polygon({{6.2 - grow, 14.5}, {25.8 + grow, 14.5}, {16, 26 + grow * 1.4}}, c);
        };
        heart(1.5, rgb(0xffd6e4));
        heart(0, palette::white);
    });
    studio.picture("r25/tb_chongsheng.png", 100, 68, [](Paint& p) { hudButton(p, "BOMB", true); });
    studio.picture("r25/tb_bisha.png", 100, 68, [](Paint& p) { hudButton(p, "SHIELD", false); });
    studio.picture("r25/tb_zhuan.png", 120, 120, [](Paint& p) {
        p.circle(60, 60, 54, palette::clear, withAlpha(palette::goldLight, 0.95), 6);
        p.circle(60, 60, 46, palette::clear, withAlpha(palette::gold, 0.6), 3);
    });
    studio.picture("r25/r251/tb_bisha.png", 26, 26,
                   [](Paint& p) { p.star(13, 14, 12, 5, 5, 0, palette::white, palette::goldDark, 2); });
    studio.picture("r25/r251/tb_baohuzhao.png", 26, 26,
                   [](Paint& p) { p.circle(13, 13, 10, palette::clear, palette::white, 3); });
    studio.picture("r26/npc.png", 150, 190, [](Paint& p) {
        // The wise owl who teaches the young witch.
        p.ellipse(75, 110, 60, 72, rgb(0x8a6a4a), palette::panelDark, 4);
        p.ellipse(75, 128, 36, 46, rgb(0xe6d2b0));
        p.circle(52, 80, 20, palette::white, palette::panelDark, 3);
        p.circle(98, 80, 20, palette::white, palette::panelDark, 3);
        p.circle(52, 82, 8, palette::ink);
        p.circle(98, 82, 8, palette::ink);
        p.circle(52, 80, 22, palette::clear, palette::gold, 3);
        p.circle(98, 80, 22, palette::clear, palette::gold, 3);
        p.line(74, 80, 76, 80, palette::gold, 3);
        p.polygon({{68, 96}, {82, 96}, {75, 110}}, palette::gold, palette::goldDark, 2);
        p.polygon({{30, 20}, {75, 44}, {120, 20}, {100, 50}, {50, 50}}, palette::violet, palette::violetDark,
                  3);
    });
    studio.picture("r26/kuang.png", 460, 130,
                   [](Paint& p) { p.roundRect(3, 3, 454, 124, 20, rgb(0x2a1638, 0.88), palette::gold, 4); });
    studio.picture("r26/next.png", 32, 26, [](Paint& p) {
        p.polygon({{4, 4}, {28, 4}, {16, 22}}, palette::gold, palette::panelDark, 2.5);
    });
    studio.picture("r26/mianfei.png", 120, 50, [](Paint& p) {
        p.roundRect(3, 3, 114, 44, 18, palette::toyRed, palette::panelDark, 3);
        p.text(60, 25, 26, "FREE!", palette::text, palette::panelDark, 2.5);
    });
    studio.picture("r4/DengLuBg.png", 460, 440, rewardBoard);
    // The veil over a day still to come: dimmed, with its number large so that the week reads at a glance.
    for (int d = 1; d <= 7; ++d) {
        const int w = 96;
        studio.picture("r4/H" + std::to_string(d) + ".png", w, 116, [d, w](Paint& p) {
            p.roundRect(0, 0, w, 116, 12, rgb(0x2a1a10, 0.45));
            // The number covers the gift's icon and leaves its words readable.
            p.circle(w / 2.0, 48, 21, rgb(0x2a1638, 0.8), palette::gold, 2.5);
            p.text(w / 2.0, 48, 26, std::to_string(d), palette::goldLight, palette::panelDark, 2.5);
        });
    }
    studio.picture("r4/Zhang.png", 90, 90, [](Paint& p) {
        p.circle(45, 45, 38, withAlpha(palette::toyRed, 0.2), palette::toyRed, 5);
        p.text(45, 46, 18, "GOT IT", palette::toyRed, palette::white, 1);
    });
    studio.picture("r4/an_lqjl_a.png", 200, 64, [](Paint& p) {
        p.roundRect(3, 3, 194, 56, 28, rgb(0x4fbf5a), palette::panelDark, 4);
        p.text(100, 31, 28, "CLAIM", palette::text, palette::panelDark, 3);
    });
    studio.picture("r4/an_lqjl_b.png", 200, 64, [](Paint& p) {
        p.roundRect(3, 7, 194, 54, 27, rgb(0x3a9a44), palette::panelDark, 4);
        p.text(100, 35, 28, "CLAIM", palette::panelLight, palette::panelDark, 3);
    });
}
