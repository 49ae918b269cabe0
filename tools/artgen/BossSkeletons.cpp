// The two big bosses: the angel, who changes shape when she is hurt, and the green dragon.

#include "Art.h"
#include "Palette.h"
#include "Studio.h"

#include <cmath>
#include <functional>

namespace {

// Draws the cut-out pictures of two bosses with cairo, hangs them on bones through slots, keys
// their animations and hands each finished skeleton to the studio. Pictures, bones and slots are
// tied together by name alone, so a renamed part has to be renamed in its slot, its skins and its
// attach keys too. Left and right limbs share one drawing through a mirrored copy, and their
// rotation keys carry opposite signs. Slot offsets place the picture's centre relative to the
// bone, with y pointing up, whereas the drawing code has y pointing down.
const Rgba outline = rgb(0x1a0f24);

// Adds a picture and its left-right mirror image (NAME and NAMER).
void mirroredPart(Skeleton& s, const std::string& name, int w, int h,
                  const std::function<void(Paint&)>& draw) {
    s.part(name, w, h, draw);
    // The lambda borrows draw and w by reference, so it is valid only while this call is running.
    s.part(name + "R", w, h, [&](Paint& p) {
        // Moving by w before flipping sends x to w - x and keeps the drawing on the picture: in a
        // wing 230 wide, a point at x = 212 lands at x = 18.
        cairo_translate(p.cr(), w, 0);
        cairo_scale(p.cr(), -1, 1);
        draw(p);
    });
}

// A pointed feather from its quill at (x, y) along the angle a (radians, picture coordinates).
void feather(Paint& p, double x, double y, double a, double length, double width, const Rgba& fill,
             const Rgba& line, double lineWidth) {
    // (c, s) points along the feather and (nx, ny) across it. With a = pi, the point 10 along and
    // 5 across from (100, 100) is (90, 95), so positive across is upwards on a feather that points
    // left.
    const double c = std::cos(a), s = std::sin(a), nx = -s, ny = c;
    auto at = [&](double along, double across) {
        return Pt{x + c * along + nx * across, y + s * along + ny * across};
    };
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    const Pt a0 = at(0, 0), tip = at(length, 0);
    // Control points pull the curve without lying on it, and the two sides are uneven. A width of
    // 19 gives a vane of about 13.5 on one side and 10.7 on the other.
    const Pt c1 = at(length * 0.3, width), c2 = at(length * 0.85, width * 0.9);
    const Pt c3 = at(length * 0.85, -width * 0.7), c4 = at(length * 0.3, -width * 0.8);
    cairo_move_to(cr, a0.x, a0.y);
    cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, tip.x, tip.y);
    cairo_curve_to(cr, c3.x, c3.y, c4.x, c4.y, a0.x, a0.y);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, fill.r, fill.g, fill.b, fill.a);
    // The path must survive the fill, because the stroke below outlines the same shape.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, line.r, line.g, line.b, line.a);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
    // The shaft.
    const Pt mid = at(length * 0.8, 0);
    p.line(a0.x, a0.y, mid.x, mid.y, withAlpha(line, 0.45), 1.2);
}

// The looks are written as plain brace lists in this field order, so reordering the fields would
// swap colours without an error.
struct WingLook {
    Rgba light, shade, line;
    // Used as it is for the two longer feather rows; the coverts take 0.8 of it.
    double lineWidth;
    Rgba rimGlow; // a glow behind the wing (clear for none)
};

