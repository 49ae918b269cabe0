#pragma once
// Sprite frames by name (atlas readers fill it; sprites and skeleton attachments look frames up).

#include "plat/Ref.h"

#include <cstddef>
#include <string>
#include <unordered_map>

namespace plat {

class SpriteFrame;

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Keeps the frame under the name, replacing any frame already there.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The frame, or null when there is none under the name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    size_t size() const { return frames_.size(); }

private:
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
};

} // namespace plat
