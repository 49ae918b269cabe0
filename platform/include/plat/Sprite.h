#pragma once
// A node that draws one textured quad: a whole texture, a rectangle of it, or a sprite frame (trimmed or
// stored turned by the packer). Anchored at its centre.

#include "plat/Node.h"
#include "plat/Renderer.h"
#include "plat/SpriteFrame.h"
#include "plat/Texture2D.h"

#include <string>

namespace plat {

class Sprite : public Node {
public:
    static Sprite* create();
    // The picture at a content path, through the texture cache; null when it cannot be loaded.
    static Sprite* create(const std::string& imagePath);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // The frame from the sprite-frame cache; null (and a log line) when there is none under the name.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool init(Texture2D* texture, const Rect& rect, bool rotated);
    bool init(SpriteFrame* frame);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
        return init(texture, rect, rotated);
    }
    bool initWithSpriteFrame(SpriteFrame* frame) { return init(frame); }

    // Also picks the blend function that suits the texture's alpha.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    // The rectangle of the texture to show (pixels, from its top left); the content size becomes
    // untrimmedSize (the rectangle's size when zero).
    void setTextureRect(const Rect& rect, bool rotated = false, const Size& untrimmedSize = Size());
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }

    void setFlipX(bool flip);
    bool isFlipX() const { return flipX_; }
    void setFlipY(bool flip);
    bool isFlipY() const { return flipY_; }

    void setBlendFunc(const BlendFunc& blendFunc) { blend_ = blendFunc; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;

    void draw(Renderer& renderer, const Affine& toWorld) override;

    // The quad as drawn, in local space: bottom-left, bottom-right, top-left, top-left, bottom-right,
    // top-right.
    const Vertex* getQuad() const { return quad_; }

protected:
    friend struct Creation;
    Sprite() = default;

private:
    void updatePositions();
    void updateTexCoords();
    void updateColor();

    RefPtr<Texture2D> texture_;
    RefPtr<SpriteFrame> frame_;
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 frameOffset_; // the trimmed piece's top left in the untrimmed picture, y down
    bool flipX_ = false, flipY_ = false;
    BlendFunc blend_;
    Vertex quad_[6];
};

} // namespace plat
