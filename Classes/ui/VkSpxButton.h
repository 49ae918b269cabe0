#pragma once
// A button drawn by an SPX sprite: one action while up (state 1), another while held (state 102). It lies
// on the button where collision rectangle 0 of the sprite's current frame is, or the frame's bounds when
// the frame has no collision rectangle.

#include "engine/spritex/VkSpriteX.h"
#include "ui/VkButton.h"

class VkSpxButton : public VkButton {
public:
    // A button of event type 0 over the sprite; without a sprite an "Assert error" box and no button.
    static VkSpxButton* createVkSpxButton(VkSpriteX* sprite, int normalAction, int pressedAction);

    bool containsPoint(const plat::Vec2& point) const override;
    bool getTouchRect(plat::Rect& rect) const override;
    void doSetState(int newState) override;
    // Steps the sprite's frames.
    void doUpdate(float dt) override;

    VkSpriteX* getSprite() const { return sprite.get(); }
    int getNormalAction() const { return normalAction; }
    int getPressedAction() const { return pressedAction; }

protected:
    VkSpxButton() = default;
    friend struct plat::Creation;
    bool init(VkSpriteX* spriteX, int normal, int pressed);

private:
    plat::RefPtr<VkSpriteX> sprite;
    int normalAction = 0;
    int pressedAction = 0;
};