// A left wing on a 230 x 230 picture, the shoulder at (215, 115): long primaries, then secondaries, then
// small coverts, fanning from the leading edge.
void wingArt(Paint& p, const WingLook& look) {
    // The glow goes down first so that the feathers cover its middle and only the rim shows.
    if (look.rimGlow.a > 0) p.glow(120, 110, 112, look.rimGlow);
    const Pt shoulder{212, 112}, wrist{118, 52};
    // Walks the arm bone: t = 0 is the shoulder, t = 1 the wrist, and dy moves the quill down from
    // that line. For example, along(1, 6) is (118, 58).
    auto along = [&](double t, double dy) {
        return Pt{shoulder.x + (wrist.x - shoulder.x) * t, shoulder.y + (wrist.y - shoulder.y) * t + dy};
    };
    // Runs from the wrist inwards, so each feather overlaps the one outside it. The first is 120
    // long and almost level, the last 80 long and hanging steeply. The first tip lands near (1,
    // 84), right at the picture's left edge, so a longer feather would be cut off.
    for (int k = 0; k < 9; ++k) {
        const double t = 1.0 - k / 8.0;
        const Pt b = along(0.15 + 0.85 * t, 6);
        feather(p, b.x, b.y, M_PI - 0.22 - (1 - t) * 1.0, 80 + 40 * t, 19, mix(look.light, look.shade, 0.35),
                look.line, look.lineWidth);
    }
    // The second row starts at a steeper angle and is shorter, 78 down to 54, which leaves the
    // ends of the first row visible below it.
    for (int k = 0; k < 8; ++k) {
        const double t = 1.0 - k / 7.0;
        const Pt b = along(0.1 + 0.8 * t, 4);
        feather(p, b.x, b.y, M_PI - 0.4 - (1 - t) * 0.9, 54 + 24 * t, 17, look.light, look.line,
                look.lineWidth);
    }
    // The top row is the shortest, 42 down to 32, and is drawn last so that it covers the quills
    // of the longer rows.
    for (int k = 0; k < 7; ++k) {
        const double t = 1.0 - k / 6.0;
        const Pt b = along(0.05 + 0.85 * t, 0);
        feather(p, b.x, b.y, M_PI - 0.6 - (1 - t) * 0.7, 32 + 10 * t, 15,
                mix(look.light, palette::white, 0.3), look.line, look.lineWidth * 0.8);
    }
    // The leading edge from shoulder to wrist.
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, shoulder.x + 4, shoulder.y + 4);
    cairo_curve_to(cr, 190, 70, 150, 40, wrist.x - 6, wrist.y + 4);
    cairo_set_source_rgba(cr, look.line.r, look.line.g, look.line.b, look.line.a);
    cairo_set_line_width(cr, 14);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // One path is stroked twice: 14 wide in the line colour, then 9 wide in the light one, which
    // leaves a border of 2.5 on either side. The path has to be kept for the second stroke.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, look.light.r, look.light.g, look.light.b, 1);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
}

