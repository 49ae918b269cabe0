#pragma once
// The scene node that plays one action of an SPX sprite: it steps through the action's frames at a fixed
// rate, draws the current frame with one submission, and answers bounds, collision and reference-point
// queries of the current frame in its parent's coordinates.

#include "engine/spritex/SPXData.h"

#include "plat/Node.h"
#include "plat/Texture2D.h"
#include "plat/Types.h"

#include <functional>
#include <memory>

class VkSpriteX : public plat::Node {
public:
    // Called after each frame step with the current frame's reference point or collision rectangle.
    using PointListener = std::function<void(plat::Ref* target, VkSpriteX* sprite, const plat::Vec2* point)>;
    using RectListener = std::function<void(plat::Ref* target, VkSpriteX* sprite, const plat::Rect* rect)>;

    // A new node playing action 0 from frame 0 at 24 frames per second; it holds the data and its texture.
    static VkSpriteX* createSpriteX(SPXData* data);

    void setData(SPXData* data);
    SPXData* getData() const { return data.get(); }

    void setAction(int a);
    int getAction() const { return action; }
    void setFrame(int f) { frame = f; }
    int getFrame() const { return frame; }
    void setIsMirror(bool b) { mirror = b; }
    bool getIsMirror() const { return mirror; }
    virtual bool getIsFinalHold() const { return finalHold; }
    virtual void setIsFinalHold(bool b) { finalHold = b; }
    void setFrameFrequency(float f);
    float getFrameFrequency() const { return frameFrequency; }
    void setFrameFrequencyScale(float s);
    float getFrameFrequencyScale() const { return frequencyScale; }
    float getFrameInterval() const { return frameInterval; }
    float getElapsed() const { return elapsed; }

    void nextFrame();
    bool isFinalFrame() const;
    // The SPX frame shown now, or -1 when the action or frame number lies outside the data.
    int getCurrentFrameIndex() const;

    bool getFrameBounds(plat::Rect& rect) const;
    bool getFrameBounds(int frameIndex, plat::Rect& rect) const;
    bool getCollision(int i, plat::Rect& rect) const;
    bool getReferencePoint(int i, plat::Vec2& point) const;

    void registerPointListener(plat::Ref* target, PointListener callback, int index);
    void registerRectListener(plat::Ref* target, RectListener callback, int index);

    virtual const plat::BlendFunc& getBlendFunc() const { return blendFunc; }
    virtual void setBlendFunc(const plat::BlendFunc& blend) { blendFunc = blend; }
    using plat::Node::setColor;
    // Colour and opacity from fractions 0 to 1, each times 255, truncated; values outside are clamped.
    void setColor(float r, float g, float b, float a);
    // The tint is sent as it is; opacity never darkens the colour.
    virtual void setOpacityModifyRGB(bool) {}
    virtual bool isOpacityModifyRGB() const { return true; }
    virtual void setTexture(plat::Texture2D* t) { texture = t; }
    virtual plat::Texture2D* getTexture() const { return texture.get(); }

    void doUpdate(float dt) override;
    void draw(plat::Renderer& renderer, const plat::Affine& toWorld) override;

    // Makes this look, kept by its owner after it left the scene, start again as createSpriteX made it with
    // the same data: for a shot that reuses its look. False (and nothing changed) unless the look is held by
    // its owner alone and has no parent and no children.
    bool renew();

protected:
    friend struct plat::Creation;
    VkSpriteX();
    ~VkSpriteX() override;
    bool init(SPXData* spx);

private:
    // What a frame step and a draw read comes first, in the cache line after the node's.
    plat::RefPtr<SPXData> data;
    plat::RefPtr<plat::Texture2D> texture;
    plat::BlendFunc blendFunc{plat::blend::ONE, plat::blend::ONE_MINUS_SRC_ALPHA};
    int action = 0;
    int frame = 0;
    float frameInterval = 1.0f / 24;
    float elapsed = 0;
    bool mirror = false;
    bool finalHold = false;
    float frameFrequency = 24;
    float frequencyScale = 1;

    // Held apart, made only when a listener is registered: the battle's many shot looks never have one.
    struct Listeners;
    std::unique_ptr<Listeners> listeners;
};
