/*
 * Draws each picture onto its own cairo surface, arranges the pictures in rows, tallest first, and
 * copies them into one PNG. The calls must run add, pack, save: pack gives the entries their
 * places and sets the sheet size, and save only reads them. The surfaces live until the sheet is
 * destroyed.
 */
#include "Sheet.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

Sheet::~Sheet() {
    for (auto& e : entries_)
        cairo_surface_destroy(e.surface);
}

int Sheet::add(const std::string& name, int w, int h, const std::function<void(Paint&)>& draw) {
    Entry e;
    e.name = name;
    e.w = std::max(1, w);
    e.h = std::max(1, h);
    e.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, e.w, e.h);
    cairo_t* cr = cairo_create(e.surface);
    Paint paint(cr);
    draw(paint);
    cairo_destroy(cr);
    cairo_surface_flush(e.surface);
    entries_.push_back(e);
    return int(entries_.size()) - 1;
}

void Sheet::pack() {
    // Two pixels of space around every picture keep neighbours from bleeding in when filtered.
    const int pad = 2;
    int widest = 0;
    long area = 0;
    for (const auto& e : entries_) {
        widest = std::max(widest, e.w + pad);
        area += long(e.w + pad) * (e.h + pad);
    }
    int limit = 256;
    // The area only gives a lower bound for a roughly square sheet, so the height may still pass
    // the limit. A lone 300 x 100 picture needs 302 across, so 256 doubles to 512.
    while (limit < widest || long(limit) * limit < area)
        limit *= 2;
    std::vector<size_t> order(entries_.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorting indices leaves entries_ in the order added, so the indices that add returned stay
    // valid.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return entries_[a].h > entries_[b].h; });
    int x = pad, y = pad, rowHeight = 0;
    width_ = 0;
    for (size_t i : order) {
        Entry& e = entries_[i];
        if (x + e.w + pad > limit) {
            x = pad;
            y += rowHeight + pad;
            rowHeight = 0;
        }
        e.x = x;
        e.y = y;
        x += e.w + pad;
        rowHeight = std::max(rowHeight, e.h);
        width_ = std::max(width_, x);
    }
    height_ = y + rowHeight + pad;
}

bool Sheet::save(const std::string& path) const {
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    cairo_t* cr = cairo_create(out);
    for (const auto& e : entries_) {
        // Each picture's edge pixels are repeated one pixel into the gap around it, so that filtering at
        // the edge of a picture that fills its rectangle (a map tile) samples its own colour, not the gap.
        cairo_pattern_t* p = cairo_pattern_create_for_surface(e.surface);
        cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
        cairo_matrix_t m;
        // A pattern matrix maps sheet to picture coordinates, hence the minus signs: sheet point
        // (e.x, e.y) reads picture point (0, 0).
        cairo_matrix_init_translate(&m, -e.x, -e.y);
        cairo_pattern_set_matrix(p, &m);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, e.x - 1, e.y - 1, e.w + 2, e.h + 2);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(out, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(out);
    if (!ok) std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
    return ok;
}
