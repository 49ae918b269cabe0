/*
 * Collects bones, slots, pictures and animations in memory, then writes them as a package: one
 * packed texture, a skeleton JSON, an atlas JSON and one JSON per animation. Pictures are drawn
 * into the sheet as soon as a part is added, while the JSON texts are built only on writing.
 * Slots, attachments and parts are tied together by name alone. Names go into the JSON unescaped,
 * so they must hold no quotes or backslashes.
 */
#include "Skeleton.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Rounds to three decimals and drops what carries no value: 1.500 becomes 1.5 and 2.000 becomes 2.
// The decimal point stops the loop, so 100 keeps its zeros. A tiny negative such as -0.0001 would
// end as -0 and is written as 0.
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // A failed open also leaves the stream in a failed state, so this one test covers both opening
    // and writing.
    if (!out) std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
    return bool(out);
}

} // namespace

void Skeleton::bone(const std::string& name, const std::string& parent, double x, double y, double rotation) {
    bones_.push_back({name, parent, x, y, rotation});
}

void Skeleton::part(const std::string& attachment, int w, int h, const std::function<void(Paint&)>& draw) {
    // The unscaled size is kept, because skeletonJson gives it as the attachment's width and
    // height. The picture scale changes only the pixels in the sheet, not the size stated in the
    // skeleton.
    partSizes_[attachment] = {w, h};
    if (pictureScale_ == 1) {
        sheet_.add(attachment, w, h, draw);
        return;
    }
    const double scale = pictureScale_;
    // Rounding up keeps a fraction of a pixel from being cut off: a width of 45 at scale 0.5 gets
    // 23 pixels. The drawing function still works in unscaled coordinates, since cairo scales
    // them.
    sheet_.add(attachment, int(std::ceil(w * scale)), int(std::ceil(h * scale)), [scale, draw](Paint& p) {
        cairo_scale(p.cr(), scale, scale);
        draw(p);
    });
}

// Registers the attachment twice: as the one the slot names in its own entry, and with its
// placement in the default skin.
void Skeleton::slot(const std::string& name, const std::string& bone, const std::string& attachment, double x,
                    double y, double rotation) {
    slots_.push_back({name, bone, attachment});
    attachments_.push_back({name, attachment, x, y, rotation});
}

// Adds another attachment to a slot without changing the one the slot names. The slot name must
// match one given to slot(), or skeletonJson leaves the attachment out.
void Skeleton::skin(const std::string& slot, const std::string& attachment, double x, double y,
                    double rotation) {
    attachments_.push_back({slot, attachment, x, y, rotation});
}

// Finds or creates, so a second call with the same name goes on filling the same animation.
Animation& Skeleton::animation(const std::string& name) {
    for (auto& a : animations_)
        if (a.name == name) return a;
    animations_.push_back({});
    animations_.back().name = name;
    return animations_.back();
}

std::vector<std::string> Skeleton::animationNames() const {
    std::vector<std::string> names;
    for (const auto& a : animations_)
        names.push_back(a.name);
    return names;
}

std::string Skeleton::skeletonJson() const {
    std::ostringstream o;
    o << "{\n\"bones\": [\n";
    for (size_t i = 0; i < bones_.size(); ++i) {
        const Bone& b = bones_[i];
        o << "  { \"name\": \"" << b.name << "\"";
        if (!b.parent.empty()) o << ", \"parent\": \"" << b.parent << "\"";
        o << ", \"x\": " << num(b.x) << ", \"y\": " << num(b.y) << ", \"rotation\": " << num(b.rotation)
          << " }" << (i + 1 < bones_.size() ? ",\n" : "\n");
    }
    o << "],\n\"slots\": [\n";
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        o << "  { \"name\": \"" << s.name << "\", \"bone\": \"" << s.bone << "\", \"color\": \"ffffffff\""
          << ", \"attachment\": \"" << s.attachment << "\" }" << (i + 1 < slots_.size() ? ",\n" : "\n");
    }
    o << "],\n\"skins\": {\n  \"default\": {\n";
    for (size_t i = 0; i < slots_.size(); ++i) {
        o << "    \"" << slots_[i].name << "\": {";
        bool first = true;
        for (const auto& a : attachments_) {
            if (a.slot != slots_[i].name) continue;
            // An attachment that no part() call has drawn is written with a size of 0 by 0.
            const auto size = partSizes_.find(a.name);
            const int w = size == partSizes_.end() ? 0 : size->second.first;
            const int h = size == partSizes_.end() ? 0 : size->second.second;
            o << (first ? "\n" : ",\n") << "      \"" << a.name << "\": { \"x\": " << num(a.x)
              << ", \"y\": " << num(a.y) << ", \"rotation\": " << num(a.rotation) << ", \"width\": " << w
              << ", \"height\": " << h << " }";
            first = false;
        }
        o << "\n    }" << (i + 1 < slots_.size() ? ",\n" : "\n");
    }
    o << "  }\n}\n}\n";
    return o.str();
}

