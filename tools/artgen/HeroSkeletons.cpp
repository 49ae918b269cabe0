// The witch in three views: from behind on her broom (flying up the screen), leaning to the side, and
// from the front for the results and stage-select screens.

#include "Art.h"
#include "Palette.h"
#include "Studio.h"

namespace {

// Paints the witch's parts as small vector pictures and assembles them into four animated
// skeletons, each handed to the studio once it is complete. A rig function registers its parts,
// then builds a bone tree from the root outward, then hangs the parts on the bones through slots.
// Animations find bones and slots by name alone, so renaming one means changing the rig and each
// timeline that moves it. Pictures are painted with y running down, while bone and slot offsets
// count y upward.
const Rgba skin = rgb(0xffe0c4), hair = rgb(0xff8a3d), outline = rgb(0x1a0f24), wood = rgb(0x8a5a2b),
           straw = rgb(0xd9a441);

// The widths scale with the tile, but brim, band and tip keep fixed distances from its top or
// bottom edge. For the 76 by 74 hat the brim is centred at 38, 64 with a half-width of 35, which
// leaves 3 units at either side for the outline. Pass the tile's own size, or the hat is cut off
// or sits off centre.
void hatPart(Paint& p, double w, double h) {
    p.ellipse(w / 2, h - 10, w / 2 - 3, 8, palette::violetDark, outline, 3);
    p.polygon(
        {{w * 0.22, h - 12}, {w * 0.78, h - 12}, {w * 0.62, h * 0.3}, {w * 0.8, 4}, {w * 0.4, h * 0.28}},
        palette::violet, outline, 3);
    p.roundRect(w * 0.24, h - 24, w * 0.52, 10, 3, palette::gold, palette::goldDark, 2);
    p.star(w * 0.8, 8, 6, 2.5, 5, 0, palette::goldLight);
}

void broomParts(Skeleton& s) {
    s.part("broom", 10, 120, [](Paint& p) { p.roundRect(1, 1, 8, 118, 4, wood, outline, 2); });
    s.part("bristles", 46, 42, [](Paint& p) {
        p.polygon({{16, 2}, {30, 2}, {44, 40}, {2, 40}}, straw, outline, 2.5);
        // The strands start 6 apart and end 9 apart, from 14, 20, 26, 32 at the top to 10, 19, 28,
        // 37 at the bottom, so they fan out with the bundle and stay inside its outline.
        for (int k = 0; k < 4; ++k)
            p.line(14 + 6 * k, 12, 10 + 9 * k, 38, rgb(0xa87a22), 1.5);
        p.roundRect(13, 0, 20, 8, 3, palette::violet, outline, 2);
    });
    // Both sparks use the same tile size and differ in star size, turn and dot, so swapping them
    // on the trail slot reads as a twinkle.
    s.part("spark1", 30, 30, [](Paint& p) {
        p.star(15, 15, 12, 3, 4, 0, withAlpha(palette::goldLight, 0.9));
        p.circle(6, 24, 2.5, withAlpha(palette::cyan, 0.8));
    });
    s.part("spark2", 30, 30, [](Paint& p) {
        p.star(15, 15, 8, 2.5, 4, 0.4, withAlpha(palette::violetLight, 0.9));
        p.circle(24, 6, 2.5, withAlpha(palette::goldLight, 0.8));
    });
}

void backParts(Skeleton& s) {
    broomParts(s);
    s.part("cape", 64, 74, [](Paint& p) {
        p.polygon({{18, 2}, {46, 2}, {62, 70}, {32, 62}, {2, 70}}, palette::violetDark, outline, 3);
    });
    s.part("body", 46, 50, [](Paint& p) {
        p.polygon({{12, 2}, {34, 2}, {44, 48}, {2, 48}}, palette::violet, outline, 3);
        p.roundRect(8, 22, 30, 7, 3, palette::gold, palette::goldDark, 1.5);
    });
    s.part("arm", 14, 32, [](Paint& p) {
        p.roundRect(2, 2, 10, 24, 5, palette::violet, outline, 2);
        p.circle(7, 27, 4, skin, outline, 1.5);
    });
    s.part("hairBack", 42, 36, [](Paint& p) {
        p.circle(21, 16, 15, hair, outline, 2.5);
        p.polygon({{8, 18}, {34, 18}, {38, 34}, {4, 34}}, hair, outline, 2.5);
    });
    s.part("braid", 16, 44, [](Paint& p) {
        // Beads 12 high sit 9 apart, so neighbours overlap by 3, and their half-width shrinks from
        // 6 to 4.2 towards the tip. The clasp comes last to cover the end of the lowest bead.
        for (int k = 0; k < 4; ++k)
            p.ellipse(8, 6 + k * 9, 6 - k * 0.6, 6, hair, outline, 2);
        p.roundRect(3, 36, 10, 6, 2, palette::gold, palette::goldDark, 1.5);
    });
    s.part("hat", 76, 74, [](Paint& p) { hatPart(p, 76, 74); });
}

// The witch in profile, facing right: hair behind, eye and nose to the right.
void sideFace(Skeleton& s) {
    s.part("faceSide", 44, 44, [](Paint& p) {
        // The hair disc spans 3 to 37 across and the skin disc 9 to 39, so painting skin second
        // leaves a crescent of hair at the back of the head.
        p.circle(20, 22, 17, hair, outline, 2.5);
        p.circle(24, 22, 15, skin, outline, 2.5);
        p.polygon({{6, 10}, {22, 6}, {12, 30}, {4, 28}}, hair);
        p.circle(31, 20, 2.5, palette::ink);
        p.polygon({{38, 22}, {43, 27}, {37, 28}}, skin, outline, 1.5);
        p.line(30, 31, 35, 31, rgb(0xc0506a), 2);
    });
}

void frontParts(Skeleton& s) {
    broomParts(s);
    s.part("dress", 70, 80, [](Paint& p) {
        p.polygon({{22, 2}, {48, 2}, {68, 78}, {2, 78}}, palette::violet, outline, 3);
        p.roundRect(14, 34, 42, 9, 3, palette::gold, palette::goldDark, 2);
    });
    s.part("cape", 90, 90, [](Paint& p) {
        p.polygon({{30, 2}, {60, 2}, {88, 88}, {45, 78}, {2, 88}}, palette::violetDark, outline, 3);
    });
    s.part("face", 52, 52, [](Paint& p) {
        // The side locks go down before the face disc, which hides their inner corners.
        p.polygon({{6, 20}, {2, 48}, {16, 40}}, hair, outline, 2);
        p.polygon({{46, 20}, {50, 48}, {36, 40}}, hair, outline, 2);
        p.circle(26, 26, 20, skin, outline, 3);
        // Eyes with a glint and lashes, brows, freckles: a face that reads at the small sizes she is shown.
        for (double x : {19.0, 33.0}) {
            p.ellipse(x, 25, 3, 3.8, palette::ink);
            // The glint is shifted the same way in both eyes, not mirrored, so the light seems to
            // come from one side.
            p.circle(x - 0.8, 23.8, 1.1, palette::white);
            p.line(x - 3.5, 21, x + 3, 20.5, palette::ink, 1.5);
        }
        p.line(15, 17, 22, 16, rgb(0xc0602a), 2);
        p.line(30, 16, 37, 17, rgb(0xc0602a), 2);
        for (double x : {13.0, 15.5, 36.5, 39.0})
            p.circle(x, 29, 0.8, withAlpha(rgb(0xc0602a), 0.7));
        p.circle(14, 32, 3.5, withAlpha(rgb(0xff8fa8), 0.6));
        p.circle(38, 32, 3.5, withAlpha(rgb(0xff8fa8), 0.6));
        // Clearing the path first keeps cairo from joining the arc to a leftover point. With y
        // running down, angles 0.3 to 2.8 pass through the bottom of the circle, which makes the
        // curve a smile.
        cairo_new_path(p.cr());
        cairo_arc(p.cr(), 26, 31, 7, 0.3, 2.8);
        cairo_set_source_rgb(p.cr(), 0.6, 0.2, 0.3);
        cairo_set_line_width(p.cr(), 2.5);
        cairo_stroke(p.cr());
    });
    s.part("arm", 16, 40, [](Paint& p) {
        p.roundRect(3, 2, 10, 30, 5, palette::violet, outline, 2);
        p.circle(8, 34, 5, skin, outline, 1.5);
    });
    s.part("hat", 96, 90, [](Paint& p) { hatPart(p, 96, 90); });
}

// The back view: bristles below, the handle up in front of her, cape, dress, arms, hair, hat, a trail.
void backRig(Skeleton& s, double lean) {
    backParts(s);
    s.bone("root", "", 0, 0);
    // The body takes only 0.6 of the lean: a lean of 10 would turn the broom by 10 and the body by
    // 6. Cape, head, hat and braid follow the body, the tail follows the broom.
    s.bone("broom", "root", 0, 0, lean);
    s.bone("tail", "broom", 0, -52);
    s.bone("body", "root", 0, 4, lean * 0.6);
    s.bone("cape", "body", 0, 22);
    s.bone("head", "body", 0, 34);
    s.bone("hat", "head", 0, 18);
    s.bone("braid", "head", 0, -6);
    s.slot("trail", "tail", "spark1", 0, -30);
    // The trail slot needs this second picture because the animations switch to it by name.
    s.skin("trail", "spark2", 0, -34);
    s.slot("bristles", "tail", "bristles", 0, -14);
    s.slot("broom", "broom", "broom", 0, 10);
    s.slot("cape", "cape", "cape", 0, -32);
    s.slot("body", "body", "body", 0, 6);
    s.slot("armL", "body", "arm", -16, 14, -20);
    s.slot("armR", "body", "arm", 16, 14, 20);
    s.slot("hair", "head", "hairBack", 0, 0);
    s.slot("braid", "braid", "braid", 0, -20);
    s.slot("hat", "hat", "hat", 0, 14);
}

// Leaning into a turn: the broom points up and to the right, the cape and the trail stream behind her.
void sideRig(Skeleton& s) {
    backParts(s);
    sideFace(s);
    s.bone("root", "", 0, 0);
    // The tail hangs 52 below the broom's bone and turns with it, so at -60 degrees it swings to
    // about 45 left and 26 down, trailing behind her.
    s.bone("broom", "root", 0, -4, -60);
    s.bone("tail", "broom", 0, -52);
    s.bone("body", "root", -2, 4, -12);
    s.bone("cape", "body", -4, 22, -35);
    s.bone("head", "body", 2, 34);
    s.bone("hat", "head", 0, 18, 18);
    s.bone("braid", "head", -8, -2, -40);
    s.slot("trail", "tail", "spark1", 0, -30);
    s.skin("trail", "spark2", 0, -34);
    s.slot("cape", "cape", "cape", 0, -32);
    s.slot("bristles", "tail", "bristles", 0, -14);
    s.slot("broom", "broom", "broom", 0, 10);
    s.slot("braid", "braid", "braid", 0, -20);
    s.slot("body", "body", "body", 0, 6);
    s.slot("armR", "body", "arm", 12, 14, 50);
    s.slot("face", "head", "faceSide", 0, 0);
    s.slot("hat", "hat", "hat", 0, 14);
}

// Needs the bones body, cape, hat, braid and tail and the slot trail. Each movement ends on its
// starting value, so the loop closes without a jump; the last spark simply holds from 0.75 to the
// end. The flutter is the cape's largest swing in degrees, to either side.
void flightLoop(Animation& a, double flutter) {
    a.translate("body", {{0, 0, 0}, {0.5, 0, 3}, {1.0, 0, 0}});
    a.rotate("cape", {{0, 0}, {0.25, flutter}, {0.5, 0}, {0.75, -flutter}, {1.0, 0}});
    a.rotate("hat", {{0, 0}, {0.25, -4}, {0.5, 0}, {0.75, 4}, {1.0, 0}});
    a.rotate("braid", {{0, 0}, {0.25, 10}, {0.5, 0}, {0.75, -10}, {1.0, 0}});
    a.scale("tail", {{0, 1, 1}, {0.25, 1.15, 1.1}, {0.5, 1, 1}, {0.75, 1.12, 1.05}, {1.0, 1, 1}});
    a.attach("trail", {{0, "spark1"}, {0.25, "spark2"}, {0.5, "spark1"}, {0.75, "spark2"}});
}

void frontRig(Skeleton& s) {
    frontParts(s);
    s.bone("root", "", 0, 0);
    // The quarter turn lays the broom flat, which carries the tail out to her right-hand side of
    // the picture.
    s.bone("broom", "root", 0, -30, 90);
    s.bone("tail", "broom", 0, -60);
    s.bone("body", "root", 0, 0);
    s.bone("cape", "body", 0, 40);
    // The arms get bones of their own here so that animations can wave them. Their pictures hang
    // 16 below those bones, so an arm swings from the shoulder and not from its middle.
    s.bone("armL", "body", -26, 30, -20);
    s.bone("armR", "body", 26, 30, 30);
    s.bone("head", "body", 0, 60);
    s.bone("hat", "head", 0, 30);
    s.slot("cape", "cape", "cape", 0, -45);
    s.slot("trail", "tail", "spark1", 0, -40);
    s.skin("trail", "spark2", 0, -44);
    s.slot("bristles", "tail", "bristles", 0, -14);
    s.slot("broom", "broom", "broom", 0, 0);
    s.slot("dress", "body", "dress", 0, 10);
    s.slot("armL", "armL", "arm", 0, -16);
    s.slot("armR", "armR", "arm", 0, -16);
    s.slot("face", "head", "face", 0, 0);
    s.slot("hat", "hat", "hat", 0, 22);
}

} // namespace

