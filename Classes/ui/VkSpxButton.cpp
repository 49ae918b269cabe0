/*
 * A button whose look and touch area both come from one sprite. State changes pick the sprite's
 * action and restart it at frame 0, while the button's own update steps the frames. The touch area
 * is read from the sprite on each query, so it follows the current frame.
 */
#include "ui/VkSpxButton.h"

#include "engine/spritex/VkSpriteX.h"
#include "plat/Log.h"

#include <cstdio>

VkSpxButton* VkSpxButton::createVkSpxButton(VkSpriteX* sprite, int normalAction, int pressedAction) {
    if (!sprite) {
        char text[256];
        std::snprintf(text, sizeof text, "%s function:%s line:%d", "jni/../../Classes/ui/VkSpxButton",
                      "createVkSpxButton", 19);
        plat::messageBox(text, "Assert error");
        return nullptr;
    }
    return plat::makeAutoreleased<VkSpxButton>(sprite, normalAction, pressedAction);
}

// Needs a sprite, since it is used without a check; createVkSpxButton turns null away first.
bool VkSpxButton::init(VkSpriteX* spriteX, int normal, int pressed) {
    sprite = spriteX;
    normalAction = normal;
    pressedAction = pressed;
    // At the button's origin the sprite's rectangles serve as the button's own in getTouchRect.
    sprite->setPosition(0, 0);
    // The button steps the sprite itself (doUpdate), so the traversal must not step it a second time.
    sprite->setIsPauseUpdate(true);
    addChild(sprite.get());
    return true;
}

bool VkSpxButton::getTouchRect(plat::Rect& rect) const {
    // The bounds are asked for only when collision rectangle 0 is missing; false means the button
    // has no area, and containsPoint then rejects every point.
    return sprite->getCollision(0, rect) || sprite->getFrameBounds(rect);
}

bool VkSpxButton::containsPoint(const plat::Vec2& point) const {
    plat::Rect rect;
    return getTouchRect(rect) && rect.containsPoint(point);
}

void VkSpxButton::doSetState(int newState) {
    switch (newState) {
    case kStateNormal:
        sprite->setAction(normalAction);
        sprite->setFrame(0);
        break;
    case kStatePressed:
        sprite->setAction(pressedAction);
        sprite->setFrame(0);
        break;
    // Pressing and released are passing states: each hands on at once to the lasting state, whose
    // case sets the picture.
    case kStatePressing:
        setState(kStatePressed);
        break;
    case kStateReleased:
        setState(kStateNormal);
        break;
    default:
        break;
    }
}

void VkSpxButton::doUpdate(float dt) {
    sprite->doUpdate(dt);
}
