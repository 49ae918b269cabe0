#include "plat/SpriteFrame.h"

namespace plat {

SpriteFrame* SpriteFrame::create(const std::string& textureKey, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    auto* frame = new SpriteFrame();
    frame->textureKey_ = textureKey;
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ = originalSize;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    SpriteFrame* frame = create(std::string(), rect, rotated, offset, originalSize);
    frame->setTexture(texture);
    return frame;
}

Texture2D* SpriteFrame::getTexture() {
    if (!texture_ && !textureKey_.empty()) {
        texture_ = RefPtr<Texture2D>(TextureCache::getInstance().getTextureForKey(textureKey_));
    }
    return texture_.get();
}

Size SpriteFrame::getOriginalSize() const {
    return originalSize_.width > 0 && originalSize_.height > 0 ? originalSize_ : rect_.size;
}

} // namespace plat