// Reads the places and sheet size that pack() sets, so it must run after packing. Frame sizes here
// are the scaled pixel sizes, unlike those in skeletonJson.
std::string Skeleton::atlasJson() const {
    std::ostringstream o;
    o << "{\"frames\":{\n";
    const auto& entries = sheet_.entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        o << "\"" << e.name << ".png\":{\"frame\":{\"x\":" << e.x << ",\"y\":" << e.y << ",\"w\":" << e.w
          << ",\"h\":" << e.h
          << "},\"rotated\":false,\"trimmed\":false,\"spriteSourceSize\":{\"x\":0,\"y\":0,\"w\":" << e.w
          << ",\"h\":" << e.h << "},\"sourceSize\":{\"w\":" << e.w << ",\"h\":" << e.h << "}}"
          << (i + 1 < entries.size() ? ",\n" : "\n");
    }
    o << "},\n\"meta\":{\"image\":\"" << name_ << "-texture.png\",\"size\":{\"w\":" << sheet_.width()
      << ",\"h\":" << sheet_.height() << "}}}\n";
    return o.str();
}

std::string Skeleton::animationJson(const Animation& a) {
    std::ostringstream o;
    // Writes one timeline as a list of keys. A null second name marks a timeline with a single
    // value, such as an angle, and k.b is then left out.
    auto keys = [&](const char* kind, const std::vector<Key>& list, const char* first, const char* second) {
        o << "\"" << kind << "\": [";
        for (size_t i = 0; i < list.size(); ++i) {
            const Key& k = list[i];
            o << (i ? ", " : " ") << "{ \"time\": " << num(k.time) << ", \"" << first << "\": " << num(k.a);
            if (second) o << ", \"" << second << "\": " << num(k.b);
            if (k.stepped) o << ", \"curve\": \"stepped\"";
            o << " }";
        }
        o << " ]";
    };
    o << "{\n\"bones\": {\n";
    size_t n = 0;
    for (const auto& [bone, t] : a.bones) {
        o << "  \"" << bone << "\": {";
        // Tracks whether a timeline has been written for this bone, so that a comma goes only
        // between two of them.
        bool any = false;
        if (!t.rotate.empty()) keys("rotate", t.rotate, "angle", nullptr), any = true;
        if (!t.translate.empty()) {
            if (any) o << ", ";
            keys("translate", t.translate, "x", "y");
            any = true;
        }
        if (!t.scale.empty()) {
            if (any) o << ", ";
            keys("scale", t.scale, "x", "y");
        }
        o << " }" << (++n < a.bones.size() ? ",\n" : "\n");
    }
    o << "},\n\"slots\": {\n";
    // Gathers the slots that have attachment keys, colour keys or both, so that a slot with both
    // gets one JSON object instead of a repeated name. Only the map's keys matter.
    std::map<std::string, int> slotNames;
    for (const auto& [slot, list] : a.slots)
        slotNames[slot] = 1;
    for (const auto& [slot, list] : a.colors)
        slotNames[slot] = 1;
    n = 0;
    for (const auto& [slot, unused] : slotNames) {
        o << "  \"" << slot << "\": {";
        const auto names = a.slots.find(slot);
        if (names != a.slots.end()) {
            o << " \"attachment\": [";
            for (size_t i = 0; i < names->second.size(); ++i)
                o << (i ? ", " : " ") << "{ \"time\": " << num(names->second[i].time) << ", \"name\": \""
                  << names->second[i].name << "\" }";
            o << " ]";
        }
        const auto colours = a.colors.find(slot);
        if (colours != a.colors.end()) {
            if (names != a.slots.end()) o << ",";
            o << " \"color\": [";
            for (size_t i = 0; i < colours->second.size(); ++i)
                o << (i ? ", " : " ") << "{ \"time\": " << num(colours->second[i].time) << ", \"color\": \""
                  << colours->second[i].rgba << "\" }";
            o << " ]";
        }
        o << " }" << (++n < slotNames.size() ? ",\n" : "\n");
    }
    o << "}\n}\n";
    return o.str();
}

bool Skeleton::write(const std::string& packageDir) {
    // Packing comes first because both the texture and the atlas depend on the places it sets.
    sheet_.pack();
    bool ok = sheet_.save(packageDir + "/" + name_ + "-texture.png");
    // The call stands left of && so that it runs even after an earlier failure. Every file is
    // attempted, and the result is true only if all were written.
    ok = writeText(packageDir + "/" + name_ + ".json", skeletonJson()) && ok;
    ok = writeText(packageDir + "/" + name_ + ".atlas.json", atlasJson()) && ok;
    for (const auto& a : animations_)
        ok = writeText(packageDir + "/" + name_ + "." + a.name + ".json", animationJson(a)) && ok;
    return ok;
}