// Both expressions place the head at the same spot of a picture of the same size, so the face slot
// can change from one to the other without a jump. The order matters: back hair, then the face
// over it, then the fringe over the forehead.
void angelHead(Paint& p, bool angry) {
    const Rgba hair = angry ? rgb(0xe0b040) : rgb(0xffd86a), hairDark = rgb(0xc8922a), face = rgb(0xffe6cf);
    // Hair behind, the face, locks in front.
    p.ellipse(45, 46, 38, 40, hair, outline, 3);
    p.polygon({{10, 50}, {4, 92}, {22, 80}, {26, 100}, {40, 80}}, hair, outline, 2.5);
    p.polygon({{80, 50}, {86, 92}, {68, 80}, {64, 100}, {50, 80}}, hair, outline, 2.5);
    p.ellipse(45, 54, 25, 28, face, outline, 3);
    p.polygon({{18, 40}, {30, 22}, {48, 18}, {66, 26}, {74, 44}, {58, 34}, {46, 38}, {30, 34}}, hair, outline,
              2);
    p.line(34, 24, 30, 36, hairDark, 1.5);
    p.line(56, 24, 60, 34, hairDark, 1.5);
    if (angry) {
        p.line(26, 44, 40, 50, outline, 3.5);
        p.line(64, 44, 50, 50, outline, 3.5);
        p.glow(35, 55, 9, withAlpha(palette::red, 0.8));
        p.glow(55, 55, 9, withAlpha(palette::red, 0.8));
        p.ellipse(35, 55, 4.5, 3, rgb(0xff5050), outline, 1.5);
        p.ellipse(55, 55, 4.5, 3, rgb(0xff5050), outline, 1.5);
        // Clearing the path matters: cairo_arc would otherwise join any leftover current point to
        // the arc with a straight line.
        cairo_new_path(p.cr());
        // Angles grow clockwise on the picture because y points down. This range passes over the
        // top of the circle, which turns the mouth's corners down.
        cairo_arc(p.cr(), 45, 76, 7, M_PI + 0.5, 2 * M_PI - 0.5);
        cairo_set_source_rgb(p.cr(), 0.1, 0.06, 0.14);
        cairo_set_line_width(p.cr(), 3);
        cairo_stroke(p.cr());
    } else {
        // Calm eyes with lashes, rosy cheeks and a small smile.
        for (double x : {35.0, 55.0}) {
            p.ellipse(x, 55, 4, 5, rgb(0x4a7ad0), outline, 1.5);
            p.circle(x - 1, 53.5, 1.5, palette::white);
            p.line(x - 5, 49, x + 4, 48, outline, 2);
        }
        p.circle(28, 64, 4.5, withAlpha(rgb(0xff8fa8), 0.55));
        p.circle(62, 64, 4.5, withAlpha(rgb(0xff8fa8), 0.55));
        cairo_new_path(p.cr());
        // Here the range passes through the bottom of the circle, from y = 66 down to 72, which
        // makes the smile.
        cairo_arc(p.cr(), 45, 66, 6, 0.5, M_PI - 0.5);
        cairo_set_source_rgb(p.cr(), 0.75, 0.31, 0.42);
        cairo_set_line_width(p.cr(), 2.5);
        cairo_stroke(p.cr());
    }
}

