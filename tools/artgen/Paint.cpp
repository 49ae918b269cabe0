/*
 * Shapes are painted in two steps on one shared Cairo context: a method builds a path, then fills
 * or strokes it. Plain shapes pass the path to finish, while the gradient methods set a pattern as
 * the source and fill it themselves. Each drawing method begins with a new path, so nothing left
 * by earlier drawing gets painted with it. Source, line width, join, cap and font stay on the
 * context after a call, so a method sets the source it needs before painting.
 */
#include "Paint.h"

#include <cmath>

// Reads red, green and blue from the low 24 bits: 0xFF8000 gives 1.0, about 0.502 and 0. Higher
// bits are masked off, so opacity comes from alpha alone.
Rgba rgb(int hex, double alpha) {
    return {((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0, (hex & 255) / 255.0, alpha};
}

// Alpha is blended like the colours. t is not clamped: 0 gives a, 1 gives b, and values outside
// that range extrapolate.
Rgba mix(const Rgba& a, const Rgba& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba withAlpha(const Rgba& c, double alpha) {
    return {c.r, c.g, c.b, alpha};
}

// Paints and consumes the current path, so the caller must have built one. A width of 0 or less
// means no outline, which keeps the opaque black default line colour from showing.
void Paint::finish(const Rgba& fill, const Rgba& line, double width) {
    cairo_set_source_rgba(cr_, fill.r, fill.g, fill.b, fill.a);
    if (width > 0) {
        // The path must survive the fill for the stroke below. The stroke is centred on the edge,
        // so a circle of radius 10 with width 4 reaches out to 12.
        cairo_fill_preserve(cr_);
        cairo_set_source_rgba(cr_, line.r, line.g, line.b, line.a);
        cairo_set_line_width(cr_, width);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr_);
    } else {
        cairo_fill(cr_);
    }
}

void Paint::circle(double x, double y, double r, const Rgba& fill, const Rgba& line, double width) {
    cairo_new_path(cr_);
    cairo_arc(cr_, x, y, r, 0, 2 * M_PI);
    finish(fill, line, width);
}

void Paint::ellipse(double x, double y, double rx, double ry, const Rgba& fill, const Rgba& line,
                    double width) {
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_translate(cr_, x, y);
    cairo_scale(cr_, rx, ry);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    // Restoring before finish keeps the path, already in its stretched form, but drops the scale,
    // so the outline has an even width instead of being stretched by rx and ry.
    cairo_restore(cr_);
    finish(fill, line, width);
}

void Paint::roundRect(double x, double y, double w, double h, double radius, const Rgba& fill,
                      const Rgba& line, double width) {
    // Caps the radius at half the shorter side so that corners cannot overlap: a 40 by 20 box with
    // radius 15 gets 10 and becomes a pill.
    const double r = std::min(radius, std::min(w, h) / 2);
    cairo_new_path(cr_);
    // Cairo joins each arc to the end of the previous one with a straight line, which forms the
    // sides; closing the path adds the top edge. The order of the corners therefore matters.
    cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
    finish(fill, line, width);
}

// A closed path through the points, ready to fill or stroke.
void Paint::tracePolygon(const std::vector<Pt>& points) {
    cairo_new_path(cr_);
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr_, points[i].x, points[i].y);
        else
            cairo_line_to(cr_, points[i].x, points[i].y);
    }
    cairo_close_path(cr_);
}

void Paint::polygon(const std::vector<Pt>& points, const Rgba& fill, const Rgba& line, double width) {
    tracePolygon(points);
    finish(fill, line, width);
}

void Paint::star(double x, double y, double outer, double inner, int points, double turn, const Rgba& fill,
                 const Rgba& line, double width) {
    std::vector<Pt> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Starts at the top, since y grows downwards, and alternates outer and inner corners. Five
        // points give ten corners 36 degrees apart; turn is in radians.
        const double a = turn - M_PI / 2 + i * M_PI / points;
        const double r = (i % 2) ? inner : outer;
        pts.push_back({x + r * std::cos(a), y + r * std::sin(a)});
    }
    polygon(pts, fill, line, width);
}

void Paint::line(double x0, double y0, double x1, double y1, const Rgba& colour, double width) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    cairo_set_source_rgba(cr_, colour.r, colour.g, colour.b, colour.a);
    cairo_set_line_width(cr_, width);
    // Round caps extend the line by half its width past both ends.
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr_);
}

