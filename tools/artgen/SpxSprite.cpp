/*
 * Collects the tiles, frames and actions of one sprite and turns them into a packed PNG plus a
 * text description. Frames refer to tiles by number and actions refer to frames by number, so each
 * adding call returns the index the next layer needs, and callers must pass back only such
 * numbers. Writing packs the sheet, then builds the file data from it.
 */
#include "SpxSprite.h"

#include "engine/spritex/SPXScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

// The frame bounds enclose every placed tile, with the drawn size of its transform.
Box SpxSprite::bounds(const Frame& frame) const {
    // Without this, a frame with no tiles would return the starting sentinels below as a huge
    // negative size.
    if (frame.tiles.empty()) return {};
    int left = 1 << 20, top = 1 << 20, right = -(1 << 20), bottom = -(1 << 20);
    for (const Placed& p : frame.tiles) {
        const auto& e = sheet_.entries()[size_t(p.tile)];
        // Transforms from 4 up swap the tile's sides: a 30 by 10 tile placed at (0, 0) then
        // reaches right 10 and bottom 30.
        const bool turned = p.transform >= 4;
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x + (turned ? e.h : e.w));
        bottom = std::max(bottom, p.y + (turned ? e.w : e.h));
    }
    return {left, top, right - left, bottom - top};
}

int SpxSprite::tile(const std::string& name, int w, int h, const std::function<void(Paint&)>& draw) {
    if (pictureScale_ == 1) return sheet_.add(name, w, h, draw);
    const double scale = pictureScale_;
    // At scale 0.5 a 25 by 40 drawing gets a 13 by 20 tile; the floor of 1 keeps a tiny drawing
    // from rounding away to nothing.
    const int sw = std::max(1, int(std::lround(w * scale))), sh = std::max(1, int(std::lround(h * scale)));
    return sheet_.add(name, sw, sh, [=](Paint& p) {
        // Cairo applies the last of these calls to the drawing first: its centre goes to the
        // origin, is scaled there, then goes to the tile's centre, so any rounding of the size is
        // split between opposite edges.
        cairo_translate(p.cr(), sw / 2.0, sh / 2.0);
        cairo_scale(p.cr(), scale, scale);
        cairo_translate(p.cr(), -w / 2.0, -h / 2.0);
        draw(p);
    });
}

Box SpxSprite::tileBox(int tile) const {
    const auto& e = sheet_.entries()[size_t(tile)];
    // The division truncates toward zero, so a tile 15 wide starts at -7 and ends at 8.
    return {-e.w / 2, -e.h / 2, e.w, e.h};
}

int SpxSprite::frame(const std::vector<Placed>& tiles, const std::vector<Box>& collisions,
                     const std::vector<Pt>& references) {
    frames_.push_back({tiles, collisions, references});
    return int(frames_.size()) - 1;
}

int SpxSprite::centred(int tile, const Box* collision) {
    const Box b = tileBox(tile);
    return frame({{tile, b.x, b.y, 0}}, {collision ? *collision : b});
}

int SpxSprite::placed(int tile, int x, int y) {
    const auto& e = sheet_.entries()[size_t(tile)];
    return frame({{tile, x, y, 0}}, {{x, y, e.w, e.h}});
}

int SpxSprite::action(const std::vector<int>& frames) {
    actions_.push_back(frames);
    return int(actions_.size()) - 1;
}

// The description is the sprite module's own script text, written by the one writer of that format.
SPXFile SpxSprite::file() const {
    SPXFile file;
    // Sheet order is kept, because the placed tiles below store their index into this list.
    for (const auto& e : sheet_.entries())
        file.tiles.push_back({int16_t(e.x), int16_t(e.y), int16_t(e.w), int16_t(e.h)});
    for (const Frame& fr : frames_) {
        SPXFrameRecord& record = file.frames.emplace_back();
        const Box b = bounds(fr);
        record.top = int16_t(b.y);
        record.bottom = int16_t(b.y + b.h);
        record.left = int16_t(b.x);
        record.right = int16_t(b.x + b.w);
        for (const Placed& p : fr.tiles)
            record.tiles.push_back({int16_t(p.tile), int16_t(p.x), int16_t(p.y), int16_t(p.transform)});
        for (const Box& c : fr.collisions)
            record.collisions.push_back({int16_t(c.x), int16_t(c.y), int16_t(c.w), int16_t(c.h)});
        for (const Pt& r : fr.references)
            record.points.push_back({int16_t(std::lround(r.x)), int16_t(std::lround(r.y))});
        record.tileWord = uint32_t(record.tiles.size());
        record.collisionWord = uint32_t(record.collisions.size());
        record.referenceWord = uint32_t(record.points.size());
    }
    for (const std::vector<int>& frames : actions_) {
        SPXActionRecord& action = file.actions.emplace_back();
        for (int f : frames)
            action.entries.push_back(int16_t(f));
        action.lengthWord = uint32_t(frames.size());
    }
    return file;
}

bool SpxSprite::write(const std::string& scriptDir, const std::string& packageDir) {
    // Packing comes first because file() copies each entry's position in the sheet.
    sheet_.pack();
    if (!sheet_.save(packageDir + "/" + id_ + ".png")) return false;
    std::ofstream out(scriptDir + "/" + id_ + ".txt");
    out << SPXScript::dump(file());
    if (!out) std::fprintf(stderr, "artgen: cannot write the description of %s\n", id_.c_str());
    return bool(out);
}
