/*
 * Draws a sprite through a scissor rectangle that covers only the shown part of its frame. setRes
 * supplies the sprite and its size, doUpdate moves shownFraction toward targetFraction, and visit
 * clips by the current value. Until setRes has found bounds the size is 0, so the clip has no
 * area.
 */
#include "menu/ActiveSlot.h"

#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "plat/Log.h"
#include "plat/Renderer.h"

namespace {
// The filled part of a fill picture whose node origin lies at `origin` on the canvas.
plat::Rect clipFor(const plat::Vec2& origin, int mode, float width, float height, float fraction) {
    // A fill 200 wide and 20 high at fraction 0.25 is clipped to 200 by 5 here, or to 50 by 20
    // below, where any other mode ends up.
    if (mode == ActiveSlot::kClipVertical) return plat::Rect(origin.x, origin.y, width, height * fraction);
    return plat::Rect(origin.x, origin.y, width * fraction, height);
}
} // namespace

ActiveSlot::ActiveSlot() = default;
ActiveSlot::~ActiveSlot() = default;

void ActiveSlot::setRes(const std::string& name, int action) {
    VkSpriteX* sprite = ResourcesManager::getInstance()->getSpriteX(name);
    // Checked before the old sprite is removed, so an unknown name keeps the current fill.
    if (!sprite) {
        plat::log("ActiveSlot::setRes ~~ no sprite %s !!!", name.c_str());
        return;
    }
    if (fillSprite) fillSprite->removeFromParentAndCleanup(true);
    sprite->setAction(action);
    sprite->setFrame(0);
    addChild(sprite);
    fillSprite = sprite;
    fillAction = action;
    // The gauge's art keeps the fill's size in the frame numbered like the action.
    plat::Rect bounds;
    // When neither call finds bounds, the earlier width and height stay in use.
    if (sprite->getFrameBounds(action, bounds) || sprite->getFrameBounds(bounds)) {
        fillWidth = bounds.size.width;
        fillHeight = bounds.size.height;
    }
}

plat::Rect ActiveSlot::getClipRect() const {
    return clipFor(getNodeToWorldTransform().apply(plat::Vec2(0, 0)), clipMode, fillWidth, fillHeight,
                   shownFraction);
}

void ActiveSlot::doUpdate(float dt) {
    // Stopping exactly at the target keeps the value from swinging around it: 0.495 on its way to
    // 0.5 steps to 0.505 and is set to 0.5.
    if (shownFraction < targetFraction) {
        shownFraction += kSlideStep;
        if (shownFraction > targetFraction) shownFraction = targetFraction;
    } else if (shownFraction > targetFraction) {
        shownFraction -= kSlideStep;
        if (shownFraction < targetFraction) shownFraction = targetFraction;
    }
}

void ActiveSlot::visit(plat::Renderer& renderer, const plat::Affine& parentToWorld) {
    if (!isVisible()) return;
    const plat::Vec2 origin = (parentToWorld * getNodeToParentTransform()).apply(plat::Vec2(0, 0));
    renderer.pushScissor(clipFor(origin, clipMode, fillWidth, fillHeight, shownFraction));
    plat::Node::visit(renderer, parentToWorld);
    // Each push needs its pop, which is why the visibility test returns before the push.
    renderer.popScissor();
}