void Paint::glow(double x, double y, double r, const Rgba& c) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    // At half the radius only 35% of the alpha is left, where an even fade would have 50%, giving
    // a bright centre and a faint halo.
    cairo_pattern_add_color_stop_rgba(p, 0.5, c.r, c.g, c.b, c.a * 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_new_path(cr_);
    cairo_arc(cr_, x, y, r, 0, 2 * M_PI);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    // The context holds its own reference to the pattern, so this releases only the local one.
    cairo_pattern_destroy(p);
}

void Paint::orb(double x, double y, double r, const Rgba& core, const Rgba& body, const Rgba& rim) {
    // The small inner circle sits up and to the left but wholly inside the outer one, so the
    // gradient covers the entire ball.
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.3, y - r * 0.3, r * 0.05, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, core.r, core.g, core.b, core.a);
    cairo_pattern_add_color_stop_rgba(p, 0.45, body.r, body.g, body.b, body.a);
    cairo_pattern_add_color_stop_rgba(p, 1, rim.r, rim.g, rim.b, rim.a);
    cairo_new_path(cr_);
    cairo_arc(cr_, x, y, r, 0, 2 * M_PI);
    cairo_set_source(cr_, p);
    cairo_fill_preserve(cr_);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr_, rim.r * 0.5, rim.g * 0.5, rim.b * 0.5, rim.a);
    // The outline is 12% of the radius but at least 2: radius 10 gives 2, radius 50 gives 6.
    cairo_set_line_width(cr_, std::max(2.0, r * 0.12));
    cairo_stroke(cr_);
}

void Paint::verticalGradient(double x, double y, double w, double h, const Rgba& top, const Rgba& bottom) {
    // The colour varies only with y, so the x of the gradient line does not matter.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

namespace {
void addStops(cairo_pattern_t* p, const Paint::Stops& stops) {
    for (const auto& [at, c] : stops)
        cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
}
} // namespace

// from and to share the coordinates of x and y; they are not relative to the rectangle's corner.
void Paint::gradientRect(double x, double y, double w, double h, Pt from, Pt to, const Stops& stops) {
    gradientPolygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, from, to, stops);
}

void Paint::gradientPolygon(const std::vector<Pt>& points, Pt from, Pt to, const Stops& stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(from.x, from.y, to.x, to.y);
    addStops(p, stops);
    tracePolygon(points);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

void Paint::radialCircle(double x, double y, double r, const Stops& stops) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    addStops(p, stops);
    cairo_new_path(cr_);
    cairo_arc(cr_, x, y, r, 0, 2 * M_PI);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

// Returns the advance, which counts the spacing around glyphs, not just their ink. The font must
// match the one in text for the two to agree.
double Paint::textWidth(double size, const std::string& s) {
    cairo_select_font_face(cr_, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, s.c_str(), &ext);
    return ext.x_advance;
}

void Paint::text(double x, double y, double size, const std::string& s, const Rgba& fill, const Rgba& outline,
                 double outlineWidth) {
    cairo_select_font_face(cr_, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t ext, cap;
    cairo_text_extents(cr_, s.c_str(), &ext);
    // Centred on the capitals' height, so that a tail (Q) or a descender does not lift the label.
    cairo_text_extents(cr_, "H", &cap);
    cairo_new_path(cr_);
    // y_bearing is negative for a capital: at -14 the baseline lands at y + 7, and the H spans y -
    // 7 to y + 7.
    cairo_move_to(cr_, x - ext.x_advance / 2, y - cap.y_bearing / 2);
    cairo_text_path(cr_, s.c_str());
    if (outlineWidth > 0) {
        cairo_set_source_rgba(cr_, outline.r, outline.g, outline.b, outline.a);
        // The fill is painted over the inner half of the stroke, so doubling leaves outlineWidth
        // visible outside the glyphs.
        cairo_set_line_width(cr_, outlineWidth * 2);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr_);
    }
    cairo_set_source_rgba(cr_, fill.r, fill.g, fill.b, fill.a);
    cairo_fill(cr_);
}

// Hashes with wrapping unsigned arithmetic and keeps the low 16 bits. Both 0 and 1 can occur, so
// an index scaled from the result can reach the upper bound. Changing a constant moves everything
// placed with it.
double scatter(int i, int salt) {
    unsigned h = unsigned(i) * 2654435761u ^ unsigned(salt) * 2246822519u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return (h & 0xffff) / 65535.0;
}
