/*
 * Describes a rectangle of a texture with its rotation, offset and original size. The texture is
 * either handed in or found by key when getTexture() first needs it.
 */
#include "plat/SpriteFrame.h"

namespace plat {

SpriteFrame* SpriteFrame::create(const std::string& textureKey, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    return makeAutoreleased<SpriteFrame>(textureKey, rect, rotated, offset, originalSize);
}

bool SpriteFrame::init(const std::string& textureKey, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    textureKey_ = textureKey;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    SpriteFrame* frame = create(std::string(), rect, rotated, offset, originalSize);
    frame->setTexture(texture);
    return frame;
}

Texture2D* SpriteFrame::getTexture() {
    // Once found, the texture is kept by reference and not looked up again; a lookup that yields
    // null is repeated at the next call.
    if (!texture_ && !textureKey_.empty()) {
        texture_ = RefPtr<Texture2D>(TextureCache::getInstance().getTextureForKey(textureKey_));
    }
    return texture_.get();
}

Size SpriteFrame::getOriginalSize() const {
    // Both sides must be positive, or the rectangle's size stands in: an original size of 0 x 40
    // with a 30 x 20 rectangle gives 30 x 20.
    return originalSize_.width > 0 && originalSize_.height > 0 ? originalSize_ : rect_.size;
}

} // namespace plat
