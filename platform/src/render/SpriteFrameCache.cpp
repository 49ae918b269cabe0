/*
 * Keeps sprite frames by name, holding a reference to each until its entry is replaced, removed or
 * cleared with the rest.
 */
#include "plat/SpriteFrameCache.h"

#include "plat/SpriteFrame.h"

namespace plat {

SpriteFrameCache& SpriteFrameCache::getInstance() {
    // Never destroyed, like the texture cache its frames refer to.
    static SpriteFrameCache* instance = new SpriteFrameCache();
    return *instance;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    // A null frame leaves an existing entry of that name as it was; any other frame replaces it.
    if (frame) frames_[name] = RefPtr<SpriteFrame>(frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    const auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
}

} // namespace plat
