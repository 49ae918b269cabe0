#include "SpxSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

// The frame bounds enclose every placed tile, with the drawn size of its transform.
Box SpxSprite::bounds(const Frame& frame) const {
    if (frame.tiles.empty()) return {};
    int left = 1 << 20, top = 1 << 20, right = -(1 << 20), bottom = -(1 << 20);
    for (const Placed& p : frame.tiles) {
        const auto& e = sheet_.entries()[size_t(p.tile)];
        const bool turned = p.transform >= 4;
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x + (turned ? e.h : e.w));
        bottom = std::max(bottom, p.y + (turned ? e.w : e.h));
    }
    return {left, top, right - left, bottom - top};
}

int SpxSprite::tile(const std::string& name, int w, int h, const std::function<void(Paint&)>& draw) {
    return sheet_.add(name, w, h, draw);
}

Box SpxSprite::tileBox(int tile) const {
    const auto& e = sheet_.entries()[size_t(tile)];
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

bool SpxSprite::write(const std::string& scriptDir, const std::string& packageDir) {
    sheet_.pack();
    if (!sheet_.save(packageDir + "/" + id_ + ".png")) return false;
    std::ofstream out(scriptDir + "/" + id_ + ".txt");
    const auto& entries = sheet_.entries();
    out << "SpxModule:beginSpriteX()\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        out << "  SpxModule:tile(" << i << ", { x = " << e.x << ", y = " << e.y << ", w = " << e.w
            << ", h = " << e.h << " })\n";
    }
    for (size_t f = 0; f < frames_.size(); ++f) {
        const Frame& fr = frames_[f];
        out << "  SpxModule:beginFrame(" << f << ")\n";
        const Box b = bounds(fr);
        out << "    SpxModule:bounds({ top = " << b.y << ", bottom = " << b.y + b.h << ", left = " << b.x
            << ", right = " << b.x + b.w << " })\n";
        for (size_t j = 0; j < fr.tiles.size(); ++j) {
            const Placed& p = fr.tiles[j];
            out << "    SpxModule:fxTile(" << j << ", { tile = " << p.tile << ", x = " << p.x
                << ", y = " << p.y << ", transform = " << p.transform << " })\n";
        }
        for (size_t j = 0; j < fr.collisions.size(); ++j) {
            const Box& b = fr.collisions[j];
            out << "    SpxModule:fxCollision(" << j << ", { x = " << b.x << ", y = " << b.y
                << ", w = " << b.w << ", h = " << b.h << " })\n";
        }
        for (size_t j = 0; j < fr.references.size(); ++j) {
            out << "    SpxModule:fxReference(" << j << ", { x = " << std::lround(fr.references[j].x)
                << ", y = " << std::lround(fr.references[j].y) << " })\n";
        }
        out << "  SpxModule:endFrame(" << f << ")\n";
    }
    for (size_t a = 0; a < actions_.size(); ++a) {
        out << "  SpxModule:action(" << a << ", { mode = 0, value = 0, entries = {";
        for (size_t i = 0; i < actions_[a].size(); ++i)
            out << (i ? ", " : " ") << actions_[a][i];
        out << " } })\n";
    }
    out << "SpxModule:endSpriteX()\n";
    if (!out) std::fprintf(stderr, "artgen: cannot write the description of %s\n", id_.c_str());
    return bool(out);
}
