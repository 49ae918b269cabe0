#pragma once
// A named piece of a texture: its rectangle, whether the packer stored it turned, where the trimmed piece
// sits in the untrimmed picture, and the untrimmed size.

#include "plat/Ref.h"
#include "plat/Texture2D.h"
#include "plat/Types.h"

#include <string>

namespace plat {

class SpriteFrame : public Ref {
public:
    // A frame of the texture registered under textureKey in the texture cache; the texture is looked up when
    // first asked for, so the frame may be made before its texture is loaded.
    static SpriteFrame* create(const std::string& textureKey, const Rect& rect = Rect(), bool rotated = false,
                               const Vec2& offset = Vec2(), const Size& originalSize = Size());
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false,
                                          const Vec2& offset = Vec2(), const Size& originalSize = Size());

    const std::string& getTextureKey() const { return textureKey_; }
    // The texture, or null when nothing is registered under the key yet.
    Texture2D* getTexture();
    void setTexture(Texture2D* texture) { texture_ = RefPtr<Texture2D>(texture); }

    // Rectangle in the texture, in pixels from its top left corner. For a rotated frame the size is the
    // upright picture's; the texture holds it turned a quarter clockwise, occupying height x width.
    const Rect& getRect() const { return rect_; }
    void setRect(const Rect& rect) { rect_ = rect; }
    // The platform draws at one pixel per canvas unit, so the pixel rectangle is the rectangle.
    const Rect& getRectInPixels() const { return rect_; }
    bool isRotated() const { return rotated_; }
    void setRotated(bool rotated) { rotated_ = rotated; }
    // Top left corner of the trimmed piece inside the untrimmed picture, in pixels, y down.
    const Vec2& getOffset() const { return offset_; }
    void setOffset(const Vec2& offset) { offset_ = offset; }
    // The untrimmed picture's size; the rectangle's size when none was given.
    Size getOriginalSize() const;
    void setOriginalSize(const Size& size) { originalSize_ = size; }

private:
    friend struct Creation;
    SpriteFrame() = default;
    bool init(const std::string& textureKey, const Rect& rect, bool rotated, const Vec2& offset,
              const Size& originalSize);

    std::string textureKey_;
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

} // namespace plat