// The three animations are keyed to follow one another. shape1 ends with the wings at 0, where
// shapeChange begins; shapeChange ends with the wings at 10 and -10 and the body at 1.08, where
// shape2 begins. Changing an end key therefore means changing the matching start key.
void angel(Studio& studio) {
    Skeleton s("bigAngle");
    mirroredPart(s, "wing", 230, 230, [](Paint& p) {
        wingArt(p, {rgb(0xfdfbff), rgb(0xcfc4f0), rgb(0x4a3a6a), 2, palette::clear});
    });
    // The dark form's wings are rim-lit in red so that they stand out on the purple maps.
    mirroredPart(s, "darkWing", 230, 230, [](Paint& p) {
        wingArt(p, {rgb(0x4a1f6a), rgb(0x1e0a2e), rgb(0xff4060), 2.5, withAlpha(rgb(0xff2a4a), 0.35)});
    });
    s.part("robe", 160, 190, [](Paint& p) {
        const Rgba cloth = rgb(0xfff6e8), fold = rgb(0xe6d6c4);
        // A flared robe with a scalloped hem, folds and gold trim.
        cairo_t* cr = p.cr();
        cairo_new_path(cr);
        cairo_move_to(cr, 62, 4);
        cairo_line_to(cr, 98, 4);
        cairo_curve_to(cr, 120, 60, 150, 140, 156, 176);
        // Five scallops of 30.4 run from x = 156 back to x = 4. Their control points at y = 190
        // pull the hem down to about 186.5, which leaves room for the outline in a picture 190
        // high.
        for (int k = 0; k < 5; ++k) {
            const double x0 = 156 - k * 30.4, x1 = x0 - 30.4;
            cairo_curve_to(cr, x0 - 8, 190, x1 + 8, 190, x1, 176);
        }
        cairo_curve_to(cr, 10, 140, 40, 60, 62, 4);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, cloth.r, cloth.g, cloth.b);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.1, 0.06, 0.14);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        for (double x : {30.0, 58.0, 102.0, 130.0}) {
            cairo_new_path(cr);
            // Folds fan out from the waist: each starts at a quarter of its hem distance from the
            // centre line x = 80. The fold that ends at x = 30 starts at 67.5.
            cairo_move_to(cr, 80 + (x - 80) * 0.25, 66);
            cairo_curve_to(cr, 80 + (x - 80) * 0.5, 110, x - 4, 140, x, 176);
            cairo_set_source_rgba(cr, fold.r, fold.g, fold.b, 1);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        }
        p.gradientPolygon({{70, 60}, {90, 60}, {100, 180}, {60, 180}}, {60, 0}, {100, 0},
                          {{0, palette::goldDark}, {0.4, palette::gold}, {1, palette::goldDark}});
        // The belt is drawn after the folds and the sash because it hides their upper ends, at y =
        // 66 and y = 60; it spans 56 to 68.
        p.roundRect(50, 56, 60, 12, 5, palette::gold, palette::goldDark, 2);
        p.circle(80, 62, 7, rgb(0x8fd8ff), palette::goldDark, 2);
        p.roundRect(58, 0, 44, 14, 6, palette::gold, palette::goldDark, 2);
    });
    // The sleeve is nearly symmetrical, so both arm slots use this one picture instead of a
    // mirrored pair.
    s.part("arm", 44, 96, [](Paint& p) {
        // A bell sleeve with a gold cuff and the hand coming out of it.
        p.polygon({{15, 2}, {29, 2}, {42, 70}, {2, 70}}, rgb(0xfff6e8), outline, 3);
        p.line(22, 10, 14, 66, rgb(0xe6d6c4), 3);
        p.roundRect(2, 64, 40, 9, 4, palette::gold, palette::goldDark, 2);
        p.ellipse(22, 84, 9, 10, rgb(0xffe6cf), outline, 2.5);
        p.line(16, 88, 17, 93, outline, 1.5);
        p.line(22, 90, 22, 94, outline, 1.5);
        p.line(28, 88, 27, 93, outline, 1.5);
    });
    s.part("face", 90, 104, [](Paint& p) { angelHead(p, false); });
    s.part("angryFace", 90, 104, [](Paint& p) { angelHead(p, true); });
    s.part("halo", 96, 34, [](Paint& p) {
        p.glow(48, 17, 40, withAlpha(rgb(0xffe27a), 0.6));
        // A ring 7 wide under one 4 wide leaves a dark edge of 1.5 on both sides of the light
        // band.
        p.ellipse(48, 17, 38, 11, palette::clear, palette::goldDark, 7);
        p.ellipse(48, 17, 38, 11, palette::clear, rgb(0xfff0a0), 4);
    });
    s.part("darkHalo", 96, 34, [](Paint& p) {
        p.glow(48, 17, 40, withAlpha(rgb(0xff2a4a), 0.55));
        p.ellipse(48, 17, 38, 11, palette::clear, rgb(0x1a0610), 7);
        p.ellipse(48, 17, 38, 11, palette::clear, rgb(0xff4060), 3);
    });
    // Parents come before their children, and each position is relative to the parent. The head
    // bone is 112 above the body, so the halo slot, 62 above the head, sits 174 above the body.
    s.bone("root", "", 0, 0);
    s.bone("body", "root", 0, 0);
    s.bone("wingL", "body", -34, 74);
    s.bone("wingR", "body", 34, 74);
    s.bone("armL", "body", -36, 66, -15);
    s.bone("armR", "body", 36, 66, 15);
    s.bone("head", "body", 0, 112);
    // The wing picture's centre is 100 left of the bone, which puts the bone at picture x = 115 +
    // 100 = 215, the shoulder. The wing thus turns about its shoulder; the mirrored wing needs
    // +100 for the same reason.
    s.slot("wingL", "wingL", "wing", -100, 0);
    // The dark picture has the same size and offset as the light one, so changing them leaves the
    // wing in place.
    s.skin("wingL", "darkWing", -100, 0);
    s.slot("wingR", "wingR", "wingR", 100, 0);
    s.skin("wingR", "darkWingR", 100, 0);
    s.slot("robe", "body", "robe", 0, -6);
    s.slot("armL", "armL", "arm", 0, -40);
    s.slot("armR", "armR", "arm", 0, -40);
    s.slot("face", "head", "face", 0, 6);
    s.skin("face", "angryFace", 0, 6);
    s.slot("halo", "head", "halo", 0, 62);
    s.skin("halo", "darkHalo", 0, 62);

    // The entrance: the wings beat and settle while the body sinks from 20 to its rest height.
    Animation& one = s.animation("shape1");
    one.rotate("wingL", {{0, -50}, {0.6, 10}, {1.0, -5}, {1.4, 0}});
    one.rotate("wingR", {{0, 50}, {0.6, -10}, {1.0, 5}, {1.4, 0}});
    one.rotate("armL", {{0, 0}, {1.4, -30}});
    one.rotate("armR", {{0, 0}, {1.4, 30}});
    one.translate("body", {{0, 0, 20}, {1.4, 0, 0}});

    Animation& change = s.animation("shapeChange");
    // The wings stay at their extreme from 0.5 to 0.9, and the body shakes sideways by 6 within
    // that hold.
    change.rotate("wingL", {{0, 0}, {0.5, -60}, {0.9, -60}, {1.3, 20}, {1.6, 10}});
    change.rotate("wingR", {{0, 0}, {0.5, 60}, {0.9, 60}, {1.3, -20}, {1.6, -10}});
    change.translate("body",
                     {{0, 0, 0}, {0.55, -6, 0}, {0.65, 6, 0}, {0.75, -6, 0}, {0.85, 6, 0}, {0.95, 0, 0}});
    change.scale("body", {{0, 1, 1}, {0.9, 0.9, 0.9}, {1.3, 1.12, 1.12}, {1.6, 1.08, 1.08}});
    // All four slots change at 0.9, when the body is at its smallest, so light and dark pieces
    // never mix. The keys at 0 put the light pictures back if the animation is played after the
    // dark form.
    change.attach("wingL", {{0, "wing"}, {0.9, "darkWing"}});
    change.attach("wingR", {{0, "wingR"}, {0.9, "darkWingR"}});
    change.attach("face", {{0, "face"}, {0.9, "angryFace"}});
    change.attach("halo", {{0, "halo"}, {0.9, "darkHalo"}});

    Animation& two = s.animation("shape2");
    two.rotate("wingL", {{0, 10}, {0.4, -20}, {0.8, 15}, {1.2, 10}});
    two.rotate("wingR", {{0, -10}, {0.4, 20}, {0.8, -15}, {1.2, -10}});
    // The arms go on from the -30 and 30 where shape1 left them, since shapeChange has no arm
    // keys.
    two.rotate("armL", {{0, -30}, {1.2, -70}});
    two.rotate("armR", {{0, 30}, {1.2, 70}});
    two.scale("body", {{0, 1.08, 1.08}, {1.2, 1.08, 1.08}});
    // The dark pictures are set again at time 0, so this animation shows the dark form even when
    // shapeChange has not played before it.
    two.attach("wingL", {{0, "darkWing"}});
    two.attach("wingR", {{0, "darkWingR"}});
    two.attach("face", {{0, "angryFace"}});
    two.attach("halo", {{0, "darkHalo"}});
    studio.emit(s);
}

