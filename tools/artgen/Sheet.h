#pragma once
// A texture sheet: pictures drawn one by one into their own surfaces, then packed in rows into one PNG.

#include "Paint.h"

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

class Sheet {
public:
    struct Entry {
        std::string name;
        int w = 0, h = 0;
        int x = 0, y = 0; // place in the sheet, set by pack()
        cairo_surface_t* surface = nullptr;
    };

    Sheet() = default;
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;
    ~Sheet();

    // Draws a w x h picture with the given function (origin at its top-left corner); returns its index.
    int add(const std::string& name, int w, int h, const std::function<void(Paint&)>& draw);
    // Places every picture; the same pictures in the same order always give the same layout.
    void pack();
    bool save(const std::string& path) const;

    const std::vector<Entry>& entries() const { return entries_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::vector<Entry> entries_;
    int width_ = 0, height_ = 0;
};