void makeHeroSkeletons(Studio& studio) {
    {
        Skeleton s("witch");
        backRig(s, 0);
        flightLoop(s.animation("zhengbei"), 6);
        studio.emit(s);
    }
    {
        Skeleton s("witch2");
        sideRig(s);
        Animation& a = s.animation("ceshen");
        flightLoop(a, 10);
        // This can be added beside the shared loop because that loop only translates the body and
        // leaves its rotation free.
        a.rotate("body", {{0, 0}, {0.5, -4}, {1.0, 0}});
        studio.emit(s);
    }
    {
        Skeleton s("jiesuan");
        frontRig(s);
        Animation& in = s.animation("moveIn");
        // She overshoots by 20 up and 6 degrees before settling at 0.8. Root and right arm end on
        // the values with which upDown begins, 0 and 60 degrees, so one can follow the other
        // smoothly; change them together.
        in.translate("root", {{0, -520, 80}, {0.6, 20, 10}, {0.8, 0, 0}});
        in.rotate("root", {{0, 30}, {0.6, -6}, {0.8, 0}});
        in.rotate("armR", {{0, 0}, {0.8, 60}});
        Animation& bob = s.animation("upDown");
        bob.translate("root", {{0, 0, 0}, {0.8, 0, 12}, {1.6, 0, 0}});
        // The arm waves twice, peaking at 0.4 and 1.2, during a single rise and fall of the body.
        bob.rotate("armR", {{0, 60}, {0.4, 90}, {0.8, 60}, {1.2, 90}, {1.6, 60}});
        bob.rotate("cape", {{0, 0}, {0.8, 5}, {1.6, 0}});
        bob.attach("trail", {{0, "spark1"}, {0.4, "spark2"}, {0.8, "spark1"}, {1.2, "spark2"}});
        studio.emit(s);
    }
    {
        Skeleton s("monv");
        frontRig(s);
        Animation& a = s.animation("appear");
        a.scale("root", {{0, 0.1, 0.1}, {0.6, 1.6, 1.6}, {0.9, 1.4, 1.4}});
        // Ending on 360 leaves her upright after half a turn; ending on 0 would spin her back the
        // other way.
        a.rotate("root", {{0, 180}, {0.6, 350}, {0.9, 360}});
        // The arm holds still until 0.9, when scale and turn have settled, and only then waves.
        // The hat tips at 1.5, as the arm dips to 60.
        a.rotate("armR", {{0, 30}, {0.9, 30}, {1.2, 100}, {1.5, 60}, {1.8, 100}});
        a.rotate("hat", {{0, 0}, {1.2, 0}, {1.5, 10}, {1.8, 0}});
        a.attach("trail", {{0, "spark1"}, {0.3, "spark2"}, {0.6, "spark1"}, {0.9, "spark2"}});
        studio.emit(s);
    }
}