// Here scale is the body colour, not a size. The part lambdas borrow these local colours by
// reference, so they are valid only inside this function.
void dragon(Studio& studio) {
    Skeleton s("dragon");
    const Rgba scale = palette::green, belly = rgb(0xcfe8a0), dark = palette::greenDark;
    // Membrane wings shaded from a warm violet at the arm to a deep one at the edge, with a light rim and
    // bony fingers, so that they stand out on the darker maps.
    mirroredPart(s, "wing", 170, 150, [](Paint& p) {
        const std::vector<Pt> wing{{166, 40}, {10, 4},   {40, 50},   {6, 70},  {46, 90},
                                   {20, 126}, {80, 110}, {110, 146}, {166, 90}};
        // The light rim is a stroke 9 wide whose inner half the membrane covers. The outline then
        // takes 1.75 of the outer 4.5, which leaves about 2.75 of light showing.
        p.polygon(wing, palette::clear, rgb(0xe0a8ff), 9);
        p.gradientPolygon(wing, {166, 40}, {10, 100},
                          {{0, rgb(0xb070e0)}, {0.6, palette::purple}, {1, rgb(0x5a2480)}});
        p.polygon(wing, palette::clear, outline, 3.5);
        // These tips repeat four corners of the wing outline; move a corner and its finger has to
        // move with it.
        for (const Pt& tip : {Pt{10, 4}, Pt{6, 70}, Pt{20, 126}, Pt{110, 146}}) {
            p.line(166, 44, tip.x, tip.y, outline, 5);
            p.line(166, 44, tip.x, tip.y, rgb(0xd9b8f0), 2.5);
        }
        p.circle(162, 46, 9, rgb(0x58c25a), outline, 3);
    });
    s.part("body", 150, 170, [&](Paint& p) {
        // A round scaly body lit from the upper left, with a ridged belly.
        p.ellipse(75, 86, 68, 80, dark, outline, 5);
        // Save and restore confine the stretch and the clip to the shading. Without the restore,
        // the scales and the belly would be stretched and cut as well.
        cairo_save(p.cr());
        cairo_translate(p.cr(), 75, 86);
        cairo_scale(p.cr(), 1, 80.0 / 68);
        cairo_new_path(p.cr());
        // Radius 65 stretched by 80/68 gives an ellipse of 65 by about 76.5, inside the dark one
        // of 68 by 80, so a dark edge remains round the shading.
        cairo_arc(p.cr(), 0, 0, 65, 0, 2 * M_PI);
        cairo_clip(p.cr());
        p.radialCircle(-18, -20, 90, {{0, mix(scale, palette::white, 0.3)}, {0.55, scale}, {1, dark}});
        cairo_restore(p.cr());
        for (int row = 0; row < 6; ++row)
            for (int k = 0; k < 5; ++k) {
                // Odd rows move by 12, half the spacing of 24, so the scales interlock like
                // bricks.
                const double x = 28 + k * 24 + (row % 2) * 12, y = 30 + row * 22;
                // Skips scales outside an ellipse a little smaller than the body. The first one,
                // at (28, 30), gives about 1.10 and is left out.
                if (std::hypot((x - 75) / 60, (y - 86) / 72) > 1) continue;
                cairo_new_path(p.cr());
                cairo_arc(p.cr(), x, y, 8, 0.2, M_PI - 0.2);
                cairo_set_source_rgba(p.cr(), dark.r, dark.g, dark.b, 0.5);
                cairo_set_line_width(p.cr(), 2);
                cairo_stroke(p.cr());
            }
        // The belly comes after the scales and covers those in the middle.
        p.ellipse(75, 104, 40, 56, belly, withAlpha(dark, 0.6), 2);
        for (int k = 0; k < 5; ++k)
            p.line(48 + std::abs(k - 2) * 3, 66 + 18 * k, 102 - std::abs(k - 2) * 3, 66 + 18 * k,
                   withAlpha(dark, 0.45), 3);
    });
    s.part("tail", 50, 110, [&](Paint& p) {
        p.polygon({{12, 2}, {38, 2}, {30, 90}, {25, 108}, {20, 90}}, scale, outline, 4);
        p.polygon({{25, 86}, {44, 100}, {25, 108}, {6, 100}}, palette::purple, outline, 3);
    });
    // An arm whose round shoulder, at (25, 15) of the picture, sits on its bone so that it turns in place.
    mirroredPart(s, "claw", 50, 90, [&](Paint& p) {
        p.roundRect(12, 2, 26, 66, 12, scale, outline, 4);
        p.circle(25, 15, 10, mix(scale, palette::white, 0.2));
        // The 14.0 makes the coordinates double; an int computed from k would be a narrowing
        // conversion inside the braces and would not compile.
        for (int k = 0; k < 3; ++k)
            p.polygon({{14.0 + 9 * k, 66}, {22.0 + 9 * k, 66}, {16.0 + 9 * k, 86}}, palette::white, outline,
                      2);
    });
    s.part("head", 120, 100, [&](Paint& p) {
        // Horns go down before the skull, which covers their roots.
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
    // The breath: a flame that widens from the mouth and tapers into ragged tongues, in four frames.
    for (int f = 0; f < 4; ++f) {
        s.part("breath" + std::to_string(f), 110, 210, [f](Paint& p) {
            // Builds one layer of fire as a closed outline: the mouth point, the left shoulder,
            // the tongues from left to right, then the right shoulder.
            auto flame = [&](double width, double length, const Rgba& c, int salt) {
                std::vector<Pt> pts{{55, 4}};
                const int tongues = 5;
                for (int k = 0; k <= tongues; ++k) {
                    const double t = double(k) / tongues;
                    // The wobble lies between 0.75 and 1.25 and comes from a sine of the frame,
                    // the tongue and the salt instead of random numbers, so the pictures are the
                    // same on each run.
                    const double wob = 0.75 + 0.5 * std::fabs(std::sin((f + 1) * 1.7 + k * 2.3 + salt));
                    const double x = 55 - width + 2 * width * t;
                    // Tongues are longest near the middle. For the layer 46 wide and 190 long,
                    // tongue 2 reaches 4 + 190 * 0.924, about 180; a wobble of 1.25 would take it
                    // to 223, so the tip is capped at 206 in a picture 210 high.
                    const double y = 4 + length * (0.62 + 0.38 * (1 - std::fabs(2 * t - 1))) * wob;
                    // A notch goes halfway between this tip and the one before; the first tip has
                    // no neighbour on its left and gets none.
                    if (k > 0) pts.push_back({x - width / tongues, 4 + length * 0.62});
                    pts.push_back({x, std::min(206.0, y)});
                }
                pts.push_back({55 + width * 0.6, 4 + length * 0.25});
                // The left shoulder has to come right after the mouth point, or the outline would
                // cross itself.
                pts.insert(pts.begin() + 1, {55 - width * 0.6, 4 + length * 0.25});
                p.polygon(pts, c);
            };
            p.glow(55, 110, 60, withAlpha(palette::orange, 0.5));
            // Layers go from wide to narrow so that the hot core stays on top. Different salts
            // keep their tongues from lining up.
            flame(46, 190, withAlpha(rgb(0xff4a1f), 0.85), 0);
            flame(32, 150, withAlpha(rgb(0xff9a1f), 0.95), 3);
            flame(18, 100, withAlpha(rgb(0xfff0a0), 0.95), 7);
            p.glow(55, 14, 16, withAlpha(palette::white, 0.9));
        });
    }
    s.bone("root", "", 0, 0);
    s.bone("body", "root", 0, 0);
    s.bone("tail", "body", 0, 70);
    s.bone("wingL", "body", -50, 50);
    s.bone("wingR", "body", 50, 50);
    s.bone("clawL", "body", -56, 6, -20);
    s.bone("clawR", "body", 56, 6, 20);
    s.bone("head", "body", 0, -70);
    // The jaw hangs on the head and the breath on the jaw, so a thrust of the head carries both
    // along.
    s.bone("jaw", "head", 0, -36);
    s.slot("tail", "tail", "tail", 0, 45);
    s.slot("wingL", "wingL", "wing", -80, 10);
    s.slot("wingR", "wingR", "wingR", 80, 10);
    s.slot("body", "body", "body", 0, 20);
    s.slot("clawL", "clawL", "claw", 0, -30);
    s.slot("clawR", "clawR", "clawR", 0, -30);
    // The flame's centre is 108 below the jaw bone, which puts the top of the picture, 210 high, 3
    // below it. Scaling the jaw therefore stretches the flame away from the mouth.
    s.slot("breath", "jaw", "breath0", 0, -108);
    // Frame 0 is already the slot's own picture; the other three are added at the same offset so
    // that the flame does not jump.
    for (int f = 1; f < 4; ++f)
        s.skin("breath", "breath" + std::to_string(f), 0, -108);
    s.slot("jaw", "jaw", "jaw", 0, -6);
    s.slot("head", "head", "head", 0, 0);

    // White with zero alpha. The slot has a picture from the start, so each animation without fire
    // uses this key to keep the flame hidden.
    const std::vector<ColorKey> noBreath{{0, "ffffff00"}};
    Animation& wait = s.animation("wait");
    // Each track here ends on the value it began with, so the animation can repeat without a jump.
    wait.rotate("wingL", {{0, 0}, {0.8, -18}, {1.6, 0}});
    wait.rotate("wingR", {{0, 0}, {0.8, 18}, {1.6, 0}});
    wait.translate("head", {{0, 0, 0}, {0.8, 0, -6}, {1.6, 0, 0}});
    wait.rotate("tail", {{0, -8}, {0.8, 8}, {1.6, -8}});
    wait.scale("body", {{0, 1, 1}, {0.8, 1.03, 0.98}, {1.6, 1, 1}});
    wait.color("breath", noBreath);
    for (int side = 0; side < 2; ++side) {
        Animation& a = s.animation(side ? "attackRight" : "attackLeft");
        // The sign mirrors the swing: the left claw goes to 50 and then -70, the right one to -50
        // and then 70. The wing keys are the same for both attacks.
        const double k = side ? 1 : -1;
        const std::string claw = side ? "clawR" : "clawL";
        // The arm swings and reaches from its shoulder; it never leaves it.
        a.rotate(claw, {{0, 0}, {0.25, -k * 50}, {0.45, k * 70}, {0.8, 0}});
        a.scale(claw, {{0, 1, 1}, {0.25, 1, 0.9}, {0.45, 1.1, 1.3}, {0.8, 1, 1}});
        a.rotate("body", {{0, 0}, {0.45, -k * 8}, {0.8, 0}});
        a.rotate("wingL", {{0, 0}, {0.45, -20}, {0.8, 0}});
        a.rotate("wingR", {{0, 0}, {0.45, 20}, {0.8, 0}});
        a.color("breath", noBreath);
    }
    Animation& mouth = s.animation("attackMouth");
    // The head draws back by 10 first, then thrusts 24 down by 0.5, just as the jaw reaches its
    // open position.
    mouth.translate("head", {{0, 0, 0}, {0.3, 0, 10}, {0.5, 0, -24}, {1.0, 0, 0}});
    mouth.translate("jaw", {{0, 0, 0}, {0.3, 0, 0}, {0.5, 0, -18}, {0.8, 0, -18}, {1.0, 0, 0}});
    // The flame fades in from 0.45 to 0.55, around the moment the jaw is fully open, and is gone
    // again when the jaw has closed at 1.0.
    mouth.color(
        "breath",
        {{0, "ffffff00"}, {0.45, "ffffff00"}, {0.55, "ffffffff"}, {0.85, "ffffffff"}, {1.0, "ffffff00"}});
    // Once the flame is at full strength the frames change every 0.07, going round to breath2 at
    // 0.9, which stays while the fire fades out.
    mouth.attach("breath", {{0, "breath0"},
                            {0.55, "breath1"},
                            {0.62, "breath2"},
                            {0.69, "breath3"},
                            {0.76, "breath0"},
                            {0.83, "breath1"},
                            {0.9, "breath2"}});
    mouth.scale("jaw", {{0, 1, 1}, {0.5, 1, 1}, {0.6, 1.05, 1.15}, {0.85, 1.05, 1.15}, {1.0, 1, 1}});
    mouth.rotate("wingL", {{0, 0}, {0.5, -25}, {1.0, 0}});
    mouth.rotate("wingR", {{0, 0}, {0.5, 25}, {1.0, 0}});
    studio.emit(s);
}

} // namespace

// Each call builds and emits its own skeleton, so neither boss depends on the other.
void makeBossSkeletons(Studio& studio) {
    angel(studio);
    dragon(studio);
}
