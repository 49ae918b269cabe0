#pragma once
// One skeleton for the game's skeleton reader: bones, slots in draw order, the skin "default" with its
// region attachments (each drawn as a picture into the skeleton's texture), and animations with
// keyframes. Written as NAME.json, NAME-texture.png, NAME.atlas.json and NAME.ANIMATION.json.
// Coordinates are y up, angles in degrees counter-clockwise.

#include "Sheet.h"

#include <map>
#include <string>
#include <vector>

struct Key {
    double time = 0;
    double a = 0, b = 0; // angle, or x and y
    bool stepped = false;
};

struct NameKey {
    double time = 0;
    std::string name;
};

struct ColorKey {
    double time = 0;
    std::string rgba; // eight hexadecimal digits, RRGGBBAA
};

struct Animation {
    struct BoneTracks {
        std::vector<Key> rotate, translate, scale;
    };
    std::string name;
    std::map<std::string, BoneTracks> bones;
    std::map<std::string, std::vector<NameKey>> slots;
    std::map<std::string, std::vector<ColorKey>> colors;

    void rotate(const std::string& bone, std::vector<Key> keys) { bones[bone].rotate = std::move(keys); }
    void translate(const std::string& bone, std::vector<Key> keys) {
        bones[bone].translate = std::move(keys);
    }
    void scale(const std::string& bone, std::vector<Key> keys) { bones[bone].scale = std::move(keys); }
    void attach(const std::string& slot, std::vector<NameKey> keys) { slots[slot] = std::move(keys); }
    void color(const std::string& slot, std::vector<ColorKey> keys) { colors[slot] = std::move(keys); }
};

class Skeleton {
public:
    explicit Skeleton(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void bone(const std::string& name, const std::string& parent, double x, double y, double rotation = 0);
    // Draws a picture for an attachment; its size is the attachment's size.
    void part(const std::string& attachment, int w, int h, const std::function<void(Paint&)>& draw);
    // Pictures of later parts are drawn at this share of their size (the attachment keeps its size), for a
    // skeleton the game only ever shows small: its texture then holds no more pixels than it shows.
    void setPictureScale(double scale) { pictureScale_ = scale; }
    // Adds a slot on a bone showing the attachment at (x, y, rotation) in the bone's space.
    void slot(const std::string& name, const std::string& bone, const std::string& attachment, double x,
              double y, double rotation = 0);
    // Another attachment the slot can switch to.
    void skin(const std::string& slot, const std::string& attachment, double x, double y,
              double rotation = 0);
    Animation& animation(const std::string& name);

    std::vector<std::string> animationNames() const;
    bool write(const std::string& packageDir);

private:
    struct Bone {
        std::string name, parent;
        double x, y, rotation;
    };
    struct Slot {
        std::string name, bone, attachment;
    };
    struct Attachment {
        std::string slot, name;
        double x, y, rotation;
    };
    std::string skeletonJson() const;
    std::string atlasJson() const;
    static std::string animationJson(const Animation& a);

    std::string name_;
    Sheet sheet_;
    double pictureScale_ = 1;
    // The size each attachment has in the skeleton, where its picture is drawn smaller.
    std::map<std::string, std::pair<int, int>> partSizes_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<Attachment> attachments_;
    std::vector<Animation> animations_;
};
