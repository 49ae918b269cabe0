#pragma once
// The fill of a gauge: an SPX picture drawn only over the filled fraction of its frame, clipped by the
// renderer's scissor (to the right in clip mode 1, upward in clip mode 2). The shown fraction slides toward
// the target by 0.01 a frame.

#include "plat/Node.h"

#include <string>

class VkSpriteX;

class ActiveSlot : public plat::Node {
public:
    static constexpr int kClipHorizontal = 1;
    static constexpr int kClipVertical = 2;
    static constexpr float kSlideStep = 0.01f;

    static ActiveSlot* create() { return plat::makeAutoreleased<ActiveSlot>(); }
    ~ActiveSlot() override;

    // Loads the fill picture with that action from frame 0; its size is the bounds of frame number `action`.
    void setRes(const std::string& name, int action);

    int getClipMode() const { return clipMode; }
    void setClipMode(int mode) { clipMode = mode; }
    float getShownFraction() const { return shownFraction; }
    void setShownFraction(float fraction) { shownFraction = fraction; }
    float getTargetFraction() const { return targetFraction; }
    void setTargetFraction(float fraction) { targetFraction = fraction; }
    VkSpriteX* getFillSprite() const { return fillSprite.get(); }
    int getFillAction() const { return fillAction; }
    float getFillWidth() const { return fillWidth; }
    float getFillHeight() const { return fillHeight; }

    // The canvas rectangle the fill is clipped to while drawn.
    plat::Rect getClipRect() const;

    void doUpdate(float dt) override;
    void visit(plat::Renderer& renderer, const plat::Affine& parentToWorld) override;

protected:
    ActiveSlot();
    friend struct plat::Creation;

private:
    int clipMode = kClipHorizontal;
    float shownFraction = 0;
    float targetFraction = 0;
    plat::RefPtr<VkSpriteX> fillSprite;
    int fillAction = 0;
    float fillWidth = 0;
    float fillHeight = 0;
};
