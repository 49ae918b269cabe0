#pragma once
// Drawing helpers on a Cairo context: filled and outlined shapes, gradients and outlined text.

#include <cairo.h>

#include <string>
#include <utility>
#include <vector>

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};
Rgba rgb(int hex, double alpha = 1.0);
Rgba mix(const Rgba& a, const Rgba& b, double t);
Rgba withAlpha(const Rgba& c, double alpha);
// A number in 0..1 that looks random for each (i, salt) but is the same on every build: scattered stars,
// trees and rocks.
double scatter(int i, int salt);

struct Pt {
    double x = 0, y = 0;
};

class Paint {
public:
    explicit Paint(cairo_t* cr) : cr_(cr) {}
    cairo_t* cr() const { return cr_; }

    void circle(double x, double y, double r, const Rgba& fill, const Rgba& line = {}, double width = 0);
    void ellipse(double x, double y, double rx, double ry, const Rgba& fill, const Rgba& line = {},
                 double width = 0);
    void roundRect(double x, double y, double w, double h, double radius, const Rgba& fill,
                   const Rgba& line = {}, double width = 0);
    void polygon(const std::vector<Pt>& points, const Rgba& fill, const Rgba& line = {}, double width = 0);
    void star(double x, double y, double outer, double inner, int points, double turn, const Rgba& fill,
              const Rgba& line = {}, double width = 0);
    void line(double x0, double y0, double x1, double y1, const Rgba& colour, double width);
    // A soft round glow: the colour at the centre fading to transparent at radius r.
    void glow(double x, double y, double r, const Rgba& colour);
    // A ball lit from the upper left: light core, body colour, dark rim.
    void orb(double x, double y, double r, const Rgba& core, const Rgba& body, const Rgba& rim);
    void verticalGradient(double x, double y, double w, double h, const Rgba& top, const Rgba& bottom);
    // Colour stops (offset 0..1, colour) along the line from `from` to `to`.
    using Stops = std::vector<std::pair<double, Rgba>>;
    // Fills a rectangle with a linear gradient along the line from `from` to `to`.
    void gradientRect(double x, double y, double w, double h, Pt from, Pt to, const Stops& stops);
    // Fills a polygon with a linear gradient along the line from `from` to `to`.
    void gradientPolygon(const std::vector<Pt>& points, Pt from, Pt to, const Stops& stops);
    // Fills a circle with a radial gradient from its centre (offset 0) to its rim (offset 1).
    void radialCircle(double x, double y, double r, const Stops& stops);
    // Bold text centred on (x, y) with an outline, sized in pixels.
    void text(double x, double y, double size, const std::string& s, const Rgba& fill, const Rgba& outline,
              double outlineWidth);
    double textWidth(double size, const std::string& s);

private:
    void tracePolygon(const std::vector<Pt>& points);
    void finish(const Rgba& fill, const Rgba& line, double width);
    cairo_t* cr_;
};
